#include "gui/document/ImageTabPage.h"

#include "core/document/AcceleratedSkinFile.h"
#include "gui/app/Glyphs.h"
#include "core/app/PictureImport.h"
#include "gui/icons/BitmapImages.h"
#include "gui/operations/ImportMenu.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace gs {

namespace {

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

} // namespace

ImageTabPage::ImageTabPage(TSkinFile& document, QWidget* parent)
    : QWidget(parent), FDocument(document), FFileName(new QComboBox(this)), FPicture(new QLabel),
      FEdit(ImageButton(this, "FileActionToolButton", "Edit", Glyph::Edit))
{
    setObjectName("TabSheetImagePanel");
    setAccessibleName("Image");
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    // Edit waits for the image editors to be attached to it.
    FEdit->setEnabled(false);
    bar->addWidget(FEdit);
    // Paste and Import make formats through the import dialog.
    QToolButton* paste = ImageButton(this, "PasteToolButton", "Paste", Glyph::Paste);
    connect(paste, &QToolButton::clicked, this, [this] { emit ImageCommandRequested(icFromClipboard); });
    bar->addWidget(paste);
    QToolButton* import = ImageButton(this, "CreateFromTemplateToolButton", "Import", Glyph::Import);
    auto* importMenu = new QMenu(import);
    importMenu->setObjectName("ImportPopupMenu");
    FillImportMenu(importMenu, "Import", [this](int number) { emit ImageCommandRequested(number); });
    import->setMenu(importMenu);
    import->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(import);
    QToolButton* recolor = ImageButton(this, "ColorizeToolButton", "Recolor", Glyph::Colorize);
    recolor->setToolTip("Change images colors");
    connect(recolor, &QToolButton::clicked, this, &ImageTabPage::ColoringRequested);
    bar->addWidget(recolor);
    FFileName->setObjectName("EditFilename");
    FFileName->setAccessibleName("Image file");
    // Pointing a format at another file is an edit the program does not offer yet.
    FFileName->setEnabled(false);
    bar->addWidget(FFileName, 1);
    layout->addLayout(bar);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("ImagePreviewScrollBox");
    scroll->setAccessibleName("Image preview");
    FPicture->setObjectName("ImagePreview");
    FPicture->setAlignment(Qt::AlignCenter);
    scroll->setWidget(FPicture);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll, 1);
}

void ImageTabPage::ShowAttribute(const std::string& section, const std::string& key)
{
    FSection = section;
    FKey = key;
    Refresh();
}

void ImageTabPage::Refresh()
{
    FFileName->clear();
    FPicture->clear();
    FPicture->setAccessibleName({});
    if (FSection.empty())
        return;
    FFileName->addItem(QString::fromStdString(FDocument.ReadString(FSection, FKey, {})));
    const TBitmap* picture = FDocument.GetImage(FSection, FKey);
    if (picture == nullptr || picture->Empty())
        return;
    TBitmap recoloured;
    const TBitmap& shown = FDocument.Recolour(*picture, recoloured, false) ? recoloured : *picture;
    FPicture->setPixmap(QPixmap::fromImage(ImageOfBitmap(shown)));
    FPicture->setAccessibleName(QString("%1 x %2").arg(picture->Width()).arg(picture->Height()));
}

} // namespace gs
