/*
 * Shows the selected format of an icon document in a ScalableImageGrid inside a scroll area, under
 * a toolbar for editing, saving as an image, the background, the pixel grid, the zoom and the
 * cursor hot spot. Every choice lives in FSettings: the constructor reads it, ApplySettings pushes
 * it into the controls and the grid, and each user change updates it, applies it and writes it
 * back at once through StoreSettings. Document events end in ConstructPreview, which recolours the
 * format's "Image" and refits it when the zoom is 0. ShareFormatCommands is called after
 * construction to route the Edit button, the double click and the pop-up menu to a FormatsPanel.
 */
#include "gui/icons/IconPreview.h"

#include "core/app/Application.h"
#include "core/app/CursorHotspots.h"
#include "core/app/ImageEditors.h"
#include "core/base/DebugLog.h"
#include "core/base/LocalStrings.h"
#include "core/base/UserPrompt.h"
#include "core/document/AcceleratedSkinFile.h"
#include "gui/icons/FormatCommands.h"
#include "gui/icons/FormatsPanel.h"
#include "gui/icons/ScalableImageGrid.h"
#include "gui/services/DocumentServices.h"
#include "gui/services/ImageCommands.h"
#include "gui/toolkit/BitmapImages.h"
#include "gui/toolkit/Glyphs.h"
#include "gui/toolkit/PanelToolButtons.h"
#include "gui/toolkit/WindowTexts.h"
#include "gui/toolkit/WindowTranslation.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace gs {

namespace {

// The panel keeps this much room around a fitted picture.
constexpr int FitMargin = 30;

// The zoom combo's entries in order: 0 becomes the "Fit" item and the rest "Nx" labels, each value
// kept as the item's data so that findData can match a stored zoom.
constexpr int ZoomChoices[] = {0, 1, 2, 4, 6, 8, 12, 16, 32};

} // namespace

IconPreview::IconPreview(TSkinFile& document, DocumentServices& services, QWidget* parent)
    : QWidget(parent),
      TSkinDependableCore(&document),
      FDocument(document),
      FServices(services),
      FScrollBox(new QScrollArea(this)),
      FGrid(new ScalableImageGrid)
{
    setObjectName("PreviewIconForm");
    SetWindowClass(this, "TPreviewIconForm");
    setAccessibleName("Icon");
    setToolTip("Skin preview");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CreateToolBar(layout);
    FScrollBox->setObjectName("ImageSwatchScrollBox");
    FScrollBox->setAccessibleName("Icon preview");
    FScrollBox->setAlignment(Qt::AlignCenter);
    // Not resizable, so the grid keeps the size it gives itself from its sizeHint and the scroll
    // area scrolls it instead of stretching it.
    FScrollBox->setWidget(FGrid);
    FScrollBox->setWidgetResizable(false);
    layout->addWidget(FScrollBox, 1);
    connect(FGrid, &ScalableImageGrid::PixelClicked, this, &IconPreview::PixelClicked);
    // Tab reaches the picture, and the arrow keys scroll it from there.
    FScrollBox->setFocusPolicy(Qt::StrongFocus);
    // Routes the scroll area's key presses through eventFilter below.
    FScrollBox->installEventFilter(this);
    // Read only after CreateToolBar, because ApplySettings writes the values into FShowGrid, FZoom
    // and FBackgroundGroup, which must exist by then.
    FSettings = ReadPreviewSettings(services.App.Settings(), clFuchsia);
    ApplySettings();
}

// The last chance to keep the settings in the application's store.
IconPreview::~IconPreview() { StoreSettings(); }

void IconPreview::StoreSettings()
{
    // While the settings store is closed a change stays in FSettings only.
    if (FServices.App.SettingsOpen())
        WritePreviewSettings(FServices.App.Settings(), FSettings);
}

