#pragma once

// libpng and libjpeg are opened at run time, the first time a picture of
// theirs is read or written, instead of being linked: linking them loads
// them, and zlib behind libpng, into every run of the programs, although
// most runs of the command-line tool never touch a picture. Their headers
// are used for the types and constants only.
#include <png.h>

#include <cstddef>
#include <cstdio>
#include <string>

#include <jpeglib.h>

namespace gs {

// The shared objects the program opens, for the ABI of the headers it is built with.
static_assert(PNG_LIBPNG_VER_SONUM == 16, "PngLibraryFileName names libpng's ABI 16");
inline constexpr const char* PngLibraryFileName = "libpng16.so.16";
static_assert(JPEG_LIB_VERSION == 62, "JpegLibraryFileName names libjpeg's ABI 62");
inline constexpr const char* JpegLibraryFileName = "libjpeg.so.62";

// The libpng functions the PNG codec calls.
struct TPngFunctions {
    decltype(&::png_create_read_struct) CreateReadStruct = nullptr;
    decltype(&::png_create_write_struct) CreateWriteStruct = nullptr;
    decltype(&::png_create_info_struct) CreateInfoStruct = nullptr;
    decltype(&::png_destroy_read_struct) DestroyReadStruct = nullptr;
    decltype(&::png_destroy_write_struct) DestroyWriteStruct = nullptr;
    decltype(&::png_set_longjmp_fn) SetLongJmpFn = nullptr;
    decltype(&::png_longjmp) LongJmp = nullptr;
    decltype(&::png_error) Error = nullptr;
    decltype(&::png_get_error_ptr) GetErrorPtr = nullptr;
    decltype(&::png_get_io_ptr) GetIoPtr = nullptr;
    decltype(&::png_set_read_fn) SetReadFn = nullptr;
    decltype(&::png_set_write_fn) SetWriteFn = nullptr;
    decltype(&::png_read_info) ReadInfo = nullptr;
    decltype(&::png_read_update_info) ReadUpdateInfo = nullptr;
    decltype(&::png_read_image) ReadImage = nullptr;
    decltype(&::png_read_end) ReadEnd = nullptr;
    decltype(&::png_get_image_width) GetImageWidth = nullptr;
    decltype(&::png_get_image_height) GetImageHeight = nullptr;
    decltype(&::png_get_bit_depth) GetBitDepth = nullptr;
    decltype(&::png_get_color_type) GetColorType = nullptr;
    decltype(&::png_get_valid) GetValid = nullptr;
    decltype(&::png_get_channels) GetChannels = nullptr;
    decltype(&::png_get_rowbytes) GetRowBytes = nullptr;
    decltype(&::png_set_palette_to_rgb) SetPaletteToRgb = nullptr;
    decltype(&::png_set_expand_gray_1_2_4_to_8) SetExpandGray1248 = nullptr;
    decltype(&::png_set_tRNS_to_alpha) SetTrnsToAlpha = nullptr;
    decltype(&::png_set_scale_16) SetScale16 = nullptr;
    decltype(&::png_set_gray_to_rgb) SetGrayToRgb = nullptr;
    decltype(&::png_set_bgr) SetBgr = nullptr;
    decltype(&::png_set_interlace_handling) SetInterlaceHandling = nullptr;
    decltype(&::png_set_IHDR) SetIhdr = nullptr;
    decltype(&::png_set_text) SetText = nullptr;
    decltype(&::png_set_filter) SetFilter = nullptr;
    decltype(&::png_set_compression_level) SetCompressionLevel = nullptr;
    decltype(&::png_set_compression_mem_level) SetCompressionMemLevel = nullptr;
    decltype(&::png_write_info) WriteInfo = nullptr;
    decltype(&::png_write_image) WriteImage = nullptr;
    decltype(&::png_write_end) WriteEnd = nullptr;
};

// The libjpeg functions the JPEG codec calls.
struct TJpegFunctions {
    decltype(&::jpeg_std_error) StdError = nullptr;
    decltype(&::jpeg_CreateDecompress) CreateDecompress = nullptr;
    decltype(&::jpeg_CreateCompress) CreateCompress = nullptr;
    decltype(&::jpeg_destroy_decompress) DestroyDecompress = nullptr;
    decltype(&::jpeg_destroy_compress) DestroyCompress = nullptr;
    decltype(&::jpeg_mem_src) MemSrc = nullptr;
    decltype(&::jpeg_read_header) ReadHeader = nullptr;
    decltype(&::jpeg_start_decompress) StartDecompress = nullptr;
    decltype(&::jpeg_read_scanlines) ReadScanlines = nullptr;
    decltype(&::jpeg_set_defaults) SetDefaults = nullptr;
    decltype(&::jpeg_start_compress) StartCompress = nullptr;
    decltype(&::jpeg_write_scanlines) WriteScanlines = nullptr;
    decltype(&::jpeg_finish_compress) FinishCompress = nullptr;
};

// What opening a codec library gave.
template <typename TFunctions>
struct TCodecLibrary {
    // Every member is set when Usable; none may be called otherwise.
    TFunctions Functions;
    // The loader's reason, or the functions not found; empty when Usable.
    std::string Problem;

    bool Usable() const { return Problem.empty(); }
};
using TPngLibrary = TCodecLibrary<TPngFunctions>;
using TJpegLibrary = TCodecLibrary<TJpegFunctions>;

// Open `fileName` (a name the dynamic loader searches for, or a path) and
// look up every function the codec calls.
TPngLibrary LoadPngLibrary(const char* fileName);
TJpegLibrary LoadJpegLibrary(const char* fileName);

// The process's libpng and libjpeg (PngLibraryFileName, JpegLibraryFileName),
// opened on the first call (from any thread) and kept. Throw EImageFileError
// "cannot read or write PNG pictures: <file> <problem>" when the library
// cannot be used; the codecs call them before anything else.
const TPngFunctions& PngFunctions();
const TJpegFunctions& JpegFunctions();

// Throws the EImageFileError above, naming `kindName` and `fileName`, when
// `problem` (a codec library's) is not empty.
void CheckCodecLibrary(const std::string& problem, const char* kindName, const char* fileName);

} // namespace gs
