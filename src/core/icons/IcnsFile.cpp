/*
 * Reads and writes macOS .icns icon files. ReadIcnsIcon splits the big-endian element list and
 * looks up each element's four-letter code in IcnsTypes. It then turns the element's data into a
 * PNG-backed TIconImage: PNG data is kept as it is, while run-length coded ARGB data, and RGB data
 * with a separate 8-bit mask element, are decoded to a 32-bit bitmap and re-encoded as PNG.
 * Damaged or unreadable elements become problem sentences on the icon instead of failing the read,
 * unless no picture survives. IcnsBytes goes the other way: it keeps one square power-of-two
 * format per side from 16 to 1024 and writes each as PNG, after a table of contents.
 */
#include "core/icons/IcnsFile.h"

#include "core/base/DebugLog.h"
#include "core/icons/IconDibCodec.h"
#include "core/imaging/PngUnit.h"

#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <optional>
#include <string_view>

namespace gs {

namespace {

constexpr std::size_t HeaderSize = 8;
constexpr std::size_t ElementHeaderSize = 8;

// How the data of an element type holds its picture.
enum class TIcnsCoding {
    Png,  // PNG (or JPEG 2000, which is not read)
    Argb, // PNG, or "ARGB" and four run-length coded channels
    Rgb,  // three run-length coded channels (or raw 0,R,G,B pixels), alpha in a mask element
};

struct TIcnsType {
    std::string_view Code;
    // The width and the height of the picture, in pixels.
    int Side;
    TIcnsCoding Coding;
    // The 8-bit mask element of an RGB type.
    std::string_view Mask;
    // Bytes before an RGB type's coded channels.
    std::size_t Skip;
};

// Looked up by exact code; the reader ignores any code not listed, the mask codes among them.
// Several codes share a side, which is why the reader keeps only the first picture of each width.
constexpr std::array IcnsTypes = {
    TIcnsType{"icp4", 16, TIcnsCoding::Png, {}, 0},    TIcnsType{"icp5", 32, TIcnsCoding::Png, {}, 0},
    TIcnsType{"icp6", 64, TIcnsCoding::Png, {}, 0},    TIcnsType{"ic07", 128, TIcnsCoding::Png, {}, 0},
    TIcnsType{"ic08", 256, TIcnsCoding::Png, {}, 0},   TIcnsType{"ic09", 512, TIcnsCoding::Png, {}, 0},
    TIcnsType{"ic10", 1024, TIcnsCoding::Png, {}, 0},  TIcnsType{"ic11", 32, TIcnsCoding::Png, {}, 0},
    TIcnsType{"ic12", 64, TIcnsCoding::Png, {}, 0},    TIcnsType{"ic13", 256, TIcnsCoding::Png, {}, 0},
    TIcnsType{"ic14", 512, TIcnsCoding::Png, {}, 0},   TIcnsType{"icsB", 36, TIcnsCoding::Png, {}, 0},
    TIcnsType{"sb24", 24, TIcnsCoding::Png, {}, 0},    TIcnsType{"SB24", 48, TIcnsCoding::Png, {}, 0},
    TIcnsType{"ic04", 16, TIcnsCoding::Argb, {}, 0},   TIcnsType{"ic05", 32, TIcnsCoding::Argb, {}, 0},
    TIcnsType{"icsb", 18, TIcnsCoding::Argb, {}, 0},   TIcnsType{"is32", 16, TIcnsCoding::Rgb, "s8mk", 0},
    TIcnsType{"il32", 32, TIcnsCoding::Rgb, "l8mk", 0}, TIcnsType{"ih32", 48, TIcnsCoding::Rgb, "h8mk", 0},
    TIcnsType{"it32", 128, TIcnsCoding::Rgb, "t8mk", 4},
};

// The types written, one per size.
constexpr std::array<std::string_view, 7> WrittenTypes = {"icp4", "icp5", "icp6", "ic07", "ic08", "ic09", "ic10"};

// Linear search; nullptr for a code that is not in IcnsTypes.
const TIcnsType* FindType(std::string_view code)
{
    const auto found = std::find_if(IcnsTypes.begin(), IcnsTypes.end(), [code](const TIcnsType& type) {
        return type.Code == code;
    });
    return found == IcnsTypes.end() ? nullptr : &*found;
}

// Big-endian, as every length in an .icns file is; the caller must make sure four bytes are there.
std::uint32_t PeekU32Big(TByteSpan bytes, std::size_t offset)
{
    return static_cast<std::uint32_t>(bytes[offset]) << 24 | static_cast<std::uint32_t>(bytes[offset + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[offset + 2]) << 8 | static_cast<std::uint32_t>(bytes[offset + 3]);
}

void AppendU32Big(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// A type code as text: its four letters, or hexadecimal when they are not
// printable.
std::string CodeText(TByteSpan code)
{
    // Only the printable ASCII range 0x20 to 0x7E counts; for example, bytes 00 01 02 03 give
    // "0x00010203".
    if (std::all_of(code.begin(), code.end(), [](std::uint8_t c) { return c >= 0x20 && c < 0x7F; }))
        return "'" + std::string(code.begin(), code.end()) + "'";
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text = "0x";
    for (std::uint8_t c : code) {
        text += Digits[c >> 4];
        text += Digits[c & 15];
    }
    return text;
}

bool IsJpeg2000(TByteSpan data)
{
    static constexpr std::uint8_t Box[] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    static constexpr std::uint8_t Stream[] = {0xFF, 0x4F, 0xFF, 0x51};
    // True when the data begins with either signature; data shorter than a signature matches
    // neither.
    const auto startsWith = [data](std::span<const std::uint8_t> magic) {
        return data.size() >= magic.size() && std::equal(magic.begin(), magic.end(), data.begin());
    };
    return startsWith(Box) || startsWith(Stream);
}

// Undoes the run-length coding of the channel elements: a control byte
// below 0x80 copies the next control+1 bytes, one of 0x80 or more repeats
// the next byte control-125 times. Fills `out` completely or throws.
void UnpackRuns(TByteSpan data, std::vector<std::uint8_t>& out)
{
    std::size_t at = 0;
    std::size_t filled = 0;
    while (filled < out.size()) {
        // Running out of data before `out` is full is an error; bytes left over once it is full
        // are ignored.
        if (at >= data.size())
            throw EIconError("its coded pixels end after " + std::to_string(filled) + " of " +
                             std::to_string(out.size()) + " bytes");
        const std::uint8_t control = data[at++];
        const bool run = control >= 0x80;
        // Counts are clipped to what `out` still needs, so a final run longer than the buffer
        // fills it exactly. For example, control 0x83 repeats its byte 6 times, and 0x02 copies
        // the next 3 bytes.
        const std::size_t count = std::min<std::size_t>(run ? control - 125u : control + 1u, out.size() - filled);
        if (run) {
            if (at >= data.size())
                throw EIconError("its coded pixels end inside a run");
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(filled), count, data[at++]);
        } else {
            if (!RangeInside(at, count, data.size()))
                throw EIconError("its coded pixels end inside a literal of " + std::to_string(count) + " bytes");
            std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), count,
                        out.begin() + static_cast<std::ptrdiff_t>(filled));
            at += count;
        }
        filled += count;
    }
}

// A 32-bit bitmap from planes of one channel each, `order` naming the
// B,G,R,A byte each plane fills; alpha is opaque unless a plane fills it.
TBitmap BitmapFromPlanes(int side, const std::vector<std::uint8_t>& planes, std::span<const int> order)
{
    TBitmap bitmap(side, side, pf32bit);
    // The planes lie one after another, side*side bytes each, so byte `pixel` of plane p is at
    // p*area+pixel.
    const std::size_t area = static_cast<std::size_t>(side) * side;
    for (int y = 0; y < side; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < side; ++x) {
            const std::size_t pixel = static_cast<std::size_t>(y) * side + x;
            // Set before the planes are copied, so that a three-plane source leaves alpha opaque.
            row[4 * x + 3] = 0xFF;
            for (std::size_t plane = 0; plane < order.size(); ++plane)
                row[4 * x + order[plane]] = planes[plane * area + pixel];
        }
    }
    return bitmap;
}

