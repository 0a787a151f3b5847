#pragma once

#include "core/imaging/Bitmap.h"
#include "core/imaging/ImageFileError.h"
#include "core/imaging/ImageFileKinds.h"
#include "core/imaging/Picture.h"

#include <optional>
#include <string>

namespace gs {

class TFileReplacer;

// The kind of a file name by its ending, compared without regard to case:
// ".bmp", ".tga", ".jpg"/".jpeg"/".jfif"/".jpe"/".jif", ".png", ".svg"/".svgz";
// ikOther else.
TImageKind ImageKindOfFileName(const std::string& fileName);

// The extension written for a kind, without the dot ("jpg" for JPEG); empty
// for ikOther.
std::string ImageKindExtension(int kind);

// Reads and decodes an image file in its own pixel format (see the codecs).
// The kind comes from the file's signature when it has one, else from its
// name. Throws EImageFileError when the file cannot be opened, is of no
// readable kind, or does not decode.
TBitmap ReadImageFile(const std::string& fileName, const TImageLimits& limits = {});

// ReadImageFile for a caller that makes icon formats from the picture: an
// SVG file keeps its drawing beside its pixels. Throws as ReadImageFile; the
// errors of an SVG file begin with its name.
TPicture ReadPictureFile(const std::string& fileName, const TImageLimits& limits = {});

// ReadImageFile for a caller to whom a file that is no readable picture is a
// normal answer (a candidate on the clipboard, a picture a list may lack):
// nothing then, with the reason in the debug log.
std::optional<TBitmap> ReadImageFileIfReadable(const std::string& fileName);

// Writes the bitmap in the kind its name says, with the writer options. When
// `replacer` is given an existing file is first cleared through it (asking
// the user only when `ask` is set); without one it is replaced silently.
// Returns false, writing nothing, when clearing the target was refused.
// Throws EImageFileError "cannot write NAME", writing nothing, for a name of
// kind other; encoder and file errors (EImageFileError, EFileError) reach the
// caller.
bool SaveBitmapToFile(const TBitmap& bitmap, const std::string& fileName, const TImageWriteOptions& options,
                      bool ask, TFileReplacer* replacer = nullptr);

// Writes the bitmap beside `pathWithDot` ("folder/name.") in the first
// accepted kind of: PNG (bit 4, or bit 6 for a 32-bit bitmap), TGA (bit 2, or
// bit 5 for a 32-bit bitmap), BMP (bit 1; a bitmap that is not 32 bit is
// written as 24 bit). Returns the written path, or an empty one when no kind
// applies or the target could not be cleared. Errors as SaveBitmapToFile.
std::string SaveBitmapInAcceptedFormat(const TBitmap& bitmap, const std::string& pathWithDot,
                                       TImageKindSet accepted, const TImageWriteOptions& options, bool ask,
                                       TFileReplacer* replacer = nullptr);

// Brings an image file into `folder` in an accepted kind. A file of an
// accepted kind that lies in the folder already is returned unchanged;
// otherwise the replace answers are reset, the file is loaded and written
// into the folder under its own base name (asking before replacing). Returns
// the path of the file in the folder, or an empty one when clearing the
// target was refused. A source that does not load throws as ReadImageFile.
std::string ImportImageFileToFolder(const std::string& sourceFile, const std::string& folder,
                                    TImageKindSet accepted, const TImageWriteOptions& options,
                                    TFileReplacer* replacer = nullptr);

} // namespace gs
