/*
 * Draws one image whole, shrunk to fit and centred. SetImage stores the image, asks for a new
 * layout because sizeHint depends on it, and requests a repaint. PictureRect works out where the
 * image goes, and paintEvent draws it there.
 */
#include "gui/toolkit/FittedPicture.h"

#include "core/app/ImageGrid.h"

#include <QPainter>

namespace gs {

FittedPicture::FittedPicture(QWidget* parent) : QWidget(parent) {}

void FittedPicture::SetImage(const QImage& image)
{
    FImage = image;
    updateGeometry();
    update();
}

QRect FittedPicture::PictureRect() const
{
    if (FImage.isNull())
        return {};
    const TPoint shown = ShrinkToFit({FImage.width(), FImage.height()}, {width(), height()});
    // Centring splits the spare room evenly: a shown size of 100x50 in a 100x100 widget starts at
    // (0, 25).
    return QRect((width() - shown.X) / 2, (height() - shown.Y) / 2, shown.X, shown.Y);
}

QSize FittedPicture::sizeHint() const { return FImage.isNull() ? QSize() : FImage.size(); }

void FittedPicture::paintEvent(QPaintEvent* /*event*/)
{
    const QRect shown = PictureRect();
    // With no image the rectangle is empty and nothing is painted.
    if (shown.isEmpty())
        return;
    QPainter painter(this);
    // Scaled down smoothly; a picture that fits keeps its pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, shown.size() != FImage.size());
    painter.drawImage(shown, FImage);
}

} // namespace gs