constexpr int BlueByte = 0, GreenByte = 1, RedByte = 2, AlphaByte = 3;

TBitmap DecodeArgb(const TIcnsType& type, TByteSpan data)
{
    std::vector<std::uint8_t> planes(static_cast<std::size_t>(type.Side) * type.Side * 4);
    // Skips the 4-byte "ARGB" tag that ReadPicture has already checked; the four planes follow in
    // A, R, G, B order.
    UnpackRuns(data.subspan(4), planes);
    static constexpr int Order[] = {AlphaByte, RedByte, GreenByte, BlueByte};
    return BitmapFromPlanes(type.Side, planes, Order);
}

TBitmap DecodeRgb(const TIcnsType& type, TByteSpan data, std::optional<TByteSpan> mask)
{
    const std::size_t area = static_cast<std::size_t>(type.Side) * type.Side;
    std::vector<std::uint8_t> planes(area * 3);
    static constexpr int Order[] = {RedByte, GreenByte, BlueByte};
    // A data length of exactly four bytes per pixel is taken as uncompressed; for a 16-pixel side
    // that is 1024 bytes. Any other length is treated as run-length coded.
    if (data.size() == area * 4) {
        // Uncompressed: each pixel as 0, R, G, B.
        for (std::size_t pixel = 0; pixel < area; ++pixel)
            for (std::size_t channel = 0; channel < 3; ++channel)
                planes[channel * area + pixel] = data[4 * pixel + 1 + channel];
    } else {
        // A type's Skip bytes come before its coded channels and are dropped.
        if (data.size() < type.Skip)
            throw EIconError("it is shorter than its " + std::to_string(type.Skip) + "-byte start");
        UnpackRuns(data.subspan(type.Skip), planes);
    }
    TBitmap bitmap = BitmapFromPlanes(type.Side, planes, Order);
    // Without a mask element the picture stays fully opaque. A mask gives one alpha byte per pixel
    // in row order, and any bytes after the first side*side are ignored.
    if (mask) {
        if (mask->size() < area)
            throw EIconError("its mask element holds " + std::to_string(mask->size()) + " bytes, not " +
                             std::to_string(area));
        for (int y = 0; y < type.Side; ++y) {
            std::uint8_t* row = bitmap.ScanLine(y);
            for (int x = 0; x < type.Side; ++x)
                row[4 * x + AlphaByte] = (*mask)[static_cast<std::size_t>(y) * type.Side + x];
        }
    }
    return bitmap;
}

