/*
 * Builds the coloring dialog from three parts: a list whose rows a private delegate draws, a big
 * picture of the current entry, and a TColoringForm that has no document and whose Apply button
 * becomes OK. Row i of the list is entry i of the caller's items, because the rows are added in
 * order and nothing here reorders them. Checking a row writes straight back to that entry's
 * Checked flag. On every paint the delegate asks the dialog for the row's thumbnail and for the
 * form's settings. The form's ColorizationChanged signal makes the dialog repaint the list and the
 * big picture.
 */
#include "gui/imaging/ColoringDialog.h"

#include "core/icons/BitmapList.h"
#include "core/imaging/ImageProcessingResampling.h"
#include "gui/imaging/ColoringForm.h"
#include "gui/toolkit/BitmapImages.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace gs {

namespace {

constexpr int ThumbnailSide = 64;
// Rows are 4 pixels taller than a thumbnail, which leaves a 2-pixel margin above and below the
// picture drawn at (2, 2).
constexpr int RowHeight = ThumbnailSide + 4;
// The recoloured copy starts 8 pixels past the thumbnail's width, and captions start after both
// 64-pixel pictures (72 + 64 = 136, short of 150).
constexpr int RecolouredX = 72;
constexpr int CaptionX = 150;

// The bitmap scaled (nearest neighbour) to fit a square of `side` keeping
// its aspect ratio; smaller bitmaps stay as they are.
TBitmap FitInto(const TBitmap& bitmap, int side)
{
    // Example: a 128 x 64 bitmap fitted into 64 gives scale min(0.5, 1.0) = 0.5 and a 64 x 32
    // result; a 40 x 40 bitmap comes back unchanged.
    if (bitmap.Width() <= side && bitmap.Height() <= side)
        return bitmap;
    const double scale = std::min(double(side) / bitmap.Width(), double(side) / bitmap.Height());
    TBitmap scaled;
    // std::max keeps a very thin bitmap at least one pixel wide or high: 1000 x 1 fitted into 64
    // scales the height to 0.064, which truncates to 0 and is raised to 1.
    ScaleNearest(std::max(1, int(bitmap.Width() * scale)), std::max(1, int(bitmap.Height() * scale)), bitmap, scaled);
    return scaled;
}

// A row: the entry's picture at (2, 2), recoloured at (72, 2) while it is
// checked, its name from x = 150, centred.
class ColoringRowDelegate : public QStyledItemDelegate {
public:
    ColoringRowDelegate(TColoringDialog& dialog, QObject* parent) : QStyledItemDelegate(parent), FDialog(dialog) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Every row is RowHeight high; its width is at least the caption start plus 100 pixels, or
        // the style's own width if that is wider.
        return {std::max(CaptionX + 100, QStyledItemDelegate::sizeHint(option, index).width()), RowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // This copy is filled from the index only so the style can size its check indicator; the
        // box itself is drawn by hand below.
        QStyleOptionViewItem check = option;
        initStyleOption(&check, index);
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        // The check box sits in the gap between the two pictures.
        QStyleOptionButton box;
        const QRect indicator = QApplication::style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &check);
        box.rect = QRect(QPoint(option.rect.x() + ThumbnailSide + 3, option.rect.y() + 4), indicator.size());
        // Any check state other than Qt::Checked draws the box as off.
        box.state = (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off) |
                    QStyle::State_Enabled;
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter);

        try {
            // The thumbnail is fetched, fitted and, while checked, recoloured again on every
            // paint, so new form settings show once the viewport is updated.
            const TBitmap thumbnail = FitInto(FDialog.ThumbnailOf(index.row()), ThumbnailSide);
            if (!thumbnail.Empty()) {
                const QPoint origin = option.rect.topLeft() + QPoint(2, 2);
                painter->drawImage(origin, ImageOfBitmap(thumbnail));
                if (index.data(Qt::CheckStateRole).toInt() == Qt::Checked) {
                    TBitmap recoloured;
                    RecolourBitmap(thumbnail, recoloured, FDialog.Settings());
                    painter->drawImage(option.rect.topLeft() + QPoint(RecolouredX, 2), ImageOfBitmap(recoloured));
                }
            }
        } catch (const std::exception&) {
            // A picture that cannot be drawn leaves the row blank but named.
        }
        painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
        // The caption is centred in the part of the row right of CaptionX, in the highlighted text
        // colour when the row is selected.
        painter->drawText(option.rect.adjusted(CaptionX, 0, 0, 0), Qt::AlignCenter, index.data().toString());
    }

private:
    TColoringDialog& FDialog;
};

} // namespace

