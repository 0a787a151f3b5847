/*
 * Answers the core's clipboard reads from the system clipboard and puts a picture, with its path
 * as text, back on it. Pictures pass through the conversions in BitmapImages.
 */
#include "gui/toolkit/QtClipboard.h"

#include "gui/toolkit/BitmapImages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace gs {

std::vector<std::string> QtClipboardSource::FileList() const
{
    std::vector<std::string> files;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // No clipboard data, or data without URLs, gives an empty list.
    if (data == nullptr || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files.push_back(url.toLocalFile().toStdString());
    return files;
}

std::string QtClipboardSource::Text() const { return QGuiApplication::clipboard()->text().toStdString(); }

bool QtClipboardSource::GetBitmap(TBitmap& picture) const
{
    const QImage image = QGuiApplication::clipboard()->image();
    // Returns false and leaves picture untouched when the clipboard holds no image.
    if (image.isNull())
        return false;
    picture = BitmapOfImage(image);
    return true;
}

void PutPictureOnClipboard(const TBitmap& picture, const std::string& text)
{
    auto* data = new QMimeData;
    // Pasted pictures are opaque where other programs read them without alpha.
    data->setImageData(ImageOfBitmap(picture).convertToFormat(QImage::Format_RGB32));
    data->setText(QString::fromStdString(text));
    // setMimeData takes ownership of data, which is why it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace gs
