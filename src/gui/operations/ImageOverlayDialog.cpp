/*
 * Shows the icon skin settings: a background layer and an overlay layer, each with an image, a
 * placement and a transparency, beside a checked list of icons that previews each checked icon
 * skinned, plus one larger preview. TImageOverlayModel holds the entries, the two image lists and
 * the settings, and the controls mirror it. ShowSettings writes the model's settings into the
 * controls with their signals blocked, and CollectSettings reads all six back. OverlayChange drops
 * the cached skinned thumbnails and redraws. Combo and list changes redraw at once; slider moves
 * wait for FPostponer and a timer. The image lists and window placement are restored in the
 * constructor and stored in the destructor.
 */
#include "gui/operations/ImageOverlayDialog.h"

#include "core/app/Application.h"
#include "core/app/RecentFiles.h"
#include "core/ini/AcceleratedIniFile.h"
#include "gui/operations/IconImportCommands.h"
#include "gui/toolkit/BitmapImages.h"
#include "gui/toolkit/ControlNames.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/QtWindowPlacement.h"
#include "gui/toolkit/WindowTexts.h"
#include "gui/toolkit/WindowTranslation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace gs {

namespace {

constexpr const char* FormClass = "TImageOverlayForm";
// Side of the square that image-list thumbnails are fitted into; each item is drawn 4 pixels
// larger, 132 x 132.
constexpr int ComboThumbnailBox = 128;
// Side of the square that row thumbnails are fitted into, for both the plain and the skinned
// picture.
constexpr int RowThumbnailBox = 64;
// Fixed row height: a 64-pixel thumbnail drawn 2 pixels below the row's top fits with room to
// spare.
constexpr int RowHeight = 69;
// Offset from the check box's right edge to the skinned thumbnail. The plain one spans left+2 to
// left+66, so the skinned one starts 6 pixels after it.
constexpr int SkinnedColumn = 72;
// Offset from the check box's right edge to where the name area begins, past both thumbnails.
constexpr int NameColumn = 150;
// Milliseconds between ticks of the timer that drives delayed redraws after slider moves.
constexpr int RepaintInterval = 100;
// Big pictures narrower than this are enlarged to it, and the picture label is never smaller.
constexpr int BigPictureLeastSide = 128;

// A 32-bit image of the bitmap fitted into a square box; null when the
// bitmap is missing or cannot be scaled.
QImage ThumbnailImage(const TBitmap* bitmap, int box)
{
    if (bitmap == nullptr || bitmap->Empty())
        return {};
    // Any std::exception from scaling or converting gives a null image. The image-list delegate
    // then draws the item's name, and the row delegate draws no picture.
    try {
        return ImageOfBitmap(BoxThumbnail(*bitmap, box));
    } catch (const std::exception&) {
        return {};
    }
}

// Draws an item of an image list: its picture fitted into 128 x 128, centred
// on the list's background.
class ImageItemDelegate : public QStyledItemDelegate {
public:
    ImageItemDelegate(std::function<QImage(int)> thumbnail, QObject* parent)
        : QStyledItemDelegate(parent), FThumbnail(std::move(thumbnail))
    {
    }

