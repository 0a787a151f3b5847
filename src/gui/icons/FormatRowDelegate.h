#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace gs {

// Draws a row of the formats panel: the row filled with the list colour, a
// focus frame on the selected row, the picture centred 4 pixels below the
// top, a rounded caption box 16 pixels high at the bottom with the caption
// centred and cut with an ellipsis, and a line under the row.
class FormatRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit FormatRowDelegate(QObject* parent = nullptr);

    // The list colour and the colour of captions, boxes and lines.
    void SetColours(const QColor& list, const QColor& caption);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QColor FList = Qt::white;
    QColor FCaption = Qt::black;
};

} // namespace gs
