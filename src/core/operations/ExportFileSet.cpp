/*
 * Writes a prepared set of export files below a folder, and reads the SVG drawing an export may
 * copy alongside its sizes.
 */
#include "core/operations/ExportFileSet.h"

#include "core/base/Exceptions.h"
#include "core/base/FileReading.h"
#include "core/base/SafeSave.h"
#include "core/base/TextCase.h"

#include <filesystem>

namespace gs {

namespace fs = std::filesystem;

void WriteExportFiles(const std::string& folder, const TExportFiles& files)
{
    for (const TExportFile& file : files) {
        const fs::path path = fs::path(folder) / file.Path;
        std::error_code error;
        // Parent folders are made for each file, so a Path of several parts works; folders made
        // before a failure remain.
        fs::create_directories(path.parent_path(), error);
        if (error)
            throw EFileError("cannot create the folder " + path.parent_path().string() + ": " + error.message());
        SaveFileAtomically(path, file.Bytes, TSaveSync::NoFlush);
    }
}

std::optional<TVectorSource> ReadVectorSource(const std::string& fileName)
{
    const std::string extension = AsciiLowerCase(fs::path(fileName).extension().string());
    // An .svgz file gives a source without text, so exports know there is a drawing but copy
    // nothing.
    if (extension == ".svgz")
        return TVectorSource{fileName, std::nullopt};
    if (extension == ".svg")
        return TVectorSource{fileName, ReadWholeFile(fileName)};
    return std::nullopt;
}

} // namespace gs
