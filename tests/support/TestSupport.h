#pragma once

#include "core/imaging/ImageWriteOptions.h"

#include <filesystem>
#include <optional>
#include <string>

namespace gs::test {

// A folder of its own for one test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return FPath; }
    // Path of a file inside the folder, as text.
    std::string File(const std::string& name) const { return (FPath / name).string(); }

private:
    std::filesystem::path FPath;
};

// Sets an environment variable for the life of the object, then puts the
// old value back (or removes it when there was none).
class ScopedVariable {
public:
    ScopedVariable(const std::string& name, const std::string& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string FName;
    std::optional<std::string> FOld;
};

// Puts a stand-in for the desktop's `xdg-mime` first on PATH (in
// `folder`/bin) that answers every "query default" with `application` (an
// empty one: no program for the type), for the life of the object.
class FakeDefaultApplication {
public:
    FakeDefaultApplication(const TempDir& folder, const std::string& application);

private:
    ScopedVariable FPath;
};

std::filesystem::path TestDataPath(const std::string& relative);
// A file of tests/data/corpus, the real files written by other projects.
std::filesystem::path CorpusPath(const std::string& relative);
// A file of data/, the files installed beside the program.
std::filesystem::path DataPath(const std::string& relative);
std::filesystem::path BinaryPath(const std::string& program);

// What the image files that tests write carry besides their pixels.
inline const TImageWriteOptions WriteOptions{"Glyphsmith tests"};

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

} // namespace gs::test
