/*
 * Works out where the program, its data and its settings live on Linux. Detect reads the
 * executable's path from /proc, takes the data folder from GLYPHSMITH_HOME or derives it from the
 * executable's location, and takes the user configuration folder from the XDG variables or the
 * home folder. The constructor then chooses the settings folder: the application folder when it is
 * writable, otherwise the user configuration folder. EnsureSettingsFolder creates that folder on
 * demand.
 */
#include "platform/ApplicationPaths.h"

#include "core/base/FileServices.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include <pwd.h>
#include <unistd.h>

namespace gs {

namespace fs = std::filesystem;

namespace {

std::string RunningProgramPath()
{
    std::error_code error;
    const fs::path path = fs::read_symlink("/proc/self/exe", error);
    // An unreadable link gives an empty path rather than an error.
    return error ? std::string() : path.string();
}

std::string HomeFolder(const EnvironmentLookup& environment)
{
    if (auto home = NonEmptyVariable(environment, "HOME"))
        return *home;
    // Without HOME, the password database entry of the real user is used, and /tmp is the last
    // resort when that has no home folder.
    const passwd* user = ::getpwuid(::getuid());
    return user && user->pw_dir ? std::string(user->pw_dir) : std::string("/tmp");
}

// An installation under a prefix keeps the programs in PREFIX/bin and their
// data in PREFIX/share/glyphsmith; a build tree keeps both in one folder.
std::string DataFolderOf(const std::string& programFolder)
{
    if (programFolder.empty())
        return programFolder;
    std::error_code error;
    // For a program folder such as "/usr/bin/", the trailing delimiter is dropped first so that
    // parent_path gives "/usr" and the candidate becomes "/usr/share/glyphsmith".
    const fs::path prefix = fs::path(ExcludeTrailingPathDelimiter(programFolder)).parent_path();
    const fs::path installed = prefix / "share" / "glyphsmith";
    if (fs::is_directory(installed, error))
        return installed.lexically_normal().string();
    return programFolder;
}

bool IsWritableFolder(const std::string& folder)
{
    std::error_code error;
    // Creating files in a folder needs both write and search (execute) permission on it.
    return fs::is_directory(folder, error) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

} // namespace

std::string UserConfigHome(const EnvironmentLookup& environment)
{
    // Relative paths in the XDG variables are invalid and to be ignored.
    const auto configured = NonEmptyVariable(environment, "XDG_CONFIG_HOME");
    if (configured && configured->front() == PathDelimiter)
        return IncludeTrailingPathDelimiter(*configured);
    return JoinPath(HomeFolder(environment), ".config/");
}

ApplicationPaths ApplicationPaths::Detect(const EnvironmentLookup& environment)
{
    const std::string program = RunningProgramPath();
    const auto home = NonEmptyVariable(environment, "GLYPHSMITH_HOME");
    // GLYPHSMITH_HOME, when set and non-empty, replaces the detected data folder entirely.
    const std::string applicationFolder = IncludeTrailingPathDelimiter(home ? *home : DataFolderOf(ExtractFilePath(program)));
    return ApplicationPaths(program, applicationFolder, JoinPath(UserConfigHome(environment), "glyphsmith/"),
                            IsWritableFolder(applicationFolder));
}

ApplicationPaths::ApplicationPaths(std::string programPath, std::string applicationFolder,
                                   std::string userConfigFolder, bool applicationFolderWritable)
    : FProgramPath(std::move(programPath)),
      FApplicationFolder(IncludeTrailingPathDelimiter(applicationFolder)),
      FUserConfigFolder(IncludeTrailingPathDelimiter(userConfigFolder)),
      FSettingsFolder(applicationFolderWritable ? FApplicationFolder : FUserConfigFolder)
{
}

bool ApplicationPaths::EnsureSettingsFolder() const
{
    std::error_code error;
    // create_directories reports no error for a folder that already exists, so the is_directory
    // check decides the result in both cases.
    fs::create_directories(FSettingsFolder, error);
    return !error && fs::is_directory(FSettingsFolder, error);
}

} // namespace gs