    // Every item is the same size whatever its picture: the thumbnail box plus 2 pixels on each
    // side.
    QSize sizeHint(const QStyleOptionViewItem& /*option*/, const QModelIndex& /*index*/) const override
    {
        return {ComboThumbnailBox + 4, ComboThumbnailBox + 4};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        // Fetched on every paint. The callback installed by FillImageCombo does no caching, so
        // each repaint scales the image again.
        const QImage image = FThumbnail(index.row());
        if (image.isNull()) {
            // An image that cannot be decoded is named instead.
            painter->setPen(option.palette.text().color());
            painter->drawText(option.rect, Qt::AlignCenter, index.data().toString());
            return;
        }
        // Centred in the item. For example, a 128 x 64 thumbnail in a 132 x 132 rect is drawn 2
        // pixels in from the left and 34 pixels down from the top.
        const QPoint topLeft(option.rect.x() + (option.rect.width() - image.width()) / 2,
                             option.rect.y() + (option.rect.height() - image.height()) / 2);
        painter->drawImage(topLeft, image);
    }

private:
    std::function<QImage(int)> FThumbnail;
};

// Draws an entry of the checked list: its check box, the entry's icon fitted
// into 64 x 64, the skinned icon beside it while the entry is checked, and
// its name from x = 150.
class EntryDelegate : public QStyledItemDelegate {
public:
    EntryDelegate(std::function<QImage(int)> plain, std::function<QImage(int)> skinned, QObject* parent)
        : QStyledItemDelegate(parent), FPlain(std::move(plain)), FSkinned(std::move(skinned))
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The width runs from the row's left edge to the check box's right edge, then adds the
        // name offset, the text's width and an 8-pixel margin. The height is always RowHeight.
        const int textWidth = option.fontMetrics.horizontalAdvance(index.data().toString());
        return {CheckRight(option, index) + NameColumn + textWidth + 8, RowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QWidget* widget = option.widget;
        QStyle* style = widget != nullptr ? widget->style() : nullptr;
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        const QRect checkRect = CheckRect(item);
        if (style != nullptr) {
            QStyleOptionViewItem check = item;
            check.rect = checkRect;
            // Focus is taken off the check box because the whole row gets its dotted focus frame
            // at the end.
            check.state &= ~QStyle::State_HasFocus;
            // This delegate paints everything itself, so the item's check state must be turned
            // into State_On or State_Off for the style to draw the tick.
            check.state |= item.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
            style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
        }
        const int left = checkRect.right() + 1;
        const QImage plain = FPlain(index.row());
        if (!plain.isNull())
            painter->drawImage(QPoint(left + 2, option.rect.y() + 2), plain);
        // Only checked rows show a skinned picture, so unchecking a row leaves just its plain
        // thumbnail.
        if (item.checkState == Qt::Checked) {
            const QImage skinned = FSkinned(index.row());
            if (!skinned.isNull())
                painter->drawImage(QPoint(left + SkinnedColumn, option.rect.y() + 2), skinned);
        }
        painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
        // The name fills from left+150 to the row's right edge, clamped to zero width when the row
        // is narrower than that.
        const QRect name(left + NameColumn, option.rect.y(), std::max(0, option.rect.right() - left - NameColumn),
                         option.rect.height());
        painter->drawText(name, Qt::AlignCenter, index.data().toString());
        if ((option.state & QStyle::State_HasFocus) != 0) {
            painter->setPen(QPen(option.palette.text().color(), 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }

private:
    // Where the style puts the check box of the row, which is also where the
    // view takes its clicks.
    static QRect CheckRect(const QStyleOptionViewItem& item)
    {
        const QWidget* widget = item.widget;
        if (widget == nullptr)
            return QRect(item.rect.topLeft(), QSize(0, item.rect.height()));
        return widget->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &item, widget);
    }

    int CheckRight(const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        // Measured from the row's own x, so the width in sizeHint does not depend on where the row
        // sits in the view.
        return CheckRect(item).right() + 1 - option.rect.x();
    }

    std::function<QImage(int)> FPlain;
    std::function<QImage(int)> FSkinned;
};

} // namespace

// The saved image lists are loaded into the model before it is reset and before the controls are
// built, so the image combos list them. ShowSettings then copies the settings into the controls
// with their signals blocked, and one OverlayChange draws the first previews. The window is made
// at least 560 pixels tall, and a saved placement restored afterwards overrides that size. Without
// an application, the open dialog's texts come from a WindowTexts with no translation.
TImageOverlayDialog::TImageOverlayDialog(QWidget* parent, TCheckedBitmapLists& items,
                                         const TSkinImageFolders& folders, TImageOverlayServices services)
    : QDialog(parent), FServices(services),
      FOpenDialog(LocalFileDialog(WindowTexts(services.App ? &services.App->Translation() : nullptr, FormClass),
                                  "OpenImageDialog", "Open", ImportPictureFilter)),
      FModel(std::make_unique<TImageOverlayModel>(items, folders))
{
    setObjectName("ImageOverlayForm");
    SetTextsClass(this, FormClass);
    setWindowTitle(Text("Caption", "Icon skin settings"));
    setAccessibleName(windowTitle());
    if (FServices.App != nullptr && FServices.App->SettingsOpen()) {
        RestoreSkinImageList(FServices.App->Settings(), BackgroundFilesSection, FModel->Backgrounds());
        RestoreSkinImageList(FServices.App->Settings(), OverlayFilesSection, FModel->Overlays());
    }
    FModel->Reset();
    BuildControls();
    ShowSettings();
    OverlayChange();
    resize(sizeHint().expandedTo(QSize(minimumWidth(), 560)));
    if (FServices.App != nullptr && FServices.App->SettingsOpen())
        RestoreWindowPlacement(*this, FServices.App->Settings(), FormClass);
}

TImageOverlayDialog::~TImageOverlayDialog()
{
    // The controls outlive this class's members by a moment while QWidget
    // deletes them, and a list being torn down still reports its current
    // row: nothing they say may reach the handlers any more.
    FTimer->stop();
    for (QObject* control : findChildren<QObject*>())
        disconnect(control, nullptr, this, nullptr);
    // Runs whether the dialog was accepted or cancelled, so files added through Browse are stored
    // in both cases.
    if (FServices.App != nullptr && FServices.App->SettingsOpen()) {
        SaveWindowPlacement(*this, FServices.App->Settings(), FormClass);
        StoreSkinImageList(FServices.App->Settings(), OverlayFilesSection, FModel->Overlays());
        StoreSkinImageList(FServices.App->Settings(), BackgroundFilesSection, FModel->Backgrounds());
    }
}

QString TImageOverlayDialog::Text(const char* component, const char* english) const
{
    // Without an application, the English text is used as it stands.
    if (FServices.App == nullptr)
        return QString::fromUtf8(english);
    return WindowTexts(*FServices.App, FormClass)(component, english);
}

TSkinLayer TImageOverlayDialog::Background() const { return FModel->Background(); }

TSkinLayer TImageOverlayDialog::Overlay() const { return FModel->Overlay(); }

QImage TImageOverlayDialog::BigPicture() const { return FBigPicture; }

// True while a slider move is still waiting for its delayed redraw.
bool TImageOverlayDialog::RepaintPending() const { return FPostponer.Running(); }

void TImageOverlayDialog::BuildControls()
{
    auto* layout = new QHBoxLayout(this);
    auto* settings = new QVBoxLayout;

    // One group per layer: the image list with its Browse button, the
    // placement list and the transparency slider between its two words.
    struct TGroupTexts {
        const char* Group;
        QString Title;
        const char* Combo;
        QString ComboLabel;
        const char* Browse;
        QString BrowseText;
        QString BrowseName;
        const char* Type;
        QString TypeLabel;
        QString TypeName;
        const char* Alpha;
        QString AlphaLabel;
        QString AlphaName;
    };
    // Builds one layer's group into the settings column, sets the caller's three control pointers
    // through the references, and returns the Browse button for the caller to connect. Browse is
    // disabled when there is no dialogs service, since Browse would return at once.
    const auto makeGroup = [this, settings](const TGroupTexts& texts, QComboBox*& combo, QComboBox*& type,
                                            QSlider*& alpha) {
        auto* group = Named(new QGroupBox(texts.Title, this), texts.Group, texts.Title);
        auto* grid = new QGridLayout(group);
        auto* imageLabel = new QLabel(texts.ComboLabel, group);
        // The combo's accessible name is its label with "&" and ":" removed; "Back&ground image:"
        // gives "Background image".
        combo = Named(new QComboBox(group), texts.Combo, QString(texts.ComboLabel).remove('&').remove(':'));
        imageLabel->setBuddy(combo);
        auto* browse = Named(new QPushButton(texts.BrowseText, group), texts.Browse, texts.BrowseName);
        browse->setAutoDefault(false);
        browse->setEnabled(FServices.Dialogs != nullptr);
        auto* typeLabel = new QLabel(texts.TypeLabel, group);
        type = Named(new QComboBox(group), texts.Type, texts.TypeName);
        typeLabel->setBuddy(type);
        auto* alphaLabel = new QLabel(texts.AlphaLabel, group);
        alpha = Named(new QSlider(Qt::Horizontal, group), texts.Alpha, texts.AlphaName);
        // The slider's 0 to 255 value goes straight into the layer's transparency, with the left
        // end labelled Opaque.
        alpha->setRange(0, 255);
        alpha->setPageStep(16);
        alphaLabel->setBuddy(alpha);
        auto* sliderRow = new QHBoxLayout;
        sliderRow->addWidget(new QLabel(Text("OpaqueLabel", "Opaque"), group));
        sliderRow->addWidget(alpha, 1);
        sliderRow->addWidget(new QLabel(Text("TransparentLabel", "Transparent"), group));
        grid->addWidget(imageLabel, 0, 0);
        grid->addWidget(combo, 0, 1);
        grid->addWidget(browse, 0, 2);
        grid->addWidget(typeLabel, 1, 0);
        grid->addWidget(type, 1, 1, 1, 2);
        grid->addWidget(alphaLabel, 2, 0);
        grid->addLayout(sliderRow, 2, 1, 1, 2);
        grid->setColumnStretch(1, 1);
        settings->addWidget(group);
        return browse;
    };

    // Each object name here is also the key of its text, so a renamed control needs its text key
    // renamed too.
    auto* backgroundBrowse = makeGroup(
        {"BackgroundGroupBox", Text("BackgroundGroupBox", "Background"), "BackgroundComboBox",
         Text("BackgroundLabel", "Back&ground image:"), "Button1", Text("Button1", "Br&owse..."),
         Text("Button1Name", "Browse for a background image"), "BackgroundTypeComboBox",
         Text("BackgroundTypeLabel", "&Placement:"), Text("BackgroundTypeComboBox", "Background placement"),
         "BackgroundAplhaTrackBar", Text("BackgroundAlphaLabel", "&Transparency:"),
         Text("BackgroundAplhaTrackBar", "Background transparency")},
        FBackgroundCombo, FBackgroundType, FBackgroundAlpha);
    auto* overlayBrowse = makeGroup(
        {"OverlayGroupBox", Text("OverlayGroupBox", "Overlay"), "OverlayComboBox",
         Text("OverlayLabel", "O&verlay image:"), "OverlayBrowseButton", Text("OverlayBrowseButton", "B&rowse..."),
         Text("OverlayBrowseButtonName", "Browse for an overlay image"), "OverlayTypeComboBox",
         Text("OverlayTypeLabel", "Placeme&nt:"), Text("OverlayTypeComboBox", "Overlay placement"),
         "OverlayAplhaTrackBar", Text("OverlayAlphaLabel", "Transparenc&y:"),
         Text("OverlayAplhaTrackBar", "Overlay transparency")},
        FOverlayCombo, FOverlayType, FOverlayAlpha);

    // Filled before any signal is connected at the end of this method; FillImageCombo blocks
    // signals as well.
    FillImageCombo(FBackgroundCombo, FModel->Backgrounds());
    FillImageCombo(FOverlayCombo, FModel->Overlays());
    // Every placement goes into the overlay list, and only those below BackgroundPlacementCount go
    // into the background list. CollectSettings casts a combo index straight to TPlacement, so the
    // order of Placements decides which placement each index means.
    for (const TPlacementInfo& placement : Placements()) {
        const QString text = Text(placement.CommandLineName, placement.DisplayName);
        if (placement.Placement < BackgroundPlacementCount)
            FBackgroundType->addItem(text);
        FOverlayType->addItem(text);
    }

    auto* buttons = new QHBoxLayout;
    auto* ok = Named(new QPushButton(Text("SaveButton", "OK"), this), "SaveButton", Text("SaveButtonName", "OK"));
    auto* reset = Named(new QPushButton(Text("ButtonReset", "R&eset"), this), "ButtonReset",
                        Text("ButtonResetName", "Reset"));
    auto* cancel = Named(new QPushButton(Text("ButtonCancel", "Cancel"), this), "ButtonCancel",
                         Text("ButtonCancelName", "Cancel"));
    ok->setDefault(true);
    reset->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(reset);
    buttons->addWidget(cancel);
    settings->addStretch(1);
    settings->addLayout(buttons);
    layout->addLayout(settings);

    auto* preview = new QVBoxLayout;
    auto* listLabel = new QLabel(Text("ListLabel", "&Icons:"), this);
    FList = Named(new QListWidget(this), "ListBox", Text("ListBox", "Icons to skin"));
    listLabel->setBuddy(FList);
    // Row pictures are made when a row is first drawn and kept; the skinned
    // ones are made again after each change of the settings.
    FList->setItemDelegate(new EntryDelegate(
        [this](int row) {
            auto cached = FRowImages.constFind(row);
            if (cached == FRowImages.constEnd())
                cached = FRowImages.insert(row, ThumbnailImage(FModel->RowBitmap(row), RowThumbnailBox));
            return *cached;
        },
        [this](int row) {
            auto cached = FSkinnedRowImages.constFind(row);
            if (cached != FSkinnedRowImages.constEnd())
                return *cached;
            const TBitmap* bitmap = FModel->RowBitmap(row);
            const std::optional<TBitmap> skinned = bitmap != nullptr ? FModel->Skinned(*bitmap) : std::nullopt;
            // A null image is cached too, so a row whose skinning failed is not tried again until
            // the next OverlayChange.
            return *FSkinnedRowImages.insert(row, skinned ? ThumbnailImage(&*skinned, RowThumbnailBox) : QImage());
        },
        FList));
    // Rows are made in the order of the model's entries, so a row number indexes Entries and
    // RowBitmap directly.
    for (const TCheckedBitmapList& entry : FModel->Entries()) {
        auto* row = new QListWidgetItem(QString::fromStdString(entry.Name), FList);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(entry.Checked ? Qt::Checked : Qt::Unchecked);
    }
    FBigPictureBox = Named(new QCheckBox(Text("BigPictureCheckBox", "See the &big picture"), this),
                           "BigPictureCheckBox", Text("BigPictureCheckBoxName", "See the big picture"));
    FBigPictureBox->setChecked(true);
    FBigPictureImage = Named(new QLabel(this), "BigPictureImage", Text("BigPictureImage", "Skinned icon"));
    FBigPictureImage->setAlignment(Qt::AlignCenter);
    FBigPictureImage->setMinimumSize(BigPictureLeastSide, BigPictureLeastSide);
    preview->addWidget(listLabel);
    preview->addWidget(FList, 1);
    preview->addWidget(FBigPictureBox);
    preview->addWidget(FBigPictureImage);
    layout->addLayout(preview, 1);
    setMinimumWidth(720);

    FTimer = new QTimer(this);
    FTimer->setObjectName("RepaintTimer");
    FTimer->setInterval(RepaintInterval);
    connect(FTimer, &QTimer::timeout, this, &TImageOverlayDialog::RepaintTick);

    // Image and placement changes collect the settings and redraw at once.
    for (QComboBox* combo : {FBackgroundCombo, FBackgroundType, FOverlayCombo, FOverlayType})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] {
            CollectSettings();
            OverlayChange();
        });
    for (QSlider* slider : {FBackgroundAlpha, FOverlayAlpha})
        connect(slider, &QSlider::valueChanged, this, [this] {
            CollectSettings();
            ScheduleRepaint();
        });
    // itemChanged fires for any change to an item. The row's check state is copied into the
    // matching model entry after a bounds check, and the previews are redrawn.
    connect(FList, &QListWidget::itemChanged, this, [this](QListWidgetItem* row) {
        const int index = FList->row(row);
        if (index >= 0 && index < static_cast<int>(FModel->Entries().size()))
            FModel->Entries()[static_cast<std::size_t>(index)].Checked = row->checkState() == Qt::Checked;
        OverlayChange();
    });
    // The current row decides which entry the big picture shows, through BigPictureEntry.
    connect(FList, &QListWidget::currentRowChanged, this, &TImageOverlayDialog::OverlayChange);
    connect(FBigPictureBox, &QCheckBox::toggled, this, &TImageOverlayDialog::OverlayChange);
    connect(backgroundBrowse, &QPushButton::clicked, this,
            [this] { Browse(FBackgroundCombo, FModel->Backgrounds()); });
    connect(overlayBrowse, &QPushButton::clicked, this, [this] { Browse(FOverlayCombo, FModel->Overlays()); });
    connect(ok, &QPushButton::clicked, this, &TImageOverlayDialog::accept);
    connect(reset, &QPushButton::clicked, this, &TImageOverlayDialog::ResetSettings);
    connect(cancel, &QPushButton::clicked, this, &TImageOverlayDialog::reject);
}