std::unique_ptr<TIconImage> PngImage(TByteBlock png)
{
    // The directory fields are zero except for planes 1 and bit count 32.
    return std::make_unique<TIconImage>(TIconDirEntry{0, 0, 0, 0, 1, 32}, std::move(png));
}

std::unique_ptr<TIconImage> PngImage(const TBitmap& bitmap)
{
    // Decoded channel data is re-encoded as PNG, so every image the reader returns holds PNG data.
    const std::string png = EncodePng(bitmap, {}, TPngPacking::Small);
    return PngImage(TByteBlock(png.begin(), png.end()));
}

struct TElement {
    TByteSpan Code;
    TByteSpan Data;
};

// The elements of the file in order. A damaged element ends the list, with
// a note in `problems`.
std::vector<TElement> ReadElements(TByteSpan bytes, std::vector<std::string>& problems)
{
    // IsIcnsData needs only 4 bytes, but the header needs 8, so a file of 4 to 7 bytes fails on
    // the size test.
    if (!IsIcnsData(bytes) || bytes.size() < HeaderSize)
        throw EIconError("not a macOS icon file: it does not start with 'icns'");
    const std::uint32_t declared = PeekU32Big(bytes, 4);
    if (declared < HeaderSize)
        throw EIconError("the icon file declares a length of " + std::to_string(declared) + " bytes");
    // A declared length beyond the bytes present is noted, but reading continues up to the real
    // end. A shorter declared length ends the walk early and ignores any trailing bytes.
    const std::size_t end = std::min<std::size_t>(declared, bytes.size());
    if (declared > bytes.size())
        problems.push_back("the file ends after " + std::to_string(bytes.size()) + " of its " +
                           std::to_string(declared) + " bytes");
    std::vector<TElement> elements;
    for (std::size_t at = HeaderSize; at < end;) {
        if (!RangeInside(at, ElementHeaderSize, end)) {
            problems.push_back("the element at offset " + std::to_string(at) + " is cut off in its header");
            break;
        }
        const TByteSpan code = bytes.subspan(at, 4);
        const std::uint32_t length = PeekU32Big(bytes, at + 4);
        // Each element's length includes its own 8-byte header, so a length below 8 could never
        // advance. Such an element, or one that runs past the end, stops the walk; the elements
        // before it are kept.
        if (length < ElementHeaderSize || !RangeInside(at, length, end)) {
            problems.push_back("the element " + CodeText(code) + " at offset " + std::to_string(at) +
                               " declares " + std::to_string(length) + " bytes, which the file does not hold; it " +
                               "and the elements after it are left out");
            break;
        }
        elements.push_back({code, bytes.subspan(at + ElementHeaderSize, length - ElementHeaderSize)});
        at += length;
    }
    return elements;
}

