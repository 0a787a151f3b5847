// The command glyphs of the menus and the tool bar, and the program's own
// icon. Glyphs are drawn on a 24-unit grid scaled to the size asked for, so
// that the small and the big set show the same pictures.

#include "artwork/Artwork.h"

#include "artwork/ArtworkCanvas.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace gs::artwork {

namespace {

constexpr double Pi = std::numbers::pi;

// Grid units to pixels.
struct TGrid {
    // Pixels per grid unit, size / 24; for example, 16-pixel glyphs get K ≈ 0.667 and 20-pixel
    // glyphs get K ≈ 0.833.
    double K;
    TVec P(double x, double y) const { return TVec{x * K, y * K}; }
    double L(double units) const { return units * K; }
};

const TRgba Ink = Hex(0x3C4654);
const TRgba PaperTop = Hex(0xFFFFFF);

// A vertical gradient from `light` at grid row `top` to `dark` at row `bottom`.
TPaint Down(const TGrid& g, double top, double bottom, unsigned light, unsigned dark)
{
    return LinearGradient(g.P(0, top), g.P(0, bottom), Hex(light), Hex(dark));
}

// A shape with a dark rim one unit wide: readable on light and dark menus.
void Framed(TCanvas& canvas, const TGrid& g, const TShape& shape, const TPaint& paint, double rim = 1.0)
{
    // The rim is made by filling the shape grown by `rim` units in ink first and then painting the
    // shape over it. Swapping the two calls would hide the shape.
    canvas.Fill(Grow(shape, g.L(rim)), Solid(Ink));
    canvas.Fill(shape, paint);
}

TShape Page(const TGrid& g, double left, double top, double right, double bottom)
{
    // Cuts the top-right corner off diagonally, 5 units each way, for the folded corner.
    const double fold = 5;
    return Polygon({g.P(left, top), g.P(right - fold, top), g.P(right, top + fold), g.P(right, bottom),
                    g.P(left, bottom)});
}

void PaperPage(TCanvas& canvas, const TGrid& g, double left = 4, double top = 2, double right = 18,
               double bottom = 21)
{
    Framed(canvas, g, Page(g, left, top, right, bottom), Down(g, top, bottom, 0xFFFFFF, 0xDDE3EA));
    // Text rules start 7 units below the top, repeat every 3 units and stop more than 2 units
    // above the bottom. With the defaults 2 and 21 they fall at rows 9, 12, 15 and 18.
    for (double y = top + 7; y < bottom - 2; y += 3)
        canvas.Fill(Segment(g.P(left + 3, y), g.P(right - 4, y), g.L(1)), Solid(Hex(0x9AA6B5)));
}

TShape PlusShape(const TGrid& g, TVec c, double reach, double width)
{
    return Union(Segment(TVec{c.X - g.L(reach), c.Y}, TVec{c.X + g.L(reach), c.Y}, g.L(width)),
                 Segment(TVec{c.X, c.Y - g.L(reach)}, TVec{c.X, c.Y + g.L(reach)}, g.L(width)));
}

TShape CrossShape(const TGrid& g, TVec c, double reach, double width)
{
    const double r = g.L(reach);
    return Union(Segment(TVec{c.X - r, c.Y - r}, TVec{c.X + r, c.Y + r}, g.L(width)),
                 Segment(TVec{c.X - r, c.Y + r}, TVec{c.X + r, c.Y - r}, g.L(width)));
}

// An arrow from `from` to `to` with a head of `head` units.
TShape Arrow(const TGrid& g, TVec from, TVec to, double width, double head)
{
    // `from` and `to` are in pixels, while `width` and `head` are in grid units. The shaft stops
    // at `base`, head units short of `to`, where a triangle 1.6 head units wide takes over.
    const double dx = to.X - from.X;
    const double dy = to.Y - from.Y;
    const double length = std::sqrt(dx * dx + dy * dy);
    const TVec unit{dx / length, dy / length};
    const TVec normal{-unit.Y, unit.X};
    const double h = g.L(head);
    const TVec base{to.X - unit.X * h, to.Y - unit.Y * h};
    const TShape tip = Polygon({to, TVec{base.X + normal.X * h * 0.8, base.Y + normal.Y * h * 0.8},
                                TVec{base.X - normal.X * h * 0.8, base.Y - normal.Y * h * 0.8}});
    return Union(Segment(from, base, g.L(width)), tip);
}

void GreenPlusBadge(TCanvas& canvas, const TGrid& g)
{
    // Sits on the lower right of the page, where the page's rules end.
    const TVec c = g.P(17.5, 17.5);
    const TShape plus = PlusShape(g, c, 4.5, 3);
    canvas.Fill(Grow(plus, g.L(1)), Solid(Hex(0x1D5E22)));
    canvas.Fill(plus, Solid(Hex(0x4CC35A)));
}

void NewGlyph(TCanvas& canvas, const TGrid& g)
{
    PaperPage(canvas, g);
    GreenPlusBadge(canvas, g);
}

TShape FolderBack(const TGrid& g)
{
    // The body of the folder joined with the tab on its upper left.
    return Union(RoundedBox(g.P(2, 6), g.P(21, 20), g.L(1.5)), RoundedBox(g.P(2, 4), g.P(9, 8), g.L(1.5)));
}

void OpenGlyph(TCanvas& canvas, const TGrid& g)
{
    Framed(canvas, g, FolderBack(g), Down(g, 4, 20, 0xE0A23A, 0xB97A17));
    // A white sheet shows between the back and the slanted front flap painted next.
    canvas.Fill(RoundedBox(g.P(4, 8), g.P(19, 14), g.L(0.5)), Solid(PaperTop));
    const TShape front = Polygon({g.P(5, 11), g.P(23, 11), g.P(20, 20), g.P(2, 20)});
    Framed(canvas, g, front, Down(g, 11, 20, 0xFFD874, 0xF2AE36));
}

void Floppy(TCanvas& canvas, const TGrid& g, double scale = 1.0)
{
    // Scales every coordinate about the point (2,2), so a smaller floppy keeps its top-left
    // corner; for example, at scale 0.8, 22 becomes 2 + 20 × 0.8 = 18.
    const auto s = [&](double v) { return 2 + (v - 2) * scale; };
    const TShape body = Polygon({g.P(s(2), s(2)), g.P(s(18), s(2)), g.P(s(22), s(6)), g.P(s(22), s(22)),
                                 g.P(s(2), s(22))});
    Framed(canvas, g, body, Down(g, s(2), s(22), 0x4C8FE0, 0x1F56A8));
    // The shutter, its slot and the label, in that order from top to bottom.
    canvas.Fill(RoundedBox(g.P(s(6), s(2)), g.P(s(17), s(9)), g.L(0.5)), Solid(Hex(0xD9E2EC)));
    canvas.Fill(RoundedBox(g.P(s(13), s(3)), g.P(s(15.5), s(8)), 0), Solid(Hex(0x2C3E55)));
    canvas.Fill(RoundedBox(g.P(s(5), s(13)), g.P(s(19), s(22)), g.L(0.5)), Solid(PaperTop));
}

void SaveGlyph(TCanvas& canvas, const TGrid& g) { Floppy(canvas, g); }

void Pencil(TCanvas& canvas, const TGrid& g, TVec tip, TVec end, double width)
{
    // An ink band one unit wider on each side, a yellow-to-orange body along the pencil, then a
    // dark disc at the tip.
    const TShape body = Segment(tip, end, g.L(width));
    canvas.Fill(Grow(body, g.L(1)), Solid(Ink));
    canvas.Fill(body, LinearGradient(tip, end, Hex(0xF7C948), Hex(0xE0862A)));
    canvas.Fill(Circle(tip, g.L(width * 0.55)), Solid(Hex(0x2C2C2C)));
}

void SaveAsGlyph(TCanvas& canvas, const TGrid& g)
{
    Floppy(canvas, g, 0.8);
    // The pencil crosses the lower right, which the floppy scaled by 0.8 leaves free.
    Pencil(canvas, g, g.P(12, 22), g.P(22, 12), 3.5);
}

void CloseGlyph(TCanvas& canvas, const TGrid& g)
{
    const TShape cross = CrossShape(g, g.P(12, 12), 7, 4);
    canvas.Fill(Grow(cross, g.L(1)), Solid(Hex(0x6E1014)));
    canvas.Fill(cross, Down(g, 4, 20, 0xF05A5A, 0xC42026));
}

void ExportGlyph(TCanvas& canvas, const TGrid& g)
{
    // The page is moved left so the rightward arrow can reach x = 23.
    PaperPage(canvas, g, 2, 2, 16, 21);
    const TShape arrow = Arrow(g, g.P(10, 15), g.P(23, 15), 3, 5);
    canvas.Fill(Grow(arrow, g.L(1)), Solid(Hex(0x1D5E22)));
    canvas.Fill(arrow, Solid(Hex(0x4CC35A)));
}

void ImportGlyph(TCanvas& canvas, const TGrid& g)
{
    PaperPage(canvas, g, 4, 5, 20, 23);
    // The arrow comes down from the top edge onto the page.
    const TShape arrow = Arrow(g, g.P(12, 1), g.P(12, 17), 3, 5);
    canvas.Fill(Grow(arrow, g.L(1)), Solid(Hex(0x143E7A)));
    canvas.Fill(arrow, Solid(Hex(0x4C8FE0)));
}

void ExitGlyph(TCanvas& canvas, const TGrid& g)
{
    const TVec c = g.P(12, 13);
    // The arc leaves a gap of 1.4 radians centred straight up, at -π/2, and the vertical bar fills
    // that gap.
    const TShape power = Union(Arc(c, g.L(8), -Pi / 2 + 0.7, 1.5 * Pi - 0.7, g.L(3.2)),
                               Segment(g.P(12, 2.5), g.P(12, 11), g.L(3.2)));
    canvas.Fill(Grow(power, g.L(1)), Solid(Hex(0x6E1014)));
    canvas.Fill(power, Down(g, 2, 22, 0xF05A5A, 0xC42026));
}

void DeleteGlyph(TCanvas& canvas, const TGrid& g)
{
    // A bin that narrows towards the bottom, with three grooves, a lid and a handle that has a
    // thinner 0.8-unit rim.
    const TShape can = Polygon({g.P(5, 7), g.P(19, 7), g.P(17.5, 22), g.P(6.5, 22)});
    Framed(canvas, g, can, Down(g, 7, 22, 0xC9D1DB, 0x8793A3));
    for (double x : {9.5, 12.0, 14.5})
        canvas.Fill(Segment(g.P(x, 10), g.P(x, 19), g.L(1.2)), Solid(Hex(0x5A6676)));
    Framed(canvas, g, RoundedBox(g.P(3, 4), g.P(21, 6.5), g.L(1)), Solid(Hex(0xA7B1BF)));
    Framed(canvas, g, RoundedBox(g.P(9.5, 2), g.P(14.5, 4), g.L(0.5)), Solid(Hex(0xA7B1BF)), 0.8);
}

void EditGlyph(TCanvas& canvas, const TGrid& g) { Pencil(canvas, g, g.P(3.5, 20.5), g.P(19.5, 4.5), 5); }

void AddGlyph(TCanvas& canvas, const TGrid& g)
{
    const TShape plus = PlusShape(g, g.P(12, 12), 8, 5);
    canvas.Fill(Grow(plus, g.L(1)), Solid(Hex(0x1D5E22)));
    canvas.Fill(plus, Down(g, 4, 20, 0x6FD87C, 0x2E9A3C));
}

void PasteGlyph(TCanvas& canvas, const TGrid& g)
{
    Framed(canvas, g, RoundedBox(g.P(3, 4), g.P(19, 22), g.L(1.5)), Down(g, 4, 22, 0xC98B4E, 0x8E5A26));
    Framed(canvas, g, RoundedBox(g.P(7, 2), g.P(15, 6), g.L(1)), Solid(Hex(0xA7B1BF)), 0.8);
    PaperPage(canvas, g, 9, 9, 22, 23);
}

void ColorizeGlyph(TCanvas& canvas, const TGrid& g)
{
    const struct {
        double X, Y;
        unsigned Colour;
    } discs[] = {{12, 8, 0xF04848}, {8, 15, 0x3FBF4F}, {16, 15, 0x3F7FE6}};
    // All the rims are painted before any colour, so no rim cuts across a disc already painted.
    // The fills at 0.85 opacity mix where the discs overlap.
    for (const auto& disc : discs)
        canvas.Fill(Circle(g.P(disc.X, disc.Y), g.L(6.5)), Solid(Ink));
    for (const auto& disc : discs)
        canvas.Fill(Circle(g.P(disc.X, disc.Y), g.L(5.5)), Solid(Hex(disc.Colour, 0.85)));
}

void PreferencesGlyph(TCanvas& canvas, const TGrid& g)
{
    const TVec c = g.P(12, 12);
    TShape gear = Circle(c, g.L(7));
    // Eight spokes, 45 degrees apart, reach 9 units out with round ends past the radius-7 disc and
    // form the teeth. A radius-3 hole is then cut from the middle.
    for (int tooth = 0; tooth < 8; ++tooth) {
        const double angle = tooth * Pi / 4;
        const TVec out{c.X + std::cos(angle) * g.L(9), c.Y + std::sin(angle) * g.L(9)};
        gear = Union(gear, Segment(c, out, g.L(3.6)));
    }
    gear = Subtract(gear, Circle(c, g.L(3)));
    Framed(canvas, g, gear, Down(g, 2, 22, 0xB8C2CF, 0x6C7A8C));
}

void Globe(TCanvas& canvas, const TGrid& g, TVec c, double radius)
{
    const TShape disc = Circle(c, g.L(radius));
    Framed(canvas, g, disc, RadialGradient(TVec{c.X - g.L(3), c.Y - g.L(3)}, g.L(radius * 1.6), Hex(0x8EC8FF),
                                           Hex(0x1F62C4)));
    const TRgba line = Hex(0xFFFFFF, 0.8);
    // Equator, meridian and the outline of a narrow rounded box clipped to the disc, which gives
    // an oval meridian. The whole set is clipped to the disc again when filled.
    const TShape lines = Union(
        Union(Segment(TVec{c.X - g.L(radius), c.Y}, TVec{c.X + g.L(radius), c.Y}, g.L(1)),
              Segment(TVec{c.X, c.Y - g.L(radius)}, TVec{c.X, c.Y + g.L(radius)}, g.L(1))),
        Outline(Intersect(disc, RoundedBox(TVec{c.X - g.L(radius * 0.45), c.Y - g.L(radius * 1.2)},
                                           TVec{c.X + g.L(radius * 0.45), c.Y + g.L(radius * 1.2)},
                                           g.L(radius * 0.45))),
                g.L(1)));
    canvas.Fill(Intersect(lines, disc), Solid(line));
}

void InternetGlyph(TCanvas& canvas, const TGrid& g) { Globe(canvas, g, g.P(12, 12), 9.5); }

void NavigatorGlyph(TCanvas& canvas, const TGrid& g)
{
    const TVec c = g.P(12, 12);
    Framed(canvas, g, Circle(c, g.L(9.5)), Down(g, 2, 22, 0xFFFFFF, 0xD5DCE5));
    // The two triangles share the base from (9.5,12) to (14.5,12); red points north and grey
    // points south.
    const TShape north = Polygon({g.P(12, 3.5), g.P(14.5, 12), g.P(9.5, 12)});
    const TShape south = Polygon({g.P(12, 20.5), g.P(14.5, 12), g.P(9.5, 12)});
    canvas.Fill(north, Solid(Hex(0xD8262C)));
    canvas.Fill(south, Solid(Hex(0x44505F)));
}

void GridGlyph(TCanvas& canvas, const TGrid& g)
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // Three by three cells, 5 units square with a 6.7-unit step, coloured like a
            // checkerboard by the parity of row + column.
            const double x = 2.5 + column * 6.7;
            const double y = 2.5 + row * 6.7;
            Framed(canvas, g, RoundedBox(g.P(x, y), g.P(x + 5, y + 5), g.L(0.8)),
                   Solid(Hex((row + column) % 2 == 0 ? 0x5B9BEA : 0xD5E4F7)), 0.8);
        }
}

