#pragma once

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class QTimer;
class QToolButton;

namespace gs {

// The zoom panel ("Zoom"): a magnifier of the area under the mouse in a
// watched window, 2, 4 or 8 times, with a cross over the centre pixel and a
// swatch of its colour with its channels. A timer follows the mouse while
// the panel is active and can take the focus.
class ZoomPanel : public QWidget {
    Q_OBJECT

public:
    explicit ZoomPanel(QWidget* watched, QWidget* parent = nullptr);

    void ActivateZoom();
    void DeactivateZoom();
    bool Active() const;
    // 0, 1, 2 for "2x", "x4", "x8".
    int Magnification() const { return FMagnification; }
    void SetMagnification(int index);
    // Shows the watched window's area around `cursor` (its own coordinates);
    // nothing is done when neither the cursor nor the picture changed.
    void RefreshAt(const QPoint& cursor);
    // The centre pixel's colour of the last refresh.
    QColor CentreColour() const { return FCentreColour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void TimerZoomRefreshTimer();

    QPointer<QWidget> FWatched;
    QTimer* FTimer;
    QToolButton* FButtons[3] = {};
    int FMagnification = 0;
    QPoint FLastCursor{-1, -1};
    QImage FZoomed;
    QColor FCentreColour;
};

} // namespace gs
