/*
 * A dialog that chooses which formats of an icon to make from a sample picture. The model, built
 * from the application settings, holds the sample, the selected and "more" standard lists, the
 * resampling and dithering choices and the custom format. The widgets write their changes into the
 * model, and FillLists then rebuilds both lists from it. Both lists draw their entries through
 * SubIconItemDelegate, which finds each entry's item by its stored hash key and asks PreviewOf for
 * a cached preview. OptionsChanged empties that cache, and done saves the model's settings however
 * the dialog closes.
 */
#include "gui/operations/ImportSubIconDialog.h"

#include "core/app/Application.h"
#include "core/imaging/ColorDither.h"
#include "core/imaging/ImageProcessingResampling.h"
#include "core/ini/AcceleratedIniFile.h"
#include "gui/toolkit/BitmapImages.h"
#include "gui/toolkit/ControlNames.h"
#include "gui/toolkit/WindowTexts.h"
#include "gui/toolkit/WindowTranslation.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace gs {

namespace {

constexpr const char* DialogClass = "TImportSubIconForm";
// Data role holding an entry's hash key. List items and combo items both carry it, so ItemOf can
// rebuild the item for the delegate.
constexpr int HashKeyRole = Qt::UserRole + 1;
// Pixels kept at the bottom of every entry for its caption. The preview gets what remains after
// this and 4 pixels of margin.
constexpr int CaptionHeight = 14;
// Minimum entry width. Wider formats widen their entry in sizeHint.
constexpr int EntryWidth = 140;

// Gives nullopt whenever FromHashKey yields no item for the stored key. Both delegate methods then
// fall back to a plain entry.
std::optional<TSubIconItem> ItemOf(const QModelIndex& index)
{
    return TSubIconItem::FromHashKey(index.data(HashKeyRole).toString().toStdString());
}

// Draws an entry of either list: the format made from the sample, centred
// at the top, and its caption centred in the bottom 14 pixels.
class SubIconItemDelegate : public QStyledItemDelegate {
public:
    // `inComboBox` is passed to SubIconItemHeight, so entries in the "more" drop-down and in the
    // list can get different heights.
    SubIconItemDelegate(ImportSubIconDialog& dialog, bool inComboBox, QObject* parent)
        : QStyledItemDelegate(parent), FDialog(dialog), FInComboBox(inComboBox)
    {
    }

