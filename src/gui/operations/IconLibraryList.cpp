/*
 * Three pieces make up the library window's list. IconLibraryListModel turns a TIconLibraryModel
 * into rows: it caches one thumbnail per entry and reads names and format counts from the library
 * on each request. IconLibraryRowDelegate draws each row and places the rename editor.
 * IconLibraryListView handles keys and drags: only its own drags are accepted, the hovered target
 * row is tracked and drops are reported through RowsDropped, with no rows moved by the view
 * itself. The row count comes from the cached thumbnails, so the library's owner must call Reload
 * or ReloadRow after changing entries.
 */
#include "gui/operations/IconLibraryList.h"

#include "core/operations/IconLibraryModel.h"
#include "gui/toolkit/BitmapImages.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPalette>

#include <utility>

namespace gs {

namespace {

QImage ThumbnailOf(const TBitmapList& bitmaps)
{
    // An entry without a thumbnail gets a null QImage, which the delegate and the drag skip
    // drawing.
    const TBitmap thumbnail = LibraryThumbnail(bitmaps);
    return thumbnail.Empty() ? QImage() : ImageOfBitmap(thumbnail);
}

} // namespace

// --- rows ---

IconLibraryListModel::IconLibraryListModel(TIconLibraryModel& library, QString formatsText, QObject* parent)
    : QAbstractListModel(parent), FLibrary(library), FFormatsText(std::move(formatsText))
{
}

void IconLibraryListModel::Reload()
{
    // The reset brackets the rebuild so views drop every index into the old rows. Since rowCount
    // is the size of FThumbnails, that size matches EntryCount afterwards.
    beginResetModel();
    FThumbnails.clear();
    for (std::size_t index = 0; index < FLibrary.EntryCount(); ++index)
        FThumbnails.push_back(ThumbnailOf(FLibrary.Bitmaps(index)));
    endResetModel();
}

void IconLibraryListModel::ReloadRow(int row)
{
    // Rows outside the cached range are ignored.
    if (row < 0 || row >= rowCount())
        return;
    FThumbnails[static_cast<std::size_t>(row)] = ThumbnailOf(FLibrary.Bitmaps(static_cast<std::size_t>(row)));
    emit dataChanged(index(row), index(row));
}

int IconLibraryListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(FThumbnails.size());
}

QVariant IconLibraryListModel::data(const QModelIndex& index, int role) const
{
    // Rows beyond the cached thumbnails yield an empty value even if the library has grown since
    // the last Reload.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    const QString name = QString::fromStdString(FLibrary.Name(row));
    // With FFormatsText "%1 Formats" and 10 bitmaps this gives "10 Formats".
    const QString formats = FFormatsText.arg(FLibrary.Bitmaps(row).Count());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return name;
    case FormatsTextRole:
        return formats;
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        // Screen readers and tooltips get both parts, e.g. "Folder, 10 Formats".
        return name + ", " + formats;
    case Qt::DecorationRole:
        return FThumbnails[row];
    default:
        return {};
    }
}

bool IconLibraryListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the edit role on a valid, cached row of an editable library renames; anything else
    // reports failure to the view.
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount() || !FLibrary.Editable())
        return false;
    FLibrary.Rename(static_cast<std::size_t>(index.row()), value.toString().toStdString());
    emit dataChanged(index, index);
    // Renamed follows dataChanged so its listeners already see the new name.
    emit Renamed(index.row());
    return true;
}

Qt::ItemFlags IconLibraryListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractListModel::flags(index);
    // A read-only library gives rows that can be selected but neither renamed, dragged nor dropped
    // on.
    if (index.isValid() && FLibrary.Editable())
        flags |= Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    return flags;
}

// --- painting ---

void IconLibraryRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    const QRect row = option.rect;
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const QPalette& palette = option.palette;
    painter->save();
    painter->fillRect(row, selected ? palette.highlight() : palette.base());
    painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());

    const int height = row.height();
    // With the 66-pixel row, height / 4 = 16 and height / 2 = 33. The name band spans y + 16 to y
    // + 32 and the count band starts at y + 33, both 16 high and starting 70 pixels in.
    const QRect nameArea(row.left() + TextLeft, row.top() + height / 4, row.width() - TextLeft, height / 4);
    const QRect countArea(row.left() + TextLeft, row.top() + height / 2, row.width() - TextLeft, height / 4);
    // The name is elided to the band's width; the count is drawn as it is.
    painter->drawText(nameArea, Qt::AlignCenter | Qt::TextSingleLine,
                      option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                    nameArea.width()));
    painter->drawText(countArea, Qt::AlignCenter | Qt::TextSingleLine,
                      index.data(IconLibraryListModel::FormatsTextRole).toString());

    const QImage thumbnail = index.data(Qt::DecorationRole).value<QImage>();
    if (!thumbnail.isNull())
        painter->drawImage(row.topLeft() + QPoint(2, 2), thumbnail);
    painter->restore();
}

QSize IconLibraryRowDelegate::sizeHint(const QStyleOptionViewItem& /*option*/, const QModelIndex& /*index*/) const
{
    // The list stretches each row to its own width; the text area narrows with it.
    return QSize(TextLeft, RowHeight);
}

void IconLibraryRowDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                  const QModelIndex& /*index*/) const
{
    const QRect row = option.rect;
    const int height = editor->sizeHint().height();
    // The editor is centred on 3/8 of the row height, the middle of the name band. For a 66-pixel
    // row and a 20-pixel editor its top is row top + 24 - 10 = 14. Its width stays at least 20
    // pixels.
    editor->setGeometry(row.left() + TextLeft, row.top() + row.height() * 3 / 8 - height / 2,
                        std::max(20, row.width() - TextLeft - 2), height);
}

// --- the list and its drags ---

IconLibraryListView::IconLibraryListView(QWidget* parent) : QListView(parent)
{
    // Extended selection lets several rows move in one drag. Uniform sizes hold because the
    // delegate gives every row the same height.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // Only the platform's edit key starts an in-place rename, because Return is taken by
    // keyPressEvent for EditRequested.
    setEditTriggers(QAbstractItemView::EditKeyPressed);
}

QByteArray IconLibraryListView::DragPayload() const
{
    // The payload is this view's address as a number, so a drag started by another list instance
    // carries a different payload.
    return QByteArray::number(reinterpret_cast<quintptr>(this));
}

bool IconLibraryListView::IsOwnDrag(const QMimeData* mime) const
{
    // A drag from anywhere else, other instances of this list included, fails this test and is
    // refused.
    return mime != nullptr && mime->hasFormat(DragFormat) && mime->data(DragFormat) == DragPayload();
}

int IconLibraryListView::FirstSelectedRow() const
{
    // Finds the lowest selected row without relying on the order of selectedIndexes; -1 when
    // nothing is selected.
    int first = -1;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        if (first < 0 || index.row() < first)
            first = index.row();
    return first;
}

int IconLibraryListView::TargetRow(const QPoint& position) const
{
    const QModelIndex index = indexAt(position);
    // Empty space and the selected (dragged) rows are not targets, so rows are never dropped onto
    // themselves.
    if (!index.isValid() || selectionModel()->isSelected(index))
        return -1;
    return index.row();
}

void IconLibraryListView::SetHoverRow(int row)
{
    // Repaints only when the hovered row actually changes, not on every mouse move.
    if (row == FHoverRow)
        return;
    // The line of the previous row goes before the new one is drawn.
    FHoverRow = row;
    viewport()->update();
}

void IconLibraryListView::keyPressEvent(QKeyEvent* event)
{
    // While a name is edited in place the keys belong to the editor.
    if (state() != QAbstractItemView::EditingState && event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_Delete) {
            emit DeleteRequested();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            emit EditRequested();
            event->accept();
            return;
        }
    }
    QListView::keyPressEvent(event);
}

void IconLibraryListView::startDrag(Qt::DropActions /*supportedActions*/)
{
    // No drag starts with an empty selection or when the current row is not drag-enabled, as in a
    // read-only library.
    if (FirstSelectedRow() < 0 || !(model()->flags(currentIndex()) & Qt::ItemIsDragEnabled))
        return;
    auto* mime = new QMimeData;
    mime->setData(DragFormat, DragPayload());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    const QImage thumbnail = currentIndex().data(Qt::DecorationRole).value<QImage>();
    if (!thumbnail.isNull())
        drag->setPixmap(QPixmap::fromImage(thumbnail));
    // exec blocks until the drop or the cancel; the hover line is cleared afterwards whatever the
    // outcome.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    SetHoverRow(-1);
}

void IconLibraryListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!IsOwnDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    // The enter event must be accepted for the view to receive move events.
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void IconLibraryListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!IsOwnDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    const int row = TargetRow(event->position().toPoint());
    SetHoverRow(row);
    event->setDropAction(Qt::MoveAction);
    // Over a non-target the drag is ignored, which shows the no-drop cursor, and the line has
    // already been cleared by the -1 row.
    if (row >= 0)
        event->accept();
    else
        event->ignore();
}

void IconLibraryListView::dragLeaveEvent(QDragLeaveEvent* event)
{
    SetHoverRow(-1);
    event->accept();
}

void IconLibraryListView::dropEvent(QDropEvent* event)
{
    // Cleared first so the line disappears even when the drop is refused.
    SetHoverRow(-1);
    if (!IsOwnDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    const int row = TargetRow(event->position().toPoint());
    if (row < 0) {
        event->ignore();
        return;
    }
    // The window moves the entries; the drag that started here removes no rows itself.
    event->setDropAction(Qt::MoveAction);
    event->accept();
    emit RowsDropped(row);
}

void IconLibraryListView::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    if (FHoverRow < 0 || model() == nullptr)
        return;
    const QRect row = visualRect(model()->index(FHoverRow, 0));
    // The line goes on the side facing the dragged rows. With the selection starting at row 5,
    // hovering row 2 draws at row 2's top and hovering row 7 draws at row 7's bottom.
    const int y = FHoverRow < FirstSelectedRow() ? row.top() : row.bottom() - 1;
    QPainter painter(viewport());
    // A 2-pixel band in the palette's text colour, painted over the list's own painting.
    painter.fillRect(QRect(row.left(), y, row.width(), 2), palette().text());
}

} // namespace gs
