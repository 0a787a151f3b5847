/*
 * Opens libpng and libjpeg at run time and binds the functions the codecs call into the tables
 * declared in CodecLibraries.h. LoadCodecLibrary does the open-and-bind work shared by both
 * libraries, and LoadPngLibrary and LoadJpegLibrary supply each one's list of symbols.
 * PngFunctions and JpegFunctions each keep one loaded library in a function-local static. A
 * failure to open or bind is never thrown while loading; it is kept as the library's Problem text,
 * and CheckCodecLibrary turns it into an EImageFileError each time an accessor is called.
 */
#include "core/imaging/CodecLibraries.h"

#include "core/base/SharedLibrary.h"
#include "core/imaging/ImageFileError.h"

namespace gs {

namespace {

// Opens the library and binds every function through `bind(handle, missing)`;
// on any failure the functions are left unset and the problem says why.
template <typename TFunctions, typename TBind>
TCodecLibrary<TFunctions> LoadCodecLibrary(const char* fileName, TBind bind)
{
    // Starts with every function pointer null and Problem empty; OpenSharedLibrary is given
    // Problem to fill when it returns no handle.
    TCodecLibrary<TFunctions> library;
    void* handle = OpenSharedLibrary(fileName, library.Problem);
    if (handle == nullptr)
        return library;
    // The same string is handed to every lookup, so each symbol is still tried after one is
    // missing, and Problem can name several missing functions at once.
    bind(handle, library.Functions, library.Problem);
    // A partly bound table is cleared back to all nulls, so no caller ever gets a mix of real and
    // missing functions.
    if (!library.Problem.empty())
        library.Functions = {};
    return library;
}

} // namespace

TPngLibrary LoadPngLibrary(const char* fileName)
{
    // Each member's type comes from the png.h declaration of the same name through decltype, so
    // the pointer bound here always has the signature the header declares.
    return LoadCodecLibrary<TPngFunctions>(fileName, [](void* h, TPngFunctions& f, std::string& missing) {
        BindSharedLibraryFunction(h, "png_create_read_struct", f.CreateReadStruct, missing);
        BindSharedLibraryFunction(h, "png_create_write_struct", f.CreateWriteStruct, missing);
        BindSharedLibraryFunction(h, "png_create_info_struct", f.CreateInfoStruct, missing);
        BindSharedLibraryFunction(h, "png_destroy_read_struct", f.DestroyReadStruct, missing);
        BindSharedLibraryFunction(h, "png_destroy_write_struct", f.DestroyWriteStruct, missing);
        BindSharedLibraryFunction(h, "png_set_longjmp_fn", f.SetLongJmpFn, missing);
        BindSharedLibraryFunction(h, "png_longjmp", f.LongJmp, missing);
        BindSharedLibraryFunction(h, "png_error", f.Error, missing);
        BindSharedLibraryFunction(h, "png_get_error_ptr", f.GetErrorPtr, missing);
        BindSharedLibraryFunction(h, "png_get_io_ptr", f.GetIoPtr, missing);
        BindSharedLibraryFunction(h, "png_set_read_fn", f.SetReadFn, missing);
        BindSharedLibraryFunction(h, "png_set_write_fn", f.SetWriteFn, missing);
        BindSharedLibraryFunction(h, "png_read_info", f.ReadInfo, missing);
        BindSharedLibraryFunction(h, "png_read_update_info", f.ReadUpdateInfo, missing);
        BindSharedLibraryFunction(h, "png_read_image", f.ReadImage, missing);
        BindSharedLibraryFunction(h, "png_read_end", f.ReadEnd, missing);
        BindSharedLibraryFunction(h, "png_get_image_width", f.GetImageWidth, missing);
        BindSharedLibraryFunction(h, "png_get_image_height", f.GetImageHeight, missing);
        BindSharedLibraryFunction(h, "png_get_bit_depth", f.GetBitDepth, missing);
        BindSharedLibraryFunction(h, "png_get_color_type", f.GetColorType, missing);
        BindSharedLibraryFunction(h, "png_get_valid", f.GetValid, missing);
        BindSharedLibraryFunction(h, "png_get_channels", f.GetChannels, missing);
        BindSharedLibraryFunction(h, "png_get_rowbytes", f.GetRowBytes, missing);
        BindSharedLibraryFunction(h, "png_set_palette_to_rgb", f.SetPaletteToRgb, missing);
        BindSharedLibraryFunction(h, "png_set_expand_gray_1_2_4_to_8", f.SetExpandGray1248, missing);
        BindSharedLibraryFunction(h, "png_set_tRNS_to_alpha", f.SetTrnsToAlpha, missing);
        BindSharedLibraryFunction(h, "png_set_scale_16", f.SetScale16, missing);
        BindSharedLibraryFunction(h, "png_set_gray_to_rgb", f.SetGrayToRgb, missing);
        BindSharedLibraryFunction(h, "png_set_bgr", f.SetBgr, missing);
        BindSharedLibraryFunction(h, "png_set_interlace_handling", f.SetInterlaceHandling, missing);
        BindSharedLibraryFunction(h, "png_set_IHDR", f.SetIhdr, missing);
        BindSharedLibraryFunction(h, "png_set_text", f.SetText, missing);
        BindSharedLibraryFunction(h, "png_set_filter", f.SetFilter, missing);
        BindSharedLibraryFunction(h, "png_set_compression_level", f.SetCompressionLevel, missing);
        BindSharedLibraryFunction(h, "png_set_compression_mem_level", f.SetCompressionMemLevel, missing);
        BindSharedLibraryFunction(h, "png_write_info", f.WriteInfo, missing);
        BindSharedLibraryFunction(h, "png_write_image", f.WriteImage, missing);
        BindSharedLibraryFunction(h, "png_write_end", f.WriteEnd, missing);
    });
}

TJpegLibrary LoadJpegLibrary(const char* fileName)
{
    // jpeg_CreateDecompress and jpeg_CreateCompress are bound by their exported names, because
    // jpeglib.h's jpeg_create_decompress and jpeg_create_compress are macros over them.
    return LoadCodecLibrary<TJpegFunctions>(fileName, [](void* h, TJpegFunctions& f, std::string& missing) {
        BindSharedLibraryFunction(h, "jpeg_std_error", f.StdError, missing);
        BindSharedLibraryFunction(h, "jpeg_CreateDecompress", f.CreateDecompress, missing);
        BindSharedLibraryFunction(h, "jpeg_CreateCompress", f.CreateCompress, missing);
        BindSharedLibraryFunction(h, "jpeg_destroy_decompress", f.DestroyDecompress, missing);
        BindSharedLibraryFunction(h, "jpeg_destroy_compress", f.DestroyCompress, missing);
        BindSharedLibraryFunction(h, "jpeg_mem_src", f.MemSrc, missing);
        BindSharedLibraryFunction(h, "jpeg_read_header", f.ReadHeader, missing);
        BindSharedLibraryFunction(h, "jpeg_start_decompress", f.StartDecompress, missing);
        BindSharedLibraryFunction(h, "jpeg_read_scanlines", f.ReadScanlines, missing);
        BindSharedLibraryFunction(h, "jpeg_set_defaults", f.SetDefaults, missing);
        BindSharedLibraryFunction(h, "jpeg_start_compress", f.StartCompress, missing);
        BindSharedLibraryFunction(h, "jpeg_write_scanlines", f.WriteScanlines, missing);
        BindSharedLibraryFunction(h, "jpeg_finish_compress", f.FinishCompress, missing);
    });
}

void CheckCodecLibrary(const std::string& problem, const char* kindName, const char* fileName)
{
    // Builds, for example, "cannot read or write PNG pictures: libpng16.so.16 cannot be used (…)"
    // from the kind, the file and the problem text.
    if (!problem.empty())
        throw EImageFileError(std::string("cannot read or write ") + kindName + " pictures: " + fileName +
                              " cannot be used (" + problem + ")");
}

const TPngFunctions& PngFunctions()
{
    // Loaded once, on the first call from any thread, as a function-local static. Loading never
    // throws, so a failed load is stored here and is never retried.
    static const TPngLibrary library = LoadPngLibrary(PngLibraryFileName);
    // The check runs on every call, so each later use throws the same error again instead of
    // handing out the cleared table.
    CheckCodecLibrary(library.Problem, "PNG", PngLibraryFileName);
    return library.Functions;
}

const TJpegFunctions& JpegFunctions()
{
    // The same once-only load and per-call check as for libpng.
    static const TJpegLibrary library = LoadJpegLibrary(JpegLibraryFileName);
    CheckCodecLibrary(library.Problem, "JPEG", JpegLibraryFileName);
    return library.Functions;
}

} // namespace gs