void TImageOverlayDialog::FillImageCombo(QComboBox* combo, TSkinImageList& list)
{
    // The callback holds the model's list by reference, and FModel lives as long as the dialog.
    combo->setItemDelegate(new ImageItemDelegate(
        [&list](int row) { return ThumbnailImage(list.Image(row), ComboThumbnailBox); }, combo));
    // Blocked so that clearing and refilling does not send currentIndexChanged into
    // CollectSettings. Index 0 is always "None", and the other items show only the file name.
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (int index = 0; index < list.Count(); ++index)
        combo->addItem(index == 0 ? Text("NoneItem", "None")
                                  : QFileInfo(QString::fromStdString(list.Path(index))).fileName());
    // Keeps the pop-up wide enough for a 128-pixel thumbnail plus both frames and a margin.
    combo->view()->setMinimumWidth(ComboThumbnailBox + 2 * combo->view()->frameWidth() + 8);
}

void TImageOverlayDialog::ShowSettings()
{
    const IconSkinSettings& settings = FModel->Settings();
    // Blocked so that setting six controls does not run CollectSettings six times on half-updated
    // values; callers redraw once afterwards.
    const QSignalBlocker quiet1(FBackgroundCombo);
    const QSignalBlocker quiet2(FBackgroundType);
    const QSignalBlocker quiet3(FBackgroundAlpha);
    const QSignalBlocker quiet4(FOverlayCombo);
    const QSignalBlocker quiet5(FOverlayType);
    const QSignalBlocker quiet6(FOverlayAlpha);
    FBackgroundCombo->setCurrentIndex(settings.Background);
    FBackgroundType->setCurrentIndex(settings.BackgroundPlacement);
    FBackgroundAlpha->setValue(settings.BackgroundTransparency);
    FOverlayCombo->setCurrentIndex(settings.Overlay);
    FOverlayType->setCurrentIndex(settings.OverlayPlacement);
    FOverlayAlpha->setValue(settings.OverlayTransparency);
}

