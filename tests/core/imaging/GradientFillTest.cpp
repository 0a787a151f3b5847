/*
 * Tests GradientFillRect for horizontal and vertical fills: exact end colours with rounded
 * intermediate steps, clipping of a rectangle that reaches outside the bitmap, alpha set to 255 on
 * 32-bit bitmaps, and a false result when nothing lies inside.
 */
#include "core/imaging/ImageProcessing.h"
#include "core/imaging/ImageProcessingPrimitives.h"

#include <gtest/gtest.h>

#include <vector>

namespace gs {
namespace {

// Collects the Red channel along one row (alongRow) or one column, with the other coordinate
// fixed.
std::vector<int> Reds(const TBitmap& bitmap, bool alongRow, int fixed)
{
    std::vector<int> reds;
    const int count = alongRow ? bitmap.Width() : bitmap.Height();
    for (int i = 0; i < count; ++i)
        reds.push_back(alongRow ? bitmap.Pixel(i, fixed).Red : bitmap.Pixel(fixed, i).Red);
    return reds;
}

TEST(GradientFillTest, EndsAreExactAndStepsRound)
{
    TBitmap bitmap(5, 2, pf24bit);
    ASSERT_TRUE(GradientFillRect(bitmap, TRect{0, 0, 5, 2}, MakeColor(0, 10, 200), MakeColor(255, 10, 0), false));
    // 255 * i / 4: 63.75 -> 64, 127.5 -> 128, 191.25 -> 191.
    EXPECT_EQ(Reds(bitmap, true, 1), (std::vector<int>{0, 64, 128, 191, 255}));
    // Blue falls from 200 to 0 in quarters, so column 1 gets 150 while green stays 10.
    EXPECT_EQ(bitmap.Pixel(1, 0), (TRGBQuad{150, 10, 64, 255}));
    EXPECT_EQ(bitmap.Pixel(4, 0).Blue, 0);
}

TEST(GradientFillTest, VerticalClippedAndOpaque)
{
    TBitmap bitmap(2, 3, pf32bit);
    // Rows -2..4 of the gradient; only 0..2 are inside.
    ASSERT_TRUE(GradientFillRect(bitmap, TRect{1, -2, 9, 5}, MakeColor(0, 0, 0), MakeColor(60, 0, 0), true));
    // The gradient spans 7 rows, from -2 to 4, stepping red by 10 from 0 to 60, so bitmap rows
    // 0..2 get 20, 30 and 40.
    EXPECT_EQ(Reds(bitmap, false, 1), (std::vector<int>{20, 30, 40}));
    EXPECT_EQ(bitmap.Pixel(1, 0).Reserved, 255);
    EXPECT_EQ(bitmap.Pixel(0, 0), (TRGBQuad{0, 0, 0, 0})) << "outside the rectangle";
}

TEST(GradientFillTest, OneColumnAndNothingToFill)
{
    TBitmap bitmap(1, 1, pf8bit);
    ASSERT_TRUE(GradientFillRect(bitmap, TRect{0, 0, 1, 1}, clWhite, clBlack, false));
    // The fill leaves an 8-bit bitmap 8-bit; a one-column fill takes the start colour.
    EXPECT_EQ(bitmap.PixelFormat(), pf8bit);
    EXPECT_EQ(bitmap.Pixel(0, 0), (TRGBQuad{255, 255, 255, 255}));
    // An empty rectangle and one wholly outside the bitmap both report false.
    EXPECT_FALSE(GradientFillRect(bitmap, TRect{1, 0, 1, 1}, clWhite, clBlack, false));
    EXPECT_FALSE(GradientFillRect(bitmap, TRect{5, 5, 9, 9}, clWhite, clBlack, false));
}

} // namespace
} // namespace gs
