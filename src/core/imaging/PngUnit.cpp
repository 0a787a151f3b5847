#include "core/imaging/PngUnit.h"

#include <png.h>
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
    auto* state = static_cast<TState*>(png_get_error_ptr(png));
    std::snprintf(state->Message, MessageSize, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep data, std::size_t length)
{
    auto* state = static_cast<TPngReadState*>(png_get_io_ptr(png));
    if (length > state->Bytes.size() - state->Position) {
        state->EndOfData = true;
        png_error(png, "the file ends early");
    }
    std::memcpy(data, state->Bytes.data() + state->Position, length);
    state->Position += length;
}

void WriteToMemory(png_structp png, png_bytep data, std::size_t length)
{
    auto* state = static_cast<TPngWriteState*>(png_get_io_ptr(png));
    bool appended = true;
    try {
        state->Out->append(reinterpret_cast<const char*>(data), length);
    } catch (...) {
        appended = false;
    }
    if (!appended)
        png_error(png, "out of memory");
}

void FlushNothing(png_structp) {}

bool ReadPngHeader(TPngReadState* state)
{
    if (setjmp(png_jmpbuf(state->Png)))
        return false;
    png_set_read_fn(state->Png, state, ReadFromMemory);
    png_read_info(state->Png, state->Info);
    state->Width = png_get_image_width(state->Png, state->Info);
    state->Height = png_get_image_height(state->Png, state->Info);
    return true;
}

// Sets the transformations that turn every kind of PNG into 8-bit B, G, R
// or B, G, R, A rows; this also allocates libpng's row buffers, so it runs
// only after the size has been checked.
bool SetUpPngRows(TPngReadState* state)
{
    if (setjmp(png_jmpbuf(state->Png)))
        return false;
    const int depth = png_get_bit_depth(state->Png, state->Info);
    const int colourType = png_get_color_type(state->Png, state->Info);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(state->Png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0 && depth < 8)
        png_set_expand_gray_1_2_4_to_8(state->Png);
    if (png_get_valid(state->Png, state->Info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(state->Png);
    if (depth == 16)
        png_set_scale_16(state->Png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(state->Png);
    png_set_bgr(state->Png);
    png_set_interlace_handling(state->Png);
    png_read_update_info(state->Png, state->Info);
    state->Channels = png_get_channels(state->Png, state->Info);
    state->RowBytes = png_get_rowbytes(state->Png, state->Info);
    return true;
}

bool ReadPngRows(TPngReadState* state, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(state->Png)))
        return false;
    png_read_image(state->Png, rows);
    return true;
}

// What follows the image data (text, time, the end chunk) is read only to
// reach the end; a file cut short after complete pixels still gives them.
void ReadPngEnd(TPngReadState* state)
{
    if (setjmp(png_jmpbuf(state->Png)))
        return;
    png_read_end(state->Png, nullptr);
}

bool WritePng(TPngWriteState* state, png_uint_32 width, png_uint_32 height, int colourType, png_textp text,
              png_bytepp rows)
{
    if (setjmp(png_jmpbuf(state->Png)))
        return false;
    png_set_write_fn(state->Png, state, WriteToMemory, FlushNothing);
    png_set_IHDR(state->Png, state->Info, width, height, 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_text(state->Png, state->Info, text, 1);
    if (width <= SmallPictureSide && height <= SmallPictureSide) {
        png_set_filter(state->Png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(state->Png, Z_BEST_SPEED);
        png_set_compression_mem_level(state->Png, SmallPictureMemLevel);
    }
    png_write_info(state->Png, state->Info);
    png_set_bgr(state->Png);
    png_write_image(state->Png, rows);
    png_write_end(state->Png, nullptr);
    return true;
}

// Destroys the libpng structures on every way out of a decode or encode.
struct TPngReadCleanup {
    TPngReadState& State;
    ~TPngReadCleanup() { png_destroy_read_struct(&State.Png, &State.Info, nullptr); }
};

struct TPngWriteCleanup {
    TPngWriteState& State;
    ~TPngWriteCleanup() { png_destroy_write_struct(&State.Png, &State.Info); }
};

} // namespace

bool IsPngFile(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

TBitmap DecodePng(std::span<const std::uint8_t> bytes, const TImageLimits& limits)
{
    if (!IsPngFile(bytes))
        throw EImageFileError("not a PNG file: the PNG signature is missing");
    TPngReadState state;
    state.Bytes = bytes;
    state.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, RecordErrorAndJump<TPngReadState>,
                                       IgnoreWarning);
    TPngReadCleanup cleanup{state};
    if (state.Png)
        state.Info = png_create_info_struct(state.Png);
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

std::string EncodePng(const TBitmap& bitmap, const std::string& software)
{
    if (bitmap.Empty())
        throw EImageFileError("cannot write an empty image as PNG");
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
    state.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, RecordErrorAndJump<TPngWriteState>,
                                        IgnoreWarning);
    TPngWriteCleanup cleanup{state};
    if (state.Png)
        state.Info = png_create_info_struct(state.Png);
    if (!state.Png || !state.Info)
        throw EImageFileError("cannot write PNG: libpng could not be set up");
    if (!WritePng(&state, static_cast<png_uint_32>(source->Width()), static_cast<png_uint_32>(source->Height()),
                  alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, &text, rows.data()))
        throw EImageFileError(std::string("Error Writing PNG File! (") + state.Message + ")");
    return out;
}

} // namespace gs
