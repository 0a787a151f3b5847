/*
 * Magnifies the area around the mouse in a watched widget. A 100 ms timer, running between
 * ActivateZoom and DeactivateZoom, maps the global cursor into the watched widget and hands it to
 * RefreshAt, which grabs the rectangle ZoomSourceRect derives from the cursor, the panel's size
 * and the magnification index, scales it to the panel and keeps the centre pixel's colour.
 * paintEvent then draws the scaled picture, an XOR cross and a swatch of that colour with its red,
 * green and blue values. The three checkable buttons sit in one button group whose ids are the
 * magnification index.
 */
#include "gui/imaging/ZoomPanel.h"

#include "core/app/ImageGrid.h"
#include "core/base/DebugLog.h"
#include "gui/toolkit/PanelToolButtons.h"

#include <QButtonGroup>
#include <QCursor>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace gs {

namespace {

// In milliseconds: the cursor is sampled ten times a second while the timer runs.
constexpr int RefreshInterval = 100;
constexpr int SwatchSize = 33;
constexpr int SwatchTop = 2;
// The swatch is 33 px square, 2 px from the top and, as 35 minus 33, 2 px from the right edge.
constexpr int SwatchRight = 35;

} // namespace

ZoomPanel::ZoomPanel(QWidget* watched, QWidget* parent) : QWidget(parent), FWatched(watched), FTimer(new QTimer(this))
{
    setObjectName("ZoomForm");
    setAccessibleName("Zoom");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    const char* names[] = {"X2ToolButton", "X4ToolButton", "X8ToolButton"};
    const char* texts[] = {"2x", "x4", "x8"};
    for (int index = 0; index < 3; ++index) {
        FButtons[index] = AddPanelToolButton(this, names[index], texts[index], "Magnification");
        FButtons[index]->setCheckable(true);
        group->addButton(FButtons[index], index);
        bar->addWidget(FButtons[index]);
    }
    // The first button starts checked to match FMagnification's initial 0.
    FButtons[0]->setChecked(true);
    // idClicked passes the id given to addButton above, so 0, 1 or 2.
    connect(group, &QButtonGroup::idClicked, this, &ZoomPanel::SetMagnification);
    bar->addStretch(1);
    layout->addLayout(bar);
    layout->addStretch(1);
    FTimer->setInterval(RefreshInterval);
    connect(FTimer, &QTimer::timeout, this, &ZoomPanel::TimerZoomRefreshTimer);
}

void ZoomPanel::ActivateZoom()
{
    DebugMessage("Showing Zoom");
    FTimer->start();
}

void ZoomPanel::DeactivateZoom()
{
    DebugMessage("Hiding Zoom");
    FTimer->stop();
}

bool ZoomPanel::Active() const { return FTimer->isActive(); }

void ZoomPanel::SetMagnification(int index)
{
    // Any index outside 0..2 falls back to 0.
    FMagnification = index >= 0 && index < 3 ? index : 0;
    FButtons[FMagnification]->setChecked(true);
    // Forgetting the last cursor makes the next refresh grab again at the new magnification even
    // if the mouse has not moved.
    FLastCursor = {-1, -1};
}

void ZoomPanel::TimerZoomRefreshTimer()
{
    // Nothing is grabbed while the panel is hidden or after the watched widget has been destroyed,
    // which the QPointer reports as null.
    if (!isVisible() || FWatched.isNull())
        return;
    RefreshAt(FWatched->mapFromGlobal(QCursor::pos()));
}

void ZoomPanel::RefreshAt(const QPoint& cursor)
{
    // The first refresh always grabs, since FZoomed starts null; later ones skip when the cursor
    // has not moved.
    if (FWatched.isNull() || (cursor == FLastCursor && !FZoomed.isNull()))
        return;
    FLastCursor = cursor;
    const TRect source = ZoomSourceRect({cursor.x(), cursor.y()}, width(), height(), FMagnification);
    const QRect area(source.Left, source.Top, source.Right - source.Left, source.Bottom - source.Top);
    // The watched window paints itself into the picture, so no screen access is needed.
    const QImage picture = FWatched->grab(area).toImage();
    // FastTransformation scales without smoothing, so each source pixel shows as a hard-edged
    // block.
    FZoomed = picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The cursor relative to the grabbed area: cursor (50, 40) with the area at (40, 32) gives
    // (10, 8).
    const QPoint centre(cursor.x() - area.x(), cursor.y() - area.y());
    // When that point lies outside the grabbed picture the colour stays invalid and paintEvent
    // draws no swatch.
    FCentreColour = picture.valid(centre) ? picture.pixelColor(centre) : QColor();
    update();
}

void ZoomPanel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (FZoomed.isNull())
        return;
    painter.drawImage(0, 0, FZoomed);
    // XOR with white inverts what lies under the cross, so it stays visible on light and dark
    // pictures alike.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(Qt::white);
    const QPoint centre = rect().center();
    painter.drawLine(centre.x() - 6, centre.y(), centre.x() + 6, centre.y());
    painter.drawLine(centre.x(), centre.y() - 6, centre.x(), centre.y() + 6);
    // Normal drawing is restored before the swatch, which must show its colour as it is.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!FCentreColour.isValid())
        return;
    const QRect swatch(width() - SwatchRight, SwatchTop, SwatchSize, SwatchSize);
    painter.fillRect(swatch, FCentreColour);
    painter.setPen(Qt::black);
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    QFont font = painter.font();
    font.setPointSize(6);
    painter.setFont(font);
    // Dark text on light colours and white text on dark ones, split at lightness 128.
    painter.setPen(FCentreColour.lightness() > 128 ? Qt::black : Qt::white);
    const int channels[] = {FCentreColour.red(), FCentreColour.green(), FCentreColour.blue()};
    const char* names[] = {"R: ", "G: ", "B: "};
    // Three 10-pixel lines, starting one pixel below the swatch's top.
    for (int line = 0; line < 3; ++line)
        painter.drawText(QRect(swatch.x() + 2, swatch.y() + 1 + line * 10, SwatchSize - 2, 10), Qt::AlignLeft,
                         QString(names[line]) + QString::number(channels[line]));
}

} // namespace gs