void TImageOverlayDialog::CollectSettings()
{
    // Built fresh from all six controls, so every change writes back the whole set.
    IconSkinSettings settings;
    settings.Background = FBackgroundCombo->currentIndex();
    settings.BackgroundPlacement = static_cast<TPlacement>(FBackgroundType->currentIndex());
    settings.BackgroundTransparency = FBackgroundAlpha->value();
    settings.Overlay = FOverlayCombo->currentIndex();
    settings.OverlayPlacement = static_cast<TPlacement>(FOverlayType->currentIndex());
    settings.OverlayTransparency = FOverlayAlpha->value();
    FModel->SetSettings(settings);
}

void TImageOverlayDialog::OverlayChange()
{
    // Skinned row thumbnails depend on the settings and the checks, so they are dropped; plain
    // thumbnails are kept.
    FSkinnedRowImages.clear();
    UpdateBigPicture();
    FList->viewport()->update();
}

void TImageOverlayDialog::UpdateBigPicture()
{
    FBigPicture = QImage();
    // When the box is unchecked, the label is hidden and FBigPicture stays null, so BigPicture
    // returns a null image.
    FBigPictureImage->setVisible(FBigPictureBox->isChecked());
    if (FBigPictureBox->isChecked()) {
        // The list's current row, -1 when there is none, is handed to the model, which picks the
        // entry to show.
        const int entry = FModel->BigPictureEntry(FList->currentRow());
        const TBitmap* bitmap = FModel->BigPictureBitmap(entry);
        const std::optional<TBitmap> skinned = bitmap != nullptr ? FModel->Skinned(*bitmap) : std::nullopt;
        if (skinned && !skinned->Empty()) {
            // A square as wide as the result, on the button face colour.
            const int side = std::max(skinned->Width(), skinned->Height());
            FBigPicture = QImage(side, side, QImage::Format_ARGB32);
            FBigPicture.fill(palette().color(QPalette::Button));
            QPainter painter(&FBigPicture);
            painter.drawImage(QPoint((side - skinned->Width()) / 2, (side - skinned->Height()) / 2),
                              ImageOfBitmap(*skinned));
        }
    }
    if (FBigPicture.isNull()) {
        FBigPictureImage->setPixmap(QPixmap());
        return;
    }
    // Small icons are enlarged pixel by pixel to the picture's least size,
    // so that a 16 x 16 result can be judged at all.
    QPixmap shown = QPixmap::fromImage(FBigPicture);
    // Fast scaling copies pixels without smoothing; a 16 x 16 result becomes 128 x 128, with each
    // pixel an 8 x 8 block. Only the width is tested, since the picture is square.
    if (FBigPicture.width() < BigPictureLeastSide)
        shown = shown.scaled(BigPictureLeastSide, BigPictureLeastSide, Qt::KeepAspectRatio, Qt::FastTransformation);
    FBigPictureImage->setPixmap(shown);
}

