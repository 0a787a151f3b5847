/*
 * Implements the signed-distance painter declared alongside it. Each shape is a closure that
 * returns the distance in pixels from a point to its edge, negative inside, and each paint is a
 * closure that returns a straight colour for a point. Shape algebra builds new closures from old
 * ones with min and max. TCanvas::Fill and TCanvas::Shadow sample every pixel centre, turn the
 * distance into a coverage and blend premultiplied doubles into FPixels, so later calls paint over
 * earlier ones. ToBitmap converts the result to 8-bit straight-alpha BGRA and spreads colour into
 * fully transparent pixels.
 */
#include "artwork/ArtworkCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

namespace gs::artwork {

namespace {

TVec operator+(TVec a, TVec b) { return {a.X + b.X, a.Y + b.Y}; }
TVec operator-(TVec a, TVec b) { return {a.X - b.X, a.Y - b.Y}; }
TVec operator*(TVec a, double k) { return {a.X * k, a.Y * k}; }
double Dot(TVec a, TVec b) { return a.X * b.X + a.Y * b.Y; }
double Length(TVec a) { return std::sqrt(Dot(a, a)); }

double SmoothStep(double edge0, double edge1, double x)
{
    // Hermite ramp from 0 at edge0 to 1 at edge1, flat outside; for example, x halfway between the
    // edges gives t = 0.5 and a result of 0.5.
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Share of a pixel a shape covers, from the distance of the pixel's centre
// to the shape's edge.
double Coverage(double distance) { return std::clamp(0.5 - distance, 0.0, 1.0); }

std::uint8_t ToByte(double value)
{
    // Rounds to the nearest byte after clamping; for example, 0.5 maps to floor(127.5 + 0.5) =
    // 128.
    return static_cast<std::uint8_t>(std::floor(std::clamp(value, 0.0, 1.0) * 255.0 + 0.5));
}

} // namespace

TRgba Hex(unsigned rgb, double alpha)
{
    // Splits 0xRRGGBB into bytes; for example, 0x3C4654 gives R = 60/255, G = 70/255, B = 84/255.
    return TRgba{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

TRgba Mix(const TRgba& a, const TRgba& b, double t)
{
    // Channel-wise linear blend that includes alpha; callers clamp t to 0..1 before calling.
    return TRgba{a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t, a.A + (b.A - a.A) * t};
}

TShape Circle(TVec centre, double radius)
{
    return [=](TVec p) { return Length(p - centre) - radius; };
}

// The corners are drawn by shrinking the box by `radius`, measuring the distance to that inner box
// and subtracting `radius` again. Outside the inner box the distance is Euclidean; inside, it is
// the largest negative axis gap. For example, with a box from (0,0) to (10,10), radius 2 and the
// point (5,5), q is (-3,-3), and the result is -3 - 2 = -5.
TShape RoundedBox(TVec topLeft, TVec bottomRight, double radius)
{
    const TVec centre = (topLeft + bottomRight) * 0.5;
    const TVec half = (bottomRight - topLeft) * 0.5;
    return [=](TVec p) {
        const TVec d = p - centre;
        const TVec q{std::abs(d.X) - half.X + radius, std::abs(d.Y) - half.Y + radius};
        const TVec outside{std::max(q.X, 0.0), std::max(q.Y, 0.0)};
        return Length(outside) + std::min(std::max(q.X, q.Y), 0.0) - radius;
    };
}

TShape Segment(TVec a, TVec b, double width)
{
    return [=](TVec p) {
        const TVec pa = p - a;
        const TVec ba = b - a;
        // h is the projection of p onto the segment, clamped to 0..1, so points beyond either end
        // measure to that end point, which gives the round caps.
        const double h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0, 1.0);
        return Length(pa - ba * h) - width / 2;
    };
}

TShape Polygon(std::vector<TVec> points)
{
    return [points = std::move(points)](TVec p) {
        const std::size_t n = points.size();
        // Tracks the squared distance to the nearest edge, starting from vertex 0, so the list
        // must hold at least one point. Each pair (j, i) walks one edge, with j trailing i and
        // wrapping round to close the polygon.
        double nearest = Dot(p - points[0], p - points[0]);
        double sign = 1.0;
        for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            const TVec e = points[j] - points[i];
            const TVec w = p - points[i];
            const TVec b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0, 1.0);
            nearest = std::min(nearest, Dot(b, b));
            // Crossing count along a horizontal ray decides inside or outside.
            const bool c1 = p.Y >= points[i].Y;
            const bool c2 = p.Y < points[j].Y;
            const bool c3 = e.X * w.Y > e.Y * w.X;
            // An edge is counted only when it straddles p's row and p lies on the matching side of
            // it. This is an even-odd test, so either winding works.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
                sign = -sign;
        }
        return sign * std::sqrt(nearest);
    };
}

TShape Arc(TVec centre, double radius, double from, double to, double width)
{
    const TVec start = centre + TVec{std::cos(from), std::sin(from)} * radius;
    const TVec end = centre + TVec{std::cos(to), std::sin(to)} * radius;
    return [=](TVec p) {
        const TVec d = p - centre;
        // t is the angle of p measured from `from` and wrapped into 0..2π. Points inside the sweep
        // to - from measure to the ring, and all other points measure to the nearer end point,
        // which rounds the caps.
        double t = std::atan2(d.Y, d.X) - from;
        t -= 2 * std::numbers::pi * std::floor(t / (2 * std::numbers::pi));
        if (t <= to - from)
            return std::abs(Length(d) - radius) - width / 2;
        return std::min(Length(p - start), Length(p - end)) - width / 2;
    };
}

TShape Union(TShape a, TShape b)
{
    // min and max give the right sign and edge for union, intersection and difference, though the
    // value away from the edge is only a bound on the true distance.
    return [a = std::move(a), b = std::move(b)](TVec p) { return std::min(a(p), b(p)); };
}

TShape Intersect(TShape a, TShape b)
{
    return [a = std::move(a), b = std::move(b)](TVec p) { return std::max(a(p), b(p)); };
}

TShape Subtract(TShape a, TShape b)
{
    return [a = std::move(a), b = std::move(b)](TVec p) { return std::max(a(p), -b(p)); };
}

TShape Outline(TShape shape, double width)
{
    // The absolute distance turns the edge into a band centred on it, width/2 on each side.
    return [shape = std::move(shape), width](TVec p) { return std::abs(shape(p)) - width / 2; };
}

TShape Grow(TShape shape, double amount)
{
    return [shape = std::move(shape), amount](TVec p) { return shape(p) - amount; };
}

TShape Moved(TShape shape, TVec by)
{
    // Samples at p - by, so the shape itself moves by +by.
    return [shape = std::move(shape), by](TVec p) { return shape(p - by); };
}

TPaint Solid(TRgba colour)
{
    return [colour](TVec) { return colour; };
}

TPaint LinearGradient(TVec a, TVec b, TRgba from, TRgba to)
{
    const TVec ab = b - a;
    const double length2 = Dot(ab, ab);
    // The parameter is the projection of p onto ab divided by its squared length, clamped so
    // points beyond a or b take the end colours.
    return [=](TVec p) { return Mix(from, to, std::clamp(Dot(p - a, ab) / length2, 0.0, 1.0)); };
}

TPaint RadialGradient(TVec centre, double radius, TRgba inner, TRgba outer)
{
    return [=](TVec p) { return Mix(inner, outer, std::clamp(Length(p - centre) / radius, 0.0, 1.0)); };
}

// All zeros is transparent black in premultiplied form.
TCanvas::TCanvas(int width, int height)
    : FWidth(width), FHeight(height), FPixels(4 * static_cast<std::size_t>(width) * height, 0.0)
{
}

// Premultiplied "over" compositing; x and y must lie inside the canvas. For example, a red colour
// at coverage 0.5 on an empty pixel stores (0.5, 0, 0, 0.5).
void TCanvas::Blend(int x, int y, const TRgba& colour, double coverage)
{
    const double alpha = std::clamp(colour.A, 0.0, 1.0) * coverage;
    if (alpha <= 0.0)
        return;
    double* pixel = &FPixels[4 * (static_cast<std::size_t>(y) * FWidth + x)];
    const double keep = 1.0 - alpha;
    pixel[0] = colour.R * alpha + pixel[0] * keep;
    pixel[1] = colour.G * alpha + pixel[1] * keep;
    pixel[2] = colour.B * alpha + pixel[2] * keep;
    pixel[3] = alpha + pixel[3] * keep;
}

void TCanvas::Fill(const TShape& shape, const TPaint& paint, double opacity)
{
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x) {
            const TVec centre{x + 0.5, y + 0.5};
            // Coverage comes only from the distance at the pixel centre: 1 at half a pixel inside,
            // 0.5 on the edge and 0 at half a pixel outside. Every pixel of the canvas is
            // evaluated on each call.
            const double coverage = Coverage(shape(centre)) * opacity;
            if (coverage > 0.0)
                Blend(x, y, paint(centre), coverage);
        }
}

