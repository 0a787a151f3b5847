/*
 * Implements the test helpers with POSIX calls. They make private temporary folders, set
 * environment variables that are restored at scope exit, and put a fake xdg-mime first on PATH.
 * They also resolve paths under folders fixed by build definitions, and read or write whole files,
 * throwing std::runtime_error on failure.
 */
#include "support/TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace gs::test {

TempDir::TempDir()
{
    // mkdtemp replaces the six X characters in place and creates the folder, so the name is unique
    // even when tests run in parallel.
    std::string pattern = (std::filesystem::temp_directory_path() / "glyphsmith-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    FPath = pattern;
}

TempDir::~TempDir()
{
    // Errors are swallowed, so the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
}

ScopedVariable::ScopedVariable(const std::string& name, const std::string& value) : FName(name)
{
    // A variable that was set, even to an empty value, is put back; only one that was unset is
    // removed again.
    if (const char* old = std::getenv(name.c_str()))
        FOld = old;
    ::setenv(name.c_str(), value.c_str(), 1);
}

ScopedVariable::~ScopedVariable()
{
    if (FOld)
        ::setenv(FName.c_str(), FOld->c_str(), 1);
    else
        ::unsetenv(FName.c_str());
}

namespace {

std::string WithFakeXdgMime(const TempDir& folder, const std::string& application)
{
    std::filesystem::create_directories(folder.File("bin"));
    const std::string script = folder.File("bin/xdg-mime");
    // The script ignores its arguments and prints the application, or nothing when it is empty;
    // owner_all makes it executable.
    WriteFileBytes(script, "#!/bin/sh\n" + (application.empty() ? std::string() : "echo '" + application + "'\n"));
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    // The fake's folder goes first; an unset PATH falls back to /usr/bin:/bin.
    return folder.File("bin") + ":" + (path ? path : "/usr/bin:/bin");
}

} // namespace

FakeDefaultApplication::FakeDefaultApplication(const TempDir& folder, const std::string& application)
    : FPath("PATH", WithFakeXdgMime(folder, application))
{
}

std::filesystem::path DataPath(const std::string& relative)
{
    return std::filesystem::path(GLYPHSMITH_DATA) / relative;
}

std::filesystem::path TestDataPath(const std::string& relative)
{
    return std::filesystem::path(GLYPHSMITH_TEST_DATA) / relative;
}

std::filesystem::path CorpusPath(const std::string& relative)
{
    return std::filesystem::path(GLYPHSMITH_CORPUS) / relative;
}

std::filesystem::path BinaryPath(const std::string& program)
{
    return std::filesystem::path(GLYPHSMITH_BIN_DIR) / program;
}

std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace gs::test
