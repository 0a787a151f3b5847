#pragma once

#include <QWidget>

#include <string>

class QComboBox;
class QSpinBox;
class QToolButton;

namespace gs {

class FittedPicture;
class TSkinFile;

// The bottom "Image" page of a document window: the picture of the attribute
// being edited, whole (scaled down when the page is smaller), the name of its file, and the commands Edit,
// Paste, Import and Recolor. Paste and Import go to the window through
// ImageCommandRequested; Edit starts the image editors; Recolor asks for the
// coloring panel. Choosing another picture of the work folder in the file box
// points the format at it. The picture is shown with the document's live colouring.
// A format of a cursor also shows its hot spot in two number boxes that move it.
class ImageTabPage : public QWidget {
    Q_OBJECT

public:
    explicit ImageTabPage(TSkinFile& document, QWidget* parent = nullptr);

    // Shows the image that the key of the section names; an attribute
    // without a readable image leaves the page empty.
    void ShowAttribute(const std::string& section, const std::string& key);
    // Reads the shown attribute again (its file changed on disk).
    void Refresh();
    const FittedPicture* Picture() const { return FPicture; }
    // The Edit button, disabled until the window gives it the outside editors.
    QToolButton* EditButton() const { return FEdit; }
    // "Remove Alpha", hidden unless the window shows it (in debug mode).
    QToolButton* RemoveAlphaButton() const { return FRemoveAlpha; }
    // The file box: the pictures of the work folder, the format's own chosen.
    QComboBox* FileBox() const { return FFileName; }
    // The hot spot's boxes, shown for cursors only.
    QSpinBox* HotspotX() const { return FHotspotX; }
    QSpinBox* HotspotY() const { return FHotspotY; }

signals:
    // An import command (TImageCommandNumber) for the window to run.
    void ImageCommandRequested(int number);
    // Recolor: the window shows its coloring panel.
    void ColoringRequested();
    // The format now shows another picture of the work folder.
    void PictureFileChanged();
    void RemoveAlphaRequested();

private:
    void ShowHotspot();
    void FileChosen();
    void HotspotEdited();

    TSkinFile& FDocument;
    std::string FSection;
    std::string FKey;
    QComboBox* FFileName;
    FittedPicture* FPicture;
    QToolButton* FEdit;
    QToolButton* FRemoveAlpha = nullptr;
    QWidget* FHotspotRow;
    QSpinBox* FHotspotX;
    QSpinBox* FHotspotY;
};

} // namespace gs