void PictureFrame(TCanvas& canvas, const TGrid& g, double left, double top, double right, double bottom)
{
    Framed(canvas, g, RoundedBox(g.P(left, top), g.P(right, bottom), g.L(1)), Down(g, top, bottom, 0xA9D4FF, 0xE6F3FF));
    // The hill profile is clipped to the frame so it keeps the rounded corners. The sun sits 4.5
    // units in from the top-right corner.
    const TShape land = Intersect(Polygon({g.P(left, bottom), g.P(left + 5, bottom - 8), g.P(left + 9, bottom - 4),
                                           g.P(left + 13, bottom - 10), g.P(right, bottom - 3), g.P(right, bottom)}),
                                  RoundedBox(g.P(left, top), g.P(right, bottom), g.L(1)));
    canvas.Fill(land, Down(g, bottom - 10, bottom, 0x5DBB4A, 0x2F7D2A));
    canvas.Fill(Circle(g.P(right - 4.5, top + 4.5), g.L(2.2)), Solid(Hex(0xFFC933)));
}

void BackgroundGlyph(TCanvas& canvas, const TGrid& g) { PictureFrame(canvas, g, 2, 4, 22, 20); }

void Magnifier(TCanvas& canvas, const TGrid& g)
{
    const TVec c = g.P(10, 10);
    // A 5-unit ink stroke under a 3-unit brown stroke gives the handle a one-unit dark rim.
    canvas.Fill(Segment(g.P(15, 15), g.P(21.5, 21.5), g.L(5)), Solid(Ink));
    canvas.Fill(Segment(g.P(15.5, 15.5), g.P(21, 21), g.L(3)), Solid(Hex(0x8A5A2B)));
    Framed(canvas, g, Outline(Circle(c, g.L(6.5)), g.L(2.5)), Solid(Hex(0xB8C2CF)), 0.8);
    canvas.Fill(Circle(c, g.L(5.2)), Solid(Hex(0xDDEEFF, 0.9)));
}

