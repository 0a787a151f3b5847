/*
 * Holds one row per icon format section, each with its caption and two prepared pictures: the
 * true-size one and the fixed one. Fill rebuilds all rows inside a model reset, and
 * RefreshPictures re-reads only the pictures. SetTrueSize chooses which picture data() hands out
 * under PictureRole. Row heights come from SizeHintRole, so changes to pictures or mode are
 * followed by layoutChanged to make views measure again.
 */
#include "gui/icons/FormatListModel.h"

#include "core/app/IconFormatList.h"
#include "core/document/AcceleratedSkinFile.h"
#include "gui/toolkit/BitmapImages.h"

#include <QSize>

namespace gs {

FormatListModel::FormatListModel(QObject* parent) : QAbstractListModel(parent) {}

void FormatListModel::Fill(TSkinFile& document)
{
    // The reset bracket makes attached views drop their indexes and current row before the rows
    // are replaced.
    beginResetModel();
    FRows.clear();
    for (const std::string& section : IconFormatSections(document)) {
        Row row{section, QString::fromStdString(FormatCaption(document, section)), {}, {}};
        ReadPicture(document, row);
        FRows.push_back(std::move(row));
    }
    endResetModel();
}

void FormatListModel::RefreshPictures(TSkinFile& document)
{
    for (Row& row : FRows)
        ReadPicture(document, row);
    // dataChanged is sent only when rows exist, since index(0) to index(-1) would be invalid;
    // layoutChanged follows because new pictures can change row heights.
    if (!FRows.empty())
        emit dataChanged(index(0), index(rowCount() - 1));
    emit layoutChanged();
}

void FormatListModel::ReadPicture(TSkinFile& document, Row& row) const
{
    // Both pictures are cleared first, so a format that lost its picture shows none rather than
    // its old one.
    row.Picture = {};
    row.Fixed = {};
    const TBitmap* picture = document.GetImage(row.Section, "Image");
    if (picture == nullptr || picture->Empty())
        return;
    TBitmap recoloured;
    // Colouring limited to the selected image leaves the thumbnails alone.
    const bool recolour =
        !document.Colorization().SelectedImageOnly() && document.Recolour(*picture, recoloured, false);
    const TBitmap& shown = recolour ? recoloured : *picture;
    row.Picture = ImageOfBitmap(FormatRowPicture(shown, true));
    row.Fixed = ImageOfBitmap(FormatRowPicture(shown, false));
}

void FormatListModel::SetTrueSize(bool trueSize)
{
    // No signal when the mode is unchanged, so repeated calls from FillFromDocument cost nothing.
    if (FTrueSize == trueSize)
        return;
    FTrueSize = trueSize;
    // Every row is measured again.
    emit layoutChanged();
}

int FormatListModel::RowOf(const std::string& section) const
{
    for (std::size_t row = 0; row < FRows.size(); ++row)
        if (FRows[row].Section == section)
            return static_cast<int>(row);
    return -1;
}

std::string FormatListModel::SectionAt(int row) const
{
    // A row out of range, such as -1 from an invalid current index, gives an empty string, which
    // the panel treats as no selection.
    return row >= 0 && row < rowCount() ? FRows[static_cast<std::size_t>(row)].Section : std::string();
}

int FormatListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: any valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

QVariant FormatListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = FRows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return row.Caption;
    case PictureRole:
        return FTrueSize ? row.Picture : row.Fixed;
    case Qt::SizeHintRole:
        // Width 0 leaves the width to the delegate, which uses the view's. The height always comes
        // from the true-size picture's height, with the mode passed along.
        return QSize(0, FormatRowHeight(FTrueSize, row.Picture.height()));
    default:
        return {};
    }
}

} // namespace gs
