#pragma once

#include <QAbstractListModel>
#include <QImage>

#include <string>
#include <vector>

namespace gs {

class TSkinFile;

// The rows of the formats panel: one per Icon section of the document, in
// document order, with its caption and its picture as the panel draws it
// (true size, or 32 x 32 in fixed mode; recoloured while the document's
// colouring is on). A row's display and accessible text is its caption.
class FormatListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        PictureRole = Qt::UserRole + 1, // the picture the row draws (a QImage; null without one)
    };

    explicit FormatListModel(QObject* parent = nullptr);

    // Rebuilds every row from the document.
    void Fill(TSkinFile& document);
    // Reads the pictures again (the files changed on disk or the colouring did).
    void RefreshPictures(TSkinFile& document);
    void SetTrueSize(bool trueSize);
    bool TrueSize() const { return FTrueSize; }

    // The row of a section, or -1.
    int RowOf(const std::string& section) const;
    std::string SectionAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Row {
        std::string Section;
        QString Caption;
        QImage Picture;  // true size
        QImage Fixed;    // 32 x 32
    };
    void ReadPicture(TSkinFile& document, Row& row) const;

    std::vector<Row> FRows;
    bool FTrueSize = true;
};

} // namespace gs
