// Cursors in the editor: the hot spot shown on the Image page, moved by a
// click on the preview in hot-spot mode and by the number boxes, and kept by
// saving; new cursors, and icons saved as cursors.

#include "EditorTestSupport.h"
#include "core/icons/AnimatedCursor.h"
#include "core/icons/IconProcessingMultiResIcon.h"
#include "gui/document/DocumentWindow.h"
#include "gui/document/ImageTabPage.h"
#include "gui/operations/IconLibraryList.h"
#include "gui/shell/LibraryDock.h"
#include "gui/operations/IconLibraryWindow.h"
#include "gui/icons/IconPreview.h"
#include "gui/icons/ScalableImageGrid.h"
#include "support/RecolourTestSupport.h"

#include <QAccessible>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <map>

namespace gs {
namespace {

struct TCursorFormat {
    int Size;
    TPoint Hotspot;
};

// Writes a cursor of solid 32-bit formats with their hot spots.
void WriteCursor(const std::string& path, std::initializer_list<TCursorFormat> formats)
{
    // The resource type is set before any image is added, so the file is written as a cursor and
    // the hot spots set on each image are kept.
    TMultiResIcon cursor;
    cursor.SetResourceType(CursorResourceType);
    for (const TCursorFormat& format : formats) {
        // The hot spot is stored as two unsigned 16-bit values, so the test points are cast down;
        // every point used here is small and non-negative.
        TIconImage* image = cursor.Images().Add(EncodeIconImage(test::SolidPicture(format.Size, {0, 90, 200, 255}), 32));
        image->SetHotspot(static_cast<std::uint16_t>(format.Hotspot.X), static_cast<std::uint16_t>(format.Hotspot.Y));
    }
    // This is an ASSERT inside a void helper, so a failed save stops only this helper; the calling
    // test still has to see the failure through the checks that follow.
    ASSERT_TRUE(cursor.SaveToFile(path));
}

// A cursor of one solid 32-bit format with its hot spot.
TMultiResIcon SolidCursor(int size, TRGBQuad colour, TPoint hotspot)
{
    TMultiResIcon cursor;
    cursor.SetResourceType(CursorResourceType);
    TIconImage* image = cursor.Images().Add(EncodeIconImage(test::SolidPicture(size, colour), 32));
    image->SetHotspot(static_cast<std::uint16_t>(hotspot.X), static_cast<std::uint16_t>(hotspot.Y));
    return cursor;
}

// The hot spots of a cursor file by format size.
std::map<int, TPoint> HotspotsOf(const std::string& path)
{
    TMultiResIcon read;
    // Loading is checked with EXPECT, not ASSERT, so an unreadable file still returns an empty
    // map, and the caller's comparison reports the difference.
    EXPECT_TRUE(read.LoadFromFile(path));
    EXPECT_EQ(read.ResourceType(), CursorResourceType) << path;
    std::map<int, TPoint> hotspots;
    for (std::size_t i = 0; i < read.Count(); ++i)
        hotspots[read.Images()[i]->PixelWidth()] = {read.Images()[i]->HotspotX(), read.Images()[i]->HotspotY()};
    return hotspots;
}

// Reads the name a screen reader would announce, which lets the tests check the labels of the spin
// boxes and the mode button.
QString AccessibleName(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    // A widget with no accessible interface yields an empty name, so the comparison fails instead
    // of dereferencing null.
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

class CursorEditingTest : public test::EditorTest {
protected:
    DocumentWindow* Active() const { return FProgram->Documents().ActiveDocumentWindow(); }
    static TPoint Boxes(const DocumentWindow& window)
    {
        return {window.ImagePage()->HotspotX()->value(), window.ImagePage()->HotspotY()->value()};
    }
    // Whether the Image page and the preview offer the hot spot.
    static bool OffersHotspot(const DocumentWindow& window)
    {
        // Visibility is taken from the boxes' parent, because the whole hot-spot group is hidden
        // for icons; the preview's mode button must always agree with it.
        const bool boxes = !window.ImagePage()->HotspotX()->parentWidget()->isHidden();
        EXPECT_EQ(boxes, !window.Preview()->HotspotButton()->isHidden());
        return boxes;
    }
};

TEST_F(CursorEditingTest, AClickInHotspotModeMovesTheHotspotAndSavingKeepsIt)
{
    Start();
    const std::string file = FDir.File("arrow.cur");
    WriteCursor(file, {{32, {5, 9}}, {16, {2, 4}}});
    ASSERT_TRUE(FProgram->Files().OpenFile(file, true));
    DocumentWindow* window = Active();
    ASSERT_NE(window, nullptr);

    // The selected format is the 32-pixel one; its hot spot is in the boxes.
    ASSERT_TRUE(OffersHotspot(*window));
    QSpinBox* x = window->ImagePage()->HotspotX();
    QSpinBox* y = window->ImagePage()->HotspotY();
    EXPECT_EQ(Boxes(*window), (TPoint{5, 9}));
    // The box range runs from 0 to size minus 1, so the selected 32-pixel format allows at most
    // 31.
    EXPECT_EQ(x->maximum(), 31);
    EXPECT_EQ(AccessibleName(x), "Hot spot X");
    EXPECT_EQ(AccessibleName(y), "Hot spot Y");

    IconPreview* preview = window->Preview();
    QToolButton* mode = preview->HotspotButton();
    EXPECT_EQ(AccessibleName(mode), "Set hot spot");
    EXPECT_EQ(mode->focusPolicy(), Qt::StrongFocus);
    ScalableImageGrid* grid = preview->Grid();
    EXPECT_FALSE(grid->Marker()) << "no cross outside the hot-spot mode";
    // This first click at pixel (20, 11) happens before hot-spot mode is on; it must neither move
    // the hot spot nor mark the document modified.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->PixelCentre({20, 11}));
    EXPECT_EQ(Boxes(*window), (TPoint{5, 9})) << "a click outside the mode changes nothing";
    EXPECT_FALSE(window->Skin().Modified());

    mode->click();
    ASSERT_TRUE(mode->isChecked());
    // Entering the mode draws the cross at the current hot spot (5, 9), taken from the boxes.
    EXPECT_EQ(grid->Marker(), QPoint(5, 9));
    // The zoom is raised before clicking, so the pixel is drawn large enough that the checks 12
    // screen pixels from its centre land on the cross's arms while the centre stays clear.
    preview->SetZoom(8);
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->PixelCentre({20, 11}));
    EXPECT_EQ(grid->Marker(), QPoint(20, 11));
    EXPECT_EQ(Boxes(*window), (TPoint{20, 11}));
    EXPECT_TRUE(window->Skin().Modified());
    // The cross: four arms around the pixel, which is left clear.
    const QPoint centre = grid->PixelCentre({20, 11});
    const QImage shown = grid->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(centre + QPoint(12, 0))), ScalableImageGrid::MarkerColour);
    EXPECT_EQ(QColor(shown.pixel(centre + QPoint(0, -12))), ScalableImageGrid::MarkerColour);
    // The centre must still show the cursor's own fill colour; the cross leaves it untouched.
    EXPECT_EQ(QColor(shown.pixel(centre)), QColor(200, 90, 0));

