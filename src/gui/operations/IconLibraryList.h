#pragma once

#include <QAbstractListModel>
#include <QImage>
#include <QListView>
#include <QStyledItemDelegate>

#include <vector>

namespace gs {

class TIconLibraryModel;

// The rows of the library window: one per entry of a TIconLibraryModel.
// Each row shows the icon's name, its format count ("10 Formats") and a
// thumbnail; screen readers get the name and the count. Editing a row's text
// renames the entry. Call Reload after the entries changed.
class IconLibraryListModel : public QAbstractListModel {
    Q_OBJECT

public:
    // The text under the name: "<n> Formats".
    static constexpr int FormatsTextRole = Qt::UserRole + 1;

    // `formatsText` is the format count's text in the window's language, its
    // "%1" the count.
    IconLibraryListModel(TIconLibraryModel& library, QString formatsText, QObject* parent = nullptr);

    // Rebuilds every row from the library (thumbnails included).
    void Reload();
    // Rebuilds one row after its formats changed.
    void ReloadRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // An entry was renamed through its row.
    void Renamed(int row);

private:
    TIconLibraryModel& FLibrary;
    QString FFormatsText;
    std::vector<QImage> FThumbnails;
};

// Paints a library row as the window has always shown it: the thumbnail at
// (2, 2), the name centred from x = 70 between a quarter and half of the row
// height, the format count below it. The inline name editor takes the name's place.
class IconLibraryRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int RowHeight = 66;
    static constexpr int TextLeft = 70;

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};

// The list of the library window. Rows are dragged only within the list:
// while a drag hovers over another row a 2-pixel line marks where the
// dragged rows will land (that row's top edge when it lies above them, its
// bottom edge otherwise), and a drop reports the row dropped on.
class IconLibraryListView : public QListView {
    Q_OBJECT

public:
    // The format of the drags that start here; the payload tells this list
    // from any other.
    static constexpr const char* DragFormat = "application/x-glyphsmith-library-rows";

    explicit IconLibraryListView(QWidget* parent = nullptr);
    // The drag payload of this list.
    QByteArray DragPayload() const;
    // The row a drag hovers over, -1 when none.
    int HoverRow() const { return FHoverRow; }

signals:
    // The selected rows were dropped on `row`.
    void RowsDropped(int row);
    // Delete was pressed: remove the selected rows. Return or Enter: edit them.
    void DeleteRequested();
    void EditRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool IsOwnDrag(const QMimeData* mime) const;
    // The row under a drag position that the dragged rows may land on, or -1.
    int TargetRow(const QPoint& position) const;
    int FirstSelectedRow() const;
    void SetHoverRow(int row);

    int FHoverRow = -1;
};

} // namespace gs
