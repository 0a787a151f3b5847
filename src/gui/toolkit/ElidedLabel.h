#pragma once

#include <QLabel>

namespace gs {

// A one-line label that shows its whole text when it fits and otherwise
// leaves out the middle, where long file names differ least; the whole text
// is its tool tip and its accessible name.
class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void SetFullText(const QString& text);
    const QString& FullText() const { return FFullText; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Elide();

    QString FFullText;
};

} // namespace gs
