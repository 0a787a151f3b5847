/*
 * Lets the user pick a colour from a frozen picture of the screen. PickScreenColour takes a
 * snapshot, or uses the one it is given, and shows it in a frameless full-screen dialog. It
 * returns the colour under the cursor when the left button is pressed. Mouse moves go through
 * Track, which records the cursor and its pixel's colour and asks for a repaint; paintEvent then
 * draws the snapshot and a magnifier beside the cursor. Without a snapshot, Qt's colour dialog is
 * shown instead.
 */
#include "gui/toolkit/ScreenColourPicker.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace gs {

namespace {

// The magnifier's parts, in its own coordinates.
constexpr QRect ZoomWell{4, 4, 47, 47};
// Each area lies one pixel inside its black well, which leaves a one-pixel black border around the
// zoom and the swatch.
constexpr QRect ZoomArea{5, 5, 45, 45};
constexpr QRect SwatchWell{55, 35, 27, 17};
constexpr QRect SwatchArea{56, 36, 25, 15};
// The side of the square of snapshot pixels shown enlarged. It is odd, so one pixel sits at the
// centre; 9 pixels in the 45-pixel area make 5x5 screen pixels each.
constexpr int ZoomPixels = 9;
// The magnifier is drawn this far below and to the right of the cursor.
constexpr QPoint MagnifierOffset{10, 10};

} // namespace

QImage GrabScreen()
{
    // Only X11 lets a program read other windows' pixels; elsewhere the
    // grab would give a black or empty picture.
    if (QGuiApplication::platformName() != "xcb")
        return {};
    QScreen* screen = QGuiApplication::primaryScreen();
    // Window id 0 grabs the whole screen.
    return screen == nullptr ? QImage() : screen->grabWindow(0).toImage();
}

ScreenColourPicker::ScreenColourPicker(QImage snapshot, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), FSnapshot(std::move(snapshot))
{
    setObjectName("PickColorForm");
    setAccessibleName("Pick a colour on the screen");
    setAccessibleDescription("Move the mouse over a colour and click it; Escape cancels.");
    // Mouse tracking delivers moves with no button pressed, so the magnifier follows the cursor.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The dialog covers the primary screen so that snapshot pixels line up with widget
    // coordinates. Without a screen it just takes the snapshot's size.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    else
        resize(FSnapshot.size());
}

QRect ScreenColourPicker::MagnifierRect() const { return {FCursor + MagnifierOffset, MagnifierSize}; }

void ScreenColourPicker::Track(const QPoint& position)
{
    FCursor = position;
    // A position outside the snapshot keeps the previous colour.
    if (FSnapshot.valid(position))
        FColour = FSnapshot.pixelColor(position);
    update();
}

void ScreenColourPicker::mouseMoveEvent(QMouseEvent* event) { Track(event->position().toPoint()); }

void ScreenColourPicker::mousePressEvent(QMouseEvent* event)
{
    // Any button other than the left one cancels the pick.
    if (event->button() != Qt::LeftButton) {
        reject();
        return;
    }
    Track(event->position().toPoint());
    // If the cursor never reached a pixel of the snapshot, there is no colour and the pick is
    // cancelled.
    if (FColour.isValid())
        accept();
    else
        reject();
}

void ScreenColourPicker::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyPressEvent(event);
}

void ScreenColourPicker::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.drawImage(0, 0, FSnapshot);
    // The magnifier is drawn only while the cursor's x is not negative.
    if (FCursor.x() >= 0)
        PaintMagnifier(painter);
}

void ScreenColourPicker::PaintMagnifier(QPainter& painter) const
{
    painter.save();
    // From here until restore, drawing is in the magnifier's own coordinates.
    painter.translate(MagnifierRect().topLeft());
    painter.fillRect(QRect({0, 0}, MagnifierSize), Qt::white);
    painter.setPen(Qt::black);
    // Together with the fills, this gives a white outer margin, a black frame inside it, and a
    // button-coloured face within that.
    painter.drawRect(1, 1, MagnifierSize.width() - 3, MagnifierSize.height() - 3);
    painter.fillRect(2, 2, MagnifierSize.width() - 4, MagnifierSize.height() - 4, palette().button());
    painter.fillRect(ZoomWell, Qt::black);
    painter.fillRect(SwatchWell, Qt::black);

    // For example, a cursor at (100, 50) takes pixels 96..104 across and 46..54 down.
    const QRect source(FCursor.x() - ZoomPixels / 2, FCursor.y() - ZoomPixels / 2, ZoomPixels, ZoomPixels);
    // Near the screen's edge, copy fills the part outside the snapshot with zeros.
    painter.drawImage(ZoomArea, FSnapshot.copy(source));
    // The centre pixel is marked by a cross that inverts what it covers.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(Qt::white);
    const QPoint centre = ZoomArea.center();
    painter.drawLine(centre.x() - 4, centre.y(), centre.x() + 4, centre.y());
    painter.drawLine(centre.x(), centre.y() - 4, centre.x(), centre.y() + 4);
    // Normal blending comes back for the swatch and the text.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    painter.fillRect(SwatchArea, FColour.isValid() ? FColour : Qt::black);
    QFont font = painter.font();
    font.setPointSize(6);
    painter.setFont(font);
    painter.setPen(palette().buttonText().color());
    const int channels[] = {FColour.red(), FColour.green(), FColour.blue()};
    const char* names[] = {"R: ", "G: ", "B: "};
    // Three 10-pixel rows start at y 4, 14 and 24 and end at 34, just above the swatch well at y
    // 35.
    for (int line = 0; line < 3; ++line)
        painter.drawText(QRect(55, 4 + line * 10, 30, 10), Qt::AlignLeft | Qt::AlignVCenter,
                         QString(names[line]) + QString::number(channels[line]));
    painter.restore();
}

std::optional<QColor> PickScreenColour(QWidget* parent, const QColor& initial, const ScreenSnapshot& snapshot)
{
    // A snapshot supplied by the caller is used instead of grabbing the screen.
    const QImage screen = snapshot ? snapshot() : GrabScreen();
    if (screen.isNull()) {
        const QColor colour = QColorDialog::getColor(initial, parent, "Pick a colour");
        // Cancelling Qt's dialog gives an invalid colour, which is answered with nullopt.
        return colour.isValid() ? std::optional<QColor>(colour) : std::nullopt;
    }
    ScreenColourPicker picker(screen, parent);
    // The picker is accepted only when a left click found a valid colour; anything else answers
    // nullopt.
    if (picker.exec() != QDialog::Accepted)
        return std::nullopt;
    return picker.Colour();
}

} // namespace gs
