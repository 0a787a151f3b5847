#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace gs {

// Draws a row of the formats panel: the row filled with the list colour (the
// selected row tinted and framed in the highlight colour, the focus frame on
// the current one), the picture centred 4 pixels below the top and scaled
// down to stay clear of the caption, a rounded caption box 16 pixels high at
// the bottom with the caption centred and cut with an ellipsis, and a line
// under the row.
class FormatRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit FormatRowDelegate(QObject* parent = nullptr);

    // The list colour and the colour of captions, boxes and lines.
    void SetColours(const QColor& list, const QColor& caption);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Where a picture of `picture`'s size is drawn in a row.
    static QRect PictureRect(const QRect& row, const QSize& picture);

private:
    QColor FList = Qt::white;
    QColor FCaption = Qt::black;
};

} // namespace gs
