#include "core/imaging/Bitmap.h"

#include <QImage>

#include <gtest/gtest.h>

namespace gs {
namespace {

// Windows show 32-bit bitmaps by wrapping their pixels in a QImage; the
// layouts must agree byte for byte, with no copy in between.
TEST(BitmapQImageTest, ThirtyTwoBitBitmapsWrapWithoutCopying)
{
    TBitmap bitmap(3, 2, pf32bit);
    bitmap.SetPixel(0, 0, TRGBQuad{0x11, 0x22, 0x33, 0x44});
    bitmap.SetPixel(2, 1, TRGBQuad{0xFF, 0x00, 0x80, 0xFF});
    const QImage image(bitmap.Bits(), bitmap.Width(), bitmap.Height(),
                       static_cast<qsizetype>(bitmap.BytesPerLine()), QImage::Format_ARGB32);
    EXPECT_EQ(image.constBits(), bitmap.Bits());
    EXPECT_EQ(image.pixel(0, 0), 0x44332211u);
    EXPECT_EQ(image.pixel(2, 1), 0xFF8000FFu);
    EXPECT_EQ(image.pixel(1, 0), 0x00000000u);

    // Changes to the bitmap show through the wrapper.
    bitmap.ScanLine(1)[3] = 0x7F;
    EXPECT_EQ(qAlpha(image.pixel(0, 1)), 0x7F);
}

TEST(BitmapQImageTest, RowsArePaddedLikeQImageExpects)
{
    // 24-bit rows padded to four bytes match QImage::Format_RGB888 read as B, G, R.
    TBitmap bitmap(3, 2, pf24bit);
    bitmap.SetPixel(2, 1, TRGBQuad{0x01, 0x02, 0x03, 0});
    const QImage image(bitmap.Bits(), bitmap.Width(), bitmap.Height(),
                       static_cast<qsizetype>(bitmap.BytesPerLine()), QImage::Format_BGR888);
    EXPECT_EQ(image.pixel(2, 1), 0xFF030201u);
}

} // namespace
} // namespace gs
