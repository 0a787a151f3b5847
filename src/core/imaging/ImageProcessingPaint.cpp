#include "core/imaging/ImageProcessing.h"

#include "core/base/DebugLog.h"
#include "core/base/Exceptions.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <vector>

namespace gs {

namespace {

// Everything PaintImage works out before touching a pixel.
struct TPaintPlan {
    TRect Frame;         // the frame inside the source
    TRect Target;        // where it goes on the destination (may stick out)
    int Margins[4] = {}; // left, top, right, bottom, fitted to frame and target
    bool Tile[4] = {};   // left, top, right, bottom edge tiled
    bool SkipInner = false;
    int AlphaMode = 2;
    int Opacity = 255;
};

// Where one destination column (or row) of the target takes its pixel from:
// its band (0 leading margin, 1 inner part, 2 trailing margin) and the source
// offset within the frame when the band is stretched and when it is tiled.
struct TAxisPixel {
    int Band = 0;
    int Stretched = -1;
    int Tiled = -1;
};

// One axis of the nine-slice mapping, for target positions first..last-1
// (already clipped to the destination). Margins keep their own size; the
// inner part is stretched with nearest pixels or tiled.
std::vector<TAxisPixel> MapAxis(std::int64_t first, std::int64_t last, int targetSize, int frameSize, int lead,
                                int trail)
{
    std::vector<TAxisPixel> map;
    map.reserve(static_cast<std::size_t>(std::max<std::int64_t>(0, last - first)));
    const int innerTarget = targetSize - lead - trail;
    const int innerFrame = frameSize - lead - trail;
    for (std::int64_t pos = first; pos < last; ++pos) {
        TAxisPixel pixel;
        if (pos < lead) {
            pixel.Band = 0;
            pixel.Stretched = pixel.Tiled = static_cast<int>(pos);
        } else if (pos >= targetSize - trail) {
            pixel.Band = 2;
            pixel.Stretched = pixel.Tiled = static_cast<int>(frameSize - (targetSize - pos));
        } else {
            pixel.Band = 1;
            const std::int64_t inner = pos - lead;
            if (innerFrame > 0) {
                pixel.Stretched = lead + static_cast<int>(inner * innerFrame / innerTarget);
                pixel.Tiled = lead + static_cast<int>(inner % innerFrame);
            }
        }
        map.push_back(pixel);
    }
    return map;
}

// Blends source pixel s (B, G, R, A) with alpha `alpha` over d in straight
// alpha ("source over"), rounding half up; a 24-bit destination counts as
// opaque and gets no alpha byte.
void BlendPixel(std::uint8_t* d, const std::uint8_t* s, unsigned alpha, bool destinationHasAlpha)
{
    const unsigned destAlpha = destinationHasAlpha ? d[3] : 255u;
    const unsigned weightD = destAlpha * (255u - alpha);
    const unsigned total = alpha * 255u + weightD; // result alpha times 255
    if (total == 0)
        return;
    for (int c = 0; c < 3; ++c)
        d[c] = static_cast<std::uint8_t>((2u * (s[c] * alpha * 255u + d[c] * weightD) + total) / (2u * total));
    if (destinationHasAlpha)
        d[3] = static_cast<std::uint8_t>((2u * total + 255u) / 510u);
}

// Draws the planned frame pixel by pixel over the destination (32 or 24 bit).
void DrawPlan(const TBitmap& source32, TBitmap& destination, const TPaintPlan& plan)
{
    const int targetWidth = plan.Target.Right - plan.Target.Left;
    const int targetHeight = plan.Target.Bottom - plan.Target.Top;
    const int frameWidth = plan.Frame.Right - plan.Frame.Left;
    const int frameHeight = plan.Frame.Bottom - plan.Frame.Top;
    // Target coordinates of the destination's visible part.
    const std::int64_t left = std::max<std::int64_t>(0, -std::int64_t{plan.Target.Left});
    const std::int64_t top = std::max<std::int64_t>(0, -std::int64_t{plan.Target.Top});
    const std::int64_t right = std::min<std::int64_t>(targetWidth, std::int64_t{destination.Width()} - plan.Target.Left);
    const std::int64_t bottom =
        std::min<std::int64_t>(targetHeight, std::int64_t{destination.Height()} - plan.Target.Top);
    const auto columns = MapAxis(left, right, targetWidth, frameWidth, plan.Margins[0], plan.Margins[2]);
    const auto rows = MapAxis(top, bottom, targetHeight, frameHeight, plan.Margins[1], plan.Margins[3]);
    const bool destinationHasAlpha = destination.BitsPerPixel() == 32;
    const int bytesPerPixel = destinationHasAlpha ? 4 : 3;
    for (std::size_t j = 0; j < rows.size(); ++j) {
        const TAxisPixel& row = rows[j];
        std::uint8_t* d = destination.ScanLine(static_cast<int>(top + plan.Target.Top + static_cast<std::int64_t>(j))) +
                          bytesPerPixel * (left + plan.Target.Left);
        for (std::size_t i = 0; i < columns.size(); ++i, d += bytesPerPixel) {
            const TAxisPixel& column = columns[i];
            if (row.Band == 1 && column.Band == 1 && plan.SkipInner)
                continue;
            // Edges between corners tile or stretch along their length; the
            // inner part always stretches.
            const bool tileX = row.Band != 1 && column.Band == 1 && plan.Tile[row.Band == 0 ? 1 : 3];
            const bool tileY = column.Band != 1 && row.Band == 1 && plan.Tile[column.Band == 0 ? 0 : 2];
            const int sx = tileX ? column.Tiled : column.Stretched;
            const int sy = tileY ? row.Tiled : row.Stretched;
            if (sx < 0 || sy < 0)
                continue;
            const std::uint8_t* s = source32.ScanLine(plan.Frame.Top + sy) + 4 * static_cast<std::size_t>(plan.Frame.Left + sx);
            if (plan.AlphaMode == 0) {
                std::copy(s, s + bytesPerPixel, d);
                continue;
            }
            const unsigned alpha = plan.AlphaMode == 1
                                       ? static_cast<unsigned>(plan.Opacity)
                                       : (s[3] * static_cast<unsigned>(plan.Opacity) + 127u) / 255u;
            if (alpha != 0)
                BlendPixel(d, s, alpha, destinationHasAlpha);
        }
    }
}

TRect FrameOf(const TBitmap& source, const TPaintImageArgs& args)
{
    const int count = std::max(1, args.FrameCount);
    const int index = std::clamp(args.FrameIndex, 1, count);
    if (args.FrameLayout == 1) {
        const int height = source.Height() / count;
        return TRect{0, (index - 1) * height, source.Width(), index * height};
    }
    if (args.FrameLayout == 2) {
        const int width = source.Width() / count;
        return TRect{(index - 1) * width, 0, index * width, source.Height()};
    }
    return TRect{0, 0, source.Width(), source.Height()};
}

// The rectangle of the given size at (left, top); empty when it does not fit
// the coordinate range, so that extreme arguments draw nothing.
TRect PlacedRect(std::int64_t left, std::int64_t top, int width, int height)
{
    const std::int64_t right = left + std::max(0, width);
    const std::int64_t bottom = top + std::max(0, height);
    if (left < INT_MIN || top < INT_MIN || right > INT_MAX || bottom > INT_MAX)
        return TRect{};
    return TRect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
}

// Resolves the arguments against the source and destination; resizes the
// destination when the mode asks for it.
TPaintPlan PlanPaint(const TBitmap& source, TBitmap& destination, const TPaintImageArgs& args)
{
    TPaintPlan plan;
    plan.Frame = FrameOf(source, args);
    const int frameWidth = plan.Frame.Right - plan.Frame.Left;
    const int frameHeight = plan.Frame.Bottom - plan.Frame.Top;
    const bool keepSize = (args.Mode & PaintKeepSize) != 0;
    const int mode = args.Mode & ~PaintKeepSize;
    if (mode == 6) {
        plan.Target = PlacedRect((destination.Width() - frameWidth) / 2 + std::int64_t{args.X},
                                 (destination.Height() - frameHeight) / 2 + std::int64_t{args.Y}, frameWidth,
                                 frameHeight);
    } else {
        auto extent = [mode](int given, int own, int current) {
            if (mode == 5 || given == -1)
                return own;
            return given < -1 ? current : given;
        };
        const int width = extent(args.Width, frameWidth, destination.Width());
        const int height = extent(args.Height, frameHeight, destination.Height());
        plan.Target = PlacedRect(args.X, args.Y, width, height);
        if (!keepSize && width > 0 && height > 0)
            destination.SetSize(width, height);
    }

    // Margins never exceed the frame or the target.
    const int targetWidth = plan.Target.Right - plan.Target.Left;
    const int targetHeight = plan.Target.Bottom - plan.Target.Top;
    const int across = std::min(frameWidth, targetWidth);
    const int down = std::min(frameHeight, targetHeight);
    plan.Margins[0] = std::clamp(args.LeftMargin, 0, across);
    plan.Margins[2] = std::clamp(args.RightMargin, 0, across - plan.Margins[0]);
    plan.Margins[1] = std::clamp(args.TopMargin, 0, down);
    plan.Margins[3] = std::clamp(args.BottomMargin, 0, down - plan.Margins[1]);
    for (int edge = 0; edge < 4; ++edge) {
        const int flag = args.TileEdges[static_cast<std::size_t>(edge)];
        if (flag != -1)
            plan.Tile[edge] = flag != 0;
        else
            plan.Tile[edge] = mode == 1 || (mode == 2 && edge % 2 == 1) || (mode == 3 && edge % 2 == 0);
    }
    plan.SkipInner = mode == 10 || mode == 12;
    plan.Opacity = std::clamp(args.Opacity, 0, 255);
    plan.AlphaMode = args.AlphaMode == -1 ? (plan.Opacity < 254 ? 1 : 0) : args.AlphaMode;
    if (plan.AlphaMode != 0 && plan.AlphaMode != 1)
        plan.AlphaMode = source.BitsPerPixel() == 32 ? 2 : 1;
    return plan;
}

} // namespace

bool PaintImage(const TBitmap& source, TBitmap& destination, const TPaintImageArgs& args)
{
    if (source.Empty())
        return false;
    try {
        const TPaintPlan plan = PlanPaint(source, destination, args);
        if (plan.Frame.Right <= plan.Frame.Left || plan.Frame.Bottom <= plan.Frame.Top ||
            plan.Target.Right <= plan.Target.Left || plan.Target.Bottom <= plan.Target.Top)
            return false;
        TBitmap source32;
        const TBitmap* src = &source;
        if (source.BitsPerPixel() != 32) {
            source32 = source;
            source32.SetPixelFormat(pf32bit);
            src = &source32;
        }
        // Palette and 16-bit destinations are drawn on in 32 bit and get
        // their format back.
        const TPixelFormat destinationFormat = destination.PixelFormat();
        const bool convert = destination.BitsPerPixel() < 24;
        if (convert)
            destination.SetPixelFormat(pf32bit);
        DrawPlan(*src, destination, plan);
        if (convert)
            destination.SetPixelFormat(destinationFormat);
        return true;
    } catch (const std::exception& error) {
        DebugMessage("PaintImage raised " + DescribeEscapedException(error));
        return false;
    }
}

} // namespace gs
