/*
 * Builds the borderless, always-on-top About window: a label with the picture from AboutPicture
 * fills the whole window, a white version label and a hidden credits label lie over it, and OK
 * sits in the bottom-right corner. FMayClose is set only when OK is clicked, and both reject and
 * closeEvent refuse to close until then. SetAsSplash hides everything but the picture and keeps OK
 * from taking the focus. The mouse handlers move the window by the offset recorded when the left
 * button went down.
 */
#include "gui/app/AboutBox.h"

#include "core/app/AboutBox.h"
#include "core/app/Application.h"
#include "core/app/ApplicationIdentity.h"
#include "core/app/FolderTable.h"
#include "core/imaging/Bitmap.h"
#include "core/ini/AcceleratedIniFile.h"
#include "gui/toolkit/BitmapImages.h"
#include "gui/toolkit/WindowTexts.h"
#include "gui/toolkit/WindowTranslation.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace gs {

namespace {

// The class name under which both WindowTexts and SetTextsClass look up this window's texts.
constexpr const char* AboutBoxClass = "TAboutBox";
// Where the texts sit over the picture: below the rule of the splash
// picture, left of the place an edition logo takes.
constexpr int TextLeft = 28;
constexpr int VersionTop = 208;
constexpr int TextWidth = 300;
// The space between OK and the window's edges; ShowCredits uses half of it, 6 pixels, above and
// below the credits.
constexpr int Margin = 12;

} // namespace

AboutBox::AboutBox(Application& application, const TBitmap& splashPicture, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      FPicture(new QLabel(this)), FVersion(new QLabel(this)), FCredits(new QLabel(this)),
      FOK(new QPushButton(this))
{
    // Each texts(name, text) call below passes a text name together with an English text.
    const WindowTexts texts(application, AboutBoxClass);
    setObjectName("AboutBox");
    SetTextsClass(this, AboutBoxClass);
    setWindowTitle(texts("Caption", "About..."));
    setAccessibleName(windowTitle());

    const QPixmap picture = QPixmap::fromImage(ImageOfBitmap(
        AboutPicture(splashPicture, application.Folders().Path(Folder::TGM), application.Settings())));
    FPicture->setObjectName("ImageSplash");
    FPicture->setAccessibleName(QString::fromUtf8(ProductName.data(), static_cast<qsizetype>(ProductName.size())));
    FPicture->setPixmap(picture);
    FPicture->setGeometry(0, 0, picture.width(), picture.height());
    // The window takes exactly the picture's size, so width() and height() below are the
    // picture's, and OK's corner follows from them.
    setFixedSize(picture.size());

    const QString white = "color: white;";
    FVersion->setObjectName("LabelVersion");
    // The version and the credits are facts, not texts to translate.
    KeepTexts(FVersion);
    KeepTexts(FCredits);
    FVersion->setText(QString::fromStdString(AboutVersionText(application.Identity())));
    FVersion->setAccessibleName(FVersion->text());
    FVersion->setStyleSheet(white);
    // The geometry is set after the text, so that sizeHint gives the height of that text; the
    // width stays TextWidth.
    FVersion->setGeometry(TextLeft, VersionTop, TextWidth, FVersion->sizeHint().height());

    FCredits->setObjectName("LabelCredits");
    FCredits->setText(QString::fromStdString(AboutCreditsText()));
    FCredits->setAccessibleName(FCredits->text());
    FCredits->setWordWrap(true);
    FCredits->setStyleSheet(white + " font-size: 8pt;");
    // The credits stay hidden until ShowCredits gives them a place.
    FCredits->hide();

    FOK->setObjectName("sbOK");
    FOK->setText(texts("sbOK", "OK"));
    FOK->setAccessibleName(FOK->text());
    FOK->setDefault(true);
    FOK->adjustSize();
    // Moved after adjustSize, so that OK's final width and height place it Margin pixels from the
    // right and bottom edges.
    FOK->move(width() - FOK->width() - Margin, height() - FOK->height() - Margin);
    // FMayClose is set before accept, so that the close guards in reject and closeEvent let this
    // close through.
    connect(FOK, &QPushButton::clicked, this, [this] {
        FMayClose = true;
        accept();
    });
}

void AboutBox::SetAsSplash()
{
    // FSplash also keeps showEvent from giving OK the focus.
    FSplash = true;
    FVersion->hide();
    FOK->hide();
    FCredits->hide();
}

void AboutBox::ShowCredits()
{
    // The credits start half a margin below the version: with Margin = 12, that is 6 pixels under
    // its bottom edge.
    const int top = FVersion->geometry().bottom() + Margin / 2;
    // The width runs from TextLeft to Margin short of OK's left edge; with OK at x = 400, that is
    // 400 - 28 - 12 = 360 pixels.
    FCredits->setGeometry(TextLeft, top, FOK->x() - TextLeft - Margin, height() - top - Margin / 2);
    FCredits->show();
}

void AboutBox::reject()
{
    // Escape closes nothing: only OK does.
    if (FMayClose)
        QDialog::reject();
}

void AboutBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!FSplash)
        FOK->setFocus();
    // Centres the window on its own screen, or on the primary screen when it has none; with
    // neither, it stays where it is.
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void AboutBox::closeEvent(QCloseEvent* event)
{
    // Until OK is clicked, a close request from the window manager is ignored, and the window
    // stays.
    if (FMayClose)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void AboutBox::mousePressEvent(QMouseEvent* event)
{
    // The cursor's offset from the frame's top-left corner in global coordinates, so that dragging
    // keeps the grabbed point under the cursor.
    if (event->button() == Qt::LeftButton)
        FDragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
}

void AboutBox::mouseMoveEvent(QMouseEvent* event)
{
    // buttons() gives the buttons held during the move, whereas button() gives only the one that
    // caused a press.
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - FDragOffset);
    event->accept();
}

} // namespace gs
