#include "core/imaging/VectorPicture.h"

#include "core/imaging/SvgLibrary.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

namespace gs {

namespace {

// Lengths in inches, centimetres or points become pixels at the resolution
// of the desktop and of rsvg-convert, not at librsvg's own default of 90.
constexpr double PixelsPerInch = 96;

// How far into a file the "<svg" element is looked for: past an XML
// declaration, a document type and a few comments.
constexpr std::size_t SvgSniffBytes = 4096;

// Takes a GLib error's message, on one line, and frees the error.
std::string TakeErrorMessage(const TSvgFunctions& f, svg::GError* error, const char* fallback)
{
    if (error == nullptr)
        return fallback;
    std::string message;
    for (const char* c = error->Message != nullptr ? error->Message : fallback; *c != '\0'; ++c) {
        const bool space = *c == '\n' || *c == '\r' || *c == '\t' || *c == ' ';
        if (!space)
            message += *c;
        else if (!message.empty() && message.back() != ' ')
            message += ' ';
    }
    f.ErrorFree(error);
    while (!message.empty() && message.back() == ' ')
        message.pop_back();
    return message.empty() ? fallback : message;
}

// Rounded by hand: the command-line tool does not link the maths library.
int SideInPixels(double length)
{
    if (!(length >= 1)) // NaN too
        return 0;
    return static_cast<int>(std::min(length, static_cast<double>(TImageLimits{}.MaxSide)) + 0.5);
}

TPoint DeclaredSize(const TSvgFunctions& f, svg::RsvgHandle* handle)
{
    double width = 0;
    double height = 0;
    if (f.GetIntrinsicSizeInPixels(handle, &width, &height) == 0) {
        // Width and height in percent (or missing) say nothing by
        // themselves; the view box still gives the drawing's shape.
        int hasWidth = 0;
        int hasHeight = 0;
        int hasViewBox = 0;
        svg::RsvgLength widthLength{};
        svg::RsvgLength heightLength{};
        svg::RsvgRectangle viewBox{};
        f.GetIntrinsicDimensions(handle, &hasWidth, &widthLength, &hasHeight, &heightLength, &hasViewBox, &viewBox);
        if (hasViewBox != 0) {
            width = viewBox.Width;
            height = viewBox.Height;
        }
    }
    const TPoint size{SideInPixels(width), SideInPixels(height)};
    if (size.X == 0 || size.Y == 0)
        return {DefaultVectorSide, DefaultVectorSide};
    return size;
}

struct TCairoDeleter {
    const TSvgFunctions* F;
    void operator()(svg::cairo_surface_t* surface) const { F->SurfaceDestroy(surface); }
    void operator()(svg::cairo_t* cairo) const { F->Destroy(cairo); }
};

// Cairo keeps premultiplied alpha; the bitmap keeps it straight, rounded as
// cairo rounds when it writes a PNG.
std::uint8_t Unpremultiply(std::uint8_t channel, std::uint8_t alpha)
{
    return static_cast<std::uint8_t>(std::min(255, (channel * 255 + alpha / 2) / alpha));
}

void CopySurface(const TSvgFunctions& f, svg::cairo_surface_t* surface, TBitmap& bitmap)
{
    f.SurfaceFlush(surface);
    const unsigned char* data = f.ImageSurfaceGetData(surface);
    const std::size_t stride = static_cast<std::size_t>(f.ImageSurfaceGetStride(surface));
    for (int y = 0; y < bitmap.Height(); ++y) {
        // Cairo's 32-bit pixels are native-endian ARGB words: B, G, R, A in
        // memory here, the order of a 32-bit bitmap.
        const unsigned char* source = data + static_cast<std::size_t>(y) * stride;
        std::uint8_t* target = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x, source += 4, target += 4) {
            const std::uint8_t alpha = source[3];
            if (alpha == 0) {
                std::fill_n(target, 4, std::uint8_t{0});
                continue;
            }
            for (int channel = 0; channel < 3; ++channel)
                target[channel] = Unpremultiply(source[channel], alpha);
            target[3] = alpha;
        }
    }
}

} // namespace

TVectorPicture::TVectorPicture(std::span<const std::uint8_t> bytes)
{
    const TSvgFunctions& f = SvgFunctions();
    // No base location (the function has none to give): references to
    // outside files and addresses cannot be resolved and are never fetched.
    // Default flags keep librsvg's limits against oversized documents.
    svg::GError* error = nullptr;
    FHandle = f.HandleNewFromData(bytes.data(), bytes.size(), &error);
    if (FHandle == nullptr)
        throw EImageFileError("damaged SVG picture: " + TakeErrorMessage(f, error, "not an SVG document"));
    f.SetDpi(FHandle, PixelsPerInch);
    FNaturalSize = DeclaredSize(f, FHandle);
}

TVectorPicture::~TVectorPicture() { SvgFunctions().ObjectUnref(FHandle); }

TBitmap TVectorPicture::Draw(int width, int height) const
{
    CheckImageDimensions(width, height, TImageLimits{}, "SVG");
    const TSvgFunctions& f = SvgFunctions();
    const TCairoDeleter deleter{&f};
    std::unique_ptr<svg::cairo_surface_t, TCairoDeleter> surface(
        f.ImageSurfaceCreate(svg::CairoFormatArgb32, width, height), deleter);
    if (f.SurfaceStatus(surface.get()) != svg::CairoStatusSuccess)
        throw EImageFileError("cannot draw an SVG picture of " + std::to_string(width) + "x" +
                              std::to_string(height) + " pixels: out of memory");
    {
        std::unique_ptr<svg::cairo_t, TCairoDeleter> cairo(f.Create(surface.get()), deleter);
        const svg::RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
        svg::GError* error = nullptr;
        const std::lock_guard lock(FDrawing);
        if (f.RenderDocument(FHandle, cairo.get(), &viewport, &error) == 0)
            throw EImageFileError("damaged SVG picture: " + TakeErrorMessage(f, error, "it cannot be drawn"));
    }
    TBitmap bitmap(width, height, pf32bit);
    CopySurface(f, surface.get(), bitmap);
    return bitmap;
}

TBitmap TVectorPicture::DrawNatural(int largestSide) const
{
    TPoint size = FNaturalSize;
    const int longer = std::max(size.X, size.Y);
    if (longer > largestSide) {
        size.X = std::max(1, static_cast<int>(std::int64_t{size.X} * largestSide / longer));
        size.Y = std::max(1, static_cast<int>(std::int64_t{size.Y} * largestSide / longer));
    }
    return Draw(size.X, size.Y);
}

bool IsSvgFile(std::span<const std::uint8_t> bytes)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), std::min(bytes.size(), SvgSniffBytes));
    const std::size_t start = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (start == std::string_view::npos || text[start] != '<')
        return false;
    return text.find("<svg") != std::string_view::npos;
}

TBitmap DecodeSvg(std::span<const std::uint8_t> bytes, const TImageLimits& limits)
{
    return TVectorPicture(bytes).DrawNatural(std::min(LargestVectorRasterSide, limits.MaxSide));
}

} // namespace gs