std::string_view CodeView(TByteSpan code) { return {reinterpret_cast<const char*>(code.data()), code.size()}; }

std::unique_ptr<TIconImage> ReadPicture(const TIcnsType& type, TByteSpan data,
                                        const std::map<std::string_view, TByteSpan>& masks)
{
    // PNG data is accepted under any known code, whatever coding its type names.
    if (IsPngData(data))
        return PngImage(TByteBlock(data.begin(), data.end()));
    switch (type.Coding) {
    case TIcnsCoding::Png:
        break;
    case TIcnsCoding::Argb:
        // An ARGB type without the tag falls through to the error, as does non-PNG data under a
        // PNG type.
        if (data.size() >= 4 && CodeView(data.first(4)) == "ARGB")
            return PngImage(DecodeArgb(type, data));
        break;
    case TIcnsCoding::Rgb: {
        const auto mask = masks.find(type.Mask);
        // The mask is found by the type's mask code among all elements, wherever it stands in the
        // file.
        return PngImage(DecodeRgb(type, data, mask == masks.end() ? std::nullopt : std::optional(mask->second)));
    }
    }
    throw EIconError("its data is not a picture this program reads");
}

std::string PictureText(const TIcnsType& type)
{
    return "the " + std::to_string(type.Side) + "x" + std::to_string(type.Side) + " picture ('" +
           std::string(type.Code) + "')";
}

} // namespace

// Checks only the four-byte tag, not the declared length.
bool IsIcnsData(TByteSpan bytes) { return bytes.size() >= 4 && CodeView(bytes.first(4)) == "icns"; }

std::unique_ptr<TMultiResIcon> ReadIcnsIcon(TByteSpan bytes)
{
    std::vector<std::string> problems;
    const std::vector<TElement> elements = ReadElements(bytes, problems);
    // Every element is indexed by its code, so a mask is found whether it comes before or after
    // its colour element. When a code repeats, emplace keeps the first.
    std::map<std::string_view, TByteSpan> masks;
    for (const TElement& element : elements)
        masks.emplace(CodeView(element.Code), element.Data);

    auto icon = std::make_unique<TMultiResIcon>();
    std::vector<int> sides;
    std::string firstReason;
    for (const TElement& element : elements) {
        const TIcnsType* type = FindType(CodeView(element.Code));
        if (type == nullptr)
            continue; // masks, the table of contents, 1-bit and palette types, names
        if (IsJpeg2000(element.Data)) {
            problems.push_back(PictureText(*type) + " left out: it is stored as JPEG 2000, which this program " +
                               "does not read");
            continue;
        }
        try {
            std::unique_ptr<TIconImage> image = ReadPicture(*type, element.Data, masks);
            // Only the first picture of each width, in file order, is kept.
            if (std::find(sides.begin(), sides.end(), image->PixelWidth()) != sides.end())
                continue; // the @2x types repeat the sizes of others
            sides.push_back(image->PixelWidth());
            icon->Images().Add(std::move(image));
        } catch (const EIconError& error) {
            problems.push_back(PictureText(*type) + " left out: " + error.what());
            // The first decoding failure is kept so the error can name it when nothing at all can
            // be read.
            if (firstReason.empty())
                firstReason = error.what();
        }
    }
    // The message prefers a decoding failure, then the first other problem (a truncation or a JPEG
    // 2000 picture), then a plain statement that no known picture was found.
    if (icon->Count() == 0)
        throw EIconError(firstReason.empty() ? (problems.empty() ? "the icon file holds no picture this program reads"
                                                                 : "the icon file cannot be read: " + problems.front())
                                             : "no picture of the icon file can be read; the first: " + firstReason);
    // Problems reach both the debug log and the icon, and they get there only when at least one
    // picture was read.
    for (std::string& problem : problems) {
        DebugMessage(problem);
        icon->AddProblem(std::move(problem));
    }
    icon->SortBySize();
    return icon;
}

