/*
 * Reads image files into bitmaps or pictures and writes bitmaps to files, choosing the format
 * through the kind table. Reading loads the whole file, picks the kind by signature and falls back
 * to the name's ending; an SVG file also keeps its drawing. Writing encodes first and only then
 * clears and atomically replaces the target. Saving in an accepted format and importing into a
 * folder build on these, preferring PNG, then TGA, then BMP.
 */
#include "core/imaging/ImageFormatConversions.h"

#include "core/base/DebugLog.h"
#include "core/base/FileReading.h"
#include "core/base/FileServices.h"
#include "core/base/FilesCopyRoutines.h"
#include "core/base/SafeSave.h"
#include "core/base/TextCase.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace gs {

namespace {

// Whole files are read into memory; nothing the decoders accept comes near this.
constexpr std::uintmax_t MaxImageFileBytes = std::uintmax_t{1} << 31;

// The bytes of an image file; a file that cannot be read gives the image
// codecs' own "Error Opening File NAME!".
std::string ReadImageBytes(const std::string& fileName)
{
    std::error_code error;
    // The size is checked before reading, so an oversized file is never loaded. A missing file
    // sets the error code rather than throwing.
    const std::uintmax_t size = std::filesystem::file_size(fileName, error);
    if (error)
        throw EImageFileError("Error Opening File " + fileName + "!");
    if (size > MaxImageFileBytes)
        throw EImageFileError("image file too large: " + fileName);
    // ReadWholeFile's EFileError is turned into the codecs' message form, so callers only have to
    // catch EImageFileError.
    try {
        return ReadWholeFile(fileName);
    } catch (const EFileError&) {
        throw EImageFileError("Error Opening File " + fileName + "!");
    }
}

bool SameFolder(const std::string& a, const std::string& b)
{
    // Paths are normalised lexically, without touching the disk, and stripped of a trailing
    // delimiter before a case-blind comparison. So "a/b/" and "a/./b" count as the same folder.
    auto normal = [](const std::string& folder) {
        return ExcludeTrailingPathDelimiter(std::filesystem::path(folder).lexically_normal().string());
    };
    return SameText(normal(a), normal(b));
}

} // namespace

TImageKind ImageKindOfFileName(const std::string& fileName)
{
    // Endings are stored in lower case, so lowering the name makes the match case-blind. The first
    // kind with a matching ending wins, in table order.
    const std::string name = AsciiLowerCase(fileName);
    for (const TImageFileKind& entry : ImageFileKinds())
        for (const std::string& ending : entry.Endings)
            if (name.ends_with(ending))
                return entry.Kind;
    return ikOther;
}

std::string ImageKindExtension(int kind)
{
    const TImageFileKind* entry = FindImageFileKind(kind);
    return entry ? entry->Extension : "";
}

TBitmap ReadImageFile(const std::string& fileName, const TImageLimits& limits)
{
    // Any SVG drawing in the picture is dropped; only its pixels are returned.
    return std::move(ReadPictureFile(fileName, limits).Bitmap);
}

TPicture ReadPictureFile(const std::string& fileName, const TImageLimits& limits)
{
    const std::string file = ReadImageBytes(fileName);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    // The signature decides first, so a PNG named "x.bmp" still decodes as PNG. The name's ending
    // is used only when no signature matches, as for TGA, compressed SVG or unknown bytes.
    const TImageFileKind* entry = ImageFileKindOfBytes(bytes);
    if (!entry)
        entry = FindImageFileKind(ImageKindOfFileName(fileName));
    if (!entry || !entry->CanRead())
        throw EImageFileError("unsupported image file: " + fileName);
    // A raster kind yields only pixels.
    if (entry->Kind != ikSVG)
        return entry->Decode(bytes, limits);
    // The drawing's errors come from deep inside librsvg; the file's name
    // tells the user which of their drawings it is.
    try {
        auto drawing = std::make_shared<const TVectorPicture>(bytes);
        // The drawing is rasterised with the smaller of LargestVectorRasterSide and the caller's
        // MaxSide as the side argument.
        TBitmap pixels = drawing->DrawNatural(std::min(LargestVectorRasterSide, limits.MaxSide));
        return {std::move(pixels), std::move(drawing)};
    } catch (const EImageFileError& error) {
        throw EImageFileError(fileName + ": " + error.what());
    }
}

