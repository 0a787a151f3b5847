/*
 * Checks the document colorization object and the helpers around it: which settings make it
 * active, when Recolour writes its target, how settings survive an INI round trip and a lenient
 * read, and how TColoringControls values map to RecolourSettings and back. Several expectations
 * are built from the library's own functions (RecolourBitmap, HLSToColor, RecolourColour), so
 * those tests check that the pieces agree rather than fixing particular pixel values. Most tests
 * are tables: each row starts from a fresh object, applies its change and reports its Name on
 * failure.
 */
#include "core/imaging/ImageColorization.h"

#include "core/imaging/ImageProcessingColorLibrary.h"
#include "core/imaging/ImageProcessingPrimitives.h"
#include "core/ini/AcceleratedIniFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace gs {
namespace {

// TColor values (red in the low byte).
constexpr TColor ColourRed = 0x0000FF;
constexpr TColor ColourBlue = 0xFF0000;

// Used for the expected hue tracks in the AdjustColorization rows, so those rows follow the
// library's own rounding of hue rather than a hand-computed number.
THLS HLSFor(TColor colour) { return ColorToHLS(BGRToPacked(ColorToBGR(colour))); }

// Builds an INI file from text in memory, so the read and write tests never touch disk.
TAcceleratedIniFile IniOf(const std::string& text)
{
    std::istringstream stream(text);
    return TAcceleratedIniFile(stream, true, true);
}

// Only the four adjustments (hue shift, brightness, saturation, gamma) make the object active;
// mode, fuzziness, centre hue and selected-image-only do not count on their own.
TEST(ColorizationTest, ActiveWhenAnyChangeIsSet)
{
    struct Row {
        const char* Name;
        void (*Change)(TDocumentColorization&);
        bool Expected;
    };
    const Row rows[] = {
        {"nothing set", [](TDocumentColorization&) {}, false},
        {"hue shift", [](TDocumentColorization& c) { c.SetHueShift(10); }, true},
        {"brightness", [](TDocumentColorization& c) { c.SetBrightness(-1); }, true},
        {"saturation", [](TDocumentColorization& c) { c.SetSaturation(5); }, true},
        {"gamma", [](TDocumentColorization& c) { c.SetGamma(-100); }, true},
        {"mode alone", [](TDocumentColorization& c) { c.SetMode(rmGreysOnly); }, false},
        {"fuzziness and centre alone",
         [](TDocumentColorization& c) {
             c.SetFuzziness(20);
             c.SetCentreHue(90);
         },
         false},
        {"selected image only alone", [](TDocumentColorization& c) { c.SetSelectedImageOnly(true); }, false},
        {"set then cleared",
         [](TDocumentColorization& c) {
             // Activity follows the current value, not whether a setter was called: setting 30 and
             // then 0 leaves it inactive.
             c.SetGamma(30);
             c.SetGamma(0);
         },
         false},
        {"all seven at once",
         [](TDocumentColorization& c) {
             // A default RecolourSettings with one non-zero adjustment, passed through
             // SetSettings, is enough to activate.
             RecolourSettings settings;
             settings.Brightness = 4;
             c.SetSettings(settings);
         },
         true},
    };
    for (const Row& row : rows) {
        TDocumentColorization colorization;
        row.Change(colorization);
        EXPECT_EQ(colorization.Active(), row.Expected) << row.Name;
    }
}

// Recolour writes the target and returns true when the object is active and not suspended, or
// whenever Force is set; otherwise the target is left exactly as it was.
TEST(ColorizationTest, RecolourOnlyWhenActiveAndNotSuspended)
{
    TBitmap source(2, 2, pf32bit);
    source.SetPixel(0, 0, TRGBQuad{0, 0, 255, 255});
    // The untouched target is a 1x1 24-bit bitmap, so a write shows up as a change of size and
    // format as well as of pixels.
    const TBitmap untouched(1, 1, pf24bit);

    struct Row {
        const char* Name;
        int HueShift;
        bool Suspended;
        bool Force;
        bool Expected;
    };
    const Row rows[] = {
        {"inactive", 0, false, false, false},
        {"inactive but forced", 0, false, true, true},
        {"active", 120, false, false, true},
        {"active but suspended", 120, true, false, false},
        {"suspended but forced", 120, true, true, true},
    };
    for (const Row& row : rows) {
        TDocumentColorization colorization;
        colorization.SetHueShift(row.HueShift);
        colorization.SetSuspended(row.Suspended);
        TBitmap target = untouched;
        EXPECT_EQ(colorization.Recolour(source, target, row.Force), row.Expected) << row.Name;
        if (row.Expected) {
            TBitmap expected;
            // The expected output comes from RecolourBitmap with the same settings, so these rows
            // check that Recolour's result matches it, not any particular colour.
            RecolourBitmap(source, expected, colorization.Settings());
            EXPECT_EQ(target, expected) << row.Name;
        } else {
            EXPECT_EQ(target, untouched) << row.Name;
        }
    }
}

TEST(ColorizationTest, IniRoundTrip)
{
    TDocumentColorization written;
    // Field order is HueShift, Mode, Fuzziness, CentreHue, Gamma, Saturation, Brightness, as the
    // SettingsFromControls test spells out; every value lies inside the ranges the lenient-read
    // test clamps to, so none should change on the way back.
    written.SetSettings(RecolourSettings{300, rmColouredOnly, 25, 350, -40, 200, -255});
    written.SetSelectedImageOnly(true);
    // Set before writing so the read below can show that suspension is not restored.
    written.SetSuspended(true);
    // An unrelated section is already present, so the write has to add its own section next to it.
    TAcceleratedIniFile file = IniOf("[Other]\nKey=1\n");
    written.WriteTo(file, ColorizationSection);
    // Values are stored as decimal text under keys named after the settings.
    EXPECT_EQ(file.ReadString(ColorizationSection, "CentreHue", ""), "350");

    TDocumentColorization read;
    read.ReadFrom(file, ColorizationSection);
    EXPECT_EQ(read.Settings(), written.Settings());
    EXPECT_TRUE(read.SelectedImageOnly());
    EXPECT_FALSE(read.Suspended()) << "suspension is not stored";
    EXPECT_TRUE(read.Active());
}

TEST(ColorizationTest, IniReadIsLenient)
{
    struct Row {
        const char* Name;
        const char* Text;
        RecolourSettings Expected;
        bool SelectedImageOnly;
    };
    // Every row reads into an object that already holds these values, so anything the text does
    // not set validly must come back unchanged.
    const RecolourSettings start{10, rmGreysOnly, 30, 40, 5, 6, 7};
    // The clamping row traces as HueShift 400 to 359, Fuzziness 999 to 180, CentreHue -3 to 0,
    // Gamma 150 to 100, Saturation -300 to -255, and Brightness written in hex as 0x200 (512) to
    // 255, which shows hex text is parsed; Mode=0 reads as rmColouredOnly while Mode=7 is ignored.
    const Row rows[] = {
        {"missing section keeps everything", "", start, false},
        {"missing keys keep their values", "[Colorization]\nGamma=-9\n", {10, rmGreysOnly, 30, 40, -9, 6, 7}, false},
        {"values clamped into range",
         "[Colorization]\nHueShift=400\nFuzziness=999\nCentreHue=-3\nGamma=150\nSaturation=-300\nBrightness=0x200\n",
         {359, rmGreysOnly, 180, 0, 100, -255, 255},
         false},
        {"unknown mode keeps the mode", "[Colorization]\nMode=7\n", start, false},
        {"mode read", "[Colorization]\nMode=0\n", {10, rmColouredOnly, 30, 40, 5, 6, 7}, false},
        {"not a number keeps the value", "[Colorization]\nSaturation=lots\n", start, false},
        {"boolean word", "[Colorization]\nSelectedImageOnly=Yes\n", start, true},
    };
    for (const Row& row : rows) {
        TDocumentColorization colorization;
        colorization.SetSettings(start);
        colorization.ReadFrom(IniOf(row.Text), ColorizationSection);
        EXPECT_EQ(colorization.Settings(), row.Expected) << row.Name;
        EXPECT_EQ(colorization.SelectedImageOnly(), row.SelectedImageOnly) << row.Name;
    }
}

TEST(ColorizationTest, GrayscalesBoxAndMode)
{
    // The three states of the grayscales box map one to one onto the three modes.
    EXPECT_EQ(ColorizationModeOf(gsUnchecked), rmColouredOnly);
    EXPECT_EQ(ColorizationModeOf(gsChecked), rmGreysOnly);
    EXPECT_EQ(ColorizationModeOf(gsGrayed), rmAllInWindow);
    for (const TGrayscalesState state : {gsUnchecked, gsChecked, gsGrayed})
        EXPECT_EQ(GrayscalesStateOf(ColorizationModeOf(state)), state);
    // A mode outside the known three shows the box as grayed.
    EXPECT_EQ(GrayscalesStateOf(9), gsGrayed);
}

TEST(ColorizationTest, SettingsFromControls)
{
    struct Row {
        const char* Name;
        int Mode, HueTrack, HueShiftTrack;
        int HueShift, CentreHue;
    };
    // For modes other than greys-only, CentreHue is HueTrack + 180 and HueShift is (HueShiftTrack
    // - HueTrack) wrapped into 0..359: -180 and 60 give 240 and 0, and 60 and -60 give -120,
    // wrapped to 240, with a centre of 240; in greys-only mode HueShift is HueTrack wrapped (-90
    // to 270) and CentreHue is 0.
    const Row rows[] = {
        {"no shift", rmAllInWindow, 0, 0, 0, 180},
        {"shift forward", rmAllInWindow, -180, 60, 240, 0},
        {"shift backward wraps", rmColouredOnly, 60, -60, 240, 240},
        {"full range", rmColouredOnly, -180, 180, 0, 0},
        {"mode 1: hue track 60", rmGreysOnly, 60, -100, 60, 0},
        {"mode 1: negative hue track", rmGreysOnly, -90, 0, 270, 0},
    };
    for (const Row& row : rows) {
        TColoringControls controls;
        controls.Mode = row.Mode;
        controls.HueTrack = row.HueTrack;
        controls.HueShiftTrack = row.HueShiftTrack;
        controls.Fuzziness = 33;
        controls.Brightness = -12;
        controls.Saturation = 200;
        controls.Gamma = 50;
        // Fuzziness, gamma, saturation and brightness are expected to pass straight through
        // unchanged.
        const RecolourSettings expected{row.HueShift, row.Mode, 33, row.CentreHue, 50, 200, -12};
        EXPECT_EQ(SettingsFromControls(controls), expected) << row.Name;
    }
}

TEST(ColorizationTest, ModeOneHue60Saturation200ColoursGreys)
{
    TColoringControls controls;
    controls.Mode = rmGreysOnly;
    controls.HueTrack = 60;
    controls.Saturation = 200;
    const RecolourSettings settings = SettingsFromControls(controls);
    const TBGRTriple expected = HLSToColor(240, 128, 200);
    // In greys-only mode a mid grey is coloured to the HLS value built here, while pure red is not
    // a grey and comes back unchanged.
    EXPECT_EQ(RecolourColour(0x808080, settings, 30), MakeColor(expected.Red, expected.Green, expected.Blue));
    EXPECT_EQ(RecolourColour(ColourRed, settings, 30), ColourRed);
}

TEST(ColorizationTest, ResetKeepsTheHueSlider)
{
    TColoringControls controls{40, -100, 20, 3, 9, 9, 9, rmGreysOnly};
    // Reset keeps HueTrack at 40, sets HueShiftTrack equal to it so the derived shift is 0, sets
    // the third and fourth fields to 180 and 50, zeroes the next three and returns the mode to
    // rmAllInWindow.
    ResetColoringControls(controls);
    const TColoringControls expected{40, 40, 180, 50, 0, 0, 0, rmAllInWindow};
    EXPECT_EQ(controls, expected);
    EXPECT_EQ(HueShiftOf(controls), 0);
}

TEST(ColorizationTest, AdjustColorization)
{
    struct Row {
        const char* Name;
        int Mode;
        TColor Source, Target;
        TColoringControls Expected;
    };
    // Start from a state that shows which sliders move.
    const TColoringControls start{11, 22, 90, 50, 33, 44, 55, rmAllInWindow};
    // Red to blue traces as HueTrack = source hue 0 - 180 = -180 and HueShiftTrack = target hue
    // 240 - 180 = 60; dark grey 0x40 gives brightness 64 - 128 = -64 and saturation -255; in
    // greys-only mode the hue tracks keep their start values, brightness becomes 0 and saturation
    // becomes the target's 100.
    const Row rows[] = {
        {"target equal to source: no change", rmAllInWindow, 0x3366CC, 0x3366CC,
         {HLSFor(0x3366CC).H - 180, HLSFor(0x3366CC).H - 180, 90, 50, 0, 0, 55, rmAllInWindow}},
        {"red to blue", rmColouredOnly, ColourRed, ColourBlue, {-180, 60, 90, 50, 0, 0, 55, rmColouredOnly}},
        {"red to dark grey", rmAllInWindow, ColourRed, 0x404040, {-180, -180, 90, 50, 64 - 128, -255, 55, rmAllInWindow}},
        {"mode 1: saturation of the target only", rmGreysOnly, ColourRed, 0x924040 /* S 100 */,
         {11, 22, 90, 50, 0, 100, 55, rmGreysOnly}},
    };
    for (const Row& row : rows) {
        TColoringControls controls = start;
        controls.Mode = row.Mode;
        AdjustColorization(row.Source, row.Target, controls);
        EXPECT_EQ(controls, row.Expected) << row.Name;
    }
}

TEST(ColorizationTest, PickingATargetReproducesIt)
{
    // In mode 2 the sliders that AdjustColorization sets carry the source's
    // hue, lightness and saturation to the target's, up to the rounding of
    // hues to whole degrees.
    const TColor sources[] = {ColourRed, 0x2080E0, 0x30C060, 0x7F6060};
    const TColor targets[] = {ColourBlue, 0x10A0A0, 0xC0C0F0, 0x205020};
    for (const TColor source : sources) {
        for (const TColor target : targets) {
            TColoringControls controls;
            AdjustColorization(source, target, controls);
            const TColor result = ColorizationTargetColour(source, SettingsFromControls(controls), 30);
            // Only the three low bytes are compared, one channel at a time, each within 3.
            for (int shift = 0; shift < 24; shift += 8)
                EXPECT_LE(std::abs(static_cast<int>((result >> shift) & 0xFF) - static_cast<int>((target >> shift) & 0xFF)), 3)
                    << std::hex << source << " -> " << target << " gave " << result;
        }
    }
}

TEST(ColorizationTest, TargetColourInModeOneUsesTheGrey)
{
    // Red has lightness 128, so its grey is 0x808080.
    EXPECT_EQ(GreyOfLightness(ColourRed), 0x808080);
    EXPECT_EQ(GreyOfLightness(0x123456), MakeColor(0x34, 0x34, 0x34)) << "lightness of (0x56, 0x34, 0x12)";
    RecolourSettings settings;
    settings.Mode = rmGreysOnly;
    settings.HueShift = 60;
    settings.Saturation = 200;
    // In greys-only mode the colour a source turns into is the recolouring of its lightness grey,
    // not of the source itself.
    EXPECT_EQ(ColorizationTargetColour(ColourRed, settings, 30), RecolourColour(0x808080, settings, 30));
}

TEST(ColorizationTest, LabelHelpers)
{
    // Only positive values get an explicit "+"; negatives already carry their own sign.
    EXPECT_EQ(SignPrefix(5), "+");
    EXPECT_EQ(SignPrefix(0), "");
    EXPECT_EQ(SignPrefix(-5), "");
    struct Row {
        int Value, Tolerance, Fuzziness;
    };
    // Tolerance is a rounded percentage of 255 and fuzziness a rounded percentage of 180: 50 gives
    // 19.6 and 27.8, rounded to 20 and 28; 9 gives 3.5 and 5.0, rounded to 4 and 5.
    const Row rows[] = {{0, 0, 0}, {50, 20, 28}, {128, 50, 71}, {180, 71, 100}, {9, 4, 5}};
    for (const Row& row : rows) {
        EXPECT_EQ(TolerancePercent(row.Value), row.Tolerance) << row.Value;
        EXPECT_EQ(FuzzinessPercent(row.Value), row.Fuzziness) << row.Value;
    }
}

TEST(ColorizationTest, HueWindowSelection)
{
    // The selection spans centre minus width to centre plus width without wrapping, so -170 with
    // 30 gives -200..-140.
    EXPECT_EQ(HueWindowSelection(60, 20), (TTrackSelection{40, 80}));
    EXPECT_EQ(HueWindowSelection(-170, 30), (TTrackSelection{-200, -140}));
    // A width of 180 collapses the selection to the centre alone.
    EXPECT_EQ(HueWindowSelection(60, 180), (TTrackSelection{60, 60}));
}

TEST(ColorizationTest, ControlsEachModeUses)
{
    struct {
        const char* Name;
        int Mode;
        TColoringModeControls Shown;
    } const rows[] = {
        {"coloured only", rmColouredOnly, {true, true, true, true}},
        {"greys only: no hue window, no shift, no source", rmGreysOnly, {false, true, false, false}},
        {"all in the window: no tolerance", rmAllInWindow, {true, false, true, true}},
        {"unknown mode shows as mode 2", 7, {true, false, true, true}},
    };
    // Each row lists four flags of which controls are shown; an unknown mode shows the same
    // controls as rmAllInWindow.
    for (const auto& row : rows)
        EXPECT_EQ(ColoringModeControls(row.Mode), row.Shown) << row.Name;
}

TEST(ColorizationTest, Scales)
{
    const TBitmap hues = HueScaleBitmap();
    // The hue scale is 180 pixels for 360 degrees, so pixel 60 shows hue 120 and pixel 120 shows
    // hue 240.
    ASSERT_EQ(hues.Width(), 180);
    ASSERT_EQ(hues.Height(), 1);
    EXPECT_EQ(hues.Pixel(0, 0), (TRGBQuad{1, 1, 255, 255})) << "hue 0 at lightness 128";
    EXPECT_EQ(hues.Pixel(60, 0), (TRGBQuad{1, 255, 1, 255})) << "hue 120";
    EXPECT_EQ(hues.Pixel(120, 0), (TRGBQuad{255, 1, 1, 255})) << "hue 240";

    const TBitmap ramp = SaturationRampBitmap();
    // The saturation ramp runs from mid grey at pixel 0 to fully saturated red at pixel 254.
    ASSERT_EQ(ramp.Width(), 255);
    EXPECT_EQ(ramp.Pixel(0, 0), (TRGBQuad{128, 128, 128, 255}));
    EXPECT_EQ(ramp.Pixel(254, 0), (TRGBQuad{1, 1, 255, 255}));

    RecolourSettings settings;
    settings.HueShift = 120;
    // With a hue shift of 120 the first preview pixel equals the scale pixel for hue 120.
    EXPECT_EQ(ColorizationPreview(settings, 30).Pixel(0, 0), hues.Pixel(60, 0));
    settings.Mode = rmGreysOnly;
    settings.Saturation = 200;
    // In greys-only mode the preview is the ramp recoloured: the saturated end stays as it is and
    // the grey end takes on colour.
    const TBitmap preview = ColorizationPreview(settings, 30);
    EXPECT_EQ(preview.Width(), 255);
    EXPECT_EQ(preview.Pixel(254, 0), ramp.Pixel(254, 0)) << "saturated end is not grey";
    EXPECT_NE(preview.Pixel(0, 0), ramp.Pixel(0, 0)) << "grey end is coloured";
}

} // namespace
} // namespace gs
