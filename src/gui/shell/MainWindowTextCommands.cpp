/*
 * Connects the local text-command server to the main window. The server hands each received text
 * and sender to a TTextCommandDispatcher, which calls back into this object for each command:
 * selecting or writing keys and sections of the active document, opening, saving, closing or
 * creating documents, showing message boxes and moving the window. A connection that closes is
 * reported to the dispatcher as well. The server's ready check answers false while any modal
 * widget is open. Message boxes take a numeric style whose low four bits choose the buttons and
 * next four bits the icon, and they report the clicked button as a number.
 */
#include "gui/shell/MainWindowTextCommands.h"

#include "core/document/DocumentViews.h"
#include "gui/document/DocumentWindow.h"
#include "gui/shell/MainWindow.h"
#include "platform/LocalTextCommandChannel.h"

#include <QApplication>
#include <QMessageBox>

namespace gs {

namespace {

// The button numbers a message box reports back, as the callers of
// "ShowMessage" know them (1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No).
int ButtonNumber(QMessageBox::StandardButton button)
{
    // Any other button, including none when the box is closed without a listed button, reports 2,
    // the same as Cancel.
    switch (button) {
    case QMessageBox::Ok: return 1;
    case QMessageBox::Cancel: return 2;
    case QMessageBox::Abort: return 3;
    case QMessageBox::Retry: return 4;
    case QMessageBox::Ignore: return 5;
    case QMessageBox::Yes: return 6;
    case QMessageBox::No: return 7;
    default: return 2;
    }
}

// The buttons of a message-box style's low four bits.
QMessageBox::StandardButtons StyleButtons(int style)
{
    // For example style 0x24: the low bits 4 give Yes and No, and StyleIcon reads 0x20 as
    // Question; low values 0 and 6 to 15 give OK alone.
    switch (style & 0xF) {
    case 1: return QMessageBox::Ok | QMessageBox::Cancel;
    case 2: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case 3: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case 4: return QMessageBox::Yes | QMessageBox::No;
    case 5: return QMessageBox::Retry | QMessageBox::Cancel;
    default: return QMessageBox::Ok;
    }
}

QMessageBox::Icon StyleIcon(int style)
{
    // Only 0x10 to 0x40 choose an icon; other values of these bits give none, and bits above 0xFF
    // are ignored by both helpers.
    switch (style & 0xF0) {
    case 0x10: return QMessageBox::Critical;
    case 0x20: return QMessageBox::Question;
    case 0x30: return QMessageBox::Warning;
    case 0x40: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

MainWindowTextCommands::MainWindowTextCommands(MainWindow& window, TVersionInfo version)
    : FWindow(window), FServer(std::make_unique<TextCommandServer>())
{
    // The dispatcher is made in the body, once FServer exists, because it takes the server; the
    // handlers set next reach it through FDispatcher.
    FDispatcher = std::make_unique<TTextCommandDispatcher>(*this, *FServer, version);
    FServer->SetHandler([this](const std::string& text, TTextCommandConnection sender) {
        FDispatcher->Receive(text, sender);
    });
    FServer->SetClosedHandler([this](TTextCommandConnection connection) { FDispatcher->ConnectionClosed(connection); });
    // The ready check answers false while any modal widget is open, including the box that
    // ShowMessage runs.
    FServer->SetReadyCheck([] { return QApplication::activeModalWidget() == nullptr; });
}

MainWindowTextCommands::~MainWindowTextCommands() = default;

bool MainWindowTextCommands::Listen(const QString& socketPath) { return FServer->Listen(socketPath); }

bool MainWindowTextCommands::HasDocument() const { return FWindow.Manager().Active() != nullptr; }

void MainWindowTextCommands::SelectSection(const std::string& section)
{
    if (DocumentWindow* window = FWindow.ActiveDocumentWindow())
        window->SelectAttribute(section, {});
}

void MainWindowTextCommands::SelectKey(const std::string& section, const std::string& key)
{
    if (DocumentWindow* window = FWindow.ActiveDocumentWindow())
        window->SelectAttribute(section, key);
}

void MainWindowTextCommands::SetKey(const std::string& section, const std::string& key, const std::string& value)
{
    // After the write, the document is marked modified and its window refreshes formats and is
    // sent veRefreshAll, so the new value shows at once.
    TSkinFile* document = FWindow.Manager().Active();
    document->WriteString(section, key, value);
    document->SetModified();
    if (DocumentWindow* window = FWindow.ActiveDocumentWindow()) {
        window->RefreshFormats();
        window->Dispatch(veRefreshAll);
    }
}

std::string MainWindowTextCommands::GetKey(const std::string& section, const std::string& key)
{
    // A missing key reads as an empty string.
    return FWindow.Manager().Active()->ReadString(section, key, {});
}

void MainWindowTextCommands::ReloadImages()
{
    if (DocumentWindow* window = FWindow.ActiveDocumentWindow())
        window->Dispatch(veImagesChanged);
}

void MainWindowTextCommands::Repaint()
{
    if (DocumentWindow* window = FWindow.ActiveDocumentWindow())
        window->ReloadPreviews();
}

// There is no Preferences window yet; its menu entry is disabled too.
void MainWindowTextCommands::ShowPreferences() {}

void MainWindowTextCommands::OpenFile(const std::string& path) { FWindow.OpenNamedFile(path); }

void MainWindowTextCommands::CloseDocument() { FWindow.FileClose(); }

void MainWindowTextCommands::SaveDocument() { FWindow.FileSave(); }

void MainWindowTextCommands::AddSection(const std::string& section)
{
    TSkinFile* document = FWindow.Manager().Active();
    // Writing a key makes the section; the key itself goes again.
    document->WriteString(section, "Tmp", {});
    document->DeleteKey(section, "Tmp");
    // The new section is selected before formats are refreshed, the same order SetKey does not
    // need because it selects nothing.
    SelectSection(section);
    if (DocumentWindow* window = FWindow.ActiveDocumentWindow())
        window->RefreshFormats();
}

bool MainWindowTextCommands::SectionExists(const std::string& section)
{
    return FWindow.Manager().Active()->SectionExists(section);
}

bool MainWindowTextCommands::KeyExists(const std::string& section, const std::string& key)
{
    return FWindow.Manager().Active()->ValueExists(section, key);
}

void MainWindowTextCommands::Shutdown() { FWindow.close(); }

void MainWindowTextCommands::NewDocument() { FWindow.FileNewIcon(); }

std::string MainWindowTextCommands::OpenedDocumentName()
{
    return FWindow.Manager().Active()->SourceFileName();
}

int MainWindowTextCommands::ShowMessage(int style, const std::string& caption, const std::string& text)
{
    QMessageBox box(StyleIcon(style), QString::fromStdString(caption), QString::fromStdString(text),
                    StyleButtons(style), &FWindow);
    box.setObjectName("TextCommandMessage");
    box.setAccessibleName(QString::fromStdString(caption));
    // Application modality blocks every window until the box is answered; exec returns only then,
    // and the clicked button is mapped to its number.
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return ButtonNumber(box.standardButton(box.clickedButton()));
}

void MainWindowTextCommands::SetWindowBounds(const TWindowBounds& bounds)
{
    // The bounds are applied to the normal state, so a maximized or minimized window is restored
    // first.
    if (FWindow.isMaximized() || FWindow.isMinimized())
        FWindow.showNormal();
    FWindow.setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
}

void MainWindowTextCommands::BringToFront()
{
    // Raising alone leaves a minimized window minimized, so it is restored before being raised and
    // activated.
    if (FWindow.isMinimized())
        FWindow.showNormal();
    FWindow.raise();
    FWindow.activateWindow();
}

} // namespace gs