TColoringDialog::TColoringDialog(QWidget* parent, TCheckedBitmapLists& items, Application* application)
    : QDialog(parent), FItems(items), FForm(new TColoringForm(nullptr, this, application)), FList(new QListWidget(this)),
      FBigPictureBox(new QCheckBox("See the big picture", this)), FBigPicture(new QLabel(this))
{
    setObjectName("ColoringDialog");
    setWindowTitle("Coloring");
    setAccessibleName("Coloring");
    setMinimumWidth(690);

    FList->setObjectName("ListBox");
    FList->setAccessibleName("Icons");
    // The delegate keeps a reference to the dialog, and the list is its Qt parent.
    FList->setItemDelegate(new ColoringRowDelegate(*this, FList));
    FList->setUniformItemSizes(true);
    // The rows are added before the itemChanged connection below, so filling them writes nothing
    // back to the entries.
    for (const TCheckedBitmapList& entry : FItems) {
        auto* item = new QListWidgetItem(QString::fromStdString(entry.Name), FList);
        item->setData(Qt::AccessibleTextRole, item->text());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.Checked ? Qt::Checked : Qt::Unchecked);
    }
    if (FList->count() > 0)
        FList->setCurrentRow(0);
    FBigPictureBox->setObjectName("BigPictureCheckBox");
    FBigPictureBox->setAccessibleName("See the big picture");
    FBigPictureBox->setChecked(true);
    FBigPicture->setObjectName("BigPictureImage");
    FBigPicture->setAccessibleName("Big picture");
    FBigPicture->setMinimumSize(128, 128);
    FBigPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FBigPicture->setAutoFillBackground(true);

    // In the dialog the form's Apply is the default OK, and a Cancel joins it.
    QPushButton* ok = FForm->ApplyButton();
    ok->setText("OK");
    ok->setAccessibleName("OK");
    ok->setDefault(true);
    ok->setAutoDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("ButtonAdvanced");
    cancel->setAccessibleName("Cancel");
    // OK is the form's Apply: its ApplyRequested signal accepts the dialog, and the caller reads
    // the settings afterwards.
    connect(FForm, &TColoringForm::ApplyRequested, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* left = new QVBoxLayout;
    // The list takes two shares of the left column's height and the big picture one.
    left->addWidget(FList, 2);
    left->addWidget(FBigPictureBox);
    left->addWidget(FBigPicture, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(FForm, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    connect(FList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = FList->row(item);
        // The row is checked against the entries' count before it is used as an index.
        if (row >= 0 && static_cast<std::size_t>(row) < FItems.size())
            FItems[static_cast<std::size_t>(row)].Checked = item->checkState() == Qt::Checked;
        BigPictureRepaint();
    });
    connect(FList, &QListWidget::currentRowChanged, this, [this] { BigPictureRepaint(); });
    connect(FBigPictureBox, &QCheckBox::toggled, this, [this](bool shown) {
        FBigPicture->setVisible(shown);
        BigPictureRepaint();
    });
    connect(FForm, &TColoringForm::ColorizationChanged, this, [this] {
        // After a settings change, every row's recoloured copy is repainted along with the big
        // picture.
        FList->viewport()->update();
        BigPictureRepaint();
    });
    BigPictureRepaint();
}

RecolourSettings TColoringDialog::Settings() const { return FForm->Settings(); }

TBitmap TColoringDialog::ThumbnailOf(int row) const
{
    // An out-of-range row, an entry with no formats or an empty best format all give an empty
    // bitmap, which the delegate skips.
    if (row < 0 || static_cast<std::size_t>(row) >= FItems.size())
        return {};
    const TBitmapList* formats = FItems[static_cast<std::size_t>(row)].Bitmaps;
    const TBitmap* best = formats != nullptr ? formats->BestBitmapBelow(65, 65) : nullptr;
    if (best == nullptr || best->Empty())
        return {};
    TBitmap thumbnail = *best;
    // Only the copy is converted to 32 bit; the entry's own bitmap is left as it is.
    thumbnail.SetPixelFormat(pf32bit);
    return thumbnail;
}

void TColoringDialog::BigPictureRepaint()
{
    // Because the label is cleared first, it stays empty when the picture is switched off, when
    // the entry has no formats, or when drawing fails.
    FBigPicture->clear();
    if (!FBigPictureBox->isChecked() || FItems.empty())
        return;
    // currentRow is -1 when no row is current, and then the first entry is drawn.
    const int row = std::max(0, FList->currentRow());
    TBitmapList* formats = FItems[static_cast<std::size_t>(row)].Bitmaps;
    const TBitmap* largest = formats != nullptr ? formats->LargestBitmap() : nullptr;
    if (largest == nullptr || largest->Empty())
        return;
    try {
        TBitmap picture = *largest;
        picture.SetPixelFormat(pf32bit);
        // The picture is shrunk only to fit the label's shorter side; smaller pictures keep their
        // size, and a label with a zero side skips the fit.
        const int side = std::min(FBigPicture->width(), FBigPicture->height());
        if (side > 0 && (picture.Width() > side || picture.Height() > side))
            picture = FitInto(picture, side);
        if (FItems[static_cast<std::size_t>(row)].Checked)
            RecolourBitmap(picture, picture, Settings());
        FBigPicture->setPixmap(QPixmap::fromImage(ImageOfBitmap(picture)));
    } catch (const std::exception&) {
        FBigPicture->clear();
    }
}

void TColoringDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The fitted size depends on the label's size, so every resize redraws the big picture.
    BigPictureRepaint();
}

} // namespace gs
