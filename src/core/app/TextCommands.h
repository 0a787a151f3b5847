#pragma once

#include "core/app/ApplicationIdentity.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gs {

// The names of the text commands another program may send, in the order that
// numbers them: a command's number is its position here plus one.
inline constexpr std::array<std::string_view, 26> TextCommandNames = {
    "SelectSection", "SelectKey", "SetKey", "GetKey", "ReloadImages", "Repaint", "Preferences",
    "OpenSkin", "CloseSkin", "SaveSkin", "AddSection", "CheckSectionExists", "CheckKeyExists",
    "Shutdown", "GetVersion", "Generate", "NewSkin", "SetSetting", "GetOpenedSkin", "ShowMessage",
    "SetWindowBounds", "RegisterMessageTarget", "BringToFront", "HighlightButtonOrder", "AddButton",
    "AttributePopupMenu"};

enum class TTextCommand {
    SelectSection = 1, SelectKey, SetKey, GetKey, ReloadImages, Repaint, Preferences, OpenSkin,
    CloseSkin, SaveSkin, AddSection, CheckSectionExists, CheckKeyExists, Shutdown, GetVersion,
    Generate, NewSkin, SetSetting, GetOpenedSkin, ShowMessage, SetWindowBounds,
    RegisterMessageTarget, BringToFront, HighlightButtonOrder, AddButton, AttributePopupMenu
};

// Reads a text command "<Name><first><second>rest". The name is the first one
// of TextCommandNames, in their order, whose first occurrence in the text
// (any letter case) comes directly after the opening "<"; the character after
// the name is taken as its closing ">". An argument is set only when its
// brackets hold something, the rest only when something is left. Returns the
// command number 1-26, or -1 (outputs untouched) for an empty text, one not
// beginning with "<" or one naming no command.
int ParseTextCommand(const std::string& text, std::string& first, std::string& second, std::string& rest);

// Left, top, width and height read from four decimal numbers separated by
// blanks, tabs or commas; nothing when the text holds anything else.
struct TWindowBounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TWindowBounds&) const = default;
};
std::optional<TWindowBounds> ParseWindowBounds(const std::string& text);

// Text commands travel between programs as frames: the length of the UTF-8
// text as four bytes, most significant first, then the text. An empty frame
// tells the sender that its command has been handled.
inline constexpr std::size_t MaxTextCommandBytes = 64 * 1024;
// The frame of a text; throws gs::Exception when the text is longer than MaxTextCommandBytes.
std::string FrameTextCommand(const std::string& text);

// Cuts the frames out of bytes as they arrive. A frame whose length exceeds
// MaxTextCommandBytes spoils the stream: Failed() turns true and nothing
// more is taken.
class TTextCommandFrameReader {
public:
    void Append(const char* data, std::size_t size);
    // The text of the next complete frame; nothing while it has not fully arrived.
    std::optional<std::string> Next();
    bool Failed() const { return FFailed; }

private:
    std::string FBuffer;
    bool FFailed = false;
};

// Identifies the connection a text command came on; 0 is none.
using TTextCommandConnection = std::uint64_t;

// What the text commands do in the windows. The program's text-command host
// implements it; every call comes on the main thread. "The document" is the
// active one.
class TTextCommandWindow {
public:
    virtual ~TTextCommandWindow() = default;
    virtual bool HasDocument() const = 0;
    virtual void SelectSection(const std::string& section) = 0;
    virtual void SelectKey(const std::string& section, const std::string& key) = 0;
    // Changes a key of the document, which becomes modified, and refreshes its window.
    virtual void SetKey(const std::string& section, const std::string& key, const std::string& value) = 0;
    virtual std::string GetKey(const std::string& section, const std::string& key) = 0;
    virtual void ReloadImages() = 0;
    virtual void Repaint() = 0;
    virtual void ShowPreferences() = 0;
    // Opens a file named by the other program (TFileOpener::OpenNamedFile):
    // one that cannot be opened is told to the user by its name.
    virtual void OpenFile(const std::string& path) = 0;
    virtual void CloseDocument() = 0;
    virtual void SaveDocument() = 0;
    // Makes the section exist in the document and selects it.
    virtual void AddSection(const std::string& section) = 0;
    virtual bool SectionExists(const std::string& section) = 0;
    virtual bool KeyExists(const std::string& section, const std::string& key) = 0;
    // Closes the main window, which ends the program.
    virtual void Shutdown() = 0;
    virtual void NewDocument() = 0;
    // The source file name of the document.
    virtual std::string OpenedDocumentName() = 0;
    // A message box owned by the main window; the button pressed.
    virtual int ShowMessage(int style, const std::string& caption, const std::string& text) = 0;
    virtual void SetWindowBounds(const TWindowBounds& bounds) = 0;
    virtual void BringToFront() = 0;
};

// Carries texts to the programs connected to this one.
class TTextCommandTransport {
public:
    virtual ~TTextCommandTransport() = default;
    // Sends the text on the connection; false when it is gone.
    virtual bool Send(TTextCommandConnection connection, const std::string& text) = 0;
};

// Handles the text commands this program receives: parses them, applies the
// rule that document commands do nothing without a document, calls the
// window side and sends the replies back on the sender's connection (or to
// the registered target). It also sends the program's own notifications to
// the registered target. Main thread only.
class TTextCommandDispatcher {
public:
    // The window side and transport must outlive the dispatcher.
    TTextCommandDispatcher(TTextCommandWindow& window, TTextCommandTransport& transport, TVersionInfo version);

    // Handles one received text; a text that is no text command is ignored.
    // Returns the command's number, or -1 when the text was ignored.
    int Receive(const std::string& text, TTextCommandConnection sender);
    // Sends the text to `target`, or when that is 0 to the registered target;
    // nothing is sent, and that is logged, when neither is given.
    void SendTextMessage(const std::string& text, TTextCommandConnection target = 0);
    // Forgets a closed connection, the registered target too when it was that one.
    void ConnectionClosed(TTextCommandConnection connection);
    TTextCommandConnection MessageTarget() const { return FMessageTarget; }

private:
    void Execute(TTextCommand command, const std::string& first, const std::string& second,
                 const std::string& rest, TTextCommandConnection sender);

    TTextCommandWindow& FWindow;
    TTextCommandTransport& FTransport;
    TVersionInfo FVersion;
    TTextCommandConnection FMessageTarget = 0;
};

// Whether the command does nothing while no document is open.
bool TextCommandNeedsDocument(TTextCommand command);

} // namespace gs
