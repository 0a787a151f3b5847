#pragma once

#include "core/imaging/Bitmap.h"
#include "core/imaging/ImageFileError.h"
#include "core/imaging/ImageWriteOptions.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace gs {

// Image kinds by file-name ending; the numbers are stored in settings and
// combined into sets of accepted kinds.
enum TImageKind : int {
    ikOther = 0,
    ikBMP = 1,
    ikTGA = 2,
    ikJPEG = 3,
    ikPNG = 4,
    // Read only: a drawing, which icon formats are drawn from at their own
    // sizes (see TVectorPicture). 5 and 6 are taken by the accept bits below.
    ikSVG = 7,
};

// A set of accepted kinds: bit n stands for kind n; bits 5 and 6 accept TGA
// and PNG only for images with alpha (32-bit bitmaps).
using TImageKindSet = unsigned;
constexpr TImageKindSet ImageKindBit(TImageKind kind) { return 1u << kind; }
constexpr TImageKindSet AcceptTgaWithAlpha = 1u << 5;
constexpr TImageKindSet AcceptPngWithAlpha = 1u << 6;

// One image file format: how to recognise, read and write it. Every place
// that lists, opens or saves image files goes through this table, so file
// dialogs, loading, the command line and batch work agree on the kinds.
struct TImageFileKind {
    TImageKind Kind = ikOther;
    const char* Name = "";        // "PNG"
    std::vector<std::string> Endings; // lower case, with the dot: ".png"
    const char* Extension = "";   // written without the dot: "png"
    // True when the bytes look like a file of this kind.
    bool (*IsMyFile)(std::span<const std::uint8_t> bytes) = nullptr;
    TBitmap (*Decode)(std::span<const std::uint8_t> bytes, const TImageLimits& limits) = nullptr;
    std::string (*Encode)(const TBitmap& bitmap, const TImageWriteOptions& options) = nullptr;

    bool CanRead() const { return Decode != nullptr; }
    bool CanWrite() const { return Encode != nullptr; }
    // "PNG images (*.png)".
    std::string Filter() const;
};

// The kinds BMP, TGA, JPEG, PNG and SVG, in the order of their numbers.
const std::vector<TImageFileKind>& ImageFileKinds();
// The entry of a kind; nullptr for ikOther or an unknown number.
const TImageFileKind* FindImageFileKind(int kind);
// The kind whose signature the bytes carry (PNG, JPEG, BMP, SVG); nullptr
// when none does. TGA files have no signature and are never recognised here,
// nor are compressed SVG files.
const TImageFileKind* ImageFileKindOfBytes(std::span<const std::uint8_t> bytes);
// Every ending of every readable kind as patterns: "*.bmp *.tga *.jpg ...".
std::string AllImageFilePatterns();

} // namespace gs
