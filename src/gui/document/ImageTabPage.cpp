/*
 * Builds the Image page: a tool row with Edit, Paste, Import and Recolor, a hidden Remove Alpha
 * button, a file box of work-folder pictures, a hot spot row for cursors, and the fitted picture.
 * ShowAttribute stores the section and key and calls Refresh, which refills the file box, the
 * picture and the hot spot boxes from the document. The file box and the hot spot boxes write back
 * to the document through FileChosen and HotspotEdited. Refresh and ShowHotspot block the widgets'
 * signals while they fill them, so filling a widget never counts as an edit.
 */
#include "gui/document/ImageTabPage.h"

#include "core/app/CursorHotspots.h"
#include "core/app/IconFormatList.h"
#include "core/app/PictureImport.h"
#include "core/document/AcceleratedSkinFile.h"
#include "gui/operations/ImportMenu.h"
#include "gui/toolkit/BitmapImages.h"
#include "gui/toolkit/FittedPicture.h"
#include "gui/toolkit/Glyphs.h"
#include "gui/toolkit/PanelToolButtons.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace gs {

namespace {

// The text is also the accessible name and is drawn beside the glyph; strong focus lets the
// keyboard reach the button.
QToolButton* ImageButton(QWidget* parent, const char* name, const QString& text, Glyph glyph)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setAccessibleName(text);
    button->setIcon(GlyphIcon(glyph));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QSpinBox* HotspotBox(QWidget* parent, const char* name, const QString& text)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setAccessibleName(text);
    box->setToolTip(text);
    // A typed number counts once it is complete (Enter or leaving the box).
    box->setKeyboardTracking(false);
    return box;
}

} // namespace

// The hot spot boxes are made with FHotspotRow as parent; this works because the header declares
// FHotspotRow before them, and members are built in declaration order.
ImageTabPage::ImageTabPage(TSkinFile& document, QWidget* parent)
    : QWidget(parent), FDocument(document), FFileName(new QComboBox(this)), FPicture(new FittedPicture(this)),
      FEdit(ImageButton(this, "FileActionToolButton", "Edit", Glyph::Edit)), FHotspotRow(new QWidget(this)),
      FHotspotX(HotspotBox(FHotspotRow, "HotspotXSpinEdit", "Hot spot X")),
      FHotspotY(HotspotBox(FHotspotRow, "HotspotYSpinEdit", "Hot spot Y"))
{
    setObjectName("TabSheetImagePanel");
    setAccessibleName("Image");
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    QToolBar* tools = NewPanelToolRow(this, "ImageToolBar", "Image tools");
    bar->addWidget(tools);
    // Edit waits for the image editors to be attached to it.
    FEdit->setEnabled(false);
    tools->addWidget(FEdit);
    // Paste and Import make formats through the import dialog.
    QToolButton* paste = ImageButton(this, "PasteToolButton", "Paste", Glyph::Paste);
    connect(paste, &QToolButton::clicked, this, [this] { emit ImageCommandRequested(icFromClipboard); });
    tools->addWidget(paste);
    QToolButton* import = ImageButton(this, "CreateFromTemplateToolButton", "Import", Glyph::Import);
    auto* importMenu = new QMenu(import);
    importMenu->setObjectName("ImportPopupMenu");
    // Every import item sends its command number through the same signal as Paste.
    FillImportMenu(importMenu, "Import", [this](int number) { emit ImageCommandRequested(number); });
    import->setMenu(importMenu);
    import->setPopupMode(QToolButton::InstantPopup);
    tools->addWidget(import);
    QToolButton* recolor = ImageButton(this, "ColorizeToolButton", "Recolor", Glyph::Colorize);
    recolor->setToolTip("Change images colors");
    connect(recolor, &QToolButton::clicked, this, &ImageTabPage::ColoringRequested);
    tools->addWidget(recolor);
    // Shown only in debug mode (the window decides).
    FRemoveAlpha = ImageButton(this, "StripAlphaButton", "Remove Alpha", Glyph::Delete);
    FRemoveAlpha->setToolTip("Make the picture opaque, 24 bits per pixel");
    FRemoveAlpha->hide();
    connect(FRemoveAlpha, &QToolButton::clicked, this, &ImageTabPage::RemoveAlphaRequested);
    bar->addWidget(FRemoveAlpha);
    // The pictures of the work folder; choosing one points the format at it.
    // Alt+L and Alt+S: the letters of "File" and "Hot" open the frame's menus.
    auto* fileLabel = new QLabel("Fi&le:", this);
    fileLabel->setObjectName("EditFilenameLabel");
    fileLabel->setBuddy(FFileName);
    bar->addWidget(fileLabel);
    FFileName->setObjectName("EditFilename");
    FFileName->setAccessibleName("Image file");
    FFileName->view()->setAccessibleName("Pictures of the work folder");
    FFileName->setToolTip("The picture of the work folder that the format shows");
    // Long names do not widen the page; the drop-down shows them whole.
    FFileName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FFileName->setMinimumContentsLength(8);
    // activated fires only on a choice by the user, so the setCurrentText in Refresh does not
    // reach FileChosen.
    connect(FFileName, &QComboBox::activated, this, &ImageTabPage::FileChosen);
    bar->addWidget(FFileName, 1);
    layout->addLayout(bar);

    FHotspotRow->setObjectName("HotspotPanel");
    auto* hotspotLayout = new QHBoxLayout(FHotspotRow);
    hotspotLayout->setContentsMargins(0, 0, 0, 0);
    auto* hotspotLabel = new QLabel("Hot &spot:", FHotspotRow);
    hotspotLabel->setObjectName("HotspotLabel");
    hotspotLabel->setBuddy(FHotspotX);
    hotspotLayout->addWidget(hotspotLabel);
    hotspotLayout->addWidget(FHotspotX);
    hotspotLayout->addWidget(FHotspotY);
    hotspotLayout->addStretch(1);
    // With keyboard tracking off, valueChanged fires on the arrows and on a completed number.
    for (QSpinBox* box : {FHotspotX, FHotspotY})
        connect(box, &QSpinBox::valueChanged, this, &ImageTabPage::HotspotEdited);
    // Stays hidden until ShowHotspot finds a cursor document.
    FHotspotRow->hide();
    layout->addWidget(FHotspotRow);

    // The whole picture, fitted to the page.
    FPicture->setObjectName("ImagePreview");
    layout->addWidget(FPicture, 1);
}

