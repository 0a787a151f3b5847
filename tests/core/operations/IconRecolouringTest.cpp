/*
 * Checks the two recolouring paths. RecolourCheckedLists applies one RecolourSettings to every
 * format of each checked list in place and returns how many lists it recoloured.
 * ApplyDocumentColorization writes the document's live colourisation into its icon sections and
 * returns the section names written. It then marks the document modified and switches the
 * colouring off. Expected pixels come from test::Recoloured on a fresh rainbow picture of the same
 * side.
 */
#include "core/operations/IconRecolouring.h"

#include "core/document/AcceleratedSkinFile.h"
#include "core/document/IconDocument.h"
#include "core/document/ImageCache.h"
#include "support/DocumentTestSupport.h"
#include "support/RecolourTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace gs {
namespace {

TEST(RecolourCheckedListsTest, RecoloursEveryFormatOfTheCheckedEntriesOnly)
{
    const RecolourSettings settings = test::HueShift120();
    std::vector<std::unique_ptr<TBitmapList>> owned;
    for (int i = 0; i < 3; ++i) {
        owned.push_back(std::make_unique<TBitmapList>());
        owned.back()->AddBitmap("32", std::make_unique<TBitmap>(test::RainbowPicture(16)));
        owned.back()->AddBitmap("32", std::make_unique<TBitmap>(test::RainbowPicture(32)));
    }
    TBitmapList empty;
    // Each entry holds a name, an empty string, the list pointer and its checked flag. The last
    // two are checked but have no formats or no list, and they are not counted in the result.
    TCheckedBitmapLists entries = {
        {"first", "", owned[0].get(), true},
        {"second", "", owned[1].get(), false},
        {"third", "", owned[2].get(), true},
        {"no formats", "", &empty, true},
        {"missing", "", nullptr, true},
    };

    // Only "first" and "third" count: the unchecked entry, the empty list and the null list give
    // 2, not 5.
    EXPECT_EQ(RecolourCheckedLists(entries, settings), 2);

    for (int size : {16, 32}) {
        // Formats were added 16 then 32, so list index 0 is the 16 x 16 one.
        const std::size_t index = size == 16 ? 0 : 1;
        const auto original = test::PixelsOf(test::RainbowPicture(size));
        const auto recoloured = test::PixelsOf(test::Recoloured(test::RainbowPicture(size), settings));
        // Guards the check: if the hue shift left the rainbow unchanged, the equalities below
        // would prove nothing.
        ASSERT_NE(original, recoloured);
        EXPECT_EQ(test::PixelsOf(*owned[0]->Bitmaps(index)), recoloured) << size;
        EXPECT_EQ(test::PixelsOf(*owned[1]->Bitmaps(index)), original) << "unchecked, " << size;
        EXPECT_EQ(test::PixelsOf(*owned[2]->Bitmaps(index)), recoloured) << size;
    }
    // Pointer identity shows the lists were changed in place, not swapped for new ones.
    EXPECT_TRUE(entries[1].Bitmaps == owned[1].get()) << "the lists stay the caller's";
}

// OpenRainbowIcon writes a rainbow icon with three formats, converts it into a document in a temp
// folder and opens it. It records the original pixels of sections Icon0 to Icon2, in that order,
// into FOriginal for later comparison.
class ApplyDocumentColorizationTest : public test::DocumentTestBase {
protected:
    std::unique_ptr<TSkinFile> OpenRainbowIcon()
    {
        test::WriteRainbowIcon(FDir.File("a.ico"), {48, 32, 16});
        // The temp folder must exist before IconToDocument is given it as its working location.
        std::filesystem::create_directories(FDir.File("temp"));
        const std::string path = IconToDocument(FDir.File("a.ico"), false, FDir.File("temp"), {});
        auto document = std::make_unique<TSkinFile>(path, IconDocumentMode);
        for (const char* section : {"Icon0", "Icon1", "Icon2"})
            FOriginal.push_back(test::PixelsOf(*document->GetImage(section, "Image")));
        return document;
    }
    std::vector<std::vector<TRGBQuad>> FOriginal;
};

TEST_F(ApplyDocumentColorizationTest, WritesTheLiveColouringIntoEveryFormatAndResetsIt)
{
    std::unique_ptr<TSkinFile> document = OpenRainbowIcon();
    ASSERT_FALSE(document->Modified());

    // With no settings set, nothing is pending: nothing is written and the document stays
    // unmodified.
    EXPECT_TRUE(ApplyDocumentColorization(*document, {}).empty()) << "nothing waits";
    EXPECT_FALSE(document->Modified());

    document->Colorization().SetSettings(test::HueShift120());
    const std::vector<std::string> written = ApplyDocumentColorization(*document, {});
    EXPECT_EQ(written, (std::vector<std::string>{"Icon0", "Icon1", "Icon2"}));
    EXPECT_TRUE(document->Modified());
    // Active() going false after the write keeps a later apply from recolouring the same pixels
    // again.
    EXPECT_FALSE(document->Colorization().Active()) << "the pictures are not to be recoloured twice";
    ASSERT_NE(document->ImageCache(), nullptr);
    // TakeReplacedImages stays false: the program's own writes must not be reported as images
    // replaced from outside.
    EXPECT_FALSE(document->ImageCache()->TakeReplacedImages()) << "the program's own writes are no outside edit";
    const char* sections[] = {"Icon0", "Icon1", "Icon2"};
    for (std::size_t i = 0; i < 3; ++i) {
        const TBitmap* picture = document->GetImage(sections[i], "Image");
        ASSERT_NE(picture, nullptr);
        // The expected picture is rebuilt at each section's own width, so each format is compared
        // with a rainbow of its size.
        const TBitmap expected = test::Recoloured(test::RainbowPicture(picture->Width()), test::HueShift120());
        EXPECT_EQ(test::PixelsOf(*picture), test::PixelsOf(expected)) << sections[i];
    }
}

TEST_F(ApplyDocumentColorizationTest, SelectedImageOnlyWritesTheSelectedFormat)
{
    std::unique_ptr<TSkinFile> document = OpenRainbowIcon();
    document->Colorization().SetSettings(test::HueShift120());
    document->Colorization().SetSelectedImageOnly(true);
    // With SelectedImageOnly set, only the current section, Icon1, is written; the other two must
    // match FOriginal exactly.
    document->Selection().SetCurrentSection("Icon1");

    EXPECT_EQ(ApplyDocumentColorization(*document, {}), (std::vector<std::string>{"Icon1"}));
    EXPECT_EQ(test::PixelsOf(*document->GetImage("Icon0", "Image")), FOriginal[0]);
    EXPECT_NE(test::PixelsOf(*document->GetImage("Icon1", "Image")), FOriginal[1]);
    EXPECT_EQ(test::PixelsOf(*document->GetImage("Icon2", "Image")), FOriginal[2]);
    EXPECT_TRUE(document->Colorization().SelectedImageOnly()) << "the user's choice stays";
}

} // namespace
} // namespace gs