    // The keyboard path: a number typed into a box.
    y->setFocus();
    // Selecting all first lets the typed "3" replace 11 rather than append to it; Return then
    // commits the value, and the marker follows, giving (20, 3).
    y->selectAll();
    QTest::keyClicks(y, "3");
    QTest::keyClick(y, Qt::Key_Return);
    EXPECT_EQ(grid->Marker(), QPoint(20, 3));

    Trigger("FileSaveItem");
    EXPECT_FALSE(window->Skin().Modified());
    // The map is ordered by size, so 16 comes first; only the 32-pixel format was edited, and the
    // 16-pixel one must still read (2, 4) from the file.
    EXPECT_EQ(HotspotsOf(file), (std::map<int, TPoint>{{16, {2, 4}}, {32, {20, 3}}}))
        << "the untouched format keeps its hot spot";

    Trigger("FileCloseItem");
    // Reopening after the close reads the hot spot back from disk, not from the edited document in
    // memory.
    ASSERT_TRUE(FProgram->Files().OpenFile(file, true));
    EXPECT_EQ(Boxes(*Active()), (TPoint{20, 3}));
}

TEST_F(CursorEditingTest, NewCursorsAndIconsSavedAsCursors)
{
    Start();
    Trigger("NewCursorItem");
    // The first unnamed cursor is numbered 1, and it takes the cursor extension.
    EXPECT_EQ(OpenedSkins(), std::vector<std::string>{"Undefined1.cur"});
    DocumentWindow* created = Active();
    ASSERT_TRUE(OffersHotspot(*created));
    EXPECT_EQ(Boxes(*created), (TPoint{0, 0}));
    // A new cursor gets a single 32 x 32 format, so both boxes top out at 31 and the hot spot
    // starts at (0, 0).
    EXPECT_EQ(created->ImagePage()->HotspotX()->maximum(), 31) << "32 x 32";
    EXPECT_EQ(created->ImagePage()->HotspotY()->maximum(), 31);
    created->ImagePage()->HotspotX()->setValue(16);
    // The queued answer is taken by the file dialog that saving an unnamed document opens, so it
    // has to be in place before the trigger.
    FDialogs.Answers.push_back({{FDir.File("new.cur")}, 1});
    Trigger("FileSaveItem");
    EXPECT_EQ(HotspotsOf(FDir.File("new.cur")), (std::map<int, TPoint>{{32, {16, 0}}}));

    // An icon has no hot spot until it is saved as a cursor, which points
    // with the top-left pixel of every format.
    test::WriteSolidIcon(FDir.File("plain.ico"), {{16, 32}, {32, 32}});
    ASSERT_TRUE(FProgram->Files().OpenFile(FDir.File("plain.ico"), true));
    DocumentWindow* icon = Active();
    EXPECT_FALSE(OffersHotspot(*icon));
    FDialogs.Answers.push_back({{FDir.File("plain.cur")}, 1});
    // The new extension alone turns the icon into a cursor; each format is written with hot spot
    // (0, 0).
    Trigger("FileSaveAsItem");
    EXPECT_EQ(HotspotsOf(FDir.File("plain.cur")), (std::map<int, TPoint>{{16, {0, 0}}, {32, {0, 0}}}));
    EXPECT_TRUE(OffersHotspot(*icon)) << "the window follows the new name";
    EXPECT_EQ(Boxes(*icon), (TPoint{0, 0}));
}

