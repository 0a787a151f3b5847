/*
 * Opens files read-only through TOpenFile, which turns each open, stat and read failure into an
 * EFileError worded as the header says and closes its descriptor when it goes out of scope.
 * ReadWholeFile and ReadFileIfExists read that descriptor to its end into a string. TMappedFile
 * maps it instead and lets it close when its constructor ends, since a mapping stays valid after
 * its descriptor is closed.
 */
#include "core/base/FileReading.h"

#include "core/base/Exceptions.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gs {

namespace {

// An open file descriptor, closed on every way out.
class TOpenFile {
public:
    TOpenFile(const std::filesystem::path& fileName, bool missingIsNormal) : FName(fileName.string())
    {
        FHandle = ::open(FName.c_str(), O_RDONLY | O_CLOEXEC);
        if (FHandle < 0) {
            // ENOTDIR is a path whose folder part is a file, which counts as missing; the object
            // then stays unopened with FHandle at -1.
            if (missingIsNormal && (errno == ENOENT || errno == ENOTDIR))
                return;
            throw EFileError("cannot open " + FName + ": " + std::strerror(errno));
        }
        if (::fstat(FHandle, &FStatus) != 0)
            Fail(errno);
        if (S_ISDIR(FStatus.st_mode)) {
            ::close(FHandle);
            FHandle = -1;
            throw EFileError(FName + " is a folder, not a file");
        }
    }
    ~TOpenFile()
    {
        if (FHandle >= 0)
            ::close(FHandle);
    }
    TOpenFile(const TOpenFile&) = delete;
    TOpenFile& operator=(const TOpenFile&) = delete;

    bool IsOpen() const { return FHandle >= 0; }
    int Handle() const { return FHandle; }
    std::size_t Size() const { return static_cast<std::size_t>(FStatus.st_size); }
    [[noreturn]] void Fail(int reason) const
    {
        throw EFileError("cannot read " + FName + ": " + std::strerror(reason));
    }

    std::string ReadAll() const
    {
        std::string bytes;
        // The fstat size only sizes the reservation; the loop reads until read returns 0, so a
        // file that changes length meanwhile is still read to its actual end.
        bytes.reserve(Size());
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(FHandle, buffer, sizeof buffer);
            if (got == 0)
                return bytes;
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                Fail(errno);
            }
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
    }

private:
    std::string FName;
    int FHandle = -1;
    struct stat FStatus {};
};

} // namespace

std::string ReadWholeFile(const std::filesystem::path& fileName)
{
    return TOpenFile(fileName, false).ReadAll();
}

std::optional<std::string> ReadFileIfExists(const std::filesystem::path& fileName)
{
    const TOpenFile file(fileName, true);
    if (!file.IsOpen())
        return std::nullopt;
    return file.ReadAll();
}

TMappedFile::TMappedFile(const std::filesystem::path& fileName)
{
    const TOpenFile file(fileName, false);
    FSize = file.Size();
    // mmap rejects a zero length, so an empty file keeps FData null and Bytes() gives an empty
    // span.
    if (FSize == 0)
        return;
    void* data = ::mmap(nullptr, FSize, PROT_READ, MAP_PRIVATE, file.Handle(), 0);
    if (data == MAP_FAILED)
        file.Fail(errno);
    FData = static_cast<const std::uint8_t*>(data);
}

TMappedFile::~TMappedFile()
{
    if (FData)
        ::munmap(const_cast<std::uint8_t*>(FData), FSize);
}

} // namespace gs