void ZoomInGlyph(TCanvas& canvas, const TGrid& g)
{
    Magnifier(canvas, g);
    canvas.Fill(PlusShape(g, g.P(10, 10), 3.2, 2), Solid(Hex(0x1F56A8)));
}

void IconDocumentGlyph(TCanvas& canvas, const TGrid& g)
{
    PictureFrame(canvas, g, 2, 3, 22, 21);
}

void DocumentGlyph(TCanvas& canvas, const TGrid& g) { PaperPage(canvas, g, 5, 2, 19, 22); }

// The Glyphs table pairs each name with its painter. PaintGlyph searches it linearly, and
// GlyphNames returns the names in table order.
struct TGlyphPicture {
    const char* Name;
    void (*Paint)(TCanvas&, const TGrid&);
};

// By the desktop theme's standard names, which the window asks for first.
constexpr TGlyphPicture Glyphs[] = {
    {"document-new", NewGlyph},
    {"document-open", OpenGlyph},
    {"document-save", SaveGlyph},
    {"document-save-as", SaveAsGlyph},
    {"window-close", CloseGlyph},
    {"document-export", ExportGlyph},
    {"application-exit", ExitGlyph},
    {"edit-delete", DeleteGlyph},
    {"document-edit", EditGlyph},
    {"list-add", AddGlyph},
    {"edit-paste", PasteGlyph},
    {"document-import", ImportGlyph},
    {"color-management", ColorizeGlyph},
    {"preferences-system", PreferencesGlyph},
    {"internet-web-browser", InternetGlyph},
    {"system-file-manager", NavigatorGlyph},
    {"view-grid", GridGlyph},
    {"preferences-desktop-wallpaper", BackgroundGlyph},
    {"zoom-in", ZoomInGlyph},
    {"image-x-generic", IconDocumentGlyph},
    {"text-x-generic", DocumentGlyph},
};

