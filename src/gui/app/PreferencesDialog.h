#pragma once

#include "core/app/LanguageChoice.h"
#include "core/app/Preferences.h"
#include "gui/app/TranslationDialog.h"
#include "gui/toolkit/WindowTexts.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QTreeWidget;

namespace gs {

class Application;
class FileDialogs;
class UserPrompt;

// How the Preferences window is opened: the pages to show (the page to open
// on is put in front when missing), whether it is the first start after an
// update (Cancel disabled), whether documents are open (the language cannot
// change then), and the applications installed on the desktop.
struct PreferencesOptions {
    std::vector<TPreferencesPage> Pages = StandardPreferencePages();
    std::optional<TPreferencesPage> ActivePage;
    bool FirstStart = false;
    bool DocumentsOpen = false;
    std::vector<TDesktopApplication> Installed;
    // "Select this language": who is told and asked, the windows whose texts
    // a new language collects, and what restarts the program afterwards.
    // Without a prompt or a restart the language cannot be changed.
    UserPrompt* Prompt = nullptr;
    std::function<std::vector<WindowMaker>()> HarvestedWindows;
    std::function<void()> Restart;
};

// "Program preferences": a navigation tree of the shown pages and the pages
// "Image editors", "File Types", "Language" and "Interface". The window only
// shows and collects: the list rules are TEditorList's, OK and Apply run
// ApplyPreferences, then `applied` lets the main window follow the settings.
class PreferencesDialog : public QDialog {
    Q_OBJECT

public:
    PreferencesDialog(Application& application, FileDialogs& dialogs, PreferencesOptions options,
                      std::function<void()> applied, QWidget* parent = nullptr);

    // OK and Apply; also what the language selection would call.
    void ApplyAction();
    TPreferencesPage ActivePage() const;
    const TEditorList& Editors() const { return FEditors; }
    // Cancel and Escape; refused at the first start after an update.
    void reject() override;

private:
    QWidget* CreateEditorsPage();
    QWidget* CreateFileTypesPage();
    QWidget* CreateLanguagePage();
    QWidget* CreateInterfacePage();
    // The page's caption in the program's language.
    QString LocalPageCaption(TPreferencesPage page) const;
    QWidget* PageFrame(TPreferencesPage page, QWidget* content);
    void ShowPage(TPreferencesPage page);
    void FillEditorList(int select);
    void EditorSelected();
    void AddEditor(const TImageEditor& editor);
    std::string ChooseProgram();
    void Changed();
    // Language
    void UpdateLanguageControls();
    void FillLanguages(const std::string& select);
    void CreateLanguage();
    void SelectLanguage();
    void EditTranslation();

    Application& FApplication;
    FileDialogs& FDialogs;
    FileDialogTexts FProgramDialog;
    PreferencesOptions FOptions;
    std::function<void()> FApplied;
    TPreferencesState FState;
    TEditorList FEditors;
    std::vector<TPreferencesPage> FShown;
    bool FFilling = false;

    QTreeWidget* FTree = nullptr;
    QStackedWidget* FStack = nullptr;
    std::vector<std::pair<TPreferencesPage, QWidget*>> FPages;
    QPushButton* FApply = nullptr;
    QPushButton* FCancel = nullptr;
    // Image editors
    QTreeWidget* FEditorList = nullptr;
    QLineEdit* FEditorName = nullptr;
    QLineEdit* FEditorFile = nullptr;
    QLabel* FEditorNameLabel = nullptr;
    QLabel* FEditorFileLabel = nullptr;
    QPushButton* FBrowse = nullptr;
    QPushButton* FRemove = nullptr;
    QPushButton* FMoveUp = nullptr;
    QPushButton* FMoveDown = nullptr;
    // File Types
    QTreeWidget* FAssocList = nullptr;
    QCheckBox* FGuard = nullptr;
    QCheckBox* FShellIntegration = nullptr;
    // Language
    std::vector<std::string> FLanguages;
    bool FNaming = false;
    QComboBox* FLanguageList = nullptr;
    QPushButton* FSelectLanguage = nullptr;
    QPushButton* FCreateLanguage = nullptr;
    QPushButton* FEditTranslation = nullptr;
    QGroupBox* FLanguageGroup = nullptr;
    QLineEdit* FLanguageName = nullptr;
    // Interface
    QSpinBox* FMaxRecent = nullptr;
    QCheckBox* FShowMenuIcons = nullptr;
    QCheckBox* FBigIcons = nullptr;
    QCheckBox* FShowToolbarText = nullptr;
    QCheckBox* FClassicOpenSkin = nullptr;
    QCheckBox* FAggressivePopups = nullptr;
    QComboBox* FPngFrom = nullptr;
};

} // namespace gs
