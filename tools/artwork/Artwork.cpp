/*
 * Paints the program's artwork and writes it as files under a data folder. ArtworkFiles lists
 * every relative path, and WriteArtwork saves each one. MakeArtworkFile turns one path into bytes:
 * it builds the empty icon, the empty cursor and the program icon directly as icon data, and
 * encodes every other path as PNG from PaintArtwork. Overlays and backgrounds are painted here on
 * a TCanvas with shared helpers that layer shadows, white rims, gradients and shines; glyphs,
 * program icon sizes and the splash are matched by name and size.
 */
#include "artwork/Artwork.h"

#include "artwork/ArtworkCanvas.h"
#include "core/base/SafeSave.h"
#include "core/icons/IconProcessingMultiResIcon.h"
#include "core/imaging/PngUnit.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace gs::artwork {

namespace {

constexpr double Pi = std::numbers::pi;

// PNG files carry this instead of the program's about line, so that the
// pictures do not change with every version number.
constexpr const char* Software = "Glyphsmith artwork";
// These two paths are built as icon and cursor data in MakeArtworkFile and never reach
// PaintArtwork, which would throw for them.
constexpr const char* EmptyIconFile = "Template/empty.ico";
constexpr const char* EmptyCursorFile = "Template/empty.cur";

const TRgba White = Hex(0xFFFFFF);
const TRgba ShadowColour = Hex(0x000000, 0.35);

TVec At(TVec centre, double dx, double dy) { return TVec{centre.X + dx, centre.Y + dy}; }

// Light at the top fading to dark at the bottom of the band top..bottom.
TPaint Vertical(double top, double bottom, unsigned light, unsigned dark)
{
    // Both ends share x = 0, so the colour changes only with y: for NoSign the band 24..232 runs
    // from light at 24 to dark at 232.
    return LinearGradient(TVec{0, top}, TVec{0, bottom}, Hex(light), Hex(dark));
}

// A soft shadow, a white rim and the filled shape: the look that keeps every
// badge readable on light and dark icons alike.
void Badge(TCanvas& canvas, const TShape& shape, const TPaint& paint, double rim = 6)
{
    // Paint order matters: the shadow of the grown shape goes first, then the white grown shape,
    // then the shape itself, so only a ring rim pixels wide stays white.
    const TShape outer = Grow(shape, rim);
    canvas.Shadow(outer, TVec{0, 3}, 5, ShadowColour);
    canvas.Fill(outer, Solid(White));
    canvas.Fill(shape, paint);
}

// A soft shine over the upper part of a round badge.
void Gloss(TCanvas& canvas, TVec centre, double radius)
{
    // For BadgeRadius 58 the shine is the disc of radius 53 cut by a circle of radius 46.4 centred
    // 36 pixels higher, so it ends about 10 pixels below the centre.
    const TShape shine = Intersect(Circle(centre, radius - 5), Circle(At(centre, 0, -radius * 0.62), radius * 0.8));
    canvas.Fill(shine, LinearGradient(At(centre, 0, -radius), centre, Hex(0xFFFFFF, 0.45), Hex(0xFFFFFF, 0.0)));
}

// The round badges of the overlays sit in the lower right corner.
const TVec BadgeCentre{186, 186};
constexpr double BadgeRadius = 58;

void RoundBadge(TCanvas& canvas, unsigned light, unsigned dark, const TShape& glyph)
{
    const TShape disc = Circle(BadgeCentre, BadgeRadius);
    Badge(canvas, disc, Vertical(BadgeCentre.Y - BadgeRadius, BadgeCentre.Y + BadgeRadius, light, dark));
    Gloss(canvas, BadgeCentre, BadgeRadius);
    canvas.Shadow(glyph, TVec{0, 2}, 2.5, Hex(0x000000, 0.25));
    canvas.Fill(glyph, Solid(White));
}

// A light rim along the upper edge of a tile, as if lit from above.
void TopLight(TCanvas& canvas, const TShape& tile, double top, double bottom)
{
    canvas.Fill(Outline(Grow(tile, -2), 3),
                LinearGradient(TVec{0, top}, TVec{0, bottom}, Hex(0xFFFFFF, 0.55), Hex(0xFFFFFF, 0.0)));
}

TShape ProhibitionSign(TVec centre, double radius, double width)
{
    // The bar reaches 0.75 radius along each axis, about 1.06 radius from the centre along the
    // diagonal, so the intersection trims its ends to the disc; for radius 104 that is 78 each
    // way.
    const double reach = radius * 0.75;
    const TShape bar = Intersect(Segment(At(centre, -reach, -reach), At(centre, reach, reach), width),
                                 Circle(centre, radius));
    return Union(Outline(Circle(centre, radius - width / 2), width), bar);
}

TBitmap NoSign()
{
    TCanvas canvas(ArtworkSize);
    const TVec centre{128, 128};
    // No badge or rim, only a grey gradient over 24..232, the sign's extent of 128 ± 104.
    canvas.Fill(ProhibitionSign(centre, 104, 18), Vertical(24, 232, 0xB4B4B4, 0x8C8C8C));
    return canvas.ToBitmap();
}

TBitmap ShortcutArrow()
{
    TCanvas canvas(ArtworkSize);
    const TShape box = RoundedBox(TVec{10, 142}, TVec{114, 246}, 18);
    canvas.Shadow(box, TVec{0, 3}, 5, ShadowColour);
    canvas.Fill(box, Vertical(142, 246, 0xFFFFFF, 0xE9EDF2));
    canvas.Fill(Outline(Grow(box, -1.5), 3), Solid(Hex(0xAEB7C4)));
    const TVec pivot{80, 224};
    const double radius = 38;
    // The arc runs a quarter turn from the left of the pivot to the point straight above it, which
    // is tip (80, 186), where the right-pointing head joins.
    const TShape shaft = Arc(pivot, radius, Pi, 1.5 * Pi, 16);
    const TVec tip = At(pivot, 0, -radius);
    const TShape head = Polygon({At(tip, -4, -22), At(tip, 20, 0), At(tip, -4, 22)});
    const TShape arrow = Union(shaft, Grow(head, 1.5));
    canvas.Fill(arrow, Vertical(162, 232, 0x4A9BF5, 0x1857C2));
    return canvas.ToBitmap();
}

TBitmap Forbidden()
{
    TCanvas canvas(ArtworkSize);
    const TShape sign = ProhibitionSign(TVec{128, 128}, 106, 26);
    // A rim of 5 instead of the default 6; the gradient spans 22..234, the sign's extent of 128 ±
    // 106.
    Badge(canvas, sign, Vertical(22, 234, 0xEF4B4B, 0xB3191F), 5);
    return canvas.ToBitmap();
}

TBitmap CheckMark()
{
    TCanvas canvas(ArtworkSize);
    const TVec c = BadgeCentre;
    // Two strokes 15 wide meet at (177, 207), 9 left of and 21 below the badge centre.
    const TShape tick = Union(Segment(At(c, -27, 2), At(c, -9, 21), 15), Segment(At(c, -9, 21), At(c, 27, -19), 15));
    RoundBadge(canvas, 0x4CC764, 0x1E8B3A, tick);
    return canvas.ToBitmap();
}

TBitmap Cross()
{
    TCanvas canvas(ArtworkSize);
    const TVec c = BadgeCentre;
    const double r = 21;
    const TShape cross = Union(Segment(At(c, -r, -r), At(c, r, r), 15), Segment(At(c, -r, r), At(c, r, -r), 15));
    RoundBadge(canvas, 0xF05252, 0xB81D24, cross);
    return canvas.ToBitmap();
}

TBitmap Plus()
{
    TCanvas canvas(ArtworkSize);
    const TVec c = BadgeCentre;
    const double r = 27;
    const TShape plus = Union(Segment(At(c, -r, 0), At(c, r, 0), 16), Segment(At(c, 0, -r), At(c, 0, r), 16));
    RoundBadge(canvas, 0x4E9BF2, 0x1C5CC4, plus);
    return canvas.ToBitmap();
}

TBitmap Lock()
{
    TCanvas canvas(ArtworkSize);
    const double mid = 186;
    const TShape body = RoundedBox(TVec{134, 174}, TVec{238, 248}, 14);
    // Upper half of a circle of radius 29 around (186, 150), with legs down to y 180, six pixels
    // into the body that starts at 174. Its horizontal gradient spans 150..222, which is 186 ± (29
    // + 14/2), the shackle's outer width.
    const TShape shackle = Union(Arc(TVec{mid, 150}, 29, Pi, 2 * Pi, 14),
                                 Union(Segment(TVec{mid - 29, 150}, TVec{mid - 29, 180}, 14),
                                       Segment(TVec{mid + 29, 150}, TVec{mid + 29, 180}, 14)));
    const TShape whole = Union(body, shackle);
    // Does by hand what Badge does with a rim of 5, so that shackle and body can then take
    // different paints.
    canvas.Shadow(Grow(whole, 5), TVec{0, 3}, 5, ShadowColour);
    canvas.Fill(Grow(whole, 5), Solid(White));
    canvas.Fill(shackle, LinearGradient(TVec{mid - 36, 0}, TVec{mid + 36, 0}, Hex(0xDCE1E7), Hex(0x7D8591)));
    canvas.Fill(body, Vertical(174, 248, 0xFAD25A, 0xD48E17));
    TopLight(canvas, body, 174, 200);
    // A round top of radius 10 at y 203 and a stem widening from 10 to 16 pixels down to y 232.
    const TShape keyhole = Union(Circle(TVec{mid, 203}, 10), Polygon({{mid - 5, 206}, {mid + 5, 206}, {mid + 8, 232},
                                                                        {mid - 8, 232}}));
    canvas.Fill(keyhole, Solid(Hex(0x5C3B06)));
    return canvas.ToBitmap();
}

TBitmap Star()
{
    TCanvas canvas(ArtworkSize);
    std::vector<TVec> points;
    for (int i = 0; i < 10; ++i) {
        const double angle = -Pi / 2 + i * Pi / 5;
        // Even points lie on the outer radius 58 and odd ones on the inner 24, 36 degrees apart;
        // point 0, at -90 degrees, is the top tip at (186, 132).
        const double radius = i % 2 == 0 ? 58 : 24;
        points.push_back(At(TVec{186, 190}, radius * std::cos(angle), radius * std::sin(angle)));
    }
    // Growing the polygon rounds its points.
    const TShape star = Grow(Polygon(points), 4);
    // The gradient 126..246 reaches past the grown star, whose tips at y 132 and about 237 move
    // out by 4.
    Badge(canvas, star, Vertical(126, 246, 0xFFE066, 0xF29A0E));
    return canvas.ToBitmap();
}

TBitmap Warning()
{
    TCanvas canvas(ArtworkSize);
    // Growing by 9 rounds the corners and stretches the triangle to 125..241 in y, the band its
    // gradient spans.
    const TShape triangle = Grow(Polygon({{186, 134}, {242, 232}, {130, 232}}), 9);
    Badge(canvas, triangle, Vertical(125, 241, 0xFFD84A, 0xF0A31C));
    // The exclamation mark: a stem from y 164 to 197 and a dot of radius 8 at y 217, filled dark
    // over the badge.
    const TShape mark = Union(Segment(TVec{186, 164}, TVec{186, 197}, 14), Circle(TVec{186, 217}, 8));
    canvas.Fill(mark, Solid(Hex(0x3B2C05)));
    return canvas.ToBitmap();
}

TBitmap RoundedSquareBackground()
{
    TCanvas canvas(ArtworkSize);
    const TShape tile = RoundedBox(TVec{12, 12}, TVec{244, 244}, 48);
    canvas.Shadow(tile, TVec{0, 4}, 6, Hex(0x000000, 0.3));
    canvas.Fill(tile, Vertical(12, 244, 0x6EAAF6, 0x2C66CC));
    TopLight(canvas, tile, 12, 120);
    return canvas.ToBitmap();
}

TBitmap CircleBackground()
{
    TCanvas canvas(ArtworkSize);
    const TShape disc = Circle(TVec{128, 126}, 114);
    canvas.Shadow(disc, TVec{0, 4}, 6, Hex(0x000000, 0.3));
    canvas.Fill(disc, Vertical(12, 240, 0xFFB46E, 0xE4522A));
    TopLight(canvas, disc, 12, 110);
    return canvas.ToBitmap();
}

TBitmap GlossyTileBackground()
{
    TCanvas canvas(ArtworkSize);
    const TShape tile = RoundedBox(TVec{12, 12}, TVec{244, 244}, 40);
    canvas.Shadow(tile, TVec{0, 4}, 6, Hex(0x000000, 0.3));
    canvas.Fill(tile, Vertical(12, 244, 0x2CC0B9, 0x0B6A78));
    // A circle of radius 270 centred at (128, -150) reaches down to y 120, so the shine covers the
    // inset tile from 19 (12 + 7) to 120, the band its gradient spans.
    const TShape shine = Intersect(Grow(tile, -7), Circle(TVec{128, -150}, 270));
    canvas.Fill(shine, LinearGradient(TVec{0, 19}, TVec{0, 120}, Hex(0xFFFFFF, 0.6), Hex(0xFFFFFF, 0.1)));
    canvas.Fill(Outline(Grow(tile, -0.75), 1.5), Solid(Hex(0x08505A, 0.6)));
    return canvas.ToBitmap();
}

TBitmap FolderBackground()
{
    TCanvas canvas(ArtworkSize);
    // The back is the body plus a tab at x 14..110. The white sheet drawn next shows only from y
    // 58 to 82, because the front covers the rest.
    const TShape back = Union(RoundedBox(TVec{14, 50}, TVec{242, 226}, 16), RoundedBox(TVec{14, 32}, TVec{110, 80}, 14));
    const TShape front = RoundedBox(TVec{14, 82}, TVec{242, 232}, 16);
    canvas.Shadow(Union(back, front), TVec{0, 4}, 6, Hex(0x000000, 0.3));
    canvas.Fill(back, Vertical(32, 226, 0xE3A43A, 0xC27F1A));
    canvas.Fill(RoundedBox(TVec{30, 58}, TVec{226, 130}, 6), Vertical(58, 130, 0xFFFFFF, 0xE9E9E9));
    // Cast upward by 2, so it darkens the sheet just above the front's edge; it must come after
    // the sheet.
    canvas.Shadow(front, TVec{0, -2}, 3, Hex(0x000000, 0.15));
    canvas.Fill(front, Vertical(82, 232, 0xFFD772, 0xF0B03A));
    TopLight(canvas, front, 82, 130);
    return canvas.ToBitmap();
}

TBitmap ShadowPlateBackground()
{
    TCanvas canvas(ArtworkSize);
    const TShape plate = RoundedBox(TVec{22, 18}, TVec{234, 222}, 28);
    canvas.Shadow(plate, TVec{0, 10}, 16, Hex(0x000000, 0.45));
    canvas.Fill(plate, Vertical(18, 222, 0xFCFCFC, 0xE3E3E3));
    canvas.Fill(Outline(Grow(plate, -1), 2), Solid(Hex(0xC9C9C9)));
    return canvas.ToBitmap();
}

TBitmap GradientSquareBackground()
{
    TCanvas canvas(ArtworkSize);
    const TShape tile = RoundedBox(TVec{12, 12}, TVec{244, 244}, 10);
    canvas.Shadow(tile, TVec{0, 4}, 6, Hex(0x000000, 0.3));
    canvas.Fill(tile, LinearGradient(TVec{12, 12}, TVec{244, 244}, Hex(0x7B3FE4), Hex(0xF0508C)));
    TopLight(canvas, tile, 12, 100);
    return canvas.ToBitmap();
}

struct TPicture {
    const char* Path;
    TBitmap (*Paint)();
};

// ArtworkPictures lists these paths in this order and PaintArtwork looks them up here, so a new
// PNG picture needs only a row.
constexpr TPicture Pictures[] = {
    {"Template/no_sign.png", NoSign},
    {"IconOverlays/shortcut_arrow.png", ShortcutArrow},
    {"IconOverlays/forbidden.png", Forbidden},
    {"IconOverlays/check_mark.png", CheckMark},
    {"IconOverlays/cross.png", Cross},
    {"IconOverlays/lock.png", Lock},
    {"IconOverlays/star.png", Star},
    {"IconOverlays/plus.png", Plus},
    {"IconOverlays/warning.png", Warning},
    {"IconBackgrounds/rounded_square.png", RoundedSquareBackground},
    {"IconBackgrounds/circle.png", CircleBackground},
    {"IconBackgrounds/glossy_tile.png", GlossyTileBackground},
    {"IconBackgrounds/folder.png", FolderBackground},
    {"IconBackgrounds/shadow_plate.png", ShadowPlateBackground},
    {"IconBackgrounds/gradient_square.png", GradientSquareBackground},
};

// The icon of a new untitled document: blank, fully transparent formats.
std::string Bytes(const TMultiResIcon& icon)
{
    const TByteBlock bytes = icon.SaveToBytes();
    return std::string(bytes.begin(), bytes.end());
}

std::string EmptyIcon()
{
    TMultiResIcon icon;
    for (int size : {16, 32, 48})
        icon.Images().Add(EncodeIconImage(TBitmap(size, size, pf32bit), 32));
    return Bytes(icon);
}

// New cursors: one transparent 32 x 32 format pointing with its top-left pixel.
std::string EmptyCursor()
{
    TMultiResIcon cursor;
    // Marks the saved file as a cursor; its image is built as in EmptyIcon.
    cursor.SetResourceType(CursorResourceType);
    cursor.Images().Add(EncodeIconImage(TBitmap(32, 32, pf32bit), 32));
    return Bytes(cursor);
}

// The program's icon in every size, 32 bits; the 256-pixel image is stored
// as PNG data, as the desktop expects of an image that large.
std::string ProgramIconIco()
{
    TMultiResIcon icon;
    for (int size : ProgramIconSizes) {
        const TBitmap picture = PaintProgramIcon(size);
        if (size == 256) {
            const std::string png = EncodePng(picture, Software);
            // The directory entry follows the icon format, where a width and height of 0 stand for
            // 256; the image bytes are the PNG file itself.
            icon.Images().Add(std::make_unique<TIconImage>(TIconDirEntry{0, 0, 0, 0, 1, 32},
                                                           TByteBlock(png.begin(), png.end())));
        } else {
            icon.Images().Add(EncodeIconImage(picture, 32));
        }
    }
    return Bytes(icon);
}

} // namespace

