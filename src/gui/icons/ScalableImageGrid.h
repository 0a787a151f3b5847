#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <optional>

class QMouseEvent;
class QPainter;

namespace gs {

// Shows an image enlarged by a whole number over a background: the
// checkerboard or a colour, inside a white frame with a shadow outline. From
// a magnification of 6 on, a light, half-transparent pixel grid can outline
// every pixel; the picture shows through it.
// Only the exposed part is painted, so a 256-pixel icon at 32 times stays
// quick to scroll. One pixel can be marked with a cross, and a click on the
// image reports the pixel under it.
class ScalableImageGrid : public QWidget {
    Q_OBJECT

public:
    explicit ScalableImageGrid(QWidget* parent = nullptr);

    void SetImage(const QImage& image);
    const QImage& Image() const { return FImage; }
    // The magnification, at least 1; the widget takes the size of the image
    // area plus the border.
    void SetFactor(int factor);
    int Factor() const { return FFactor; }
    void SetShowGrid(bool show);
    bool ShowGrid() const { return FShowGrid; }
    // A background of TGridBackground and the colour it stands for.
    void SetBackground(int type, const QColor& colour);
    int BorderWidth() const { return FBorder; }
    // The colour of the cross that marks a pixel.
    static const QColor MarkerColour;
    // The colour of the pixel grid's lines, drawn over the picture.
    static const QColor GridLineColour;
    // The pixel marked with a cross around it; none shows no cross.
    void SetMarker(std::optional<QPoint> pixel);
    std::optional<QPoint> Marker() const { return FMarker; }
    // The widget position of a pixel's centre.
    QPoint PixelCentre(QPoint pixel) const;

    QSize sizeHint() const override;

signals:
    // The left button went down over the pixel.
    void PixelClicked(QPoint pixel);
    // A double click anywhere on the grid.
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QRect ImageArea() const;
    void PaintMarker(QPainter& painter, const QRect& area) const;

    QImage FImage;
    int FFactor = 1;
    int FBorder = 4;
    bool FShowGrid = true;
    int FBackgroundType = 0;
    QColor FBackgroundColour;
    std::optional<QPoint> FMarker;
};

} // namespace gs
