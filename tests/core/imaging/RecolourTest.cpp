/*
 * Checks the recolouring code in layers: the hue-window helpers first, then RecolourPixel through
 * a table of source colours, settings, tolerances and expected HLS, then RecolourColour, and last
 * RecolourBitmap, which each bitmap test compares against RecolourPixel applied pixel by pixel.
 * Expected colours are given as integer HLS and turned back into channels with HLSToColor, so the
 * rows do not depend on how that conversion rounds. The saturation tolerance is process-wide
 * state, and the one test that changes it restores it through ToleranceGuard. Bitmap inputs come
 * from a seeded generator, so every run sees the same pixels.
 */
#include "core/imaging/ImageProcessingRecolour.h"

#include "core/base/DebugLog.h"
#include "core/imaging/ImageProcessingColorLibrary.h"
#include "core/imaging/ImageProcessingPrimitives.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <random>

namespace gs {
namespace {

// Colours whose integer HLS are known exactly (ColorToHLS of the packed value).
constexpr std::uint32_t Red = 0xFF0000;        // H 0,   L 128, S 255
// Hue 5 and hue 340 lie inside the window of centre 350 and fuzziness 20 (330 through 10,
// wrapping) and hue 100 lies outside it, which the wrapping rows below rely on.
constexpr std::uint32_t Hue5 = 0xFF1500;       // H 5,   L 128, S 255
constexpr std::uint32_t Hue340 = 0xFF0055;     // H 340, L 128, S 255
constexpr std::uint32_t Hue100 = 0x55FF00;     // H 100, L 128, S 255
constexpr std::uint32_t Grey128 = 0x808080;    // H 0,   L 128, S 0
// Saturation100 sits far enough from both ends that adding or subtracting a saturation setting
// shows up unclamped; Saturation29 and Saturation30 sit on either side of the tolerance 30 that
// most rows pass.
constexpr std::uint32_t Saturation100 = 0x924040; // H 0, L 105, S 100
constexpr std::uint32_t Saturation29 = 0x7E6464;  // H 0, L 113, S 29
constexpr std::uint32_t Saturation30 = 0x7F6464;  // H 0, L 114, S 30
// Fuchsia is the key colour that RecolourPixel leaves alone in every mode, as the first two rows
// and FuchsiaKeysSurvive check.
constexpr std::uint32_t Fuchsia = 0xFF00FF;

// PackedToBGR splits the packed colour into channels, which the quad stores blue first with the
// given alpha, so tests can name pixels by packed value.
TRGBQuad Quad(std::uint32_t packed, std::uint8_t alpha = 255)
{
    const TBGRTriple triple = PackedToBGR(packed);
    return TRGBQuad{triple.Blue, triple.Green, triple.Red, alpha};
}

// The defaults give a window of centre 180 and fuzziness 180, which takes every hue, so rows that
// pass only mode and shift test the mode alone; brightness, saturation and gamma keep whatever
// RecolourSettings starts them at.
RecolourSettings Settings(int mode, int hueShift, int centre = 180, int fuzziness = 180)
{
    RecolourSettings settings;
    settings.Mode = mode;
    settings.HueShift = hueShift;
    settings.CentreHue = centre;
    settings.Fuzziness = fuzziness;
    return settings;
}

// Takes the settings by value and returns a changed copy, so one base built by Settings can feed
// several rows.
RecolourSettings With(RecolourSettings settings, int brightness, int saturation, int gamma)
{
    settings.Brightness = brightness;
    settings.Saturation = saturation;
    settings.Gamma = gamma;
    return settings;
}

// Restores the process-wide tolerance a test changes.
class ToleranceGuard {
public:
    // Saves the tolerance on construction and sets it back on destruction, which also runs when an
    // ASSERT returns from the test early, so later tests in the process start from the value this
    // one found.
    ToleranceGuard() : FSaved(SaturationTolerance()) {}
    ~ToleranceGuard() { SetSaturationTolerance(FSaved); }

private:
    int FSaved;
};

TEST(RecolourTest, HueWindowOf)
{
    struct Row {
        const char* Name;
        int Centre, Fuzziness;
        THueWindow Expected;
    };
    // The window runs from centre − fuzziness to centre + fuzziness with each end wrapped into
    // 0..359, e.g. centre 350 and fuzziness 20 give 330 to 10; the flag marks the whole circle. At
    // fuzziness 180 both ends fall opposite the centre: centre 45 gives 225 and 225, centre 100
    // gives 280 and 280.
    const Row rows[] = {
        {"fuzziness 180: every hue", 180, 180, {0, 0, true}},
        {"fuzziness 180 about another centre", 45, 180, {225, 225, true}},
        {"wraps through 0", 350, 20, {330, 10, false}},
        {"plain window", 100, 30, {70, 130, false}},
        {"window starting at 0", 10, 10, {0, 20, false}},
        {"centre 360 is centre 0", 360, 10, {350, 10, false}},
        {"fuzziness 0: one hue", 100, 0, {100, 100, false}},
        {"fuzziness above 180 counts as 180", 100, 400, {280, 280, true}},
        {"negative fuzziness counts as 0", 100, -5, {100, 100, false}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(HueWindowOf(row.Centre, row.Fuzziness), row.Expected) << row.Name;
}

TEST(RecolourTest, HueInWindow)
{
    struct Row {
        const char* Name;
        THueWindow Window;
        int Hue;
        bool Expected;
    };
    // A window whose low end is above its high end (330 to 10) wraps through 0: a hue is in it at
    // or above 330 or at or below 10, and the rows check both ends are inclusive (330 and 10 in,
    // 329 and 11 out).
    const THueWindow wrapping = HueWindowOf(350, 20);
    const THueWindow plain = HueWindowOf(100, 30);
    const THueWindow single = HueWindowOf(100, 0);
    // Hue 360 is taken as 0: the wrapping window contains 0 while the plain one, 70 to 130, does
    // not.
    const Row rows[] = {
        {"wrapping: 5 is in", wrapping, 5, true},
        {"wrapping: 340 is in", wrapping, 340, true},
        {"wrapping: 100 is out", wrapping, 100, false},
        {"wrapping: low end", wrapping, 330, true},
        {"wrapping: high end", wrapping, 10, true},
        {"wrapping: just past high", wrapping, 11, false},
        {"wrapping: just before low", wrapping, 329, false},
        {"wrapping: 360 is 0", wrapping, 360, true},
        {"plain: ends", plain, 70, true},
        {"plain: inside", plain, 129, true},
        {"plain: past high", plain, 131, false},
        {"plain: before low", plain, 69, false},
        {"plain: 360 is 0", plain, 360, false},
        {"single hue: it", single, 100, true},
        {"single hue: neighbour", single, 101, false},
        {"every hue", HueWindowOf(0, 180), 359, true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(HueInWindow(row.Window, row.Hue), row.Expected) << row.Name;
}

TEST(RecolourTest, RecolourPixel)
{
    struct Expected {
        int H, L, S;
    };
    struct Row {
        const char* Name;
        std::uint32_t Source;
        RecolourSettings Settings;
        int Tolerance;
        std::optional<Expected> Result; // none: left as copied
    };
    // Window 330 to 10 with a shift of 120: hue 5 becomes 125 and hue 340 becomes 460 − 360 = 100,
    // while hue 100 lies outside and is not written.
    const RecolourSettings wrapping = Settings(rmAllInWindow, 120, 350, 20);
    // Greys-only settings with shift 60 and saturation 200, centre 0 and the default fuzziness
    // 180; the rows expect a grey to come out at hue 240 and saturation 200 with its lightness
    // kept.
    const RecolourSettings greys60 = With(Settings(rmGreysOnly, 60, 0), 0, 200, 0);
    // The row names number the modes: 0 is rmColouredOnly, for pixels whose saturation reaches the
    // tolerance, with the saturation setting applied twice (100 + 10 + 10 = 120, while 100 − 60 −
    // 60 clamps to 0); 1 is rmGreysOnly, for pixels below it, with no hue window; 2 is
    // rmAllInWindow, any pixel whose hue is in the window, with saturation added once (100 + 10 =
    // 110) and a grey kept at hue and saturation 0.
    const Row rows[] = {
        {"fuchsia key is never recoloured", Fuchsia, Settings(rmAllInWindow, 120), 30, std::nullopt},
        {"fuchsia key in mode 1 too", Fuchsia, greys60, 255, std::nullopt},
        {"wrapping window: hue 5 is shifted", Hue5, wrapping, 30, Expected{125, 128, 255}},
        {"wrapping window: hue 340 is shifted", Hue340, wrapping, 30, Expected{100, 128, 255}},
        {"wrapping window: hue 100 is outside", Hue100, wrapping, 30, std::nullopt},
        {"fuzziness 180 takes every hue", Hue100, Settings(rmAllInWindow, 120, 0, 180), 30, Expected{220, 128, 255}},
        {"fuzziness 0 takes the centre hue", Hue100, Settings(rmAllInWindow, 120, 100, 0), 30,
         Expected{220, 128, 255}},
        {"fuzziness 0 leaves other hues", Hue5, Settings(rmAllInWindow, 120, 100, 0), 30, std::nullopt},
        {"shift wraps past 360", Hue340, Settings(rmAllInWindow, 30), 30, Expected{10, 128, 255}},
        {"mode 0: saturation applied twice", Saturation100, With(Settings(rmColouredOnly, 0), 0, 10, 0), 30,
         Expected{0, 105, 120}},
        {"mode 0: saturation twice, clamped at 0", Saturation100, With(Settings(rmColouredOnly, 0), 0, -60, 0), 30,
         Expected{0, 105, 0}},
        {"mode 0: hue shift", Red, Settings(rmColouredOnly, 240), 30, Expected{240, 128, 255}},
        {"mode 0: grey is left", Grey128, Settings(rmColouredOnly, 120), 30, std::nullopt},
        {"mode 0: saturation below tolerance is grey", Saturation29, Settings(rmColouredOnly, 120), 30, std::nullopt},
        {"mode 0: saturation at tolerance is coloured", Saturation30, Settings(rmColouredOnly, 120), 30,
         Expected{120, 114, 30}},
        {"mode 0: hue window applies", Hue100, Settings(rmColouredOnly, 120, 350, 20), 30, std::nullopt},
        {"mode 1: hue 60, saturation 200 colours a grey", Grey128, greys60, 30, Expected{240, 128, 200}},
        {"mode 1: coloured pixel is left", Red, greys60, 30, std::nullopt},
        {"mode 1: at tolerance is coloured, so left", Saturation30, greys60, 30, std::nullopt},
        {"mode 1: below tolerance is grey", Saturation29, greys60, 30, Expected{240, 113, 200}},
        {"mode 1: no hue window", Grey128, Settings(rmGreysOnly, 60, 100, 0), 30, Expected{240, 128, 0}},
        {"mode 1: negative saturation gives grey", Grey128, With(Settings(rmGreysOnly, 60), 0, -100, 0), 30,
         Expected{240, 128, 0}},
        {"mode 2: grey keeps no hue and no saturation", Grey128, With(Settings(rmAllInWindow, 120), 10, 50, 0), 30,
         Expected{0, 138, 0}},
        {"mode 2: saturation added once", Saturation100, With(Settings(rmAllInWindow, 0), 0, 10, 0), 30,
         Expected{0, 105, 110}},
        {"mode 2: saturation clamped at 255", Red, With(Settings(rmAllInWindow, 0), 0, 100, 0), 30,
         Expected{0, 128, 255}},
        {"brightness -255 gives black", Red, With(Settings(rmAllInWindow, 120), -255, 0, 0), 30, Expected{120, 0, 255}},
        {"brightness -255 in mode 0", Hue5, With(Settings(rmColouredOnly, 0), -255, 0, 0), 30, Expected{5, 0, 255}},
        {"brightness and gamma 100 keep black black", 0x000000, With(Settings(rmAllInWindow, 0), -255, 0, 100), 30,
         Expected{0, 0, 0}},
        {"gamma 100 makes lightness 255", Red, With(Settings(rmAllInWindow, 0), 0, 0, 100), 30, Expected{0, 255, 255}},
        {"gamma 100 on a dark grey", 0x010101, With(Settings(rmAllInWindow, 0), 0, 0, 100), 30, Expected{0, 255, 0}},
        {"gamma -100 squares lightness", Grey128, With(Settings(rmAllInWindow, 0), 0, 0, -100), 30,
         Expected{0, 64, 0}},
        {"brightness before gamma", Grey128, With(Settings(rmAllInWindow, 0), -64, 0, 50), 30, Expected{0, 128, 0}},
        {"unknown mode leaves every pixel", Red, Settings(3, 120), 30, std::nullopt},
        {"negative mode leaves every pixel", Red, Settings(-1, 120), 30, std::nullopt},
    };
    // Each row starts from a target of 9s and a source alpha of 77: a row without a result must
    // leave every byte of the target, and a written one must carry alpha 77 over beside the
    // HLSToColor channels of the expected H, L and S.
    for (const Row& row : rows) {
        const TRGBQuad untouched{9, 9, 9, 9};
        TRGBQuad target = untouched;
        // Per the rows, brightness is added to lightness before gamma: grey 128 with brightness
        // −64 becomes 64, which gamma 50 lifts to 128; gamma −100 squares lightness on a 0..1
        // scale, 128/256 squared being 1/4, so 64; gamma 100 lifts even lightness 1 to 255 but
        // black stays 0.
        const bool written = RecolourPixel(Quad(row.Source, 77), target, row.Settings, row.Tolerance);
        ASSERT_EQ(written, row.Result.has_value()) << row.Name;
        if (!row.Result) {
            EXPECT_EQ(target, untouched) << row.Name;
            continue;
        }
        const TBGRTriple colour = HLSToColor(row.Result->H, row.Result->L, row.Result->S);
        EXPECT_EQ(target, (TRGBQuad{colour.Blue, colour.Green, colour.Red, 77})) << row.Name;
    }
}

// Pixels of alpha 0 are recoloured too, not skipped: each alpha comes back unchanged while red
// moves under a shift of 120.
TEST(RecolourTest, AlphaIsKept)
{
    for (const int alpha : {0, 1, 128, 255}) {
        TRGBQuad target;
        ASSERT_TRUE(RecolourPixel(Quad(Red, static_cast<std::uint8_t>(alpha)), target, Settings(rmAllInWindow, 120)));
        EXPECT_EQ(target.Reserved, alpha);
        EXPECT_NE(target.Red, 255) << "the colour changed";
    }
}

TEST(RecolourTest, OutOfRangeSettingsActAsTheirRangeEnds)
{
    // Settings outside their range must act as their range ends or modulo 360: shifts 120 + 1080
    // and 120 − 720 act as 120, centres 370 and −350 as 10, brightness INT_MAX as 255, saturation
    // INT_MIN as −255 and gamma 1000 as 100.
    const RecolourSettings inRange = With(Settings(rmColouredOnly, 120, 10, 20), 255, -255, 100);
    const RecolourSettings outside = With(Settings(rmColouredOnly, 120 + 360 * 3, 370, 20), INT_MAX, INT_MIN, 1000);
    const RecolourSettings negativeShift = With(Settings(rmColouredOnly, 120 - 720, 10 - 360, 20), 255, -255, 100);
    // Two thousand seeded random opaque colours go through all three settings; each target starts
    // as the source, so pixels left unwritten also compare equal.
    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i) {
        const TRGBQuad source = Quad(random() & 0xFFFFFFu);
        TRGBQuad expected = source, fromOutside = source, fromNegative = source;
        RecolourPixel(source, expected, inRange, 30);
        RecolourPixel(source, fromOutside, outside, 30);
        RecolourPixel(source, fromNegative, negativeShift, 30);
        ASSERT_EQ(fromOutside, expected) << i;
        ASSERT_EQ(fromNegative, expected) << i;
    }
    // A tolerance below 0 makes no pixel grey, one above 255 every pixel.
    TRGBQuad target;
    // A pixel is grey only when its saturation is strictly below the tolerance: Grey128's 0 is not
    // below −50, so greys-only mode leaves it, while 256 makes even red's 255 grey but 255 does
    // not.
    EXPECT_FALSE(RecolourPixel(Quad(Grey128), target, Settings(rmGreysOnly, 0), -50));
    EXPECT_TRUE(RecolourPixel(Quad(Red), target, Settings(rmGreysOnly, 0), 256));
    EXPECT_FALSE(RecolourPixel(Quad(Red), target, Settings(rmGreysOnly, 0), 255));
}

TEST(RecolourTest, ProcessWideToleranceIsTheDefault)
{
    ToleranceGuard guard;
    // Calls without a tolerance use SaturationTolerance(): at 0 even saturation 0 is not below it,
    // so greys-only leaves the grey; at 30 Saturation30 still counts as coloured; at 31 it counts
    // as grey.
    SetSaturationTolerance(0);
    TRGBQuad target;
    EXPECT_FALSE(RecolourPixel(Quad(Grey128), target, Settings(rmGreysOnly, 60)));
    SetSaturationTolerance(30);
    EXPECT_TRUE(RecolourPixel(Quad(Grey128), target, Settings(rmGreysOnly, 60)));
    EXPECT_FALSE(RecolourPixel(Quad(Saturation30), target, Settings(rmGreysOnly, 60)));
    SetSaturationTolerance(31);
    EXPECT_TRUE(RecolourPixel(Quad(Saturation30), target, Settings(rmGreysOnly, 60)));
    EXPECT_EQ(SaturationTolerance(), 31);
}

TEST(RecolourTest, RecolourColour)
{
    // Fuzziness 180 takes every hue and a shift of 240 moves red's hue 0 to 240, giving fully
    // saturated blue at lightness 128.
    const RecolourSettings toBlue = Settings(rmAllInWindow, 240, 0, 180);
    const TBGRTriple blue = HLSToColor(240, 128, 255);
    // TColor has red in the low byte.
    EXPECT_EQ(RecolourColour(0x0000FF, toBlue, 30), MakeColor(blue.Red, blue.Green, blue.Blue));
    // 0xFF00FF is fuchsia in either byte order and comes back as it was; with the unknown mode 3
    // the colour also comes back as passed.
    EXPECT_EQ(RecolourColour(0xFF00FF, toBlue, 30), 0xFF00FF) << "fuchsia";
    EXPECT_EQ(RecolourColour(0x123456, Settings(3, 240), 30), 0x123456) << "unaffected colour comes back";
}

// A bitmap with every kind of pixel: repeated flat colours (as in icons),
// random colours, greys, fuchsia keys and random alpha.
TBitmap MixedBitmap(int width, int height)
{
    // 32-bit so every pixel carries its own random alpha, which the bitmap tests check is kept.
    TBitmap bitmap(width, height, pf32bit);
    // Fixed seed: every run and every test builds the same pixels, so a failing pixel can be
    // reproduced.
    std::mt19937 random(20240611);
    const std::uint32_t flat[] = {Red, Hue5, Hue340, Hue100, Grey128, Saturation29, Saturation30, Fuchsia};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t roll = random();
            // A third of the pixels (roll divisible by 3) take one of the eight flat colours,
            // picked by the roll's higher bits; the rest take a fresh random colour.
            std::uint32_t colour = roll % 3 == 0 ? flat[(roll >> 2) % 8] : random() & 0xFFFFFFu;
            // About one pixel in eleven is then replaced by a grey: one byte of the roll times
            // 0x010101 copies it into all three channels, e.g. 0x40 becomes 0x404040.
            if (roll % 11 == 0)
                colour = ((roll >> 8) & 0xFFu) * 0x010101u;
            bitmap.SetPixel(x, y, Quad(colour, static_cast<std::uint8_t>(random())));
        }
    }
    return bitmap;
}

TEST(RecolourTest, BitmapMatchesPixelByPixel)
{
    const TBitmap source = MixedBitmap(97, 61);
    // The four cases cover each mode, a wrapping window, brightness, saturation and gamma of both
    // signs and the range ends −255 and 100.
    const RecolourSettings cases[] = {
        Settings(rmAllInWindow, 120, 350, 20),
        With(Settings(rmColouredOnly, 77, 200, 90), 40, 30, -20),
        With(Settings(rmGreysOnly, 200, 0, 0), -30, 180, 60),
        With(Settings(rmAllInWindow, 300, 180, 180), -255, -255, 100),
    };
    for (const RecolourSettings& settings : cases) {
        TBitmap target;
        RecolourBitmap(source, target, settings, 30);
        ASSERT_EQ(target.PixelFormat(), pf32bit);
        ASSERT_EQ(target.Width(), source.Width());
        ASSERT_EQ(target.Height(), source.Height());
        for (int y = 0; y < source.Height(); ++y) {
            for (int x = 0; x < source.Width(); ++x) {
                // The expected pixel starts as the source pixel because RecolourPixel writes
                // nothing for pixels it leaves, which RecolourBitmap must copy unchanged.
                TRGBQuad expected = source.Pixel(x, y);
                RecolourPixel(source.Pixel(x, y), expected, settings, 30);
                ASSERT_EQ(target.Pixel(x, y), expected) << x << "," << y << " mode " << settings.Mode;
            }
        }
    }
}

TEST(RecolourTest, BitmapInPlace)
{
    const TBitmap source = MixedBitmap(40, 30);
    const RecolourSettings settings = With(Settings(rmColouredOnly, 90, 0, 180), 20, 20, 20);
    TBitmap separate;
    RecolourBitmap(source, separate, settings, 30);
    // The same bitmap as source and target must give what a separate target gets, so the bitmap
    // call cannot let pixels it has written change how later ones are read.
    TBitmap same = source;
    RecolourBitmap(same, same, settings, 30);
    EXPECT_EQ(same, separate);
}

TEST(RecolourTest, BitmapReplacesTheTarget)
{
    const TBitmap source = MixedBitmap(5, 3);
    // The target's 8-bit 50×50 contents are discarded: the result takes the source's size and
    // 32-bit format whatever the target held.
    TBitmap target(50, 50, pf8bit);
    RecolourBitmap(source, target, Settings(rmAllInWindow, 0, 0, 0), 30);
    EXPECT_EQ(target.PixelFormat(), pf32bit);
    EXPECT_EQ(target.Width(), 5);
    EXPECT_EQ(target.Height(), 3);
}

TEST(RecolourTest, BitmapWithoutAlpha)
{
    struct Row {
        const char* Name;
        TPixelFormat Format;
    };
    const Row rows[] = {{"24 bit", pf24bit}, {"8 bit", pf8bit}, {"16 bit", pf16bit}};
    const RecolourSettings settings = Settings(rmAllInWindow, 120);
    for (const Row& row : rows) {
        TBitmap source = MixedBitmap(16, 9);
        // After conversion the source has no alpha; the result must be 24-bit, match RecolourPixel
        // of each source Pixel, leave the source unchanged and agree with the in-place call.
        source.SetPixelFormat(row.Format);
        const TBitmap original = source;
        TBitmap target;
        RecolourBitmap(source, target, settings, 30);
        EXPECT_EQ(source, original) << row.Name << ": the source is not changed";
        EXPECT_EQ(target.PixelFormat(), pf24bit) << row.Name;
        for (int y = 0; y < source.Height(); ++y) {
            for (int x = 0; x < source.Width(); ++x) {
                TRGBQuad expected = source.Pixel(x, y);
                RecolourPixel(source.Pixel(x, y), expected, settings, 30);
                ASSERT_EQ(target.Pixel(x, y), expected) << row.Name << " " << x << "," << y;
            }
        }
        TBitmap same = source;
        RecolourBitmap(same, same, settings, 30);
        EXPECT_EQ(same, target) << row.Name << ": in place";
    }
}

TEST(RecolourTest, FuchsiaKeysSurvive)
{
    // Fuchsia with alpha 0 and with alpha 255 must come back exactly, while red with alpha 0 is
    // recoloured and keeps alpha 0.
    TBitmap bitmap(3, 1, pf32bit);
    bitmap.SetPixel(0, 0, Quad(Fuchsia, 0));
    bitmap.SetPixel(1, 0, Quad(Fuchsia, 255));
    bitmap.SetPixel(2, 0, Quad(Red, 0));
    TBitmap target;
    RecolourBitmap(bitmap, target, With(Settings(rmAllInWindow, 120), -100, -100, 50), 30);
    EXPECT_EQ(target.Pixel(0, 0), Quad(Fuchsia, 0));
    EXPECT_EQ(target.Pixel(1, 0), Quad(Fuchsia, 255));
    EXPECT_EQ(target.Pixel(2, 0).Reserved, 0);
    EXPECT_NE(target.Pixel(2, 0), Quad(Red, 0));
}

TEST(RecolourTest, EmptyBitmapAndStepText)
{
    // An empty source empties a target that held 4×4 pixels rather than keeping it, and the call
    // leaves "Re-coloring" as the last debug text.
    TBitmap target(4, 4, pf32bit);
    RecolourBitmap(TBitmap(), target, Settings(rmAllInWindow, 120), 30);
    EXPECT_TRUE(target.Empty());
    EXPECT_EQ(DebugLog::LastDebugText(), "Re-coloring");
}

} // namespace
} // namespace gs
