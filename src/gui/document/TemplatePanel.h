#pragma once

#include "core/app/TemplateSelection.h"
#include "core/imaging/Bitmap.h"
#include "gui/toolkit/WindowTexts.h"

#include <QImage>
#include <QWidget>

#include <string>

class QMenu;
class QPlainTextEdit;
class QScrollArea;
class QSpinBox;
class QTimer;
class QToolBar;
class QToolButton;

namespace gs {

class TSkinFile;
struct DocumentServices;

// The picture of the template panel with the selected rectangle, drawn
// with a moving dotted outline; dragging with the left button selects.
class TemplateCanvas : public QWidget {
    Q_OBJECT

public:
    explicit TemplateCanvas(TTemplateSelection& selection, QWidget* parent = nullptr);
    void SetImage(const QImage& image);
    QSize sizeHint() const override { return FImage.size(); }

signals:
    void SelectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void SelectTo(const QPoint& corner);

    TTemplateSelection& FSelection;
    QImage FImage;
    QPoint FAnchor;
    QTimer* FMarchTimer;
    int FDashOffset = 0;
};

// The template panel ("Template"): a larger picture from which a rectangle
// is cut into new formats of the icon through the import dialog. It keeps
// the recent template pictures, remembers the document's own template
// picture, and offers the selection as X, Y, Width and Height. "Edit file"
// edits the picture itself with the outside editors ("Edit", "Edit with...").
class TemplatePanel : public QWidget {
    Q_OBJECT

public:
    TemplatePanel(TSkinFile& document, DocumentServices& services, QWidget* parent = nullptr);

    // Records the picture in the recent list, shows it and stores its path
    // in the document. False when it cannot be shown.
    bool OpenImage(const std::string& path);
    // Shows the picture; nothing happens when the file does not exist or
    // does not load.
    bool LoadImage(const std::string& path);
    // "Open file": a picture the user picks.
    void OpenImageInteractive();
    bool IsImageLoaded() const { return !FPicture.Empty(); }
    const std::string& ImagePath() const { return FPath; }

    void SelectAll();
    // "Create matching selection": the size of the current format.
    void SelectMatching();
    // The four spin boxes changed: the selection follows them (clamped).
    void ShapeExtentsEditing();
    // "Cut Image": the selected rectangle goes to the import dialog.
    bool CutSelectedArea();
    bool IsReadyForBitmapCreation() const { return FSelection.ReadyForCut(); }
    const TTemplateSelection& Selection() const { return FSelection; }

    QSpinBox* EditX() const { return FEditX; }
    QSpinBox* EditY() const { return FEditY; }
    QSpinBox* EditWidth() const { return FEditWidth; }
    QSpinBox* EditHeight() const { return FEditHeight; }
    TemplateCanvas* Canvas() const { return FCanvas; }

private:
    void CreateToolBar(QToolBar* bar);
    void FillRecentMenu();
    void OpenRecent(const std::string& path);
    void SelectionFeedback();
    void UpdateCommands();

    TSkinFile& FDocument;
    DocumentServices& FServices;
    FileDialogTexts FOpenDialog;
    TTemplateSelection FSelection;
    TBitmap FPicture;
    std::string FPath;

    QToolButton* FOpen = nullptr;
    QToolButton* FEditButton = nullptr;
    QToolButton* FCut = nullptr;
    QToolButton* FSelectionButton = nullptr;
    QMenu* FRecentMenu = nullptr;
    QWidget* FResizer = nullptr;
    QSpinBox* FEditX = nullptr;
    QSpinBox* FEditY = nullptr;
    QSpinBox* FEditWidth = nullptr;
    QSpinBox* FEditHeight = nullptr;
    QScrollArea* FScroll = nullptr;
    TemplateCanvas* FCanvas = nullptr;
    QPlainTextEdit* FMemo = nullptr;
};

} // namespace gs
