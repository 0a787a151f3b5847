#include "gui/icons/ScalableImageGrid.h"

#include "core/app/ImageGrid.h"
#include "gui/icons/BitmapImages.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace gs {

namespace {

const QPixmap& CheckerTile()
{
    static const QPixmap tile = [] {
        QImage image(CheckerTileSize, CheckerTileSize, QImage::Format_RGB32);
        for (int y = 0; y < CheckerTileSize; ++y)
            for (int x = 0; x < CheckerTileSize; ++x)
                image.setPixelColor(x, y, QColorOf(CheckerColourAt(x, y)));
        return QPixmap::fromImage(image);
    }();
    return tile;
}

} // namespace

ScalableImageGrid::ScalableImageGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName("ImageGrid");
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ScalableImageGrid::SetImage(const QImage& image)
{
    FImage = image;
    setAccessibleName(image.isNull() ? QString() : QString("%1 x %2").arg(image.width()).arg(image.height()));
    updateGeometry();
    resize(sizeHint());
    update();
}

void ScalableImageGrid::SetFactor(int factor)
{
    FFactor = std::clamp(factor, 1, MaxMagnification);
    updateGeometry();
    resize(sizeHint());
    update();
}

void ScalableImageGrid::SetShowGrid(bool show)
{
    FShowGrid = show;
    update();
}

void ScalableImageGrid::SetBackground(int type, const QColor& colour)
{
    FBackgroundType = type;
    FBackgroundColour = colour;
    update();
}

QSize ScalableImageGrid::sizeHint() const
{
    return QSize(FImage.width() * FFactor + 2 * FBorder, FImage.height() * FFactor + 2 * FBorder);
}

QRect ScalableImageGrid::ImageArea() const
{
    return QRect(FBorder, FBorder, FImage.width() * FFactor, FImage.height() * FFactor);
}

void ScalableImageGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect area = ImageArea();
    const QRect exposed = event->rect().intersected(area);
    if (exposed.isEmpty() || FImage.isNull())
        return;
    painter.setClipRect(exposed);
    if (FBackgroundType == gbCheckers)
        painter.drawTiledPixmap(area, CheckerTile());
    else
        painter.fillRect(area, FBackgroundColour);

    // Only the source pixels under the exposed part are drawn, each as a
    // block of factor x factor screen pixels.
    const int firstX = (exposed.left() - area.left()) / FFactor;
    const int firstY = (exposed.top() - area.top()) / FFactor;
    const int lastX = std::min(FImage.width() - 1, (exposed.right() - area.left()) / FFactor);
    const int lastY = std::min(FImage.height() - 1, (exposed.bottom() - area.top()) / FFactor);
    const QRect source(firstX, firstY, lastX - firstX + 1, lastY - firstY + 1);
    const QRect target(area.left() + firstX * FFactor, area.top() + firstY * FFactor, source.width() * FFactor,
                       source.height() * FFactor);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, FImage, source);

    if (!ShowsPixelGrid(FShowGrid, FFactor))
        return;
    // Each pixel's frame is one pixel larger than its cell on the leading
    // side, so the lines fall on the last screen pixel of every cell.
    painter.setPen(Qt::black);
    for (int x = firstX; x <= lastX + 1; ++x) {
        const int column = area.left() + x * FFactor - 1;
        painter.drawLine(column, target.top(), column, target.bottom());
    }
    for (int y = firstY; y <= lastY + 1; ++y) {
        const int row = area.top() + y * FFactor - 1;
        painter.drawLine(target.left(), row, target.right(), row);
    }
}

} // namespace gs
