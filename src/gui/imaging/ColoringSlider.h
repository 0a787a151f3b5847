#pragma once

#include <QSlider>

namespace gs {

// A horizontal slider that marks a range of its values beside the groove:
// the coloring window shows the hue window on its two hue sliders this way.
// An empty selection (start == end) draws no band.
class ColoringSlider : public QSlider {
    Q_OBJECT

public:
    ColoringSlider(int minimum, int maximum, int value, QWidget* parent = nullptr);

    // The marked range; values outside the slider's range are drawn at its ends.
    void SetSelection(int start, int end);
    int SelectionStart() const { return FSelectionStart; }
    int SelectionEnd() const { return FSelectionEnd; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int FSelectionStart = 0;
    int FSelectionEnd = 0;
};

} // namespace gs
