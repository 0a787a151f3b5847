#pragma once

#include <QImage>
#include <QWidget>

namespace gs {

// Shows a picture whole: at its own size when it fits, otherwise scaled
// down to the widget, keeping its shape, and always centred. It asks for
// little room, so that a large picture never stretches its page.
class FittedPicture : public QWidget {
    Q_OBJECT

public:
    explicit FittedPicture(QWidget* parent = nullptr);

    void SetImage(const QImage& image);
    void Clear() { SetImage({}); }
    const QImage& Image() const { return FImage; }
    // Where the picture is drawn now; empty without one.
    QRect PictureRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage FImage;
};

} // namespace gs