std::vector<std::string> ArtworkPictures()
{
    std::vector<std::string> paths;
    for (const TPicture& picture : Pictures)
        paths.emplace_back(picture.Path);
    return paths;
}

std::vector<std::string> ArtworkFiles()
{
    std::vector<std::string> paths = ArtworkPictures();
    paths.emplace_back(EmptyIconFile);
    paths.emplace_back(EmptyCursorFile);
    // Each glyph appears twice, small and big, followed by every program icon size as a picture,
    // then the program icon file and the splash.
    for (const std::string& name : GlyphNames())
        for (int size : {SmallGlyphSize, BigGlyphSize})
            paths.push_back(GlyphFile(name, size));
    for (int size : ProgramIconSizes)
        paths.push_back(ProgramIconPicture(size));
    paths.emplace_back(ProgramIconFile);
    paths.emplace_back(SplashFile);
    return paths;
}

TBitmap PaintArtwork(const std::string& relativePath)
{
    // Looks through the table first, then glyphs, program icon sizes and the splash. Any other
    // path throws std::invalid_argument, including the two empty templates and the program icon
    // file.
    for (const TPicture& picture : Pictures)
        if (relativePath == picture.Path)
            return picture.Paint();
    for (const std::string& name : GlyphNames())
        for (int size : {SmallGlyphSize, BigGlyphSize})
            if (relativePath == GlyphFile(name, size))
                return PaintGlyph(name, size);
    for (int size : ProgramIconSizes)
        if (relativePath == ProgramIconPicture(size))
            return PaintProgramIcon(size);
    if (relativePath == SplashFile)
        return PaintSplash();
    throw std::invalid_argument("No picture is named " + relativePath);
}

std::string MakeArtworkFile(const std::string& relativePath)
{
    // These three files are built directly; every other path is painted and encoded as PNG with
    // the fixed software tag.
    if (relativePath == EmptyIconFile)
        return EmptyIcon();
    if (relativePath == EmptyCursorFile)
        return EmptyCursor();
    if (relativePath == ProgramIconFile)
        return ProgramIconIco();
    return EncodePng(PaintArtwork(relativePath), Software);
}

void WriteArtwork(const std::filesystem::path& dataFolder)
{
    for (const std::string& file : ArtworkFiles()) {
        const std::filesystem::path path = dataFolder / file;
        // Creates the subfolders first, so writing into an empty data folder works.
        std::filesystem::create_directories(path.parent_path());
        SaveFileAtomically(path, MakeArtworkFile(file));
    }
}

} // namespace gs::artwork
