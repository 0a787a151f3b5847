#include "gui/toolkit/ElidedLabel.h"

#include <QFontMetrics>
#include <QResizeEvent>

namespace gs {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    // The label takes the width it is given, however long its text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::SetFullText(const QString& text)
{
    FFullText = text;
    setToolTip(text);
    setAccessibleName(text);
    Elide();
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    Elide();
}

void ElidedLabel::Elide() { setText(fontMetrics().elidedText(FFullText, Qt::ElideMiddle, contentsRect().width())); }

} // namespace gs
