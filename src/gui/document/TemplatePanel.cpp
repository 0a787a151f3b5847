/*
 * Lets the user open a picture as a template, select a rectangle of it and cut that rectangle into
 * new formats of the document. TemplateCanvas paints the picture with a moving dashed outline of
 * the shared TTemplateSelection and turns left-button drags into selections. TemplatePanel owns
 * that selection, its four number boxes, the tool row and the instruction memo. Each change of the
 * selection, from the canvas, the boxes or the Selection menu, ends in SelectionFeedback, which
 * copies the selection back into the boxes and updates which commands are enabled. Opening a
 * picture adds its path to the recent templates, and a loaded one is written into the document.
 */
#include "gui/document/TemplatePanel.h"

#include "core/app/Application.h"
#include "core/app/ApplicationIdentity.h"
#include "core/app/RecentFiles.h"
#include "core/base/FileServices.h"
#include "core/base/LocalStrings.h"
#include "core/base/UserPrompt.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/imaging/ImageFormatConversions.h"
#include "core/ini/AcceleratedIniFile.h"
#include "gui/operations/IconImportCommands.h"
#include "gui/services/DocumentServices.h"
#include "gui/services/ImageCommands.h"
#include "gui/toolkit/BitmapImages.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/Glyphs.h"
#include "gui/toolkit/PanelToolButtons.h"
#include "gui/toolkit/WindowTexts.h"
#include "gui/toolkit/WindowTranslation.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

namespace gs {

namespace {

// PanelClass names the window class whose texts give the captions and hints; MarchInterval is the
// milliseconds between dash steps, and MemoHeight caps the memo once a picture is loaded.
constexpr const char* PanelClass = "TScratchPreviewForm";
constexpr int MarchInterval = 300;
constexpr int MemoHeight = 80;

QString Text(const std::string& text) { return QString::fromStdString(text); }

} // namespace

// Each timer tick moves the dash offset through 0 to 7 and repaints, so the dashes appear to
// crawl; paintEvent decides when the timer runs.
TemplateCanvas::TemplateCanvas(TTemplateSelection& selection, QWidget* parent)
    : QWidget(parent), FSelection(selection), FMarchTimer(new QTimer(this))
{
    setObjectName("TemplateImageGrid");
    setAccessibleName("Template picture");
    setFocusPolicy(Qt::StrongFocus);
    FMarchTimer->setInterval(MarchInterval);
    connect(FMarchTimer, &QTimer::timeout, this, [this] {
        FDashOffset = (FDashOffset + 1) % 8;
        update();
    });
}

// The canvas takes the picture's exact size, so the scroll area shows it at 1:1 and mouse
// positions are picture pixels.
void TemplateCanvas::SetImage(const QImage& image)
{
    FImage = image;
    setFixedSize(image.size());
    update();
}

void TemplateCanvas::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // The checkerboard shows through transparent parts of the picture.
    painter.fillRect(rect(), QBrush(Qt::lightGray, Qt::Dense4Pattern));
    painter.drawImage(0, 0, FImage);
    const TRect& area = FSelection.Selection();
    // A selection counts only with positive width and height; painting starts the timer when one
    // appears and stops it when none is seen.
    const bool selecting = area.Right > area.Left && area.Bottom > area.Top;
    if (selecting != FMarchTimer->isActive())
        selecting ? FMarchTimer->start() : FMarchTimer->stop();
    if (!selecting)
        return;
    // A one-pixel pen draws width plus one pixels, so 1 is taken off to keep the outline inside
    // the selection: Left 10 and Right 20 give an outline over x 10 to 19.
    const QRect outline(area.Left, area.Top, area.Right - area.Left - 1, area.Bottom - area.Top - 1);
    // A solid white line under black dashes keeps the outline visible on light and dark pictures
    // alike.
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(outline);
    QPen dots(Qt::black, 1, Qt::DashLine);
    dots.setDashOffset(FDashOffset);
    painter.setPen(dots);
    painter.drawRect(outline);
}

// normalized gives a positive size when the drag goes up or left from the anchor; the box values
// are set later by the panel, since SelectionChanged reaches SelectionFeedback.
void TemplateCanvas::SelectTo(const QPoint& corner)
{
    const QRect area = QRect(FAnchor, corner).normalized();
    FSelection.Select(area.left(), area.top(), area.width(), area.height());
    update();
    emit SelectionChanged();
}

