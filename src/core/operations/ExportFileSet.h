#pragma once

#include <optional>
#include <string>
#include <vector>

// A set of files that an export makes in a folder: the icon-theme tree, the
// web icons. The files are made first, then written, so that the command
// line can write them into an output folder that leaves nothing behind on
// failure and the editor can write them where the user chose.
namespace gs {

struct TExportFile {
    // The file's path inside the export's folder, parts joined by '/'.
    std::string Path;
    std::string Bytes;
};
using TExportFiles = std::vector<TExportFile>;

// Writes every file below `folder`, making the folders on the way, each file
// atomically. Throws EFileError when a folder or a file cannot be made; the
// files written before stay.
void WriteExportFiles(const std::string& folder, const TExportFiles& files);

// A vector drawing that an export copies as it is besides the sizes it
// draws from it. Only plain SVG text is copied: icon themes and browsers do
// not take the compressed form.
struct TVectorSource {
    std::string FileName;
    // The file's text; nothing for a compressed (.svgz) drawing.
    std::optional<std::string> SvgText;
};

// The drawing of a source file named .svg or .svgz (case ignored): the text
// of an .svg file, or for an .svgz file nothing to copy. Nothing at all for
// other names. Throws EFileError when an .svg file cannot be read.
std::optional<TVectorSource> ReadVectorSource(const std::string& fileName);

} // namespace gs