void TImageOverlayDialog::ScheduleRepaint()
{
    // The timer starts only when FPostponer.Schedule returns true; RepaintTick stops it again.
    if (FPostponer.Schedule())
        FTimer->start();
}

void TImageOverlayDialog::RepaintTick()
{
    // Ticks before the postponer reports the wait as over do nothing, and the timer keeps running.
    if (!FPostponer.Tick())
        return;
    FTimer->stop();
    OverlayChange();
}

void TImageOverlayDialog::Browse(QComboBox* combo, TSkinImageList& list)
{
    if (FServices.Dialogs == nullptr)
        return;
    // The editor's picture dialog: it starts in the folder of the last
    // picture chosen anywhere in the program and remembers this one's.
    TDialogStart start;
    // Without open settings, the dialog starts from a default TDialogStart.
    if (FServices.App != nullptr && FServices.App->SettingsOpen())
        start = PrepareOpenDialog(FServices.App->Settings(), FServices.App->Folders(), "bmp",
                                  QDir::currentPath().toStdString());
    const FileDialogAnswer answer = FServices.Dialogs->OpenFiles(
        this, {FOpenDialog.Caption, start.Folder, {}, FOpenDialog.Filter, 1, "bmp"});
    if (answer.Files.empty())
        return;
    if (FServices.App != nullptr && FServices.App->SettingsOpen())
        RememberDialogFolder(FServices.App->Settings(), answer.Files.front(), "bmp");
    // A negative result means the file was not added. Otherwise it is the new item's index, added
    // to the combo with signals blocked. setCurrentIndex then fires currentIndexChanged once,
    // which collects the settings and redraws with the new image.
    const int added = list.AddFile(answer.Files.front());
    if (added < 0)
        return;
    {
        const QSignalBlocker quiet(combo);
        combo->addItem(QFileInfo(QString::fromStdString(list.Path(added))).fileName());
    }
    combo->setCurrentIndex(added);
}

void TImageOverlayDialog::ResetSettings()
{
    // The model is reset, the controls are refilled with signals blocked, and the previews are
    // redrawn once.
    FModel->Reset();
    ShowSettings();
    OverlayChange();
}

} // namespace gs