void ImageTabPage::ShowAttribute(const std::string& section, const std::string& key)
{
    FSection = section;
    FKey = key;
    Refresh();
}

// Clears everything first, so an empty section leaves a blank, disabled file box, no picture and
// no hot spot row.
void ImageTabPage::Refresh()
{
    {
        const QSignalBlocker quiet(FFileName);
        FFileName->clear();
    }
    FPicture->Clear();
    FPicture->setAccessibleName({});
    ShowHotspot();
    FFileName->setEnabled(!FSection.empty());
    if (FSection.empty())
        return;
    // The name the format stores, or an empty string when the key is missing.
    const QString current = QString::fromStdString(FDocument.ReadString(FSection, FKey, {}));
    {
        const QSignalBlocker quiet(FFileName);
        for (const std::string& picture : WorkFolderPictures(FDocument))
            FFileName->addItem(QString::fromStdString(picture));
        // A name missing from the folder is still the one the format names.
        if (FFileName->findText(current) < 0)
            FFileName->addItem(current);
        FFileName->setCurrentText(current);
    }
    // A format without a readable image keeps its file box filled but shows no picture.
    const TBitmap* picture = FDocument.GetImage(FSection, FKey);
    if (picture == nullptr || picture->Empty())
        return;
    TBitmap recoloured;
    // When Recolour reports true, the recoloured copy is shown; otherwise the bitmap itself is
    // shown. The accessible name always gives the bitmap's own size.
    const TBitmap& shown = FDocument.Recolour(*picture, recoloured, false) ? recoloured : *picture;
    FPicture->SetImage(ImageOfBitmap(shown));
    FPicture->setAccessibleName(QString("%1 x %2").arg(picture->Width()).arg(picture->Height()));
}

// Choosing the name already stored does nothing; a failed repoint refreshes the page, so the box
// shows the stored name again.
void ImageTabPage::FileChosen()
{
    const std::string chosen = FFileName->currentText().toStdString();
    if (FSection.empty() || chosen == FDocument.ReadString(FSection, FKey, {}))
        return;
    if (PointFormatAtPicture(FDocument, FSection, chosen))
        emit PictureFileChanged();
    else
        Refresh();
}

// The ranges run from 0 to size minus 1 (width 32 gives 0 to 31, and width 0 gives 0 to 0). They
// are set before the values, so a value is not clamped to the old range. The blockers keep
// HotspotEdited from writing the shown values back.
void ImageTabPage::ShowHotspot()
{
    const bool cursor = !FSection.empty() && IsCursorDocument(FDocument);
    FHotspotRow->setVisible(cursor);
    if (!cursor)
        return;
    const TFormatHotspot shown = FormatHotspot(FDocument, FSection);
    const QSignalBlocker quietX(FHotspotX);
    const QSignalBlocker quietY(FHotspotY);
    FHotspotX->setRange(0, std::max(shown.Width - 1, 0));
    FHotspotY->setRange(0, std::max(shown.Height - 1, 0));
    FHotspotX->setValue(shown.Hotspot.X);
    FHotspotY->setValue(shown.Hotspot.Y);
}

// Both boxes' values are written together, whichever box changed.
void ImageTabPage::HotspotEdited()
{
    // The move redraws the views, this page among them.
    if (!FSection.empty())
        MoveHotspot(FDocument, FSection, {FHotspotX->value(), FHotspotY->value()});
}

} // namespace gs
