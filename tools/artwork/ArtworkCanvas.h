#pragma once

#include "core/imaging/Bitmap.h"

#include <functional>
#include <vector>

namespace gs::artwork {

// A small vector painter for the program's stock pictures. Shapes are signed
// distance functions (negative inside, in pixels), which gives every edge an
// exact one-pixel antialiasing ramp and makes soft shadows cheap.

struct TVec {
    double X = 0;
    double Y = 0;
};

// A straight (not premultiplied) colour, channels 0..1.
struct TRgba {
    double R = 0;
    double G = 0;
    double B = 0;
    double A = 1;
};

// A colour from "#RRGGBB" written as 0xRRGGBB, with an opacity.
TRgba Hex(unsigned rgb, double alpha = 1.0);
TRgba Mix(const TRgba& a, const TRgba& b, double t);

using TShape = std::function<double(TVec)>;
using TPaint = std::function<TRgba(TVec)>;

// Primitive shapes.
TShape Circle(TVec centre, double radius);
// A rectangle from corner to corner with rounded corners.
TShape RoundedBox(TVec topLeft, TVec bottomRight, double radius);
// A line from a to b with round ends, `width` thick.
TShape Segment(TVec a, TVec b, double width);
// A closed polygon (either winding).
TShape Polygon(std::vector<TVec> points);
// An arc of a circle from angle `from` to `to` (radians, clockwise on screen,
// 0 pointing right), `width` thick, with round ends.
TShape Arc(TVec centre, double radius, double from, double to, double width);

// Shape algebra.
TShape Union(TShape a, TShape b);
TShape Intersect(TShape a, TShape b);
TShape Subtract(TShape a, TShape b);
// The outline of a shape, `width` thick, centred on its edge.
TShape Outline(TShape shape, double width);
// The shape grown (positive) or shrunk (negative) by `amount`.
TShape Grow(TShape shape, double amount);
TShape Moved(TShape shape, TVec by);

// Paints.
TPaint Solid(TRgba colour);
// From `from` at point a to `to` at point b, constant across the line ab.
TPaint LinearGradient(TVec a, TVec b, TRgba from, TRgba to);
TPaint RadialGradient(TVec centre, double radius, TRgba inner, TRgba outer);

class TCanvas {
public:
    explicit TCanvas(int size) : TCanvas(size, size) {}
    TCanvas(int width, int height);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Paints `paint` over the canvas where `shape` covers it, times `opacity`.
    void Fill(const TShape& shape, const TPaint& paint, double opacity = 1.0);
    // A soft shadow of the shape moved by `offset` whose edge fades over
    // `blur` pixels on either side.
    void Shadow(const TShape& shape, TVec offset, double blur, TRgba colour);

    // The picture as a 32-bit bitmap with straight alpha. Fully transparent
    // pixels take the colour of the nearest visible ones, so that scaling
    // the picture down does not darken its edges.
    TBitmap ToBitmap() const;

private:
    void Blend(int x, int y, const TRgba& colour, double coverage);

    int FWidth;
    int FHeight;
    // Premultiplied R, G, B, A per pixel.
    std::vector<double> FPixels;
};

} // namespace gs::artwork