std::string IcnsBytes(const TMultiResIcon& icon, std::vector<std::string>& leftOut)
{
    // Deepest first, so that of two formats of a size the deeper is kept.
    std::vector<const TIconImage*> images;
    for (std::size_t i = 0; i < icon.Count(); ++i)
        images.push_back(icon.Images()[i]);
    // Stable, so formats of equal depth keep the icon's order, and the first of them wins its
    // side.
    std::stable_sort(images.begin(), images.end(),
                     [](const TIconImage* a, const TIconImage* b) { return a->BitCount() > b->BitCount(); });

    std::map<int, std::string> pngBySide;
    for (const TIconImage* image : images) {
        const int side = image->PixelWidth();
        const std::string name = "the " + std::to_string(side) + "x" + std::to_string(image->PixelHeight()) + " " +
                                 std::to_string(image->BitCount()) + "-bit format";
        // Only square sides that are powers of two from 16 to 1024 map to a written type; 48x48 or
        // 20x16 are refused.
        const bool typed = std::has_single_bit(static_cast<unsigned>(side)) && side >= 16 && side <= 1024;
        if (side != image->PixelHeight() || !typed) {
            leftOut.push_back(name + " is left out: .icns files hold square formats of 16, 32, 64, 128, 256, " +
                              "512 and 1024 pixels");
            continue;
        }
        // Given the sort, a format refused here is no deeper than the one already kept for its
        // side.
        if (pngBySide.contains(side)) {
            leftOut.push_back(name + " is left out: .icns files hold one format of each size");
            continue;
        }
        // PNG images are copied byte for byte; all others are decoded to a bitmap and encoded as
        // PNG.
        if (image->IsPng()) {
            pngBySide.emplace(side, std::string(image->Data().begin(), image->Data().end()));
        } else {
            const TBitmap bitmap = image->GetBitmap();
            pngBySide.emplace(side, EncodePng(bitmap, {}, TPngPacking::Small));
        }
    }
    if (pngBySide.empty())
        throw EIconError("none of the icon's formats can be stored in an .icns file, which holds square formats "
                         "of 16, 32, 64, 128, 256, 512 and 1024 pixels");

    // The table of contents is an element of its own: its 8-byte header plus 8 bytes (code and
    // length) per element. With three sizes it is 32 bytes.
    std::string contents = "TOC ";
    AppendU32Big(contents, static_cast<std::uint32_t>(ElementHeaderSize * (1 + pngBySide.size())));
    std::string elements;
    // The map is ordered by side, so elements are written from the smallest to the largest.
    for (const auto& [side, png] : pngBySide) {
        // countr_zero of a power of two is its exponent: 16 gives 4, which is index 0 ("icp4"),
        // and 1024 gives 10, which is index 6 ("ic10").
        const std::string_view code = WrittenTypes[static_cast<std::size_t>(std::countr_zero(
            static_cast<unsigned>(side))) - 4];
        const std::uint32_t length = static_cast<std::uint32_t>(ElementHeaderSize + png.size());
        contents += code;
        AppendU32Big(contents, length);
        elements += code;
        AppendU32Big(elements, length);
        elements += png;
    }
    std::string file = "icns";
    // The file length counts the file's own 8-byte header, the table of contents and every
    // element.
    AppendU32Big(file, static_cast<std::uint32_t>(HeaderSize + contents.size() + elements.size()));
    return file + contents + elements;
}

} // namespace gs
