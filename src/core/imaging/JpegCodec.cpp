#include "core/imaging/JpegCodec.h"

#include "core/imaging/CodecLibraries.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jerror.h>

namespace gs {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not
// return: ours records the message and jumps back to the setjmp of the step
// that called the library. The functions holding a setjmp keep no object with
// a destructor in their own frame.

// A progressive file can hold any number of scans, each of which makes the
// decoder pass over the whole image again; real files have a dozen or so.
constexpr int MaxScans = 1000;

// libjpeg, loaded by the public functions below before anything else runs.
const TJpegFunctions& Jpeg() { return JpegFunctions(); }

struct TJpegErrorManager {
    jpeg_error_mgr Base; // first, so that the library's pointer to it is a pointer to us
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
    bool Truncated;
};

[[noreturn]] void JumpBack(j_common_ptr info)
{
    auto* error = reinterpret_cast<TJpegErrorManager*>(info->err);
    std::longjmp(error->Jump, 1);
}

[[noreturn]] void ErrorExit(j_common_ptr info)
{
    auto* error = reinterpret_cast<TJpegErrorManager*>(info->err);
    (*info->err->format_message)(info, error->Message);
    JumpBack(info);
}

// Warnings about corrupt data are survivable, but data that ends before the
// image does would leave the rest of the picture grey: that is refused.
void EmitMessage(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        auto* error = reinterpret_cast<TJpegErrorManager*>(info->err);
        error->Truncated = true;
        JumpBack(info);
    }
}

void CheckScanCount(j_common_ptr info)
{
    if (!info->is_decompressor)
        return;
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > MaxScans) {
        auto* error = reinterpret_cast<TJpegErrorManager*>(info->err);
        std::snprintf(error->Message, JMSG_LENGTH_MAX, "more than %d scans", MaxScans);
        JumpBack(info);
    }
}

void InstallErrorManager(TJpegErrorManager& error)
{
    Jpeg().StdError(&error.Base);
    error.Base.error_exit = ErrorExit;
    error.Base.emit_message = EmitMessage;
}

struct TJpegReadState {
    jpeg_decompress_struct Info;
    TJpegErrorManager Error;
    jpeg_progress_mgr Progress;
};

// Collects the compressed bytes in a string, a chunk at a time.
struct TJpegDestination {
    jpeg_destination_mgr Base; // first, as with the error manager
    std::string* Out;
    JOCTET Chunk[16384];
};

struct TJpegWriteState {
    jpeg_compress_struct Info;
    TJpegErrorManager Error;
    TJpegDestination Destination;
};

void AppendOutput(j_compress_ptr info, std::size_t count)
{
    auto* destination = reinterpret_cast<TJpegDestination*>(info->dest);
    bool appended = true;
    try {
        destination->Out->append(reinterpret_cast<const char*>(destination->Chunk), count);
    } catch (...) {
        appended = false;
    }
    if (!appended) {
        auto* error = reinterpret_cast<TJpegErrorManager*>(info->err);
        std::snprintf(error->Message, JMSG_LENGTH_MAX, "out of memory");
        JumpBack(reinterpret_cast<j_common_ptr>(info));
    }
    destination->Base.next_output_byte = destination->Chunk;
    destination->Base.free_in_buffer = sizeof destination->Chunk;
}

void InitDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<TJpegDestination*>(info->dest);
    destination->Base.next_output_byte = destination->Chunk;
    destination->Base.free_in_buffer = sizeof destination->Chunk;
}

boolean EmptyOutputBuffer(j_compress_ptr info)
{
    AppendOutput(info, sizeof TJpegDestination::Chunk);
    return TRUE;
}

void TermDestination(j_compress_ptr info)
{
    AppendOutput(info, sizeof TJpegDestination::Chunk - info->dest->free_in_buffer);
}

