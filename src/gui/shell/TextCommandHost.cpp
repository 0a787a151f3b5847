/*
 * Carries out the text commands that other programs send over a local socket. The server takes in
 * the raw text and hands it to the dispatcher. The dispatcher reads each command and calls back
 * into the methods here. Those methods act on the active document through the skin manager, on its
 * window through DocumentWindows, or on the frame. While any modal widget is open, the ready check
 * holds commands back.
 */
#include "gui/shell/TextCommandHost.h"

#include "core/app/SkinManager.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/document/DocumentViews.h"
#include "gui/document/DocumentWindow.h"
#include "gui/shell/DocumentWindows.h"
#include "gui/shell/FileCommands.h"
#include "gui/shell/PreferencesRunner.h"
#include "platform/LocalTextCommandChannel.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace gs {

namespace {

// The button numbers a message box reports back, as the callers of
// "ShowMessage" know them (1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No).
int ButtonNumber(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return 1;
    case QMessageBox::Cancel: return 2;
    case QMessageBox::Abort: return 3;
    case QMessageBox::Retry: return 4;
    case QMessageBox::Ignore: return 5;
    case QMessageBox::Yes: return 6;
    case QMessageBox::No: return 7;
    // Any other answer, such as NoButton when the box is closed with Escape or its title bar, is
    // reported as 2, the Cancel number.
    default: return 2;
    }
}

// The buttons of a message-box style's low four bits.
QMessageBox::StandardButtons StyleButtons(int style)
{
    // The low four bits pick the buttons and the next four pick the icon; for example style 0x24
    // gives Yes and No with the Question icon.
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
    switch (style & 0xF0) {
    case 0x10: return QMessageBox::Critical;
    case 0x20: return QMessageBox::Question;
    case 0x30: return QMessageBox::Warning;
    case 0x40: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

TextCommandHost::TextCommandHost(QWidget& frame, TSkinManager& manager, DocumentWindows& windows, FileCommands& files,
                                 PreferencesRunner& preferences, TVersionInfo version)
    : FFrame(frame),
      FManager(manager),
      FWindows(windows),
      FFiles(files),
      FPreferences(preferences),
      FServer(std::make_unique<TextCommandServer>())
{
    // The dispatcher needs both this host and the server, so it is made here, after the
    // initializer list has made the server.
    FDispatcher = std::make_unique<TTextCommandDispatcher>(*this, *FServer, version);
    FServer->SetHandler([this](const std::string& text, TTextCommandConnection sender) {
        FDispatcher->Receive(text, sender);
    });
    FServer->SetClosedHandler([this](TTextCommandConnection connection) { FDispatcher->ConnectionClosed(connection); });
    // The check is false while a modal widget is active, so commands wait until it closes.
    FServer->SetReadyCheck([] { return QApplication::activeModalWidget() == nullptr; });
}

TextCommandHost::~TextCommandHost() = default;

bool TextCommandHost::Listen(const QString& socketPath) { return FServer->Listen(socketPath); }

bool TextCommandHost::HasDocument() const { return FManager.Active() != nullptr; }

void TextCommandHost::SelectSection(const std::string& section)
{
    // An empty key selects the section alone. Nothing happens when no document window is active.
    if (DocumentWindow* window = FWindows.ActiveDocumentWindow())
        window->SelectAttribute(section, {});
}

void TextCommandHost::SelectKey(const std::string& section, const std::string& key)
{
    if (DocumentWindow* window = FWindows.ActiveDocumentWindow())
        window->SelectAttribute(section, key);
}

void TextCommandHost::SetKey(const std::string& section, const std::string& key, const std::string& value)
{
    TSkinFile* document = FManager.Active();
    // The document is marked modified, so the change counts as unsaved. Its window then refreshes
    // its formats and all its views, so the new value shows.
    document->WriteString(section, key, value);
    document->SetModified();
    if (DocumentWindow* window = FWindows.ActiveDocumentWindow()) {
        window->RefreshFormats();
        window->Dispatch(veRefreshAll);
    }
}

std::string TextCommandHost::GetKey(const std::string& section, const std::string& key)
{
    return FManager.Active()->ReadString(section, key, {});
}

void TextCommandHost::ReloadImages()
{
    if (DocumentWindow* window = FWindows.ActiveDocumentWindow())
        window->Dispatch(veImagesChanged);
}

void TextCommandHost::Repaint()
{
    if (DocumentWindow* window = FWindows.ActiveDocumentWindow())
        window->ReloadPreviews();
}

void TextCommandHost::ShowPreferences() { FPreferences.Show(); }

void TextCommandHost::OpenFile(const std::string& path) { FFiles.OpenNamedFile(path); }

void TextCommandHost::CloseDocument() { FFiles.Close(); }

void TextCommandHost::SaveDocument() { FFiles.Save(); }

void TextCommandHost::AddSection(const std::string& section)
{
    TSkinFile* document = FManager.Active();
    // Writing a key makes the section; the key itself goes again.
    document->WriteString(section, "Tmp", {});
    document->DeleteKey(section, "Tmp");
    // The new section is selected before the formats are refreshed.
    SelectSection(section);
    if (DocumentWindow* window = FWindows.ActiveDocumentWindow())
        window->RefreshFormats();
}

bool TextCommandHost::SectionExists(const std::string& section)
{
    return FManager.Active()->SectionExists(section);
}

bool TextCommandHost::KeyExists(const std::string& section, const std::string& key)
{
    return FManager.Active()->ValueExists(section, key);
}

void TextCommandHost::Shutdown() { FFrame.close(); }

void TextCommandHost::NewDocument() { FFiles.NewIcon(); }

std::string TextCommandHost::OpenedDocumentName()
{
    return FManager.Active()->SourceFileName();
}

int TextCommandHost::ShowMessage(int style, const std::string& caption, const std::string& text)
{
    QMessageBox box(StyleIcon(style), QString::fromStdString(caption), QString::fromStdString(text),
                    StyleButtons(style), &FFrame);
    box.setObjectName("TextCommandMessage");
    box.setAccessibleName(QString::fromStdString(caption));
    // While exec() runs, application modality blocks the other windows. The box also counts as the
    // active modal widget, so the ready check holds further commands until it closes.
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    // The clicked button is turned into the number the caller expects, for example Retry becomes
    // 4.
    return ButtonNumber(box.standardButton(box.clickedButton()));
}

void TextCommandHost::SetWindowBounds(const TWindowBounds& bounds)
{
    // A maximized or minimized frame is restored first, so that the given bounds are the ones
    // shown on screen.
    if (FFrame.isMaximized() || FFrame.isMinimized())
        FFrame.showNormal();
    FFrame.setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
}

void TextCommandHost::BringToFront()
{
    // A minimized frame is restored before it is raised and activated, so it comes to the front in
    // view.
    if (FFrame.isMinimized())
        FFrame.showNormal();
    FFrame.raise();
    FFrame.activateWindow();
}

} // namespace gs
