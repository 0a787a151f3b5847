#pragma once

#include "core/imaging/ImageProcessingRecolour.h"
#include "core/operations/CheckedBitmapLists.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;

namespace gs {

class Application;
class TColoringForm;

// The "Coloring" dialog over a list of icons: each entry's picture beside
// its recoloured picture while it is checked, the big picture of the current
// entry, and the coloring window's controls. OK accepts, Cancel and Escape
// reject. Unchecking an entry clears its Checked flag at once. The dialog
// only reads the entries' formats: it never changes, frees or keeps them,
// and the caller applies Settings() (RecolourCheckedLists) after exec().
class TColoringDialog : public QDialog {
    Q_OBJECT

public:
    // `items` must outlive the dialog; with `application` the colouring
    // controls' labels come in the program's language.
    TColoringDialog(QWidget* parent, TCheckedBitmapLists& items, Application* application = nullptr);

    RecolourSettings Settings() const;
    TColoringForm* Form() const { return FForm; }
    QListWidget* List() const { return FList; }
    QLabel* BigPicture() const { return FBigPicture; }
    QCheckBox* BigPictureBox() const { return FBigPictureBox; }

    // The picture an entry shows: its format best below 65 x 65, 32 bit;
    // empty when the entry has no formats.
    TBitmap ThumbnailOf(int row) const;
    // Draws the current entry (the first when none is current) into the big
    // picture, recoloured while it is checked; an empty picture when the big
    // picture is switched off.
    void BigPictureRepaint();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TCheckedBitmapLists& FItems;
    TColoringForm* FForm;
    QListWidget* FList;
    QCheckBox* FBigPictureBox;
    QLabel* FBigPicture;
};

} // namespace gs
