/*
 * Makes a window accept drops and opens, through the callback it was given, each local file that a
 * drop names.
 */
#include "gui/shell/FileDropTarget.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace gs {

namespace {

// Dropped file names longer than this are not taken.
constexpr qsizetype MaxDroppedNameLength = 1024;

} // namespace

// The filter is parented to the window, so it is deleted with it, and it sees the window's own
// drag events.
FileDropTarget::FileDropTarget(QWidget& window, FileOpener openFile) : QObject(&window), FOpenFile(std::move(openFile))
{
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

bool FileDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    // Drag-enter is always consumed here; the proposed action is accepted only when the data
    // carries URLs, so other drags are refused.
    if (event->type() == QEvent::DragEnter) {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        if (enter->mimeData()->hasUrls())
            enter->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QList<QUrl> urls = drop->mimeData()->urls();
        drop->acceptProposedAction();
        for (const QUrl& url : urls) {
            const QString file = url.toLocalFile();
            // URLs that are not local files give an empty string and are skipped, as are names
            // longer than MaxDroppedNameLength characters.
            if (!file.isEmpty() && file.size() <= MaxDroppedNameLength)
                FOpenFile(file.toStdString());
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace gs
