#pragma once

#include "core/icons/BinaryReading.h"
#include "core/imaging/PngUnit.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

// What the end-to-end tests of glyphsmith-cli share.
namespace gs::test {

inline QString Q(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// Runs glyphsmith-cli with every folder it touches inside `home`.
inline TRun Cli(const QStringList& arguments, const TempDir& home)
{
    return RunProgram("glyphsmith-cli", arguments, home);
}

inline std::size_t LineCount(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The names of the entries of a folder.
inline std::set<std::string> FileNames(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The picture of a PNG file a command wrote.
inline TBitmap ReadPng(const std::filesystem::path& path)
{
    return DecodePng(AsBytes(ReadFileBytes(path)));
}

} // namespace gs::test
