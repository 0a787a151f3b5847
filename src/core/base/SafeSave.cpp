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

} // namespace

void ReplaceFileAtomically(const std::filesystem::path& path,
                           const std::function<void(const std::filesystem::path& temporary)>& write,
                           TSaveSync sync)
{
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        Fail(path, "creating a temporary file", errno);
    ::close(fd);
    const std::filesystem::path temporary = pattern;
    try {
        write(temporary);
    } catch (...) {
        ::unlink(pattern.c_str());
        throw;
    }
    struct stat existing {};
    const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : NewFileMode();
    bool ok = ::chmod(pattern.c_str(), mode) == 0;
    int error = errno;
    if (ok && sync == TSaveSync::Flush) {
        const int written = ::open(pattern.c_str(), O_RDONLY | O_CLOEXEC);
        ok = written >= 0 && ::fsync(written) == 0;
        error = errno;
        if (written >= 0)
            ::close(written);
    }
    if (!ok) {
        ::unlink(pattern.c_str());
        Fail(path, "writing", error);
    }
    if (::rename(pattern.c_str(), path.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(pattern.c_str());
        Fail(path, "replacing the file", renameError);
    }
}

void SaveFileAtomically(const std::filesystem::path& path, std::string_view contents, TSaveSync sync)
{
    ReplaceFileAtomically(
        path,
        [&](const std::filesystem::path& temporary) {
            const int fd = ::open(temporary.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            const bool ok = fd >= 0 && WriteAll(fd, contents);
            const int error = errno;
            if (fd < 0 || ::close(fd) != 0 || !ok)
                Fail(path, "writing", ok ? errno : error);
        },
        sync);
}

} // namespace gs