// The program's icon: a tile of coloured pixels with a pen over it, the
// editor's work in one picture. Small sizes keep fewer, larger pixels.
TBitmap ProgramIcon(int size)
{
    // Sizes below 32 pixels drop the shadow and the top highlight, draw a 3 × 3 pixel grid in
    // place of 4 × 4, and use a thicker pen.
    TCanvas canvas(size);
    const TGrid g{size / 24.0};
    const bool tiny = size < 32;
    const TShape tile = RoundedBox(g.P(1, 1), g.P(23, 23), g.L(4.5));
    if (!tiny)
        canvas.Shadow(tile, g.P(0, 0.4), g.L(0.8), Hex(0x000000, 0.35));
    canvas.Fill(tile, LinearGradient(g.P(1, 1), g.P(23, 23), Hex(0x5B6CF0), Hex(0x2A2F8F)));
    const unsigned colours[] = {0xFF5D5D, 0xFFC94A, 0x58D46A, 0x4FB3FF, 0xFFFFFF, 0xC57BFF};
    const int cells = tiny ? 3 : 4;
    // The pixel grid spans 14 units from unit 4: 3.5 units per cell at 4 cells, about 4.67 at 3
    // cells.
    const double cell = 14.0 / cells;
    for (int row = 0; row < cells; ++row)
        for (int column = 0; column < cells; ++column) {
            // Leaves gaps where row + column is 2 or 5. That removes 5 of 16 cells at size 4 and 3
            // of 9 at size 3; the colour cycles through six by cell index.
            if ((row + column) % 3 == 2)
                continue;
            const double x = 4 + column * cell;
            const double y = 4 + row * cell;
            canvas.Fill(RoundedBox(g.P(x + 0.4, y + 0.4), g.P(x + cell - 0.4, y + cell - 0.4), g.L(0.6)),
                        Solid(Hex(colours[(row * cells + column) % 6])));
        }
    // The pen's body and its pointed nib towards the lower left.
    const double half = tiny ? 2.0 : 1.75;
    // The body runs along (1,-1). Offsetting its lower end by half × √2/2 on both axes lands on
    // the two sides of the body, so the nib's base is exactly as wide as the body.
    const double side = half * std::numbers::sqrt2 / 2;
    const TShape body = Segment(g.P(14, 18), g.P(21, 11), g.L(2 * half));
    const TShape nib = Polygon({g.P(14 + side, 18 + side), g.P(14 - side, 18 - side), g.P(10.5, 21.5)});
    // One dark outline, 0.9 units wide, is painted under both the body and the nib, so no seam
    // shows where they meet.
    canvas.Fill(Grow(Union(body, nib), g.L(0.9)), Solid(Hex(0x1A1D4A)));
    canvas.Fill(nib, Solid(Hex(0xF3E6C8)));
    canvas.Fill(body, LinearGradient(g.P(14, 18), g.P(21, 11), Hex(0xFFE27A), Hex(0xF29A1E)));
    canvas.Fill(Circle(g.P(10.9, 21.1), g.L(0.9)), Solid(Hex(0x1A1D4A)));
    // A thin ring just inside the tile's edge, fading from 45% white at the top to clear by unit
    // 10.
    if (!tiny)
        canvas.Fill(Outline(Grow(tile, -g.L(0.5)), g.L(0.6)),
                    LinearGradient(g.P(0, 1), g.P(0, 10), Hex(0xFFFFFF, 0.45), Hex(0xFFFFFF, 0.0)));
    return canvas.ToBitmap();
}

} // namespace