bool ReadJpegHeader(TJpegReadState* state, const std::uint8_t* data, std::size_t size, long memoryLimit)
{
    if (setjmp(state->Error.Jump))
        return false;
    Jpeg().CreateDecompress(&state->Info, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
    state->Info.mem->max_memory_to_use = memoryLimit;
    state->Progress.progress_monitor = CheckScanCount;
    state->Info.progress = &state->Progress;
    Jpeg().MemSrc(&state->Info, data, static_cast<unsigned long>(size));
    Jpeg().ReadHeader(&state->Info, TRUE);
    const J_COLOR_SPACE space = state->Info.jpeg_color_space;
    state->Info.out_color_space = (space == JCS_CMYK || space == JCS_YCCK) ? JCS_CMYK : JCS_EXT_BGR;
    return true;
}

bool StartJpeg(TJpegReadState* state)
{
    if (setjmp(state->Error.Jump))
        return false;
    Jpeg().StartDecompress(&state->Info);
    return true;
}

bool ReadJpegRow(TJpegReadState* state, JSAMPROW row)
{
    if (setjmp(state->Error.Jump))
        return false;
    Jpeg().ReadScanlines(&state->Info, &row, 1);
    return true;
}

bool WriteJpeg(TJpegWriteState* state, JDIMENSION width, JDIMENSION height, bool fourBytes, JSAMPROW* rows)
{
    if (setjmp(state->Error.Jump))
        return false;
    Jpeg().CreateCompress(&state->Info, JPEG_LIB_VERSION, sizeof(jpeg_compress_struct));
    state->Destination.Base.init_destination = InitDestination;
    state->Destination.Base.empty_output_buffer = EmptyOutputBuffer;
    state->Destination.Base.term_destination = TermDestination;
    state->Info.dest = &state->Destination.Base;
    state->Info.image_width = width;
    state->Info.image_height = height;
    state->Info.input_components = fourBytes ? 4 : 3;
    state->Info.in_color_space = fourBytes ? JCS_EXT_BGRX : JCS_EXT_BGR;
    Jpeg().SetDefaults(&state->Info);
    Jpeg().StartCompress(&state->Info, TRUE);
    while (state->Info.next_scanline < height)
        Jpeg().WriteScanlines(&state->Info, &rows[state->Info.next_scanline], 1);
    Jpeg().FinishCompress(&state->Info);
    return true;
}

// CMYK to B, G, R. Adobe's files store the inks inverted (0 = full ink).
void CmykRowToBgr(const std::uint8_t* cmyk, std::uint8_t* bgr, int width, bool inverted)
{
    for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        const unsigned c = inverted ? cmyk[0] : 255u - cmyk[0];
        const unsigned m = inverted ? cmyk[1] : 255u - cmyk[1];
        const unsigned y = inverted ? cmyk[2] : 255u - cmyk[2];
        const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
        bgr[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
        bgr[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        bgr[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
    }
}

struct TJpegReadCleanup {
    TJpegReadState& State;
    ~TJpegReadCleanup() { Jpeg().DestroyDecompress(&State.Info); }
};

struct TJpegWriteCleanup {
    TJpegWriteState& State;
    ~TJpegWriteCleanup() { Jpeg().DestroyCompress(&State.Info); }
};

} // namespace

bool IsJpegFile(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

TBitmap DecodeJpeg(std::span<const std::uint8_t> bytes, const TImageLimits& limits)
{
    if (!IsJpegFile(bytes))
        throw EImageFileError("not a JPEG file: the start-of-image marker is missing");
    Jpeg(); // throws when libjpeg cannot be used
    TJpegReadState state{};
    InstallErrorManager(state.Error);
    state.Info.err = &state.Error.Base;
    TJpegReadCleanup cleanup{state};
    auto fail = [&state]() {
        if (state.Error.Truncated)
            return EImageFileError("truncated JPEG: the file ends before the image is complete");
        return EImageFileError(std::string("invalid JPEG: ") + state.Error.Message);
    };

    // Progressive files keep every coefficient of the image in memory; the
    // library refuses to go beyond this instead of allocating without bound.
    const std::uint64_t memoryLimit = std::min<std::uint64_t>(limits.MaxPixels * 8 + (64u << 20), 1ull << 31);
    if (!ReadJpegHeader(&state, bytes.data(), bytes.size(), static_cast<long>(memoryLimit)))
        throw fail();
    CheckImageDimensions(state.Info.image_width, state.Info.image_height, limits, "JPEG");
    if (!StartJpeg(&state))
        throw fail();
    const int width = static_cast<int>(state.Info.output_width);
    const int height = static_cast<int>(state.Info.output_height);
    const bool cmyk = state.Info.out_color_space == JCS_CMYK;
    if (state.Info.output_components != (cmyk ? 4 : 3))
        throw EImageFileError("invalid JPEG: unexpected number of colour components");

    TBitmap bitmap(width, height, pf24bit);
    std::vector<std::uint8_t> cmykRow(cmyk ? static_cast<std::size_t>(width) * 4 : 0);
    while (state.Info.output_scanline < state.Info.output_height) {
        const int y = static_cast<int>(state.Info.output_scanline);
        if (!ReadJpegRow(&state, cmyk ? cmykRow.data() : bitmap.ScanLine(y)))
            throw fail();
        if (cmyk)
            CmykRowToBgr(cmykRow.data(), bitmap.ScanLine(y), width, state.Info.saw_Adobe_marker);
    }
    return bitmap;
}

std::string EncodeJpeg(const TBitmap& bitmap)
{
    if (bitmap.Empty())
        throw EImageFileError("cannot write an empty image as JPEG");
    Jpeg(); // throws when libjpeg cannot be used
    const bool fourBytes = bitmap.BitsPerPixel() == 32;
    const TBitmap* source = &bitmap;
    TBitmap converted;
    if (!fourBytes && bitmap.PixelFormat() != pf24bit) {
        converted = bitmap;
        converted.SetPixelFormat(pf24bit);
        source = &converted;
    }
    std::vector<JSAMPROW> rows(static_cast<std::size_t>(source->Height()));
    for (int y = 0; y < source->Height(); ++y)
        // The library only reads the rows it is given.
        rows[static_cast<std::size_t>(y)] = const_cast<JSAMPROW>(source->ScanLine(y));

    std::string out;
    TJpegWriteState state{};
    state.Destination.Out = &out;
    InstallErrorManager(state.Error);
    state.Info.err = &state.Error.Base;
    TJpegWriteCleanup cleanup{state};
    if (!WriteJpeg(&state, static_cast<JDIMENSION>(source->Width()), static_cast<JDIMENSION>(source->Height()),
                   fourBytes, rows.data()))
        throw EImageFileError(std::string("cannot write JPEG: ") + state.Error.Message);
    return out;
}

} // namespace gs
