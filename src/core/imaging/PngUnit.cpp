#include "core/imaging/PngUnit.h"

#include "core/imaging/CodecLibraries.h"

#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace gs {

namespace {

// libpng reports errors by calling our error function, which must not
// return: it records the message and jumps back to the setjmp of the step
// that called libpng. The functions holding a setjmp below therefore keep no
// object with a destructor in their own frame; everything such an object
// owns lives in the caller's frame, which the jump never crosses.

constexpr std::size_t MessageSize = 256;

// libpng, loaded by the public functions below before anything else runs.
const TPngFunctions& Png() { return PngFunctions(); }

// libpng's png_jmpbuf, through the loaded library.
std::jmp_buf& JumpBuffer(png_structp png)
{
    return *Png().SetLongJmpFn(png, std::longjmp, sizeof(std::jmp_buf));
}

// Pictures up to icon size are mostly flat colours and transparency: row
// filters gain them next to nothing yet take most of the encoding time, and
// the fastest deflate level makes files only a few percent larger. Their few
// kilobytes need no more than a small deflate hash table either, which is
// cleared for every picture. Extracting the formats of a program's icons
// writes thousands of them. Larger pictures (photographs) keep libpng's
// adaptive filters and zlib's defaults.
constexpr png_uint_32 SmallPictureSide = 256;
constexpr int SmallPictureMemLevel = 6;

struct TPngReadState {
    std::span<const std::uint8_t> Bytes;
    std::size_t Position = 0;
    bool EndOfData = false;
    char Message[MessageSize] = {};
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    png_uint_32 Width = 0;
    png_uint_32 Height = 0;
    int Channels = 0;
    std::size_t RowBytes = 0;
};

struct TPngWriteState {
    std::string* Out = nullptr;
    char Message[MessageSize] = {};
    png_structp Png = nullptr;
    png_infop Info = nullptr;
};

template <typename TState>
void RecordErrorAndJump(png_structp png, png_const_charp message)
{
    auto* state = static_cast<TState*>(Png().GetErrorPtr(png));
    std::snprintf(state->Message, MessageSize, "%s", message ? message : "unknown error");
    Png().LongJmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep data, std::size_t length)
{
    auto* state = static_cast<TPngReadState*>(Png().GetIoPtr(png));
    if (length > state->Bytes.size() - state->Position) {
        state->EndOfData = true;
        Png().Error(png, "the file ends early");
    }
    std::memcpy(data, state->Bytes.data() + state->Position, length);
    state->Position += length;
}

void WriteToMemory(png_structp png, png_bytep data, std::size_t length)
{
    auto* state = static_cast<TPngWriteState*>(Png().GetIoPtr(png));
    bool appended = true;
    try {
        state->Out->append(reinterpret_cast<const char*>(data), length);
    } catch (...) {
        appended = false;
    }
    if (!appended)
        Png().Error(png, "out of memory");
}

void FlushNothing(png_structp) {}

bool ReadPngHeader(TPngReadState* state)
{
    if (setjmp(JumpBuffer(state->Png)))
        return false;
    Png().SetReadFn(state->Png, state, ReadFromMemory);
    Png().ReadInfo(state->Png, state->Info);
    state->Width = Png().GetImageWidth(state->Png, state->Info);
    state->Height = Png().GetImageHeight(state->Png, state->Info);
    return true;
}

// Sets the transformations that turn every kind of PNG into 8-bit B, G, R
// or B, G, R, A rows; this also allocates libpng's row buffers, so it runs
// only after the size has been checked.
bool SetUpPngRows(TPngReadState* state)
{
    if (setjmp(JumpBuffer(state->Png)))
        return false;
    const int depth = Png().GetBitDepth(state->Png, state->Info);
    const int colourType = Png().GetColorType(state->Png, state->Info);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        Png().SetPaletteToRgb(state->Png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0 && depth < 8)
        Png().SetExpandGray1248(state->Png);
    if (Png().GetValid(state->Png, state->Info, PNG_INFO_tRNS))
        Png().SetTrnsToAlpha(state->Png);
    if (depth == 16)
        Png().SetScale16(state->Png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0)
        Png().SetGrayToRgb(state->Png);
    Png().SetBgr(state->Png);
    Png().SetInterlaceHandling(state->Png);
    Png().ReadUpdateInfo(state->Png, state->Info);
    state->Channels = Png().GetChannels(state->Png, state->Info);
    state->RowBytes = Png().GetRowBytes(state->Png, state->Info);
    return true;
}

bool ReadPngRows(TPngReadState* state, png_bytepp rows)
{
    if (setjmp(JumpBuffer(state->Png)))
        return false;
    Png().ReadImage(state->Png, rows);
    return true;
}

// What follows the image data (text, time, the end chunk) is read only to
// reach the end; a file cut short after complete pixels still gives them.
void ReadPngEnd(TPngReadState* state)
{
    if (setjmp(JumpBuffer(state->Png)))
        return;
    Png().ReadEnd(state->Png, nullptr);
}

bool WritePng(TPngWriteState* state, png_uint_32 width, png_uint_32 height, int colourType, png_textp text,
              png_bytepp rows, TPngPacking packing)
{
    if (setjmp(JumpBuffer(state->Png)))
        return false;
    Png().SetWriteFn(state->Png, state, WriteToMemory, FlushNothing);
    Png().SetIhdr(state->Png, state->Info, width, height, 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (text != nullptr)
        Png().SetText(state->Png, state->Info, text, 1);
    if (packing == TPngPacking::Scratch) {
        Png().SetFilter(state->Png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        Png().SetCompressionLevel(state->Png, Z_NO_COMPRESSION);
    } else if (packing == TPngPacking::Quick && width <= SmallPictureSide && height <= SmallPictureSide) {
        Png().SetFilter(state->Png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        Png().SetCompressionLevel(state->Png, Z_BEST_SPEED);
        Png().SetCompressionMemLevel(state->Png, SmallPictureMemLevel);
    }
    Png().WriteInfo(state->Png, state->Info);
    Png().SetBgr(state->Png);
    Png().WriteImage(state->Png, rows);
    Png().WriteEnd(state->Png, nullptr);
    return true;
}

// Destroys the libpng structures on every way out of a decode or encode.
struct TPngReadCleanup {
    TPngReadState& State;
    ~TPngReadCleanup() { Png().DestroyReadStruct(&State.Png, &State.Info, nullptr); }
};

struct TPngWriteCleanup {
    TPngWriteState& State;
    ~TPngWriteCleanup() { Png().DestroyWriteStruct(&State.Png, &State.Info); }
};

} // namespace

bool IsPngFile(std::span<const std::uint8_t> bytes)
{
    // Compared here rather than by libpng, so that telling the kind of a
    // file does not load the library.
    static constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= sizeof Signature && std::memcmp(bytes.data(), Signature, sizeof Signature) == 0;
}

TBitmap DecodePng(std::span<const std::uint8_t> bytes, const TImageLimits& limits)
{
    if (!IsPngFile(bytes))
        throw EImageFileError("not a PNG file: the PNG signature is missing");
    Png(); // throws when libpng cannot be used
    TPngReadState state;
    state.Bytes = bytes;
    state.Png = Png().CreateReadStruct(PNG_LIBPNG_VER_STRING, &state, RecordErrorAndJump<TPngReadState>,
                                       IgnoreWarning);
    TPngReadCleanup cleanup{state};
    if (state.Png)
        state.Info = Png().CreateInfoStruct(state.Png);
    if (!state.Png || !state.Info)
        throw EImageFileError("cannot read PNG: libpng could not be set up");

    auto fail = [&state]() {
        if (state.EndOfData)
            return EImageFileError("truncated PNG: the file ends before the image is complete");
        return EImageFileError(std::string("invalid PNG: ") + state.Message);
    };
    if (!ReadPngHeader(&state))
        throw fail();
    CheckImageDimensions(state.Width, state.Height, limits, "PNG");
    if (!SetUpPngRows(&state))
        throw fail();
    const bool alpha = state.Channels == 4;
    if ((state.Channels != 3 && !alpha) || state.RowBytes != std::size_t{state.Width} * state.Channels)
        throw EImageFileError("invalid PNG: unexpected row layout after conversion");

    // libpng writes the rows straight into the bitmap's scan lines.
    TBitmap bitmap(static_cast<int>(state.Width), static_cast<int>(state.Height), alpha ? pf32bit : pf24bit);
    std::vector<png_bytep> rows(state.Height);
    for (int y = 0; y < bitmap.Height(); ++y)
        rows[static_cast<std::size_t>(y)] = bitmap.ScanLine(y);
    if (!ReadPngRows(&state, rows.data()))
        throw fail();
    ReadPngEnd(&state);
    return bitmap;
}

std::string EncodePng(const TBitmap& bitmap, const std::string& software, TPngPacking packing)
{
    if (bitmap.Empty())
        throw EImageFileError("cannot write an empty image as PNG");
    Png(); // throws when libpng cannot be used
    const bool alpha = bitmap.BitsPerPixel() == 32;
    const TBitmap* source = &bitmap;
    TBitmap converted;
    if (!alpha && bitmap.PixelFormat() != pf24bit) {
        converted = bitmap;
        converted.SetPixelFormat(pf24bit);
        source = &converted;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(source->Height()));
    for (int y = 0; y < source->Height(); ++y)
        // libpng copies each row before transforming it; the pixels stay untouched.
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(source->ScanLine(y));

    std::string key = "Software";
    std::string value = software;
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = key.data();
    text.text = value.data();
    text.text_length = value.size();

    std::string out;
    TPngWriteState state;
    state.Out = &out;
    state.Png = Png().CreateWriteStruct(PNG_LIBPNG_VER_STRING, &state, RecordErrorAndJump<TPngWriteState>,
                                        IgnoreWarning);
    TPngWriteCleanup cleanup{state};
    if (state.Png)
        state.Info = Png().CreateInfoStruct(state.Png);
    if (!state.Png || !state.Info)
        throw EImageFileError("cannot write PNG: libpng could not be set up");
    if (!WritePng(&state, static_cast<png_uint_32>(source->Width()), static_cast<png_uint_32>(source->Height()),
                  alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, software.empty() ? nullptr : &text,
                  rows.data(), packing))
        throw EImageFileError(std::string("Error Writing PNG File! (") + state.Message + ")");
    return out;
}

} // namespace gs