std::vector<std::string> GlyphNames()
{
    std::vector<std::string> names;
    for (const TGlyphPicture& glyph : Glyphs)
        names.emplace_back(glyph.Name);
    return names;
}

std::string GlyphFile(const std::string& name, int size)
{
    return "Glyphs/" + std::to_string(size) + "/" + name + ".png";
}

TBitmap PaintGlyph(const std::string& name, int size)
{
    for (const TGlyphPicture& glyph : Glyphs)
        if (name == glyph.Name) {
            TCanvas canvas(size);
            // The canvas is `size` pixels square and the 24-unit grid fills it.
            glyph.Paint(canvas, TGrid{size / 24.0});
            return canvas.ToBitmap();
        }
    throw std::invalid_argument("No glyph is named " + name);
}

std::string ProgramIconPicture(int size)
{
    const std::string side = std::to_string(size);
    // For example, 48 gives "icons/hicolor/48x48/apps/glyphsmith.png".
    return "icons/hicolor/" + side + "x" + side + "/apps/" + ProgramIconName + ".png";
}

TBitmap PaintProgramIcon(int size)
{
    // Accepts any size in 16..256 inclusive, not only those in ProgramIconSizes.
    if (size < 16 || size > 256)
        throw std::invalid_argument("No program icon of " + std::to_string(size) + " pixels");
    return ProgramIcon(size);
}

} // namespace gs::artwork