// Only the left button of an enabled canvas starts a selection, at the press point.
void TemplateCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    FAnchor = event->position().toPoint();
    SelectTo(FAnchor);
}

void TemplateCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) != 0)
        SelectTo(event->position().toPoint());
}

// Builds the tool row, the hidden row of selection boxes, the hidden scroll area and the memo with
// its no-picture text. UpdateCommands runs last, so the commands start in their state for no
// picture.
TemplatePanel::TemplatePanel(TSkinFile& document, DocumentServices& services, QWidget* parent)
    : QWidget(parent), FDocument(document), FServices(services),
      FOpenDialog(LocalFileDialog(WindowTexts(services.App, PanelClass), "OpenPictureDialog", "Open",
                                  TemplatePictureFilter))
{
    setObjectName("ScratchPreviewForm");
    SetWindowClass(this, PanelClass);
    const WindowTexts texts(services.App, PanelClass);
    setAccessibleName(texts("Caption", "Template"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QToolBar* bar = NewPanelToolRow(this, "ToolBar", texts("ToolBar", "Template tools"));
    CreateToolBar(bar);
    layout->addWidget(bar);

    FResizer = new QWidget(this);
    FResizer->setObjectName("ShapeResizerPanel");
    auto* resizer = new QHBoxLayout(FResizer);
    resizer->setContentsMargins(4, 0, 4, 0);
    // Each label's text is looked up under the box's name plus "Label". With keyboard tracking
    // off, a typed number counts once complete, and every value change reselects through
    // ShapeExtentsEditing.
    const auto AddEdit = [this, resizer, &texts](const char* name, const char* caption, const char* accessible) {
        auto* edit = new QSpinBox(FResizer);
        edit->setObjectName(name);
        edit->setAccessibleName(texts(name, accessible));
        edit->setMinimum(0);
        edit->setWrapping(false);
        edit->setKeyboardTracking(false);
        auto* label = new QLabel(texts((std::string(name) + "Label").c_str(), caption), FResizer);
        label->setBuddy(edit);
        resizer->addWidget(label);
        resizer->addWidget(edit);
        connect(edit, &QSpinBox::valueChanged, this, &TemplatePanel::ShapeExtentsEditing);
        return edit;
    };
    FEditX = AddEdit("EditX", "&X:", "Selection left");
    FEditY = AddEdit("EditY", "&Y:", "Selection top");
    // Not Alt+W and Alt+H: they open the frame's Window and Help menus.
    FEditWidth = AddEdit("EditWidth", "Wi&dth:", "Selection width");
    FEditHeight = AddEdit("EditHeight", "Hei&ght:", "Selection height");
    resizer->addStretch(1);
    FResizer->setVisible(false);
    layout->addWidget(FResizer);

    FScroll = new QScrollArea(this);
    FScroll->setObjectName("ImageSwatchScrollBox");
    FScroll->setAccessibleName(texts("ImageSwatchScrollBox", "Template picture"));
    // The canvas is made without a parent; the scroll area takes it over in setWidget.
    FCanvas = new TemplateCanvas(FSelection);
    FScroll->setWidget(FCanvas);
    FScroll->setVisible(false);
    connect(FCanvas, &TemplateCanvas::SelectionChanged, this, &TemplatePanel::SelectionFeedback);
    layout->addWidget(FScroll, 1);

    FMemo = new QPlainTextEdit(this);
    FMemo->setObjectName("Memo");
    FMemo->setAccessibleName(texts("Memo", "Instructions"));
    FMemo->setReadOnly(true);
    QFont font = FMemo->font();
    font.setPointSize(10);
    FMemo->setFont(font);
    FMemo->setPlainText(Text(LocalText(GeneralText::tgTemplateImageMemoNoImageText)));
    layout->addWidget(FMemo, 1);
    UpdateCommands();
}

void TemplatePanel::CreateToolBar(QToolBar* bar)
{
    const WindowTexts texts(FServices.App, PanelClass);
    FOpen = AddPanelToolButton(bar, "OpenImageToolButton", texts("OpenImageToolButton", "Open file"),
                               texts("OpenImageToolButtonHint", "Open image as a template for cutting"));
    FOpen->setIcon(GlyphIcon(Glyph::Open));
    // The recent menu is refilled each time it opens; a click on the button's main part opens the
    // file dialog instead.
    FRecentMenu = new QMenu(FOpen);
    FRecentMenu->setObjectName("RecentTemplatesPopupMenu");
    connect(FRecentMenu, &QMenu::aboutToShow, this, &TemplatePanel::FillRecentMenu);
    FOpen->setMenu(FRecentMenu);
    FOpen->setPopupMode(QToolButton::MenuButtonPopup);
    connect(FOpen, &QToolButton::clicked, this, &TemplatePanel::OpenImageInteractive);

    FEditButton = AddPanelToolButton(bar, "EditImageToolButton", texts("EditImageToolButton", "Edit file"),
                                     texts("EditImageToolButtonHint", "Edit the image in an external image editor"));
    FEditButton->setIcon(GlyphIcon(Glyph::Edit));
    // Without image services the Edit button gets no menu, and UpdateCommands keeps it disabled.
    if (FServices.Images != nullptr) {
        // The template picture belongs to no key of the document.
        const auto edit = [this](int number) {
            if (IsImageLoaded())
                FServices.Images->Run(FDocument, FPath, number, {}, {});
        };
        auto* editMenu = new QMenu(FEditButton);
        editMenu->setObjectName("FileChooserPopupMenu");
        editMenu->setAccessibleName(texts("EditImageToolButton", "Edit file"));
        FServices.Images->AddEditItems(editMenu, texts("EditMenuItem", "Edit"), edit);
        ImageCommands::AttachEditButton(FEditButton, editMenu, edit);
    }

    FCut = AddPanelToolButton(bar, "AddSelectedAreaToolButton", texts("AddSelectedAreaToolButton", "Cut Image"),
                              texts("AddSelectedAreaToolButtonHint", "Make new formats from the selected area"));
    FCut->setIcon(GlyphIcon(Glyph::Import));
    connect(FCut, &QToolButton::clicked, this, &TemplatePanel::CutSelectedArea);

    FSelectionButton = AddPanelToolButton(bar, "SelectAllToolButton", texts("SelectAllToolButton", "Selection"),
                                          texts("SelectAllToolButtonHint", "Select an area of the picture"));
    auto* selectionMenu = new QMenu(FSelectionButton);
    selectionMenu->setObjectName("SelectionPopupMenu");
    QAction* all = selectionMenu->addAction(texts("SelectAllMenuItem", "Select All"));
    all->setObjectName("SelectAllMenuItem");
    connect(all, &QAction::triggered, this, &TemplatePanel::SelectAll);
    QAction* matching = selectionMenu->addAction(texts("DefaultSelectionMenuItem1", "Create matching selection"));
    matching->setObjectName("DefaultSelectionMenuItem1");
    connect(matching, &QAction::triggered, this, &TemplatePanel::SelectMatching);
    FSelectionButton->setMenu(selectionMenu);
    FSelectionButton->setPopupMode(QToolButton::InstantPopup);

    for (QToolButton* button : {FOpen, FEditButton, FCut, FSelectionButton}) {
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bar->addWidget(button);
    }
}

// Edit needs image services and a picture, Selection needs a picture, and Cut needs a picture and
// selection ready for cutting.
void TemplatePanel::UpdateCommands()
{
    FEditButton->setEnabled(FServices.Images != nullptr && IsImageLoaded());
    FCut->setEnabled(IsReadyForBitmapCreation());
    FSelectionButton->setEnabled(IsImageLoaded());
}

// Rejects an empty path, anything that is not a regular file (the error-code form throws no
// exception) and an unreadable or empty picture. It returns false without changing the shown
// picture.
bool TemplatePanel::LoadImage(const std::string& path)
{
    std::error_code missing;
    if (path.empty() || !std::filesystem::is_regular_file(path, missing))
        return false;
    // A stored template that broke is no reason to stop opening the
    // document; a picture the user chose is told by the caller.
    std::optional<TBitmap> picture = ReadImageFileIfReadable(path);
    if (!picture || picture->Empty())
        return false;
    FPicture = std::move(*picture);
    FPath = path;
    FSelection.SetPicture(FPicture.Width(), FPicture.Height());
    FCanvas->SetImage(ImageOfBitmap(FPicture));
    // X and Width are capped at the picture's width, Y and Height at its height; a 64 x 32 picture
    // allows X up to 64 and Height up to 32. The blockers keep this from reselecting.
    for (QSpinBox* edit : {FEditX, FEditWidth}) {
        const QSignalBlocker quiet(edit);
        edit->setMaximum(FPicture.Width());
    }
    for (QSpinBox* edit : {FEditY, FEditHeight}) {
        const QSignalBlocker quiet(edit);
        edit->setMaximum(FPicture.Height());
    }
    FScroll->setVisible(true);
    FMemo->setMaximumHeight(MemoHeight);
    FMemo->setPlainText(Text(LocalText(GeneralText::tgTemplateImageMemoSelectedIconText)));
    setWindowTitle(Text(ExtractFileName(path)));
    SelectionFeedback();
    return true;
}

// The path joins the recent list even when loading fails; only a loaded picture is written under
// the document's template key.
bool TemplatePanel::OpenImage(const std::string& path)
{
    AddRecentTemplate(FServices.App.Settings(), path);
    if (!LoadImage(path))
        return false;
    FDocument.WriteString(TemplateImageSection, TemplateImageKey, path);
    return true;
}

// Only the first chosen file is used. Its folder is remembered before it is opened, even when the
// picture turns out to be unreadable, and then the user is told.
void TemplatePanel::OpenImageInteractive()
{
    TCustomIniFile& settings = FServices.App.Settings();
    const TDialogStart start =
        PrepareOpenDialog(settings, FServices.App.Folders(), "bmp", QDir::currentPath().toStdString());
    const FileDialogAnswer answer =
        FServices.Dialogs.OpenFiles(this, {FOpenDialog.Caption, start.Folder, {}, FOpenDialog.Filter, 1, {}});
    if (answer.Files.empty())
        return;
    RememberDialogFolder(settings, answer.Files.front(), "bmp");
    if (!OpenImage(answer.Files.front()))
        FServices.Prompt.Tell(FillInText("The picture %s could not be read.", {answer.Files.front()}),
                              CurrentApplicationIdentity().Title(), PromptIcon::Error);
}

// An empty list gives one disabled item; each file shows its name, with the full path as status
// tip.
void TemplatePanel::FillRecentMenu()
{
    FRecentMenu->clear();
    const std::vector<std::string> files = RecentTemplates(FServices.App.Settings());
    if (files.empty()) {
        FRecentMenu->addAction(Text(LocalText(GeneralText::tgNoFileOpenedYet)))->setEnabled(false);
        return;
    }
    for (const std::string& file : files) {
        QAction* item = FRecentMenu->addAction(Text(ExtractFileName(file)));
        item->setStatusTip(Text(file));
        connect(item, &QAction::triggered, this, [this, file] { OpenRecent(file); });
    }
}

// Only a missing file is reported here; OpenImage's result is not checked, so an existing but
// unreadable file fails without a message.
void TemplatePanel::OpenRecent(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        FServices.Prompt.Tell(LocalText(GeneralText::zqMainLoadParamNotFound), "Caution", PromptIcon::Error);
        return;
    }
    OpenImage(path);
}

// The blockers keep the boxes from calling ShapeExtentsEditing again while they take the
// selection's values.
void TemplatePanel::SelectionFeedback()
{
    const std::pair<QSpinBox*, int> values[] = {{FEditX, FSelection.X()},
                                                {FEditY, FSelection.Y()},
                                                {FEditWidth, FSelection.Width()},
                                                {FEditHeight, FSelection.Height()}};
    for (const auto& [edit, value] : values) {
        const QSignalBlocker quiet(edit);
        edit->setValue(value);
    }
    FResizer->setVisible(IsImageLoaded());
    FCanvas->update();
    UpdateCommands();
}

// Takes all four boxes at once, then shows in them whatever the selection reports back.
void TemplatePanel::ShapeExtentsEditing()
{
    FSelection.Select(FEditX->value(), FEditY->value(), FEditWidth->value(), FEditHeight->value());
    SelectionFeedback();
}

void TemplatePanel::SelectAll()
{
    FSelection.SelectAll();
    SelectionFeedback();
}

// Sizes the selection to the Image of the document's current section; with no current section, or
// no image there, nothing changes.
void TemplatePanel::SelectMatching()
{
    const std::string& section = FDocument.Selection().CurrentSection();
    const TBitmap* format = section.empty() ? nullptr : FDocument.GetImage(section, "Image");
    if (format == nullptr)
        return;
    FSelection.SelectMatching(format->Width(), format->Height());
    SelectionFeedback();
}

// True only when the import made something, judged by a non-empty result.
bool TemplatePanel::CutSelectedArea()
{
    if (!IsReadyForBitmapCreation())
        return false;
    const TBitmap cut = CutTemplateRectangle(FPicture, FSelection.Selection());
    return !FServices.Imports.ImportPicture(FDocument, cut).empty();
}

} // namespace gs
