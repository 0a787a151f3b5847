#include "gui/icons/FormatRowDelegate.h"

#include "core/app/IconFormatList.h"
#include "gui/icons/FormatListModel.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace gs {

namespace {

// The selected row: a light tint of the highlight colour and a frame of it.
constexpr int SelectionTintAlpha = 60;
constexpr int SelectionFrameWidth = 2;

} // namespace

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

QRect FormatRowDelegate::PictureRect(const QRect& row, const QSize& picture)
{
    const TRect shown = FormatPictureRect({row.left(), row.top(), row.left() + row.width(), row.top() + row.height()},
                                          picture.width(), picture.height());
    return QRect(shown.Left, shown.Top, shown.Right - shown.Left, shown.Bottom - shown.Top);
}

void FormatRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Edges as the row's rectangle gives them: right and bottom exclusive.
    const QRect row = option.rect;
    const int left = row.left();
    const int right = row.left() + row.width();
    const int bottom = row.top() + row.height();

    painter->save();
    painter->fillRect(row, FList);
    if (option.state & QStyle::State_Selected) {
        // A tint of the highlight colour with a frame of it: clear on any
        // list colour, and the caption box keeps the caption readable.
        QColor tint = option.palette.color(QPalette::Highlight);
        tint.setAlpha(SelectionTintAlpha);
        painter->fillRect(row, tint);
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), SelectionFrameWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(row).adjusted(1, 1, -1, -1));
    }
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = row.adjusted(3, 3, -3, -3);
        focus.backgroundColor = FList;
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
    if (!picture.isNull()) {
        const QRect shown = PictureRect(row, picture.size());
        // A picture larger than its row is scaled down smoothly; one that
        // fits is drawn pixel for pixel.
        painter->setRenderHint(QPainter::SmoothPixmapTransform, shown.size() != picture.size());
        painter->drawImage(shown, picture);
    }

    const QRect band(left, bottom - 20, row.width(), 18);
    const QString caption = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                          band.width() - 10);
    painter->drawText(band, Qt::AlignCenter | Qt::TextSingleLine, caption);
    painter->drawLine(left + 4, bottom - 1, right - 4, bottom - 1);
    painter->restore();
}

} // namespace gs
