/*
 * Draws a horizontal slider that, after the ordinary slider paint, adds a highlighted band with
 * short end marks just below the groove for a stored range of values. SetSelection orders and
 * stores the two ends and asks for a repaint only when they change. paintEvent maps each end to a
 * pixel with the style's own value-to-position mapping, so the band's ends sit where the handle's
 * centre would be for those values.
 */
#include "gui/imaging/ColoringSlider.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

namespace gs {

ColoringSlider::ColoringSlider(int minimum, int maximum, int value, QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setRange(minimum, maximum);
    setValue(value);
    setFocusPolicy(Qt::StrongFocus);
    // Room below the groove for the marks of the selection.
    setTickPosition(QSlider::NoTicks);
    // Six extra pixels keep the band, drawn three pixels below the groove, inside the widget.
    setMinimumHeight(sizeHint().height() + 6);
}

void ColoringSlider::SetSelection(int start, int end)
{
    // After the swap the stored start is never greater than the end, so (7, 3) and (3, 7) are the
    // same selection.
    if (start > end)
        std::swap(start, end);
    // A repeated selection causes no repaint.
    if (start == FSelectionStart && end == FSelectionEnd)
        return;
    FSelectionStart = start;
    FSelectionEnd = end;
    update();
}

void ColoringSlider::paintEvent(QPaintEvent* event)
{
    QSlider::paintEvent(event);
    // An empty selection leaves just the plain slider.
    if (FSelectionStart == FSelectionEnd)
        return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // The handle's centre travels over the groove less one handle width.
    const int span = std::max(1, groove.width() - handle.width());
    // Example: range 0..360, groove at x 0 and 200 px wide, handle 20 px: span is 180, value 180
    // maps to 90, plus half the handle gives x 100.
    const auto x = [&](int value) {
        value = std::clamp(value, minimum(), maximum());
        return groove.x() + handle.width() / 2 +
               QStyle::sliderPositionFromValue(minimum(), maximum(), value, span, option.upsideDown);
    };
    const int left = x(FSelectionStart);
    const int right = x(FSelectionEnd);
    // Three pixels under the groove, but never lower than four pixels above the widget's bottom,
    // so the 3-pixel band and the end marks stay visible.
    const int y = std::min(height() - 4, groove.bottom() + 3);
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 3));
    painter.drawLine(left, y, right, y);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.drawLine(left, y - 3, left, y + 2);
    painter.drawLine(right, y - 3, right, y + 2);
}

} // namespace gs