std::optional<TBitmap> ReadImageFileIfReadable(const std::string& fileName)
{
    try {
        // Uses the default limits. Exceptions other than EImageFileError still reach the caller.
        return ReadImageFile(fileName);
    } catch (const EImageFileError& error) {
        DebugMessage(error.what());
        return std::nullopt;
    }
}

bool SaveBitmapToFile(const TBitmap& bitmap, const std::string& fileName, const TImageWriteOptions& options,
                      bool ask, TFileReplacer* replacer)
{
    const TImageFileKind* entry = FindImageFileKind(ImageKindOfFileName(fileName));
    if (!entry || !entry->CanWrite())
        throw EImageFileError("cannot write " + fileName);
    // Encoded first, so that a failing encoder leaves an existing file alone.
    const std::string bytes = entry->Encode(bitmap, options);
    // When the replacer refuses, the save ends with nothing written. Without a replacer,
    // SaveFileAtomically overwrites an existing file directly.
    if (replacer && !replacer->ClearTargetFile(fileName, true, !ask))
        return false;
    SaveFileAtomically(fileName, bytes);
    return true;
}

std::string SaveBitmapInAcceptedFormat(const TBitmap& bitmap, const std::string& pathWithDot,
                                       TImageKindSet accepted, const TImageWriteOptions& options, bool ask,
                                       TFileReplacer* replacer)
{
    // Only a 32-bit bitmap counts as having alpha, so the alpha-only accept bits are ignored for
    // any other format.
    const bool alpha = bitmap.PixelFormat() == pf32bit;
    TImageKind kind = ikOther;
    // Preference order is PNG, then TGA, then BMP. For example, accepted = bit 6 | bit 1 with a
    // 24-bit bitmap skips PNG (no alpha) and TGA, and writes BMP.
    if ((accepted & ImageKindBit(ikPNG)) || ((accepted & AcceptPngWithAlpha) && alpha))
        kind = ikPNG;
    else if ((accepted & ImageKindBit(ikTGA)) || ((accepted & AcceptTgaWithAlpha) && alpha))
        kind = ikTGA;
    else if (accepted & ImageKindBit(ikBMP))
        kind = ikBMP;
    else
        return {};

    const std::string path = pathWithDot + ImageKindExtension(kind);
    // A bitmap that is not 32-bit is converted to 24 bit on a copy before being written as BMP, so
    // the caller's bitmap is untouched.
    if (kind == ikBMP && !alpha) {
        TBitmap converted = bitmap;
        converted.SetPixelFormat(pf24bit);
        return SaveBitmapToFile(converted, path, options, ask, replacer) ? path : std::string();
    }
    return SaveBitmapToFile(bitmap, path, options, ask, replacer) ? path : std::string();
}

std::string ImportImageFileToFolder(const std::string& sourceFile, const std::string& folder,
                                    TImageKindSet accepted, const TImageWriteOptions& options,
                                    TFileReplacer* replacer)
{
    const TImageKind kind = ImageKindOfFileName(sourceFile);
    // A file already in the folder in an accepted kind is returned without being rewritten. This
    // check uses only the kind's own bit, so the alpha-only bits 5 and 6 never make a file count
    // as accepted here.
    if (kind != ikOther && (accepted & ImageKindBit(kind)) && SameFolder(ExtractFilePath(sourceFile), folder))
        return sourceFile;
    // Resetting the answers keeps those given for earlier files from deciding this import.
    if (replacer)
        replacer->ResetReplaceAnswers();
    // The source is decoded before any target is cleared, so a source that fails to load throws
    // with the folder unchanged. The target keeps the source's base name, with the chosen kind's
    // extension.
    return SaveBitmapInAcceptedFormat(ReadImageFile(sourceFile),
                                      IncludeTrailingPathDelimiter(folder) + FileNameWithoutExtension(sourceFile) + ".",
                                      accepted, options, true, replacer);
}

} // namespace gs