    // Width is at least 140 and otherwise the item's width plus 8. For example, a 256-wide format
    // gives 264, and a 16-wide one gives 140. Entries without an item are 140 by 22.
    QSize sizeHint(const QStyleOptionViewItem& /*option*/, const QModelIndex& index) const override
    {
        const std::optional<TSubIconItem> item = ItemOf(index);
        if (!item)
            return {EntryWidth, 22};
        return {std::max(EntryWidth, item->Width() + 8), SubIconItemHeight(*item, FInComboBox)};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        const QPalette& colours = option.palette;
        painter->fillRect(option.rect, selected ? colours.highlight() : colours.base());
        const std::optional<TSubIconItem> item = ItemOf(index);
        if (!item)
            return;
        // A preview that cannot be made leaves the entry blank but captioned.
        const QImage preview = FDialog.PreviewOf(*item);
        // Room above the caption. For example, a 60-pixel row leaves 60 - 14 - 4 = 42. The value
        // is clamped at 0 for rows shorter than the caption and margins.
        const int previewHeight = std::max(0, option.rect.height() - CaptionHeight - 4);
        if (!preview.isNull()) {
            QSize size = preview.size();
            // Only previews taller than the room are shrunk, keeping their aspect ratio, so 64x64
            // in 42 pixels becomes 42x42. Smaller previews are drawn at their own size.
            if (size.height() > previewHeight)
                size.scale(size.width(), previewHeight, Qt::KeepAspectRatio);
            // Centred horizontally, 2 pixels below the entry's top, matching the 4-pixel margin
            // taken from the room.
            const QRect target(option.rect.x() + (option.rect.width() - size.width()) / 2, option.rect.y() + 2,
                               size.width(), size.height());
            painter->drawImage(target, preview);
        }
        painter->setPen(selected ? colours.highlightedText().color() : colours.text().color());
        // rect.bottom() is the last pixel row, so starting at bottom - 13 covers exactly the last
        // 14 rows.
        const QRect caption(option.rect.x(), option.rect.bottom() - CaptionHeight + 1, option.rect.width(),
                            CaptionHeight);
        painter->drawText(caption, Qt::AlignCenter, QString::fromStdString(item->Caption()));
        // The rectangle is pulled in by one pixel on the right and bottom so the 1-pixel dotted
        // frame stays inside the entry.
        if ((option.state & QStyle::State_HasFocus) != 0) {
            painter->setPen(QPen(colours.text().color(), 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }

private:
    ImportSubIconDialog& FDialog;
    bool FInComboBox;
};

// The returned item is owned by whichever list it is added to. The hash key stored on it is what
// the delegate uses to find the item again.
QListWidgetItem* EntryOf(const TSubIconItem& item)
{
    auto* entry = new QListWidgetItem(QString::fromStdString(item.Caption()));
    entry->setData(HashKeyRole, QString::fromStdString(item.HashKey()));
    return entry;
}

} // namespace

// Order matters here. The sample must be set before any preview is made, BuildControls must run
// before FillLists because FillLists uses FList, FMore and the OK button, and
// ShowTransparentColour needs FTransparent.
ImportSubIconDialog::ImportSubIconDialog(Application& application, TSkinFile& document, TPicture picture,
                                         QWidget* parent)
    : QDialog(parent), FApplication(application), FDocument(document), FModel(application.Settings())
{
    setObjectName("ImportSubIconForm");
    SetWindowClass(this, DialogClass);
    const WindowTexts texts(application, DialogClass);
    setWindowTitle(texts("Caption", "Import image"));
    setAccessibleName(windowTitle());
    FModel.SetSample(std::move(picture));
    BuildControls();
    FillLists(0);
    ShowTransparentColour();
}

ImportSubIconDialog::~ImportSubIconDialog() = default;

void ImportSubIconDialog::BuildControls()
{
    const WindowTexts texts(FApplication, DialogClass);
    auto* layout = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    auto* listLabel = new QLabel(texts("SelectedLabel", "&Formats of the icon:"), this);
    FList = Named(new QListWidget(this), "ListBox", texts("ListBox", "Formats of the icon"));
    // Extended selection lets RemoveSelected remove several formats at once.
    FList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FList->setItemDelegate(new SubIconItemDelegate(*this, false, FList));
    FList->setUniformItemSizes(false);
    FList->setMinimumWidth(280);
    // With a widget shortcut context, Delete removes entries only while the list has focus, so it
    // is not taken from the spin boxes or combos.
    auto* removeKey = new QAction(FList);
    removeKey->setShortcut(QKeySequence::Delete);
    removeKey->setShortcutContext(Qt::WidgetShortcut);
    connect(removeKey, &QAction::triggered, this, &ImportSubIconDialog::RemoveSelected);
    FList->addAction(removeKey);
    listLabel->setBuddy(FList);
    left->addWidget(listLabel);
    left->addWidget(FList, 1);
    auto* listButtons = new QHBoxLayout;
    auto* defaults = Named(new QPushButton(texts("DefaultsButton", "&Defaults"), this), "DefaultsButton",
                           texts("DefaultsButton", "Defaults"));
    auto* nonExisting = Named(new QPushButton(texts("NotExistingButton", "&Not existing"), this),
                              "NotExistingButton", texts("NotExistingButton", "Not existing"));
    auto* remove = Named(new QPushButton(texts("RemoveButton", "&Remove"), this), "RemoveButton",
                         texts("RemoveButton", "Remove"));
    connect(defaults, &QPushButton::clicked, this, &ImportSubIconDialog::SelectDefaults);
    connect(nonExisting, &QPushButton::clicked, this, &ImportSubIconDialog::OnlyNonExisting);
    connect(remove, &QPushButton::clicked, this, &ImportSubIconDialog::RemoveSelected);
    for (QPushButton* button : {defaults, nonExisting, remove})
        listButtons->addWidget(button);
    left->addLayout(listButtons);
    layout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* moreLabel = new QLabel(texts("MoreLabel", "&More standard formats:"), this);
    FMore = Named(new QComboBox(this), "MoreIconsComboBox", texts("MoreIconsComboBox", "More standard formats"));
    FMore->setItemDelegate(new SubIconItemDelegate(*this, true, FMore));
    moreLabel->setBuddy(FMore);
    auto* moreAdd = Named(new QPushButton(texts("MoreAddButton", "&Add"), this), "MoreAddButton",
                          texts("MoreAddButtonName", "Add the standard format"));
    // Each change of the "more" entry resizes its drop-down to suit that entry's height.
    connect(FMore, &QComboBox::currentIndexChanged, this, &ImportSubIconDialog::MoreSelected);
    connect(moreAdd, &QPushButton::clicked, this, &ImportSubIconDialog::AddFromMore);
    right->addWidget(moreLabel);
    right->addWidget(FMore);
    right->addWidget(moreAdd, 0, Qt::AlignRight);
    auto* windowsSizes =
        Named(new QPushButton(texts("WindowsSizesButton", "Windows 10 and 11 &sizes"), this), "WindowsSizesButton",
              texts("WindowsSizesButtonName", "Add the sizes Windows 10 and 11 use"));
    connect(windowsSizes, &QPushButton::clicked, this, &ImportSubIconDialog::AddWindowsSizes);
    right->addWidget(windowsSizes, 0, Qt::AlignRight);

    // Widget values are set from these choices before the toggled and index signals are connected
    // below. Setting them therefore does not call OptionsChanged halfway through building, which
    // happens once at the end instead.
    const TImportChoices options = FModel.Choices();
    auto* optionsBox = Named(new QGroupBox(texts("OptionsGroupBox", " Options "), this), "OptionsGroupBox",
                             texts("OptionsGroupBox", "Options"));
    auto* optionsLayout = new QGridLayout(optionsBox);
    FResample = Named(new QCheckBox(texts("ResampleCheckBox", "Resample Image:"), optionsBox), "ResampleCheckBox",
                      texts("ResampleCheckBox", "Resample Image"));
    FFilter = Named(new QComboBox(optionsBox), "ResamplingComboBox", texts("ResamplingComboBox", "Resampling filter"));
    for (const TResampleFilter& filter : ResampleFilters())
        FFilter->addItem(filter.DisplayName);
    FConstrain = Named(new QCheckBox(texts("ConstraintProportionsCheckBox", "Constrain proportions"), optionsBox),
                       "ConstraintProportionsCheckBox", texts("ConstraintProportionsCheckBox", "Constrain proportions"));
    FDither = Named(new QCheckBox(texts("DitherCheckBox", "Dither Image:"), optionsBox), "DitherCheckBox",
                    texts("DitherCheckBox", "Dither Image"));
    FDitherMethod = Named(new QComboBox(optionsBox), "DitherComboBox", texts("DitherComboBox", "Dither method"));
    for (const TDitherMethod& method : DitherMethods())
        FDitherMethod->addItem(method.DisplayName);
    FResample->setChecked(options.Resample);
    FFilter->setCurrentIndex(options.FilterIndex);
    FConstrain->setChecked(options.ConstrainProportions);
    FDither->setChecked(options.Dither);
    FDitherMethod->setCurrentIndex(options.DitherIndex);
    optionsLayout->addWidget(FResample, 0, 0);
    optionsLayout->addWidget(FFilter, 0, 1);
    optionsLayout->addWidget(FConstrain, 1, 0, 1, 2);
    optionsLayout->addWidget(FDither, 2, 0);
    optionsLayout->addWidget(FDitherMethod, 2, 1);
    for (QCheckBox* box : {FResample, FConstrain, FDither})
        connect(box, &QCheckBox::toggled, this, &ImportSubIconDialog::OptionsChanged);
    for (QComboBox* box : {FFilter, FDitherMethod})
        connect(box, &QComboBox::currentIndexChanged, this, &ImportSubIconDialog::OptionsChanged);
    right->addWidget(optionsBox);

    auto* customBox = Named(new QGroupBox(texts("CustomGroupBox", " Custom format "), this), "CustomGroupBox",
                            texts("CustomGroupBox", "Custom format"));
    auto* customLayout = new QGridLayout(customBox);
    FWidth = Named(new QSpinBox(customBox), "WidthEdit", texts("WidthEdit", "Custom width"));
    FHeight = Named(new QSpinBox(customBox), "HeightEdit", texts("HeightEdit", "Custom height"));
    // The value 32 is set before valueChanged is connected, so this initial value is not written
    // into the model.
    for (QSpinBox* side : {FWidth, FHeight}) {
        side->setRange(TCustomFormatSize::MinSide, TCustomFormatSize::MaxSide);
        side->setValue(32);
    }
    auto* widthLabel = new QLabel(texts("WidthLabel", "&Width:"), customBox);
    auto* heightLabel = new QLabel(texts("HeightLabel", "&Height:"), customBox);
    widthLabel->setBuddy(FWidth);
    heightLabel->setBuddy(FHeight);
    FProportional = Named(new QCheckBox(texts("ProportionalCheckBox", "Proportional"), customBox),
                          "ProportionalCheckBox", texts("ProportionalCheckBox", "Proportional"));
    FProportional->setChecked(FModel.Custom().Proportional());
    FColours = Named(new QComboBox(customBox), "PixelFormatsComboBox", texts("PixelFormatsComboBox", "Colours"));
    for (int code = 0; code < ColourCodeCount; ++code)
        FColours->addItem(ColourCodeName(code));
    FColours->setCurrentIndex(FModel.Custom().ColourCode());
    auto* customAdd = Named(new QPushButton(texts("CustomAddButton", "A&dd"), customBox), "CustomAddButton",
                            texts("CustomAddButtonName", "Add the custom format"));
    customLayout->addWidget(widthLabel, 0, 0);
    customLayout->addWidget(FWidth, 0, 1);
    customLayout->addWidget(heightLabel, 1, 0);
    customLayout->addWidget(FHeight, 1, 1);
    customLayout->addWidget(FProportional, 2, 0, 1, 2);
    customLayout->addWidget(FColours, 3, 0, 1, 2);
    customLayout->addWidget(customAdd, 4, 1, Qt::AlignRight);
    // The spin boxes show the model's sides, which follow "Proportional".
    const auto showSides = [this] {
        const QSignalBlocker quietWidth(FWidth);
        const QSignalBlocker quietHeight(FHeight);
        FWidth->setValue(FModel.Custom().Width());
        FHeight->setValue(FModel.Custom().Height());
    };
    connect(FWidth, &QSpinBox::valueChanged, this, [this, showSides](int value) {
        FModel.Custom().SetWidth(value);
        showSides();
    });
    connect(FHeight, &QSpinBox::valueChanged, this, [this, showSides](int value) {
        FModel.Custom().SetHeight(value);
        showSides();
    });
    connect(FProportional, &QCheckBox::toggled, this, [this, showSides](bool on) {
        FModel.Custom().SetProportional(on);
        showSides();
    });
    // The combo's index is used directly as the colour code, which holds because the items were
    // added in code order, from 0 up to ColourCodeCount - 1.
    connect(FColours, &QComboBox::currentIndexChanged, this,
            [this](int code) { FModel.Custom().SetColourCode(code); });
    connect(customAdd, &QPushButton::clicked, this, &ImportSubIconDialog::AddCustom);
    right->addWidget(customBox);

    auto* transparentBox = Named(new QGroupBox(texts("TransparentGroupBox", "Transparent color"), this),
                                 "TransparentGroupBox", texts("TransparentGroupBox", "Transparent color"));
    auto* transparentLayout = new QVBoxLayout(transparentBox);
    FTransparent =
        Named(new QPushButton(texts("TransColourPickerSpeedButton", "   Select transparent color"), transparentBox),
              "TransColourPickerSpeedButton", texts("TransColourPickerName", "Select transparent color"));
    connect(FTransparent, &QPushButton::clicked, this, &ImportSubIconDialog::PickTransparentColour);
    transparentLayout->addWidget(FTransparent);
    right->addWidget(transparentBox);
    right->addStretch(1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("DialogButtons");
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OKButton");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &ImportSubIconDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ImportSubIconDialog::reject);
    right->addWidget(buttons);
    layout->addLayout(right);
    // Pushes the initial widget choices into the model and enables the filter and dither combos as
    // the model decides. The OK button is enabled only while the model can store.
    OptionsChanged();
    buttons->button(QDialogButtonBox::Ok)->setEnabled(FModel.CanStore());
}

// Previews are cached by hash key until OptionsChanged clears them. A preview that throws is
// cached as a null image, so it is not retried on every repaint.
QImage ImportSubIconDialog::PreviewOf(const TSubIconItem& item)
{
    const QString key = QString::fromStdString(item.HashKey());
    const auto cached = FPreviews.constFind(key);
    if (cached != FPreviews.constEnd())
        return *cached;
    QImage preview;
    try {
        preview = ImageOfBitmap(FModel.Preview(item));
    } catch (const std::exception&) {
        // The entry stays blank; the caption still names it.
    }
    FPreviews.insert(key, preview);
    return preview;
}

// Rebuilds both lists from the model. A `selectRow` outside the new list, such as -1, leaves no
// current row.
void ImportSubIconDialog::FillLists(int selectRow)
{
    FList->clear();
    for (const TSubIconItem& item : FModel.Lists().Selected())
        FList->addItem(EntryOf(item));
    if (selectRow >= 0 && selectRow < FList->count())
        FList->setCurrentRow(selectRow);
    // The OK button is found by the object name given in BuildControls, and is re-enabled after
    // every change of the selected list.
    if (auto* ok = findChild<QPushButton*>("OKButton"))
        ok->setEnabled(FModel.CanStore());

    // The old "more" index is kept so that the same position stays current. An empty combo reports
    // -1, which is raised to 0 here.
    const int moreRow = std::max(0, FMore->currentIndex());
    // Blocked so that clearing and refilling do not call MoreSelected for every item. It is called
    // once at the end instead.
    const QSignalBlocker quiet(FMore);
    FMore->clear();
    for (const TSubIconItem& item : FModel.Lists().More()) {
        FMore->addItem(QString::fromStdString(item.Caption()));
        FMore->setItemData(FMore->count() - 1, QString::fromStdString(item.HashKey()), HashKeyRole);
    }
    // Clamped to the new last row. If the "more" list is now empty, count - 1 is -1, which leaves
    // the combo with no current entry.
    FMore->setCurrentIndex(std::min(moreRow, FMore->count() - 1));
    MoreSelected();
}

// Writes every option widget into the model, then takes the enabled states from the model rather
// than deciding them here.
void ImportSubIconDialog::OptionsChanged()
{
    FModel.SetResample(FResample->isChecked(), FFilter->currentIndex());
    FModel.SetConstrainProportions(FConstrain->isChecked());
    FModel.SetDither(FDither->isChecked(), FDitherMethod->currentIndex());
    FFilter->setEnabled(FModel.FilterChoiceEnabled());
    FDitherMethod->setEnabled(FModel.DitherChoiceEnabled());
    // Previews depend on these options, so all cached previews are dropped. The updates below
    // repaint the list and the closed combo so that previews are remade.
    FPreviews.clear();
    FList->viewport()->update();
    FMore->update();
}

// The drop-down's visible count is derived from the current entry's height. An index outside the
// model's "more" list, such as -1 when the list is empty, leaves it unchanged.
void ImportSubIconDialog::MoreSelected()
{
    const int index = FMore->currentIndex();
    const auto& more = FModel.Lists().More();
    if (index < 0 || index >= static_cast<int>(more.size()))
        return;
    const int itemHeight = MoreComboItemHeight(more[static_cast<std::size_t>(index)]);
    FMore->setMaxVisibleItems(MoreComboDropDownCount(itemHeight));
}

// A negative result means nothing was added, and then the lists are left as they are.
void ImportSubIconDialog::AddFromMore()
{
    int moreIndex = FMore->currentIndex();
    const int added = FModel.Lists().AddFromMore(moreIndex);
    if (added < 0)
        return;
    // Selects the newly added row, then puts back `moreIndex` with signals blocked, overriding the
    // clamped index FillLists chose.
    FillLists(added);
    const QSignalBlocker quiet(FMore);
    FMore->setCurrentIndex(moreIndex);
}

// The model adds the custom format and returns the row to select.
void ImportSubIconDialog::AddCustom() { FillLists(FModel.AddCustom()); }

// Adds the whole group of Windows sizes in one step. The returned row is selected.
void ImportSubIconDialog::AddWindowsSizes() { FillLists(FModel.Lists().AddGroup(WindowsSubIconItems())); }

// Removes every selected row. If none is selected, only the current row is removed. The model
// returns the row to select afterwards.
void ImportSubIconDialog::RemoveSelected()
{
    std::vector<int> rows;
    for (const QModelIndex& index : FList->selectionModel()->selectedRows())
        rows.push_back(index.row());
    if (rows.empty() && FList->currentRow() >= 0)
        rows.push_back(FList->currentRow());
    FillLists(FModel.Lists().RemoveSelected(std::move(rows)));
}

// The model keeps only formats the document does not already have, and the first row is then
// selected.
void ImportSubIconDialog::OnlyNonExisting()
{
    FModel.KeepOnlyNonExisting(FDocument);
    FillLists(0);
}

// Resets the selection to the defaults found in the settings, then selects the first row.
void ImportSubIconDialog::SelectDefaults()
{
    FModel.SelectDefaults(FApplication.Settings());
    FillLists(0);
}

// The button is hidden whenever the model says no transparent colour applies. Its icon is a 16x16
// swatch of the sample's current transparent colour.
void ImportSubIconDialog::ShowTransparentColour()
{
    FTransparent->setVisible(FModel.TransparentColourShown());
    QPixmap swatch(16, 16);
    swatch.fill(QColorOf(FModel.Sample().TransparentColour()));
    FTransparent->setIcon(swatch);
}

// Picking starts from the sample's current colour. nullopt means the pick was cancelled, and then
// nothing changes.
void ImportSubIconDialog::PickTransparentColour()
{
    const std::optional<QColor> colour =
        PickScreenColour(this, QColorOf(FModel.Sample().TransparentColour()), FSnapshot);
    if (!colour)
        return;
    // A new transparent colour changes every preview, so OptionsChanged runs afterwards to empty
    // the cache and repaint.
    FModel.SetTransparentColour(TColorOf(*colour));
    ShowTransparentColour();
    OptionsChanged();
}

// accept and reject both end here, so the settings are saved on OK and on Cancel alike, before the
// dialog closes.
void ImportSubIconDialog::done(int result)
{
    FModel.SaveSettings(FApplication.Settings());
    QDialog::done(result);
}

} // namespace gs
