/*
 * Opens librsvg and then cairo once, binds the functions the SVG reader needs into a TSvgFunctions
 * table, and keeps that table for the rest of the run. LoadSvgLibrary stops at the first library
 * that cannot be opened or lacks a function, leaving the text in Problem and that library's name
 * in FileName. SvgFunctions hands that record to CheckCodecLibrary on every call before it returns
 * the table.
 */
#include "core/imaging/SvgLibrary.h"

#include "core/base/SharedLibrary.h"
#include "core/imaging/CodecLibraries.h"

namespace gs {

namespace {

struct TSvgLibrary {
    TSvgFunctions Functions;
    // Names the library being loaded when a problem arises; it switches to cairo's name only once
    // librsvg and all its functions are bound.
    const char* FileName = SvgLibraryFileName;
    std::string Problem;
};

TSvgLibrary LoadSvgLibrary()
{
    TSvgLibrary library;
    void* rsvg = OpenSharedLibrary(SvgLibraryFileName, library.Problem);
    if (rsvg == nullptr)
        return library;
    TSvgFunctions& f = library.Functions;
    // The same string as Problem, so any text the binding calls leave in it is what
    // CheckCodecLibrary receives.
    std::string& missing = library.Problem;
    BindSharedLibraryFunction(rsvg, "rsvg_handle_new_from_data", f.HandleNewFromData, missing);
    BindSharedLibraryFunction(rsvg, "rsvg_handle_set_dpi", f.SetDpi, missing);
    BindSharedLibraryFunction(rsvg, "rsvg_handle_get_intrinsic_size_in_pixels", f.GetIntrinsicSizeInPixels, missing);
    BindSharedLibraryFunction(rsvg, "rsvg_handle_get_intrinsic_dimensions", f.GetIntrinsicDimensions, missing);
    BindSharedLibraryFunction(rsvg, "rsvg_handle_render_document", f.RenderDocument, missing);
    // A handle's lookup also searches the libraries librsvg brought in, GLib among them.
    BindSharedLibraryFunction(rsvg, "g_object_unref", f.ObjectUnref, missing);
    BindSharedLibraryFunction(rsvg, "g_error_free", f.ErrorFree, missing);
    if (!missing.empty())
        return library;

    library.FileName = CairoLibraryFileName;
    void* cairo = OpenSharedLibrary(CairoLibraryFileName, library.Problem);
    if (cairo == nullptr)
        return library;
    BindSharedLibraryFunction(cairo, "cairo_image_surface_create", f.ImageSurfaceCreate, missing);
    BindSharedLibraryFunction(cairo, "cairo_surface_status", f.SurfaceStatus, missing);
    BindSharedLibraryFunction(cairo, "cairo_surface_flush", f.SurfaceFlush, missing);
    BindSharedLibraryFunction(cairo, "cairo_surface_destroy", f.SurfaceDestroy, missing);
    BindSharedLibraryFunction(cairo, "cairo_image_surface_get_data", f.ImageSurfaceGetData, missing);
    BindSharedLibraryFunction(cairo, "cairo_image_surface_get_stride", f.ImageSurfaceGetStride, missing);
    BindSharedLibraryFunction(cairo, "cairo_create", f.Create, missing);
    BindSharedLibraryFunction(cairo, "cairo_destroy", f.Destroy, missing);
    return library;
}

} // namespace

const TSvgFunctions& SvgFunctions()
{
    // A function-local static is built only once, even when several threads call at the same time;
    // the opened libraries are never closed here, so the bound pointers stay usable.
    static const TSvgLibrary library = LoadSvgLibrary();
    CheckCodecLibrary(library.Problem, "SVG", library.FileName);
    return library.Functions;
}

} // namespace gs
