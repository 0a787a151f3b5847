#pragma once

#include <QDialog>
#include <QPoint>

class QLabel;
class QPushButton;

namespace gs {

class Application;
class TBitmap;

// "About...": the splash picture (with the edition logo of [Branding] and a
// black frame) as the whole window, the title and version over it, and OK.
// The same window, turned into the splash, shows only the picture. It has no
// border and stays on top; it is moved by dragging it anywhere with the left
// mouse button. Only OK closes it (Enter or Space while OK has the focus):
// Escape and the window manager's close are refused, and the splash is
// freed by the main window.
class AboutBox : public QDialog {
    Q_OBJECT

public:
    AboutBox(Application& application, const TBitmap& splashPicture, QWidget* parent = nullptr);

    // Turns the window into the splash: no version text, no OK.
    void SetAsSplash();
    bool IsSplash() const { return FSplash; }
    // Shows the credits, as Help > About does.
    void ShowCredits();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QLabel* FPicture;
    QLabel* FVersion;
    QLabel* FCredits;
    QPushButton* FOK;
    bool FSplash = false;
    bool FMayClose = false;
    QPoint FDragOffset;
};

} // namespace gs