void TCanvas::Shadow(const TShape& shape, TVec offset, double blur, TRgba colour)
{
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x) {
            // Sampling at centre - offset moves the shadow by +offset. The coverage is 1 deeper
            // than `blur` inside, 0.5 on the edge and 0 beyond `blur` outside.
            const TVec centre{x + 0.5 - offset.X, y + 0.5 - offset.Y};
            Blend(x, y, colour, 1.0 - SmoothStep(-blur, blur, shape(centre)));
        }
}

TBitmap TCanvas::ToBitmap() const
{
    TBitmap bitmap(FWidth, FHeight, pf32bit);
    const std::size_t count = static_cast<std::size_t>(FWidth) * FHeight;
    std::vector<char> coloured(count, 0);
    std::vector<std::size_t> frontier;
    for (int y = 0; y < FHeight; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < FWidth; ++x) {
            const std::size_t index = static_cast<std::size_t>(y) * FWidth + x;
            const double* pixel = &FPixels[4 * index];
            // Pixels whose alpha rounds to byte 0 are left for the spreading pass. Because a
            // nonzero byte needs pixel[3] of at least about 0.002, the divisions below never
            // divide by zero.
            const std::uint8_t alpha = ToByte(pixel[3]);
            if (alpha == 0)
                continue;
            // Divides out the premultiplication and stores the channels in B, G, R, A byte order.
            row[4 * x + 0] = ToByte(pixel[2] / pixel[3]);
            row[4 * x + 1] = ToByte(pixel[1] / pixel[3]);
            row[4 * x + 2] = ToByte(pixel[0] / pixel[3]);
            row[4 * x + 3] = alpha;
            // In `coloured`, 0 means no colour yet, 2 means queued in the current ring and 1 means
            // the final colour is set.
            coloured[index] = 1;
            frontier.push_back(index);
        }
    }
    // Spread the colours outwards one ring of pixels at a time; each new
    // pixel averages its already coloured neighbours.
    while (!frontier.empty()) {
        std::vector<std::size_t> ring;
        for (std::size_t index : frontier) {
            const int x = static_cast<int>(index % FWidth);
            const int y = static_cast<int>(index / FWidth);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= FWidth || ny >= FHeight)
                        continue;
                    const std::size_t neighbour = static_cast<std::size_t>(ny) * FWidth + nx;
                    // Marking 2 keeps a pixel from being queued twice when several frontier pixels
                    // border it.
                    if (coloured[neighbour] == 0) {
                        coloured[neighbour] = 2;
                        ring.push_back(neighbour);
                    }
                }
        }
        std::sort(ring.begin(), ring.end());
        for (std::size_t index : ring) {
            const int x = static_cast<int>(index % FWidth);
            const int y = static_cast<int>(index / FWidth);
            int sums[3] = {0, 0, 0};
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    // Only pixels marked 1 are averaged. Ring members are still 2 here, so the
                    // order inside a ring does not change any value. Each ring pixel was reached
                    // from a frontier pixel marked 1, so n is at least 1.
                    if (nx < 0 || ny < 0 || nx >= FWidth || ny >= FHeight ||
                        coloured[static_cast<std::size_t>(ny) * FWidth + nx] != 1)
                        continue;
                    const std::uint8_t* source = bitmap.ScanLine(ny) + 4 * nx;
                    for (int c = 0; c < 3; ++c)
                        sums[c] += source[c];
                    ++n;
                }
            std::uint8_t* target = bitmap.ScanLine(y) + 4 * x;
            for (int c = 0; c < 3; ++c)
                target[c] = static_cast<std::uint8_t>((sums[c] + n / 2) / n);
        }
        // Ring pixels become sources only after the whole ring is averaged. The loop ends when no
        // uncoloured pixel is left, or at once if no pixel was visible.
        for (std::size_t index : ring)
            coloured[index] = 1;
        frontier = std::move(ring);
    }
    return bitmap;
}

} // namespace gs::artwork