void IconPreview::ShareFormatCommands(FormatsPanel* formats)
{
    // Without the image services the Edit button stays disabled as CreateToolBar left it; the
    // double click and the pop-up menu are connected either way.
    if (FServices.Images != nullptr)
        ImageCommands::AttachEditButton(FEdit, formats->EditMenu(),
                                        [formats](int number) { formats->EditSelected(number); });
    // A double click edits the format in the default editor.
    connect(FGrid, &ScalableImageGrid::DoubleClicked, formats, [formats] { formats->EditSelected(icEditDefault); });
    FScrollBox->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position is local to the scroll area and is mapped to the screen; the menu's
    // single-format commands are enabled only when a section is current. The formats panel as the
    // context object drops the connection when the panel goes.
    connect(FScrollBox, &QWidget::customContextMenuRequested, formats, [this, formats](const QPoint& position) {
        formats->PopupListMenu(FScrollBox->mapToGlobal(position), !FDocument.Selection().CurrentSection().empty());
    });
}

bool IconPreview::eventFilter(QObject* watched, QEvent* event)
{
    // The arrow keys move the picture by one of its pixels.
    if (watched == FScrollBox && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // One press moves by one source pixel, e.g. at 8x the scroll bar moves by 8 screen pixels;
        // returning true keeps the scroll area from also handling the arrow itself, while every
        // other key passes on.
        const int step = FGrid->Factor();
        QScrollBar* across = FScrollBox->horizontalScrollBar();
        QScrollBar* down = FScrollBox->verticalScrollBar();
        switch (key->key()) {
        case Qt::Key_Left: across->setValue(across->value() - step); return true;
        case Qt::Key_Right: across->setValue(across->value() + step); return true;
        case Qt::Key_Up: down->setValue(down->value() - step); return true;
        case Qt::Key_Down: down->setValue(down->value() + step); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void IconPreview::CreateToolBar(QVBoxLayout* panelLayout)
{
    // Looks up captions stored under TPreviewIconForm, the second argument being the text used
    // without one.
    const WindowTexts texts(FServices.App, "TPreviewIconForm");
    auto* bar = new QHBoxLayout;
    bar->setSpacing(2);

    // Edit takes the formats panel's commands when the window shares them;
    // until then, and without the image command, it stays disabled.
    FEdit = AddPanelToolButton(this, "EditImageToolButton", "Edit", "Edit selected format in an image editor");
    FEdit->setIcon(GlyphIcon(Glyph::Edit));
    FEdit->setEnabled(false);

    QToolButton* save = AddPanelToolButton(this, "SaveAsImageToolButton", texts("SaveAsImageToolButton", "Save as image file"),
                                  "Saves as (PNG, Bitmap, Targa or JPG) image  format");
    save->setIcon(GlyphIcon(Glyph::Export));
    connect(save, &QToolButton::clicked, this, [this] {
        // Does nothing while no format is selected.
        const std::string& section = FDocument.Selection().CurrentSection();
        if (!section.empty())
            ExportFormatAsImage(this, FDocument, section, FServices);
    });

    QToolButton* background = AddPanelToolButton(this, "PreviewBackgroundToolButton",
                                        texts("PreviewBackgroundToolButton", "Preview Background"),
                                        "Preview background selector");
    background->setIcon(GlyphIcon(Glyph::Background));
    // Each action of the returned group carries its background type as data, which ApplySettings
    // and ChooseBackground compare with FSettings.BackgroundType.
    FBackgroundGroup = AttachBackgroundMenu(background,
                                            {"Checkers grid", "Current dialog background color",
                                             "Current desktop color", "Current explorer background color",
                                             "Custom color"},
                                            gbCheckers, "PreviewBackgroundItem",
                                            [this](int type) { ChooseBackground(type); });

    FShowGrid = AddPanelToolButton(this, "ShowGridToolButton", texts("ShowGridToolButton", "Show Grid"),
                          "Show/hide the grid on the preview");
    FShowGrid->setIcon(GlyphIcon(Glyph::Grid));
    FShowGrid->setCheckable(true);
    connect(FShowGrid, &QToolButton::toggled, this, &IconPreview::SetShowGrid);

    FZoom = new QComboBox(this);
    FZoom->setObjectName("ZoomComboBox");
    FZoom->setAccessibleName("Zoom");
    FZoom->view()->setAccessibleName("Magnifications");
    FZoom->setToolTip("Magnification of the preview");
    const QString fit = texts("ZoomFitItem", "Fit");
    for (int zoom : ZoomChoices)
        FZoom->addItem(zoom == 0 ? fit : QString("%1x").arg(zoom), zoom);
    // activated fires only for the user's choice, not for setCurrentIndex in ApplySettings, so
    // only a real change is stored.
    connect(FZoom, &QComboBox::activated, this, [this](int index) {
        SetZoom(FZoom->itemData(index).toInt());
        StoreSettings();
    });

    FHotspot = AddPanelToolButton(this, "HotspotToolButton", texts("HotspotToolButton", "Set hot spot"),
                                  "Click the picture to place the cursor's hot spot");
    FHotspot->setCheckable(true);
    // Hidden until ShowHotspot finds a cursor document.
    FHotspot->hide();
    // Toggling the mode shows or removes the cross for the current format.
    connect(FHotspot, &QToolButton::toggled, this,
            [this] { ShowHotspot(FDocument.Selection().CurrentSection()); });

    for (QToolButton* button : {FEdit, save, background, FShowGrid, FHotspot})
        bar->addWidget(button);
    bar->addWidget(FZoom);
    bar->addStretch(1);
    panelLayout->addLayout(bar);
}

void IconPreview::ApplySettings()
{
    {
        // Keeps setChecked from emitting toggled, which would run SetShowGrid and store the
        // settings while they are being applied.
        const QSignalBlocker quiet(FShowGrid);
        FShowGrid->setChecked(FSettings.ShowGrid);
    }
    FGrid->SetShowGrid(FSettings.ShowGrid);
    for (QAction* action : FBackgroundGroup->actions())
        action->setChecked(action->data().toInt() == FSettings.BackgroundType);
    ApplyBackground();
    const int index = FZoom->findData(FSettings.Zoom);
    // A stored zoom missing from the combo shows "Fit" there, though SetZoom still uses the stored
    // value, clamped.
    FZoom->setCurrentIndex(index < 0 ? 0 : index);
    SetZoom(FSettings.Zoom);
}

void IconPreview::SetShowGrid(bool show)
{
    FSettings.ShowGrid = show;
    // Called from the button's own toggle the state already matches, so this only syncs the button
    // when the call comes from elsewhere.
    if (FShowGrid->isChecked() != show)
        FShowGrid->setChecked(show);
    FGrid->SetShowGrid(show);
    StoreSettings();
}

void IconPreview::SetZoom(int zoom)
{
    // 0 means fit; scroll bars are switched off then, since the picture is sized to the viewport
    // minus FitMargin.
    FSettings.Zoom = std::clamp(zoom, 0, MaxMagnification);
    FScrollBox->setHorizontalScrollBarPolicy(FSettings.Zoom == 0 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    FScrollBox->setVerticalScrollBarPolicy(FSettings.Zoom == 0 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (FSettings.Zoom == 0)
        FitToPanel();
    else
        FGrid->SetFactor(FSettings.Zoom);
}

void IconPreview::ChooseBackground(int type)
{
    // A cancelled colour dialog gives an invalid colour: the check marks go back to the type still
    // in use and nothing else changes.
    if (type == gbCustom) {
        const QColor chosen = QColorDialog::getColor(QColorOf(FSettings.BackgroundColor), this, "Custom color");
        if (!chosen.isValid()) {
            for (QAction* action : FBackgroundGroup->actions())
                action->setChecked(action->data().toInt() == FSettings.BackgroundType);
            return;
        }
        // Only a custom choice replaces the stored colour; the other types leave it for the next
        // custom choice.
        FSettings.BackgroundColor = TColorOf(chosen);
    }
    FSettings.BackgroundType = type;
    ApplyBackground();
    StoreSettings();
}

void IconPreview::ApplyBackground()
{
    const int type = FSettings.BackgroundType;
    // The palette is read on every apply, so the dialog, desktop and window choices follow the
    // current system colours; checkers and custom keep the stored colour.
    const QPalette system = palette();
    QColor colour = QColorOf(FSettings.BackgroundColor);
    if (type == gbDialog)
        colour = system.color(QPalette::Window);
    else if (type == gbDesktop)
        colour = system.color(QPalette::Dark);
    else if (type == gbWindow)
        colour = system.color(QPalette::Base);
    FGrid->SetBackground(type, colour);
}

void IconPreview::ConstructPreview()
{
    const std::string& section = FDocument.Selection().CurrentSection();
    // Runs before the picture test so the hot-spot button and cross follow the selection even when
    // there is nothing to show.
    ShowHotspot(section);
    const TBitmap* picture = section.empty() ? nullptr : FDocument.GetImage(section, "Image");
    // No section, a missing "Image" or an empty one hides the grid.
    if (picture == nullptr || picture->Empty()) {
        FGrid->hide();
        return;
    }
    try {
        TBitmap recoloured;
        // Recolour fills `recoloured` and returns true when it changed the picture; otherwise the
        // original is shown.
        FGrid->SetImage(ImageOfBitmap(FDocument.Recolour(*picture, recoloured, false) ? recoloured : *picture));
    } catch (const std::exception& error) {
        // What could be shown stays; the preview itself stays open.
        DebugMessage(error.what());
        FServices.Prompt.Tell(LocalText(GeneralText::tgPreviewPaintingExceptionText),
                              LocalText(GeneralText::tgPreviewPaintingExceptionTitle), PromptIcon::Warning);
    }
    // SetImage sized the grid with the old factor; a new picture size needs a new fitted factor.
    if (FSettings.Zoom == 0)
        FitToPanel();
    FGrid->show();
}

void IconPreview::ShowHotspot(const std::string& section)
{
    const bool cursor = IsCursorDocument(FDocument);
    FHotspot->setVisible(cursor);
    // Unchecking emits toggled, which re-enters this method once with the mode already off.
    if (!cursor)
        FHotspot->setChecked(false);
    const bool marking = FHotspot->isChecked() && !section.empty();
    if (marking) {
        // The hot spot is in source pixels; the grid maps it onto the magnified picture.
        const TPoint hotspot = FormatHotspot(FDocument, section).Hotspot;
        FGrid->SetMarker(QPoint(hotspot.X, hotspot.Y));
        FGrid->setCursor(Qt::CrossCursor);
    } else {
        FGrid->SetMarker(std::nullopt);
        FGrid->unsetCursor();
    }
}

void IconPreview::PixelClicked(QPoint pixel)
{
    const std::string& section = FDocument.Selection().CurrentSection();
    // The move redraws the previews, and with them the cross.
    if (FHotspot->isChecked() && !section.empty())
        MoveHotspot(FDocument, section, {pixel.x(), pixel.y()});
}

void IconPreview::FitToPanel()
{
    const QImage& image = FGrid->Image();
    // Nothing to fit before a picture is set.
    if (image.isNull())
        return;
    const QSize room = FScrollBox->viewport()->size();
    // Example: a 330 x 230 viewport leaves 300 x 200 to FitMagnification together with the
    // picture's size and the grid's border width.
    FGrid->SetFactor(FitMagnification(room.width() - FitMargin, room.height() - FitMargin, image.width(),
                                      image.height(), FGrid->BorderWidth()));
}

void IconPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A fixed magnification keeps its size when the panel resizes; only fit mode refits.
    if (FSettings.Zoom == 0)
        FitToPanel();
}

void IconPreview::SubscribeEventDispatchers()
{
    // The same five events as UnsubscribeEventDispatchers; each of them leads to ConstructPreview.
    for (int event : {veSectionChanged, veRefreshAll, veImagesChanged, veRecolouringChanged, veRedrawPreviews})
        Subscribe(event);
}

void IconPreview::UnsubscribeEventDispatchers()
{
    for (int event : {veSectionChanged, veRefreshAll, veImagesChanged, veRecolouringChanged, veRedrawPreviews})
        Unsubscribe(event);
}

void IconPreview::EventDispatcher(int event)
{
    // Refreshing everything includes the settings, which the Preferences may have changed.
    if (event == veRefreshAll) {
        FSettings = ReadPreviewSettings(FServices.App.Settings(), clFuchsia);
        ApplySettings();
    }
    ConstructPreview();
}

} // namespace gs