TEST_F(CursorEditingTest, AFrameOfAnAnimatedCursorOpensFromTheLibraryPanelAndIsSavedBack)
{
    Start();
    TAnimatedCursor animation;
    // The three frames differ only in grey shade and all share hot spot (3, 4), so the edited
    // frame can be told apart by its hot spot while the others stay byte-identical.
    for (std::uint8_t shade : {40, 80, 120})
        animation.AddFrame(SolidCursor(32, {shade, shade, shade, 255}, {3, 4}));
    // Four rates go with a four-step sequence that shows frame 1 twice; both lists must survive
    // saving one frame.
    animation.SetRates({5, 10, 15, 20});
    animation.SetSequence({0, 1, 2, 1});
    const std::string file = FDir.File("busy.ani");
    animation.SaveToFile(file);

    ASSERT_TRUE(FProgram->Files().OpenFile(file, true));
    IconLibraryWindow* library = FProgram->Library().Library();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->Caption().toStdString(), "busy.ani - library contents");
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(library->List());
    ASSERT_NE(list, nullptr);
    std::vector<std::string> rows;
    // The rows are read through accessibility, so the check covers the text a user hears; the
    // expected rows pair frame n with the n-th rate, counted in sixtieths of a second.
    for (int i = 0; i < list->childCount(); ++i)
        rows.push_back(list->child(i)->text(QAccessible::Name).toStdString());
    EXPECT_EQ(rows, (std::vector<std::string>{"Frame 1, 5/60 s, 1 Formats", "Frame 2, 10/60 s, 1 Formats", "Frame 3, 15/60 s, 1 Formats"}));

    // The second frame opens for editing; its hot spot is moved and saved.
    const QRect second = library->List()->visualRect(library->List()->model()->index(1, 0));
    // A click on the centre of the second row selects it; the edit button then opens the selected
    // frame.
    QTest::mouseClick(library->List()->viewport(), Qt::LeftButton, {}, second.center());
    library->findChild<QToolButton*>("EditToolButton")->click();
    DocumentWindow* window = Active();
    ASSERT_NE(window, nullptr);
    // The opened document names its source as the animation file plus a zero-based frame index
    // after a comma, so ",1" is the second frame.
    EXPECT_EQ(window->Skin().SourceFileName(), file + ",1");
    ASSERT_TRUE(OffersHotspot(*window));
    EXPECT_EQ(Boxes(*window), (TPoint{3, 4}));
    window->ImagePage()->HotspotX()->setValue(17);
    Trigger("FileSaveItem");
    EXPECT_FALSE(window->Skin().Modified());

    TAnimatedCursor after;
    after.LoadFromFile(file);
    ASSERT_EQ(after.FrameCount(), 3u);
    EXPECT_EQ(after.Rates(), animation.Rates());
    EXPECT_EQ(after.Sequence(), animation.Sequence());
    // Frames 0 and 2 are compared byte for byte: saving one frame must rewrite no other frame.
    EXPECT_EQ(after.FrameBytes(0), animation.FrameBytes(0));
    EXPECT_EQ(after.FrameBytes(2), animation.FrameBytes(2));
    const TIconImage& changed = *after.Frame(1).Images()[0];
    EXPECT_EQ(changed.HotspotX(), 17);
    // Only X was changed, so Y keeps the 4 the frame was created with.
    EXPECT_EQ(changed.HotspotY(), 4);
    EXPECT_EQ(test::PixelsOf(changed.GetBitmap()), test::PixelsOf(animation.Frame(1).Images()[0]->GetBitmap()))
        << "the frame's pixels are kept";
}

} // namespace
} // namespace gs
