#pragma once

#include "core/imaging/ImageOverlaying.h"
#include "core/imaging/ImageProcessingRecolour.h"
#include "core/imaging/ImageWriteOptions.h"
#include "core/operations/ImportSubIcon.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gs {

class TFileReplacer;
class ZipArchiver;

// Called after each file of a batch: files done so far and the total.
using TBatchProgress = std::function<void(std::size_t done, std::size_t total)>;

// What a batch did: the files written and, one line each naming the file,
// those skipped because they could not be read or written, or because the
// user kept the existing target.
struct TBatchReport {
    std::size_t Written = 0;
    std::vector<std::string> Problems;
};

// Where batch work happens and whom it asks.
struct TBatchEnvironment {
    // Work folders go here (the folder table's temporary folder).
    std::string TemporaryFolder;
    // Asked before an existing target is replaced.
    TFileReplacer* Replacer = nullptr;
    // Worker threads; 0 means one per processor.
    unsigned Workers = 0;
    TBatchProgress Progress;
    // Pictures and work files are written with these (the program's own).
    TImageWriteOptions WriteOptions;
};

// The message shown after icons were made from pictures: "%d icons created.".
std::string IconsCreatedMessage(std::size_t count);

// Makes one icon file from a picture the way the icon commands do: a work
// document receives the formats the choices name (written with
// `writeOptions`) and is saved into `iconFileName`; the work folder is
// removed afterwards. Throws what making or writing the formats throws.
void CreateIconFromPicture(const TBitmap& picture, const TImportChoices& choices, const std::string& iconFileName,
                           const std::string& temporaryFolder, const TImageWriteOptions& writeOptions);

// Reads a picture to make an icon from. A picture without alpha takes it from
// the transparent colour when one is given (those pixels become fully
// transparent, all others opaque); otherwise it stays opaque. Throws what
// reading the file throws.
TBitmap ReadIconPicture(const std::string& fileName, const std::optional<TColor>& transparentColour);

// An icon for each picture (BMP, TGA, JPEG, PNG) of the source folder, not
// its sub-folders, written as <target>/<picture's base name>.ico. Pictures
// without alpha are opaque unless a transparent colour is given.
TBatchReport CreateIconsFromImages(const std::string& sourceFolder, const std::string& targetFolder,
                                   const TImportChoices& choices, const TBatchEnvironment& environment,
                                   const std::optional<TColor>& transparentColour = std::nullopt);

// Recolours pictures (keeping name and kind), .ico files (keeping their
// formats and bit counts) and .icl libraries (written back whole), given as
// files, folders (with their sub-folders when `recursive`) and zip archives
// (unpacked into a work folder, recoloured there and packed again into an
// archive of the same name). Results go into the target folder; files of a
// folder keep their place below it.
TBatchReport RecolourFiles(const std::vector<std::string>& inputs, const std::string& targetFolder,
                           const RecolourSettings& settings, bool recursive, ZipArchiver& zip,
                           const TBatchEnvironment& environment);

// Puts a background and an overlay on every format of the icons given as
// .ico files, folders of them and .icl libraries (written back whole).
TBatchReport SkinIcons(const std::vector<std::string>& inputs, const std::string& targetFolder,
                       const TSkinLayer& background, const TSkinLayer& overlay, const TBatchEnvironment& environment);

} // namespace gs
