#pragma once

#include "cli/CliOutput.h"
#include "core/operations/ExportFileSet.h"
#include "core/operations/IconPictureSizes.h"

#include <string>
#include <string_view>
#include <vector>

// The source of the commands that export an icon in the sizes another
// system asks for (theme, favicon): an icon, cursor, library or program, or
// a picture.
namespace gs {

struct TExportIcon {
    // Its number in the file (0 for a picture or an icon file).
    std::size_t Index = 0;
    TIconPictureSizes Pictures;
};

struct TExportSource {
    std::string Path;
    // Every selected icon of an icon file, library or program (FILE,N
    // selects one); the picture alone for a picture.
    std::vector<TExportIcon> Icons;
    // How many icons the file holds in all.
    std::size_t IconCount = 0;
    bool IsPicture = false;
    // The drawing of an .svg or .svgz picture.
    std::optional<TVectorSource> Vector;
};

// Reads FILE[,N]: a picture by its name (BMP, TGA, JPEG, PNG, SVG), anything
// else as icons. Problems of a damaged icon file are warned about on `err`.
// Throws ECliError when the file cannot be read or holds no icon.
TExportSource LoadExportSource(const std::string& argument, std::string_view command, TCliOutput& err);

// Writes the files into the folder (made with its parents when missing);
// on failure the files and folders made are removed again.
void WriteExportFolder(const std::string& folder, const TExportFiles& files);

} // namespace gs
