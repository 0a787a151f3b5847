#pragma once

#include <QColor>
#include <QDialog>
#include <QImage>

#include <functional>
#include <optional>

namespace gs {

// A picture of the whole screen; a null image when the platform gives none.
using ScreenSnapshot = std::function<QImage()>;

// The screen as the window system lets the program read it: X11 hands out
// the root window; Wayland and the offscreen platform give nothing.
QImage GrabScreen();

// Picks a colour seen on the screen: a borderless window covering the
// screen shows a snapshot of it, a magnifier follows the mouse with the
// 9 x 9 pixels around the cursor and the colour's channels, a left click
// takes the colour under the cursor, any other button or Escape gives none.
class ScreenColourPicker : public QDialog {
    Q_OBJECT

public:
    explicit ScreenColourPicker(QImage snapshot, QWidget* parent = nullptr);

    // The colour under the cursor (the last one the mouse was over).
    QColor Colour() const { return FColour; }
    // Where the magnifier is drawn: the cursor + (10, 10).
    QRect MagnifierRect() const;

    static constexpr QSize MagnifierSize{86, 55};

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Track(const QPoint& position);
    void PaintMagnifier(QPainter& painter) const;

    QImage FSnapshot;
    QPoint FCursor{-1, -1};
    QColor FColour;
};

// Picks a colour on the screen, starting from `initial`. With a snapshot the
// picker above runs; where the platform gives no snapshot (Wayland,
// offscreen) Qt's colour dialog, which has a screen picker of its own,
// stands in, so that picking always works. None when the user cancelled.
std::optional<QColor> PickScreenColour(QWidget* parent, const QColor& initial, const ScreenSnapshot& snapshot);

} // namespace gs
