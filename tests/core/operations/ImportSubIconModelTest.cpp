/*
 * Tests the sub-icon import model, which reads its options and format selection from a settings
 * file and writes them back with SaveSettings, so a model built later from the same file starts
 * where the last one stopped. Keys turns an item list into its hash keys, so a whole selection can
 * be compared in order with one check. FramedPicture makes a sample without alpha, so the model's
 * transparent colour decides which pixels become transparent. The tests cover saving and
 * reloading, dropping formats a document already holds before storing the rest, and previews
 * shaped by the transparent colour.
 */
#include "core/operations/ImportSubIconModel.h"

#include "core/app/SkinManagerTestSupport.h"
#include "core/operations/IconFormatImport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace gs {
namespace {

std::vector<std::string> Keys(const TSubIconItems& items)
{
    std::vector<std::string> keys;
    for (const TSubIconItem& item : items)
        keys.push_back(item.HashKey());
    return keys;
}

// A 24-bit picture: a fuchsia frame one pixel wide around white.
TBitmap FramedPicture(int size)
{
    TBitmap picture(size, size, pf24bit);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Border test: for size 8 the frame is every pixel with x or y equal to 0 or 7, and
            // the other 36 pixels are white.
            const bool frame = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            picture.SetPixel(x, y, frame ? TRGBQuad{255, 0, 255, 255} : TRGBQuad{255, 255, 255, 255});
        }
    return picture;
}

class ImportSubIconModelTest : public test::SkinManagerTestBase {};

TEST_F(ImportSubIconModelTest, OptionsAndSelectionSurviveToTheNextImport)
{
    TImportSubIconModel model(*FSettingsFile);
    // A fresh settings file selects six formats: 48, 32 and 16 square, first at 32 bits and then
    // at 8 bits.
    EXPECT_EQ(Keys(model.Lists().Selected()),
              (std::vector<std::string>{"48,48,32", "32,32,32", "16,16,32", "48,48,8", "32,32,8", "16,16,8"}));
    // Resampling is off by default, so the filter choice is disabled; the reloaded model below has
    // resampling saved as on and enables it.
    EXPECT_FALSE(model.FilterChoiceEnabled());
    // A filter index of 99 is past the list; after reloading it reads back as 6, the last filter.
    model.SetResample(true, 99);
    model.SetDither(true, 2);
    model.SetConstrainProportions(true);
    // With constrain proportions on, a width of 300 and monochrome produce a custom item keyed
    // 255,255,1, so both sides end at 255 and the depth is 1 bit.
    model.Custom().SetWidth(300);
    model.Custom().SetColourCode(ccMonochrome);
    EXPECT_TRUE(model.CanStore());
    const int custom = model.AddCustom();
    EXPECT_EQ(model.Lists().Selected().at(static_cast<std::size_t>(custom)).HashKey(), "255,255,1");
    // Removing index 0 drops 48,48,32, which the reloaded Formats no longer contain.
    EXPECT_EQ(model.Lists().RemoveSelected({0}), 0);
    model.SaveSettings(*FSettingsFile);

    // Built from the file just saved, so every choice checked below comes from the round trip.
    const TImportSubIconModel next(*FSettingsFile);
    const TImportChoices choices = next.Choices();
    EXPECT_TRUE(choices.Resample);
    EXPECT_EQ(choices.FilterIndex, 6) << "an index past the list is the last filter";
    EXPECT_TRUE(choices.Dither);
    EXPECT_EQ(choices.DitherIndex, 2);
    EXPECT_TRUE(choices.ConstrainProportions);
    EXPECT_TRUE(next.FilterChoiceEnabled());
    EXPECT_TRUE(next.DitherChoiceEnabled());
    EXPECT_EQ(Keys(choices.Formats),
              (std::vector<std::string>{"32,32,32", "16,16,32", "48,48,8", "32,32,8", "16,16,8"}))
        << "Remove is remembered; a custom format is offered again only as a custom format";
}

TEST_F(ImportSubIconModelTest, NotExistingDropsFormatsTheIconHasAndStoreWritesTheRest)
{
    TSkinFile* document = FManager->Open(MakeIcon("app.ico")); // 16x16x8, 16x16x32, 32x32x32
    ASSERT_NE(document, nullptr);
    TImportSubIconModel model(*FSettingsFile);
    // The icon already holds 32,32,32, 16,16,32 and 16,16,8, so three of the six default formats
    // remain.
    model.KeepOnlyNonExisting(*document);
    EXPECT_EQ(Keys(model.Lists().Selected()), (std::vector<std::string>{"48,48,32", "48,48,8", "32,32,8"}));
    model.Lists().RemoveSelected({0, 1, 2});
    EXPECT_FALSE(model.CanStore()) << "nothing to make";
    // The selection is rebuilt from the settings file and filtered again, which brings back the
    // three formats removed above.
    model.Lists().Build(*FSettingsFile, false);
    model.KeepOnlyNonExisting(*document);

    // The picture is 24-bit, so the default transparent colour, fuchsia, turns its frame
    // transparent.
    model.SetSample(FramedPicture(8));
    EXPECT_TRUE(model.TransparentColourShown());
    // Store returns one entry for each format it writes into the document.
    const std::vector<std::string> written = model.Store(*document, test::WriteOptions);
    ASSERT_EQ(written.size(), 3u);
    for (const TSubIconItem& item : model.Lists().Selected()) {
        const std::string section = FindFormatSection(*document, item);
        ASSERT_FALSE(section.empty()) << item.HashKey();
        const TBitmap* picture = document->GetImage(section, "Image");
        ASSERT_NE(picture, nullptr) << item.HashKey();
        EXPECT_EQ(picture->Width(), item.Width());
        // Pixel (0,0) lies on the fuchsia frame and must come out transparent, while the white
        // centre stays fully opaque.
        EXPECT_EQ(picture->Pixel(0, 0).Reserved, 0) << "fuchsia is transparent in " << item.HashKey();
        EXPECT_EQ(picture->Pixel(item.Width() / 2, item.Height() / 2).Reserved, 255);
    }
}

TEST_F(ImportSubIconModelTest, TheTransparentColourShapesThePreviewsOfPicturesWithoutAlpha)
{
    TImportSubIconModel model(*FSettingsFile);
    const TSubIconItem item(16, 16, ccMonochrome);
    model.SetSample(FramedPicture(16));
    EXPECT_EQ(model.Preview(item).Pixel(0, 0).Reserved, 0);
    EXPECT_EQ(model.Preview(item).Pixel(8, 8).Reserved, 255);
    // With white as the transparent colour the result flips: the fuchsia frame is opaque and the
    // white inside is transparent.
    model.SetTransparentColour(clWhite);
    EXPECT_EQ(model.Preview(item).Pixel(0, 0).Reserved, 255);
    EXPECT_EQ(model.Preview(item).Pixel(8, 8).Reserved, 0);

    TBitmap withAlpha(16, 16, pf32bit);
    // The single pixel with alpha 128 makes this picture carry its own alpha, and the Windows XP
    // preview keeps that value.
    withAlpha.SetPixel(3, 3, {0, 0, 255, 128});
    model.SetSample(withAlpha);
    EXPECT_FALSE(model.TransparentColourShown()) << "a picture with alpha keeps its own";
    EXPECT_EQ(model.Preview(TSubIconItem(16, 16, ccWindowsXP)).Pixel(3, 3).Reserved, 128);
}

} // namespace
} // namespace gs
