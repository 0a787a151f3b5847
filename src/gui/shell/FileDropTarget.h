#pragma once

#include <QObject>

#include <functional>
#include <string>

class QWidget;

namespace gs {

// Takes the files dropped on a window and opens each.
class FileDropTarget : public QObject {
    Q_OBJECT

public:
    using FileOpener = std::function<void(const std::string& file)>;

    // `window` accepts drops from now on.
    FileDropTarget(QWidget& window, FileOpener openFile);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FileOpener FOpenFile;
};

} // namespace gs
