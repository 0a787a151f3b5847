/*
 * Draws a QImage magnified by a whole factor inside a border, over a checker tile or a flat
 * colour, with optional pixel grid lines and a cross marker, and reports left clicks as
 * source-pixel coordinates. The setters store their state and schedule a repaint; SetImage and
 * SetFactor also resize the widget to its sizeHint, the image size times the factor plus the
 * border on each side, so a scroll area around it sees the full magnified size. paintEvent draws
 * only the source pixels under the exposed rectangle.
 */
#include "gui/icons/ScalableImageGrid.h"

#include "core/app/ImageGrid.h"
#include "gui/toolkit/BitmapImages.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace gs {

namespace {

const QPixmap& CheckerTile()
{
    // Built once on first use and kept in a function-local static; drawTiledPixmap repeats it
    // across the picture.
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

const QColor ScalableImageGrid::MarkerColour(220, 0, 0);
const QColor ScalableImageGrid::GridLineColour(192, 192, 192, 128);

ScalableImageGrid::ScalableImageGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName("ImageGrid");
    // paintEvent fills every exposed pixel itself, white first, so Qt need not erase the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ScalableImageGrid::SetImage(const QImage& image)
{
    FImage = image;
    // Names the picture by its size, e.g. "32 x 32"; a null image gives an empty name.
    setAccessibleName(image.isNull() ? QString() : QString("%1 x %2").arg(image.width()).arg(image.height()));
    updateGeometry();
    resize(sizeHint());
    update();
}

void ScalableImageGrid::SetFactor(int factor)
{
    // At least 1, since paintEvent and mousePressEvent divide by the factor.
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

void ScalableImageGrid::SetMarker(std::optional<QPoint> pixel)
{
    // An unchanged marker causes no repaint.
    if (FMarker == pixel)
        return;
    FMarker = pixel;
    update();
}

QPoint ScalableImageGrid::PixelCentre(QPoint pixel) const
{
    // Example with a border of 1 and factor 8: pixel (2, 3) has its centre at (1 + 16 + 4, 1 + 24
    // + 4) = (21, 29).
    return ImageArea().topLeft() + pixel * FFactor + QPoint(FFactor / 2, FFactor / 2);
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
    // Without a picture, or when the exposed part misses it, only the white fill and the frame are
    // drawn.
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
    // Example with the area starting at x 1, factor 8 and an exposed span from 20 to 60: firstX is
    // 19 / 8 = 2 and lastX 59 / 8 = 7, so columns 2 to 7 are drawn from x 17, 48 wide; the min
    // keeps an exposed border from reaching past the last column.
    const int lastX = std::min(FImage.width() - 1, (exposed.right() - area.left()) / FFactor);
    const int lastY = std::min(FImage.height() - 1, (exposed.bottom() - area.top()) / FFactor);
    const QRect source(firstX, firstY, lastX - firstX + 1, lastY - firstY + 1);
    const QRect target(area.left() + firstX * FFactor, area.top() + firstY * FFactor, source.width() * FFactor,
                       source.height() * FFactor);
    // No smoothing, so each source pixel stays a hard-edged block.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, FImage, source);

    if (ShowsPixelGrid(FShowGrid, FFactor)) {
        // Each pixel's frame is one pixel larger than its cell on the leading
        // side, so the lines fall on the last screen pixel of every cell.
        painter.setPen(GridLineColour);
        // Running to lastX + 1 also draws the closing line after the last drawn column.
        for (int x = firstX; x <= lastX + 1; ++x) {
            const int column = area.left() + x * FFactor - 1;
            painter.drawLine(column, target.top(), column, target.bottom());
        }
        for (int y = firstY; y <= lastY + 1; ++y) {
            const int row = area.top() + y * FFactor - 1;
            painter.drawLine(target.left(), row, target.right(), row);
        }
    }
    if (FMarker)
        PaintMarker(painter, area);
}

void ScalableImageGrid::PaintMarker(QPainter& painter, const QRect& area) const
{
    // Four arms around the marked pixel, which itself stays visible; red on
    // a white halo stands out from the pixel grid and from any picture.
    const QPoint centre = PixelCentre(*FMarker);
    // Example at factor 8: the arms start 6 pixels from the centre and are max(24, 10) = 24 long.
    const int gap = FFactor / 2 + 2;
    const int arm = std::max(3 * FFactor, 10);
    const QLine arms[] = {
        {centre.x() - gap - arm, centre.y(), centre.x() - gap, centre.y()},
        {centre.x() + gap, centre.y(), centre.x() + gap + arm, centre.y()},
        {centre.x(), centre.y() - gap - arm, centre.x(), centre.y() - gap},
        {centre.x(), centre.y() + gap, centre.x(), centre.y() + gap + arm},
    };
    // The arms may reach past the exposed part but never over the border.
    painter.setClipRect(area);
    // The wide white pass is drawn first so the narrower red pass lies on top of it.
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::SquareCap));
    painter.drawLines(arms, 4);
    painter.setPen(QPen(MarkerColour, 2, Qt::SolidLine, Qt::FlatCap));
    painter.drawLines(arms, 4);
}

void ScalableImageGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    // Other buttons, a missing picture and clicks on the border go to the base handler.
    if (event->button() != Qt::LeftButton || FImage.isNull() || !ImageArea().contains(position)) {
        QWidget::mousePressEvent(event);
        return;
    }
    // QPoint's own division rounds; a pixel is the cell the position falls in.
    const QPoint offset = position - ImageArea().topLeft();
    // Example at factor 8: an offset of (17, 5) is pixel (2, 0).
    emit PixelClicked(QPoint(offset.x() / FFactor, offset.y() / FFactor));
}

void ScalableImageGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Any left double click counts, on the border as well as on the picture.
    if (event->button() == Qt::LeftButton)
        emit DoubleClicked();
    else
        QWidget::mouseDoubleClickEvent(event);
}

} // namespace gs
