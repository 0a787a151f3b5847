#pragma once

// librsvg and cairo, opened at run time the first time an SVG picture is
// read: linking them would load them, and GLib behind them, into every run of
// the programs. The few C declarations used are written out here, so building
// needs neither library's headers.

#include <cstddef>
#include <cstdint>
#include <string>

namespace gs {

inline constexpr const char* SvgLibraryFileName = "librsvg-2.so.2";
inline constexpr const char* CairoLibraryFileName = "libcairo.so.2";

namespace svg {

struct RsvgHandle;
struct cairo_t;
struct cairo_surface_t;

// GLib's error record.
struct GError {
    std::uint32_t Domain;
    int Code;
    char* Message;
};

struct RsvgRectangle {
    double X;
    double Y;
    double Width;
    double Height;
};

struct RsvgLength {
    double Length;
    int Unit;
};

inline constexpr int CairoFormatArgb32 = 0;
inline constexpr int CairoStatusSuccess = 0;

} // namespace svg

// The functions the SVG reader calls, from librsvg (with GLib behind it) and cairo.
struct TSvgFunctions {
    svg::RsvgHandle* (*HandleNewFromData)(const std::uint8_t* data, std::size_t length, svg::GError** error) = nullptr;
    void (*SetDpi)(svg::RsvgHandle* handle, double dpi) = nullptr;
    int (*GetIntrinsicSizeInPixels)(svg::RsvgHandle* handle, double* width, double* height) = nullptr;
    void (*GetIntrinsicDimensions)(svg::RsvgHandle* handle, int* hasWidth, svg::RsvgLength* width, int* hasHeight,
                                   svg::RsvgLength* height, int* hasViewBox, svg::RsvgRectangle* viewBox) = nullptr;
    int (*RenderDocument)(svg::RsvgHandle* handle, svg::cairo_t* cairo, const svg::RsvgRectangle* viewport,
                          svg::GError** error) = nullptr;
    void (*ObjectUnref)(void* object) = nullptr;
    void (*ErrorFree)(svg::GError* error) = nullptr;

    svg::cairo_surface_t* (*ImageSurfaceCreate)(int format, int width, int height) = nullptr;
    int (*SurfaceStatus)(svg::cairo_surface_t* surface) = nullptr;
    void (*SurfaceFlush)(svg::cairo_surface_t* surface) = nullptr;
    void (*SurfaceDestroy)(svg::cairo_surface_t* surface) = nullptr;
    unsigned char* (*ImageSurfaceGetData)(svg::cairo_surface_t* surface) = nullptr;
    int (*ImageSurfaceGetStride)(svg::cairo_surface_t* surface) = nullptr;
    svg::cairo_t* (*Create)(svg::cairo_surface_t* surface) = nullptr;
    void (*Destroy)(svg::cairo_t* cairo) = nullptr;
};

// librsvg (SvgLibraryFileName) and cairo (CairoLibraryFileName), opened on
// the first call from any thread and kept. Throws EImageFileError "cannot
// read or write SVG pictures: <file> cannot be used (<problem>)" when either
// cannot be used.
const TSvgFunctions& SvgFunctions();

} // namespace gs
