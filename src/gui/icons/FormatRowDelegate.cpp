#include "gui/icons/FormatRowDelegate.h"

#include "gui/icons/FormatListModel.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace gs {

FormatRowDelegate::FormatRowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void FormatRowDelegate::SetColours(const QColor& list, const QColor& caption)
{
    FList = list;
    FCaption = caption;
}

QSize FormatRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize size = index.data(Qt::SizeHintRole).toSize();
    return QSize(option.rect.width(), size.height());
}

void FormatRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Edges as the row's rectangle gives them: right and bottom exclusive.
    const QRect row = option.rect;
    const int left = row.left();
    const int top = row.top();
    const int right = row.left() + row.width();
    const int bottom = row.top() + row.height();

    painter->save();
    painter->fillRect(row, FList);
    if (option.state & QStyle::State_Selected) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.backgroundColor = FList;
        focus.state |= QStyle::State_KeyboardFocusChange;
        const QWidget* widget = option.widget;
        (widget ? widget->style() : QApplication::style())->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter,
                                                                          widget);
    }

    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(FCaption);
    painter->setBrush(FList);
    painter->drawRoundedRect(QRectF(left + 3, bottom - 19, (right - 3) - (left + 3), 16), 2.5, 2.5);
    painter->setRenderHint(QPainter::Antialiasing, false);

    const QImage picture = index.data(FormatListModel::PictureRole).value<QImage>();
    if (!picture.isNull())
        painter->drawImage(QPoint(left + (row.width() - picture.width()) / 2, top + 4), picture);

    const QRect band(left, bottom - 20, row.width(), 18);
    const QString caption = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                          band.width() - 10);
    painter->drawText(band, Qt::AlignCenter | Qt::TextSingleLine, caption);
    painter->drawLine(left + 4, bottom - 1, right - 4, bottom - 1);
    painter->restore();
}

} // namespace gs
