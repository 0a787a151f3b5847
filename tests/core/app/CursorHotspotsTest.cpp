/*
 * Tests the hot-spot rules of cursor documents: clamping a point into a picture, scaling it
 * between sizes, reading the hot spot shown for a format, moving it, and settling hot spots for
 * formats that lack one. The fixture writes a definition file with one section and one PNG per
 * format. It then opens the file as a TSkinFile whose source name, by its extension in any case,
 * decides whether it is a cursor. A recording window subscribed to the document shows which events
 * a move dispatches.
 */
#include "core/app/CursorHotspots.h"

#include "core/imaging/ImageFormatConversions.h"
#include "support/AppTestSupport.h"
#include "support/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace gs {
namespace {

// Clamping keeps each coordinate in 0..size-1, or 0 for an empty size. Scaling clamps first, then
// multiplies by to/from and rounds down: 31 from 32 to 48 gives 46.5, so 46.
TEST(CursorHotspotRulesTest, ClampingAndScaling)
{
    struct {
        const char* Name;
        TPoint Hotspot;
        int FromWidth, FromHeight, ToWidth, ToHeight;
        TPoint Clamped; // into the "from" size
        TPoint Scaled;
    } const rows[] = {
        {"inside stays", {5, 9}, 32, 32, 32, 32, {5, 9}, {5, 9}},
        {"negative becomes 0", {-4, -1}, 16, 16, 32, 32, {0, 0}, {0, 0}},
        {"beyond becomes the last pixel", {32, 99}, 32, 32, 16, 16, {31, 31}, {15, 15}},
        {"an empty size holds only 0", {3, 3}, 0, 0, 16, 16, {0, 0}, {0, 0}},
        {"halving rounds down", {15, 31}, 32, 32, 16, 16, {15, 31}, {7, 15}},
        {"doubling keeps the top-left pixel", {0, 0}, 16, 16, 32, 32, {0, 0}, {0, 0}},
        {"doubling", {8, 4}, 16, 16, 32, 32, {8, 4}, {16, 8}},
        {"the last pixel stays inside", {31, 31}, 32, 32, 48, 48, {31, 31}, {46, 46}},
        {"each direction on its own", {31, 7}, 32, 16, 16, 32, {31, 7}, {15, 14}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(ClampHotspot(row.Hotspot, row.FromWidth, row.FromHeight), row.Clamped);
        EXPECT_EQ(ScaleHotspot(row.Hotspot, row.FromWidth, row.FromHeight, row.ToWidth, row.ToHeight), row.Scaled);
    }
}

// A work document of formats with square pictures (size; a hot spot when
// given), saved to `source`.
class CursorHotspotsTest : public test::DocumentTestBase {
protected:
    // One square format: its picture size, and its hot-spot keys, if any.
    struct TFormat {
        int Size;
        std::string HotspotKeys; // "HotspotX=..\nHotspotY=..\n" or nothing
    };

    // Each section's Image names a PNG of the same name, so the pictures load. The modified flag
    // is cleared, so each test starts from an unmodified document.
    std::unique_ptr<TSkinFile> Document(const std::string& source, const std::vector<TFormat>& formats)
    {
        std::string text = "[Source]\nFile=" + source + "\n";
        for (std::size_t i = 0; i < formats.size(); ++i) {
            const std::string section = "Icon" + std::to_string(i);
            const std::string size = std::to_string(formats[i].Size);
            text += "[" + section + "]\nImage=" + section + ".png\nWidth=" + size + "\nHeight=" + size +
                    "\nPixelFormat=32\n" + formats[i].HotspotKeys;
            EXPECT_TRUE(SaveBitmapToFile(test::SolidPicture(formats[i].Size, {1, 2, 3, 255}),
                                         FDir.File(section + ".png"), test::WriteOptions, false));
        }
        test::WriteFileBytes(FDir.File("definition.ici"), text);
        auto document = std::make_unique<TSkinFile>(FDir.File("definition.ici"), DetectDocumentMode);
        document->SetSourceFileName(source);
        document->ClearModified();
        return document;
    }
    static std::string Keys(int x, int y)
    {
        return "HotspotX=" + std::to_string(x) + "\nHotspotY=" + std::to_string(y) + "\n";
    }
    static TPoint Stored(const TSkinFile& document, const std::string& section)
    {
        // -1 stands for a missing key.
        return {document.ReadInteger(section, HotspotXKey, -1), document.ReadInteger(section, HotspotYKey, -1)};
    }
};

// Records the events its document's window dispatches.
class RecordingWindow : public TIntegratorCore {
public:
    // Subscribes only to veRedrawPreviews, so Events lists just the redraws.
    explicit RecordingWindow(TViewDocument* document) : TIntegratorCore(document) { Subscribe(this, veRedrawPreviews); }
    std::string GetID() const override { return "RecordingWindow"; }
    void EventDispatcher(int event) override { Events.push_back(event); }
    std::vector<int> Events;

protected:
    std::string CurrentCaption() const override { return "window"; }
};

TEST_F(CursorHotspotsTest, TheShownHotspotLiesInsideThePicture)
{
    // The stored 40,7 lies beyond the 32-pixel picture of Icon0.
    const auto document = Document("/x/a.CUR", {{32, Keys(40, 7)}, {16, ""}});
    EXPECT_TRUE(IsCursorDocument(*document)) << "the extension in any case";
    const TFormatHotspot shown = FormatHotspot(*document, "Icon0");
    EXPECT_EQ(shown.Hotspot, (TPoint{31, 7})) << "a stored point beyond the picture";
    EXPECT_EQ(shown.Width, 32);
    EXPECT_EQ(shown.Height, 32);
    EXPECT_EQ(FormatHotspot(*document, "Icon1").Hotspot, (TPoint{0, 0})) << "no keys: the top-left pixel";

    // A picture that cannot be read: the format's Width and Height hold the hot spot.
    document->WriteString("Icon1", "Image", "missing.png");
    // Width becomes 8 while Height stays 16; X is set to 12, and Y has no key.
    document->WriteInteger("Icon1", "Width", 8);
    document->WriteString("Icon1", HotspotXKey, "12");
    const TFormatHotspot unreadable = FormatHotspot(*document, "Icon1");
    // 12 clamps to 7 inside the width of 8, and the missing Y reads as 0.
    EXPECT_EQ(unreadable.Hotspot, (TPoint{7, 0}));
    EXPECT_EQ(unreadable.Width, 8);
    EXPECT_EQ(unreadable.Height, 16);
}

TEST_F(CursorHotspotsTest, MovingWritesTheClampedPointAndRedrawsThePreviews)
{
    const auto document = Document("/x/a.cur", {{32, Keys(40, 7)}, {16, ""}});
    RecordingWindow window(document.get());

    // A move writes the clamped point, marks the document modified, dispatches one redraw, and
    // returns true only when the stored point changes.
    EXPECT_TRUE(MoveHotspot(*document, "Icon0", {31, 7})) << "the stored point is beyond, so it changes";
    EXPECT_EQ(Stored(*document, "Icon0"), (TPoint{31, 7}));
    EXPECT_TRUE(document->Modified());
    EXPECT_EQ(window.Events, std::vector<int>{veRedrawPreviews});

    document->ClearModified();
    // 50 clamps to 31, the stored X, so nothing changes.
    EXPECT_FALSE(MoveHotspot(*document, "Icon0", {50, 7})) << "clamped to where it is";
    // -3,0 clamps to 0,0, which a format without keys already means, so no keys are written.
    EXPECT_FALSE(MoveHotspot(*document, "Icon1", {-3, 0})) << "no keys already means 0,0";
    EXPECT_FALSE(document->KeyExists("Icon1", HotspotXKey));
    EXPECT_FALSE(document->Modified());
    EXPECT_EQ(window.Events.size(), 1u);

    EXPECT_TRUE(MoveHotspot(*document, "Icon1", {-3, 20}));
    // -3,20 in a 16-pixel picture clamps to 0,15.
    EXPECT_EQ(Stored(*document, "Icon1"), (TPoint{0, 15}));
}

TEST_F(CursorHotspotsTest, AnIconHasNoHotspotToMoveOrSettle)
{
    const auto document = Document("/x/a.ico", {{32, Keys(5, 5)}, {16, ""}});
    // An .ico document is no cursor: moving and settling both refuse and leave every key as it
    // was.
    EXPECT_FALSE(IsCursorDocument(*document));
    EXPECT_FALSE(MoveHotspot(*document, "Icon0", {1, 1}));
    EXPECT_FALSE(SettleHotspots(*document));
    EXPECT_EQ(Stored(*document, "Icon0"), (TPoint{5, 5}));
    EXPECT_FALSE(document->KeyExists("Icon1", HotspotXKey));
    EXPECT_FALSE(document->Modified());
}

TEST_F(CursorHotspotsTest, NewFormatsTakeTheLargestFormatsHotspotScaled)
{
    // Icon1 is the largest with a hot spot; Icon3 is larger but new; Icon4
    // is as large as Icon1 but comes later; Icon5's picture shrank.
    const auto document = Document("/x/a.cur", {{16, Keys(1, 1)},
                                                {32, Keys(10, 31)},
                                                {16, ""},
                                                {48, ""},
                                                {32, Keys(2, 2)},
                                                {8, Keys(20, 3)}});
    // Icon1 (32 pixels, 10,31) is the source. Icon2 at 16 gets 5 and 15.5 down to 15. Icon3 at 48
    // gets 15 and 46.5 down to 46. Icon5's 20,3 is clamped into 8 pixels as 7,3. Icon0 and Icon4
    // keep their points.
    EXPECT_TRUE(SettleHotspots(*document));
    EXPECT_TRUE(document->Modified());
    const TPoint expected[] = {{1, 1}, {10, 31}, {5, 15}, {15, 46}, {2, 2}, {7, 3}};
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(Stored(*document, "Icon" + std::to_string(i)), expected[i]) << "Icon" << i;

    document->ClearModified();
    // Once every format has its point, settling again changes nothing and returns false.
    EXPECT_FALSE(SettleHotspots(*document)) << "settled once, nothing more to do";
    EXPECT_FALSE(document->Modified());
}

TEST_F(CursorHotspotsTest, ACursorWithoutHotspotsStaysAsItIs)
{
    // An icon saved as a cursor: every format points with its top-left pixel.
    const auto document = Document("/x/a.cur", {{32, ""}, {16, ""}});
    // With no format holding a hot spot there is nothing to scale, so no keys are written.
    EXPECT_FALSE(SettleHotspots(*document));
    EXPECT_FALSE(document->KeyExists("Icon0", HotspotXKey));
    EXPECT_FALSE(document->Modified());
}

} // namespace
} // namespace gs
