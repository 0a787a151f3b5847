#include "core/base/SafeSave.h"

#include "core/base/Exceptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace gs {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, const char* step, int error)
{
    throw EFileError("Cannot save " + path.string() + ": " + step + " failed (" +
                     std::strerror(error) + ")");
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The process's umask, read without changing it: setting it and putting it
// back would give files that other threads create meanwhile the wrong mode.
mode_t CurrentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("Umask:"))
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
    return 022;
}

// Permission bits for a new file, as open() would give it under the umask.
mode_t NewFileMode()
{
    static const mode_t mode = static_cast<mode_t>(0666 & ~CurrentUmask());
    return mode;
}

// The mode the new file takes: that of the file it replaces, or what open()
// would give a new one.
mode_t TargetMode(const std::filesystem::path& path)
{
    struct stat existing {};
    return ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : NewFileMode();
}

// A new, empty temporary file beside `path`, open for writing; its name is
// left in `temporary`.
int CreateTemporaryBeside(const std::filesystem::path& path, std::string& temporary)
{
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        Fail(path, "creating a temporary file", errno);
    return fd;
}

// Puts the complete temporary file in the target's place, or removes it.
void RenameOver(const std::string& temporary, const std::filesystem::path& path)
{
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        Fail(path, "replacing the file", error);
    }
}

} // namespace

void ReplaceFileAtomically(const std::filesystem::path& path,
                           const std::function<void(const std::filesystem::path& temporary)>& write,
                           TSaveSync sync)
{
    std::string temporary;
    ::close(CreateTemporaryBeside(path, temporary));
    try {
        write(temporary);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    // The writer may have replaced the file by its name, so it is reached by
    // that name again.
    bool ok = ::chmod(temporary.c_str(), TargetMode(path)) == 0;
    int error = errno;
    if (ok && sync == TSaveSync::Flush) {
        const int written = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
        ok = written >= 0 && ::fsync(written) == 0;
        error = errno;
        if (written >= 0)
            ::close(written);
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        Fail(path, "writing", error);
    }
    RenameOver(temporary, path);
}

void SaveFileAtomically(const std::filesystem::path& path, std::string_view contents, TSaveSync sync)
{
    // Written through the descriptor the temporary file was made with: many
    // small files (every picture of a program's icons) pay no second open.
    std::string temporary;
    const int fd = CreateTemporaryBeside(path, temporary);
    bool ok = WriteAll(fd, contents) && ::fchmod(fd, TargetMode(path)) == 0 &&
              (sync == TSaveSync::NoFlush || ::fsync(fd) == 0);
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        Fail(path, "writing", error);
    }
    RenameOver(temporary, path);
}

} // namespace gs
