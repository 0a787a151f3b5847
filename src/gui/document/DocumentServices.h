#pragma once

namespace gs {

class Application;
class FileDialogs;
class IconImportCommands;
class TFileReplacer;
class TSkinManager;
class UserPrompt;

// What the main window lends every document window and its panels: the run
// (settings and identity), the list of open documents, the user's questions,
// the replace confirmation, the file dialogs and the import commands. All
// outlive the windows.
struct DocumentServices {
    Application& App;
    TSkinManager& Manager;
    UserPrompt& Prompt;
    TFileReplacer& Replacer;
    FileDialogs& Dialogs;
    IconImportCommands& Imports;
};

} // namespace gs
