/*
 * Checks how windows are translated from language files. TranslateWindow walks a window's
 * components and sets each text from the key named by the component's object name, in the section
 * named by the window class, and WindowTexts lets a window's own code fetch the texts it completes
 * with data. WalkTestWindow builds one component of each kind by hand. The fixture starts the
 * editor with a language folder written under app/, and the tests read the language file back from
 * disk to see which keys the walk or a harvest added. Later tests cover translation on first show,
 * the shipped German file, file dialog captions and filters, and the preferences' language page.
 */
#include "gui/toolkit/WindowTranslation.h"

#include "EditorTestSupport.h"
#include "core/app/Translation.h"
#include "core/base/LocalStrings.h"
#include "core/app/MainCommands.h"
#include "gui/app/PreferencesDialog.h"
#include "gui/app/ReplaceDialog.h"
#include "gui/app/TranslationDialog.h"
#include "gui/toolkit/WindowTexts.h"
#include "gui/imaging/ColoringDialog.h"
#include "gui/operations/IconLibraryList.h"
#include "gui/operations/IconLibraryWindow.h"
#include "gui/shell/LanguageChange.h"
#include "gui/shell/LibraryDock.h"
#include "platform/ProgramRestart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>
#include <iostream>

namespace gs {
namespace {

// Used as the folder name under app/, as the Locale setting, and as the Language value the harvest
// writes into the Translation section.
constexpr const char* TestLanguage = "Testish";

// A language file for the window class TWalkTestForm.
constexpr const char* TestLanguageFile = "[Translation]\n"
                                         "Language=Testish\n"
                                         "[TWalkTestForm]\n"
                                         "WalkTestForm=Walk test (translated)\n"
                                         "TitleLabel=Two\\nlines\n"
                                         "OkButton=&Okay\n"
                                         "OkButtonHint=Closes the window (translated)\n"
                                         "FileMenu=&Fichier\n"
                                         "OpenItem=&Ouvrir\n"
                                         "OpenItemHint=Opens a file (translated)\n"
                                         "ModeGroup=Mode (translated)\n"
                                         "ModeGroup0=Fast (translated)\n"
                                         "ModeGroup1=Slow (translated)\n"
                                         "GeneralSheet=General (translated)\n"
                                         "Recent0=stale.ico\n"
                                         "ChoiceBox=stale choice\n"
                                         "CountLabel=%1 things (translated)\n";

// A window with one component of each kind the walk knows, named as a
// window's design names them.
struct WalkTestWindow {
    // The dialog's object name WalkTestForm is the key for the window title, and its class
    // TWalkTestForm names the section.
    QDialog Window;
    QLabel* Title;
    QPushButton* Ok;
    QMenu* File;
    QAction* Open;
    QAction* Recent;
    QGroupBox* Mode;
    QRadioButton* Fast;
    QRadioButton* Slow;
    QTabWidget* Tabs;
    QComboBox* Choice;
    QLabel* Short;
    QLabel* Count;
    QLabel* Unknown;
    QLabel* Unnamed;

    explicit WalkTestWindow(Application& application)
    {
        Window.setObjectName("WalkTestForm");
        // Without this class name the walk would have no section to read TWalkTestForm keys from.
        SetWindowClass(&Window, "TWalkTestForm");
        Window.setWindowTitle("Walk test");
        auto* layout = new QVBoxLayout(&Window);
        auto* bar = new QMenuBar(&Window);
        File = bar->addMenu("&File");
        File->setObjectName("FileMenu");
        Open = new QAction("&Open", &Window);
        Open->setObjectName("OpenItem");
        Open->setToolTip("Opens a file");
        File->addAction(Open);
        File->addSeparator();
        // A path stands in the text as data; KeepTexts marks the action so the walk leaves it,
        // although the file holds a Recent0 key.
        Recent = new QAction("/home/user/current.ico", &Window);
        Recent->setObjectName("Recent0");
        KeepTexts(Recent);
        File->addAction(Recent);
        layout->setMenuBar(bar);
        Title = Label("TitleLabel", "Title");
        Ok = new QPushButton("&OK", &Window);
        Ok->setObjectName("OkButton");
        // The accessible name equals the button text without its ampersand, so the test expects it
        // to become Okay after translation.
        Ok->setAccessibleName("OK");
        Ok->setToolTip("Closes the window");
        layout->addWidget(Ok);
        Mode = new QGroupBox("Mode", &Window);
        Mode->setObjectName("ModeGroup");
        // The radio buttons have no object names; the test expects their texts from ModeGroup0 and
        // ModeGroup1, in the order the group holds them.
        Fast = new QRadioButton("Fast", Mode);
        Slow = new QRadioButton("Slow", Mode);
        layout->addWidget(Mode);
        Tabs = new QTabWidget(&Window);
        auto* general = new QWidget;
        // The page's object name is the key for its tab text.
        general->setObjectName("GeneralSheet");
        Tabs->addTab(general, "General");
        layout->addWidget(Tabs);
        Choice = new QComboBox(&Window);
        Choice->setObjectName("ChoiceBox");
        // The file's ChoiceBox value must not replace these entries, which the test treats as
        // data.
        Choice->addItems({"first", "second"});
        layout->addWidget(Choice);
        // The test expects this three-letter name to be skipped: its text stays, and no Abc key is
        // added to the file.
        Short = Label("Abc", "Too short a name");
        // The window's code translates this one itself and fills in a number.
        const WindowTexts texts(application, "TWalkTestForm");
        // The label shows the filled text 3 things (translated); the walk must not overwrite it
        // with the file's %1 template.
        Count = Label("CountLabel", texts("CountLabel", "%1 things").arg(3));
        // No UnknownLabel key exists in the file, so the walk adds one holding this English text.
        Unknown = Label("UnknownLabel", "Not in the file");
        // A component with an empty name is never looked up.
        Unnamed = Label("", "No name");
    }

    // Creates a label owned by the dialog and appends it to the QVBoxLayout that the constructor
    // installed on Window.
    QLabel* Label(const char* name, const QString& text)
    {
        auto* label = new QLabel(text, &Window);
        label->setObjectName(name);
        Window.layout()->addWidget(label);
        return label;
    }
};

class WindowTranslationTest : public test::EditorTest {
protected:
    // Starts the editor in the test language, whose file holds `file`.
    ProgramAssembly& StartIn(const std::string& language, const std::string& file)
    {
        // Writes the language file as app/<language>/tgmtexts.lng, then passes a Locale line to
        // Start so the editor opens in that language.
        std::filesystem::create_directories(FDir.File("app/" + language));
        test::WriteFileBytes(FDir.File("app/" + language + "/tgmtexts.lng"), file);
        return Start("Locale=" + language + "\n");
    }
    // The shipped language in the application folder.
    void InstallShippedLanguage()
    {
        std::filesystem::create_directories(FDir.File("app"));
        // Copies the Deutsch test data folder with its subfolders into the application folder.
        std::filesystem::copy(test::DataPath("Deutsch"), FDir.File("app/Deutsch"),
                              std::filesystem::copy_options::recursive);
    }
    // A value of the language file as it is on the disk.
    std::string Stored(const std::string& language, const std::string& section, const std::string& key) const
    {
        // Opens the file from disk rather than asking the running translation. The "<missing>"
        // default lets tests tell an absent key from a stored one.
        const TAcceleratedIniFile file(FApplication->Translation().LanguageFileOf(language), IniOptions::Language);
        return file.ReadString(section, key, "<missing>");
    }
};

TEST_F(WindowTranslationTest, WalkTranslatesWidgetsMenusAndActionsByTheirNames)
{
    // The title label's key holds \n, which the test expects to come back as a real line break.
    StartIn(TestLanguage, TestLanguageFile);
    WalkTestWindow test(*FApplication);
    TranslateWindow(FApplication->Translation(), test.Window);

    EXPECT_EQ(test.Window.windowTitle(), "Walk test (translated)");
    EXPECT_EQ(test.Title->text(), "Two\nlines");
    EXPECT_EQ(test.Ok->text(), "&Okay");
    EXPECT_EQ(test.Ok->accessibleName(), "Okay") << "a name that was the English text follows the translation";
    EXPECT_EQ(test.Ok->toolTip(), "Closes the window (translated)");
    EXPECT_EQ(test.File->title(), "&Fichier");
    EXPECT_EQ(test.Open->text(), "&Ouvrir");
    EXPECT_EQ(test.Open->toolTip(), "Opens a file (translated)");
    EXPECT_EQ(test.Mode->title(), "Mode (translated)");
    EXPECT_EQ(test.Fast->text(), "Fast (translated)");
    EXPECT_EQ(test.Slow->text(), "Slow (translated)");
    EXPECT_EQ(test.Tabs->tabText(0), "General (translated)");

    // Data stays: a marked entry, a combo box's entry, a text the window's
    // code translated and completed itself.
    EXPECT_EQ(test.Recent->text(), "/home/user/current.ico");
    EXPECT_EQ(test.Choice->currentText(), "first");
    EXPECT_EQ(test.Count->text(), "3 things (translated)");
    EXPECT_EQ(test.Short->text(), "Too short a name");
    EXPECT_EQ(test.Unnamed->text(), "No name");

    // Missing keys are added with the English text; the language file reaches
    // the disk when the language closes.
    FProgram.reset();
    FApplication->Translation().CloseLanguage();
    EXPECT_EQ(Stored(TestLanguage, "TWalkTestForm", "UnknownLabel"), "Not in the file");
    // The Abc key was not added, Recent0 keeps its stale value, and CountLabel keeps its template
    // rather than the filled text.
    EXPECT_EQ(Stored(TestLanguage, "TWalkTestForm", "Abc"), "<missing>");
    EXPECT_EQ(Stored(TestLanguage, "TWalkTestForm", "Recent0"), "stale.ico");
    EXPECT_EQ(Stored(TestLanguage, "TWalkTestForm", "CountLabel"), "%1 things (translated)");
}

TEST_F(WindowTranslationTest, WindowsAreTranslatedOnceWhenFirstShown)
{
    StartIn(TestLanguage, TestLanguageFile);
    WalkTestWindow test(*FApplication);
    // TranslateWindow is not called here; showing the window and running the event loop once is
    // what translates it.
    test.Window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(test.Ok->text(), "&Okay");

    // A text set later, while the window lives, stays.
    test.Ok->setText("&Later");
    // Hiding and showing again must not run the walk a second time, or Later would be replaced by
    // Okay.
    test.Window.hide();
    test.Window.show();
    EXPECT_EQ(test.Ok->text(), "&Later");
}

// Windows share component names: the walk of one window must neither skip a
// component because another window's code translated one of that name, nor
// walk over the texts its own panels completed with values.
TEST_F(WindowTranslationTest, TheWalkTellsTheTextsOfAWindowsOwnCodeFromThoseOfOtherWindows)
{
    // BigPictureCheckBox appears in two sections, so each window must take its own section's
    // value.
    StartIn(TestLanguage, "[Translation]\nLanguage=Testish\n"
                          "[TColoringDialog]\nBigPictureCheckBox=Big picture (coloring)\n"
                          "HueShiftLabel=Hue shift %1 (walked over)\n"
                          "[TImageOverlayForm]\nBigPictureCheckBox=Big picture (overlay)\n");
    // What the overlay window's code does with its own box of that name.
    WindowTexts(*FApplication, "TImageOverlayForm")("BigPictureCheckBox", "See the &big picture");

    TCheckedBitmapLists none;
    TColoringDialog coloring(nullptr, none, FApplication.get());
    TranslateWindow(FApplication->Translation(), coloring);
    EXPECT_EQ(coloring.findChild<QCheckBox*>("BigPictureCheckBox")->text().toStdString(), "Big picture (coloring)");
    // The label keeps its English text completed with 0; the walk's HueShiftLabel value, with no
    // value filled in, does not replace it.
    EXPECT_EQ(coloring.findChild<QLabel*>("HueShiftLabel")->text().toStdString(), "Hue shift 0 °");
}

TEST_F(WindowTranslationTest, EnglishLeavesWindowsAndFilesAlone)
{
    // An English folder holding a language file is not read.
    std::filesystem::create_directories(FDir.File("app/English"));
    // Start gets no Locale line here, so the program runs in English.
    test::WriteFileBytes(FDir.File("app/English/tgmtexts.lng"), "[TWalkTestForm]\nOkButton=&Okay\n");
    Start();
    WalkTestWindow test(*FApplication);
    TranslateWindow(FApplication->Translation(), test.Window);
    EXPECT_EQ(test.Ok->text(), "&OK");
    // The walk adds no keys to an English file.
    EXPECT_EQ(Stored("English", "TWalkTestForm", "UnknownLabel"), "<missing>");
}

TEST_F(WindowTranslationTest, SelectingANewLanguageHarvestsTheEnglishTextsOfEveryWindow)
{
    ProgramAssembly& program = Start();
    TTranslation& translation = FApplication->Translation();
    {
        // The dialog exists only within this block, so the checks below see the state after it is
        // destroyed.
        TranslationDialog harvest(translation, program.Languages().HarvestedWindows());
        ASSERT_TRUE(SelectLanguage(translation, harvest, FPrompt, TestLanguage));
    }
    // The running program stays in English until the restart.
    EXPECT_TRUE(translation.IsEnglish());
    EXPECT_EQ(FApplication->Settings().ReadString("GENERAL", "Locale", ""), TestLanguage);

    // Each row gives the section, the key and the English text the harvest must have stored;
    // "<missing>" means the key must be absent.
    const struct {
        const char* Section;
        const char* Key;
        const char* English;
    } harvested[] = {
        {"Translation", "Language", "Testish"},
        // Texts the windows translate themselves...
        {"TTGMMainForm", "FileMenu", "&File"},
        {"TTGMMainForm", "LibrariesMenu", "%1 Libraries"},
        {"TPreferencesForm", "SelectLanguageButton", "Select this language"},
        {"TPreferencesForm", "PageImageEditors", "Image editors"},
        {"TColoringForm", "HueShiftLabel", "Hue shift %1 °"},
        // ... and texts only the walk finds.
        {"TTGMMainForm", "DebugMenuItem", "&Debug"},
        {"TTGMMainForm", "PopupOpenTemplateImageItem", "Open Template Image"},
        {"TReplaceFileConfirmationForm", "ReplaceFileConfirmationForm", "Confirm File Replace"},
        {"TReplaceFileConfirmationForm", "YesToAllButton", "Yes to &All"},
        {"GeneralLocale", "tgTranslationAppliedTitle", "Caution"},
        // The document window and its panels come with a new icon.
        {"TIntegratorForm", "ViewMenu", "&View"},
        {"TIconSelectorForm", "AddIconToolButton", "Add"},
        {"TImportSubIconForm", "SelectedLabel", "&Formats of the icon:"},
        {"TIconSelectorForm", "DeleteIconToolButtonHint", "Remove selected icon format"},
        // Dialogs of their own.
        {"TBatchFoldersSelectorForm", "BatchFoldersSelectorForm",
         "Specify the source and target folders for the batch operation"},
        {"TBatchFoldersSelectorForm", "NextButton", "Next >"},
        {"TIconLibraryIconSelectorForm", "SaveAsMenuItem", "Save As..."},
        {"TColoringDialog", "BigPictureCheckBox", "See the big picture"},
        {"TImageOverlayForm", "OverlayBrowseButton", "B&rowse..."},
        {"BatchProgressDialog", "CancelButton", "Cancel"},
        {"TBrowserForm", "ToolButtonOpenSkin", "&Edit"},
        // File dialogs: the caption under the dialog's name, the filter under name + "Filter".
        {"TTGMMainForm", "OpenDialog", "Open"},
        {"TTGMMainForm", "OpenDialogFilter", OpenDialogFilter().c_str()},
        {"TTGMMainForm", "SaveDialog", "Save As"},
        {"TIconLibraryIconSelectorForm", "ExportDialog", "Export icon"},
        {"TPreferencesForm", "OpenProgramDialog", "Choose an image editor"},
        // Texts completed with data are collected with their places, not the data.
        {"TReplaceFileConfirmationForm", "LabelGeneralFileNameInfo", "Folder '%1' already contains a file named '%2'."},
        {"TPreviewIconForm", "ZoomFitItem", "Fit"},
        // Data is not harvested.
        {"AboutBox", "LabelVersion", "<missing>"},
        {"TTGMMainForm", "Recent0", "<missing>"},
    };
    for (const auto& row : harvested) {
        // Names the row in any failure message, since all rows share one assertion.
        SCOPED_TRACE(std::string(row.Section) + " " + row.Key);
        EXPECT_EQ(Stored(TestLanguage, row.Section, row.Key), row.English);
    }
    // The new icon of the harvest leaves no work folder and no trace in the
    // settings behind.
    EXPECT_TRUE(std::filesystem::is_empty(FDir.File("temp")));
    EXPECT_TRUE(RecentFiles().empty());
    TStrings opened;
    FApplication->Settings().ReadSection("OpenedSkins", opened);
    EXPECT_TRUE(opened.empty());
    const TAcceleratedIniFile file(translation.LanguageFileOf(TestLanguage), IniOptions::Language);
    TStrings general;
    file.ReadSection(GeneralLocaleSection, general);
    // The GeneralLocale section must hold exactly GeneralTextCount entries.
    EXPECT_EQ(general.size(), static_cast<std::size_t>(GeneralTextCount));
}

TEST_F(WindowTranslationTest, TheShippedLanguageTranslatesTheMainMenu)
{
    InstallShippedLanguage();
    MainWindow& window = Start("Locale=Deutsch\n").Window();
    std::vector<std::string> titles;
    // Hidden menus are skipped, so only the four visible titles are compared.
    for (QAction* action : window.menuBar()->actions())
        if (action->isVisible())
            titles.push_back(action->text().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"&Datei", "&Extras", "&Fenster", "&Hilfe"}));
    EXPECT_EQ(Action("FileOpenItem")->text().toStdString(), "Öffnen");
    EXPECT_EQ(Action("FileSaveItem")->text().toStdString(), "Speichern");
    EXPECT_EQ(Action("PreferencesItem")->text().toStdString(), "Einstellungen");
    // Texts only the walk finds are translated too.
    EXPECT_EQ(window.findChild<QAction*>("PopupOpenTemplateImageItem")->text().toStdString(), "Vorlagenbild öffnen");
    // So are the file dialogs' captions and filters.
    FDialogs.Answers.push_back({});
    Trigger("FileOpenItem");
    ASSERT_EQ(FDialogs.Requests.size(), 1u);
    EXPECT_EQ(FDialogs.Requests[0].Caption, "Öffnen");
    // Only the first filter description's first nine characters are compared.
    EXPECT_EQ(SplitDialogFilter(FDialogs.Requests[0].Filter)[0].Description.substr(0, 9), "Symbole (");

    // A text that the window continues after the stored part keeps its blank,
    // which the language file cannot hold at the end of a value.
    PreferencesOptions options;
    // The dialog is built with the standard page list, so the TreeView's first entry is the file
    // types page.
    options.Pages = StandardPreferencePages();
    const PreferencesDialog preferences(*FApplication, FDialogs, std::move(options), nullptr, &window);
    const QString shell = preferences.findChild<QCheckBox*>("ShellIntegrationCheckBox")->text();
    // The check uses startsWith because the window appends more text after the stored part.
    EXPECT_TRUE(shell.startsWith("Integration in die Arbeitsumgebung zum Erstellen von Icons")) << shell.toStdString();
    const auto* pages = preferences.findChild<QTreeWidget*>("TreeView");
    EXPECT_EQ(pages->topLevelItem(0)->text(0).toStdString(), "Dateitypen");
    // The toolkit's own texts follow when its German is installed (the
    // Debian package qt6-translations-l10n, which test.sh installs).
    if (QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm")) {
        QMessageBox question(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(question.button(QMessageBox::Yes)->text().toStdString(), "&Ja");
    } else {
        std::cout << "the toolkit's German is not installed; its texts not checked\n";
    }
    // The colouring controls' labels carry their values.
    TCheckedBitmapLists none;
    // The label comes out with its German template completed with the value 0.
    const TColoringDialog coloring(&window, none, FApplication.get());
    EXPECT_EQ(coloring.findChild<QLabel*>("HueShiftLabel")->text().toStdString(), "Farbtonverschiebung 0 °");
}

// `filter` with every description marked as translated.
std::string MarkedFilter(const std::string& filter)
{
    std::string marked;
    for (const TDialogFilter& entry : SplitDialogFilter(filter)) {
        std::string patterns;
        for (const std::string& pattern : entry.Patterns)
            patterns += (patterns.empty() ? "" : ";") + pattern;
        marked += (marked.empty() ? "" : "|") + entry.Description + " (t)|" + patterns;
    }
    return marked;
}

TEST_F(WindowTranslationTest, FileDialogsAndTextsWithDataComeFromTheLanguageFile)
{
    const std::string openFilter = MarkedFilter(OpenDialogFilter());
    // The two filters differ only if the open filter has at least one entry, which the later
    // filter check relies on.
    ASSERT_NE(openFilter, OpenDialogFilter());
    StartIn(TestLanguage, "[TTGMMainForm]\n"
                          "OpenDialog=Ouvrir\n"
                          "OpenDialogFilter=" + openFilter + "\n"
                          "SaveDialog=Enregistrer sous\n"
                          // The windows pick filters by their place: a filter of
                          // another length is not used.
                          "SaveDialogFilter=Icônes|*.ico\n"
                          "[TReplaceFileConfirmationForm]\n"
                          "LabelGeneralFileNameInfo=Le dossier '%1' contient déjà '%2'.\n"
                          "[TPreviewIconForm]\n"
                          "ZoomFitItem=Ajusté\n"
                          "[TIconLibraryIconSelectorForm]\n"
                          "FormatsCountText=%1 formats (t)\n");

    FDialogs.Answers.push_back({});
    Trigger("FileOpenItem");
    ASSERT_EQ(FDialogs.Requests.size(), 1u);
    EXPECT_EQ(FDialogs.Requests[0].Caption, "Ouvrir");
    EXPECT_EQ(FDialogs.Requests[0].Filter, openFilter);

    // Writes a library of three icons, then opens the library and its icon at ",1", so Save As has
    // an icon document to save.
    test::WriteSolidLibrary(FDir.File("tools.icl"), 3);
    ASSERT_TRUE(FProgram->Files().OpenFile(FDir.File("tools.icl"), true));
    ASSERT_TRUE(FProgram->Files().OpenFile(FDir.File("tools.icl,1"), true));
    FDialogs.Answers.push_back({});
    Trigger("FileSaveAsItem");
    ASSERT_EQ(FDialogs.Requests.size(), 2u);
    EXPECT_EQ(FDialogs.Requests[1].Caption, "Enregistrer sous");
    // The file's one-entry SaveDialogFilter has a different length from the built-in filter, so
    // the built-in filter is used.
    EXPECT_EQ(FDialogs.Requests[1].Filter, SaveIconDialogFilter());

    const IconLibraryWindow* library = FProgram->Library().Library();
    ASSERT_NE(library, nullptr);
    const QAbstractItemModel* rows = library->List()->model();
    // The first row's formats text fills the file's FormatsCountText template with 2.
    EXPECT_EQ(rows->index(0, 0).data(IconLibraryListModel::FormatsTextRole).toString().toStdString(), "2 formats (t)");
    const auto* zoom = FWindow->findChild<QComboBox*>("ZoomComboBox");
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->itemText(0).toStdString(), "Ajusté");

    // The replace question's label fills %1 with the name of the folder holding tools.icl and %2
    // with the file name.
    const ReplaceFileDialog replace({ReplaceQuestion::Form::Replace, FDir.File("new.ico"), FDir.File("tools.icl"), true},
                                    &FApplication->Translation());
    const QString folder = QFileInfo(QString::fromStdString(FDir.File("tools.icl"))).dir().dirName();
    EXPECT_EQ(replace.findChild<QLabel*>("LabelGeneralFileNameInfo")->text(),
              "Le dossier '" + folder + "' contient déjà 'tools.icl'.");
}

class LanguagePageTest : public WindowTranslationTest {
protected:
    // Opens the preferences on the language page. The harvest comes from the program's registry,
    // and the restart callback only counts calls in FRestarts, so no program is relaunched.
    std::unique_ptr<PreferencesDialog> OpenPreferences(bool documentsOpen)
    {
        PreferencesOptions options;
        options.ActivePage = TPreferencesPage::Language;
        options.DocumentsOpen = documentsOpen;
        options.Prompt = &FPrompt;
        options.HarvestedWindows = [this] { return FProgram->Languages().HarvestedWindows(); };
        options.Restart = [this] { ++FRestarts; };
        return std::make_unique<PreferencesDialog>(*FApplication, FDialogs, std::move(options), nullptr, FWindow);
    }
    template <class T> T* Control(QWidget& dialog, const char* name)
    {
        // A missing control records a failure and still returns null, so each caller must not use
        // the result if this check failed.
        T* control = dialog.findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    int FRestarts = 0;
};

TEST_F(LanguagePageTest, SelectingTheShippedLanguageStoresItAndRestarts)
{
    InstallShippedLanguage();
    Start();
    auto dialog = OpenPreferences(false);
    auto* list = Control<QComboBox>(*dialog, "LanguagesComboBox");
    EXPECT_EQ(list->currentText(), "English");
    // Choosing Deutsch enables the select and edit buttons.
    list->setCurrentText("Deutsch");
    auto* select = Control<QPushButton>(*dialog, "SelectLanguageButton");
    ASSERT_TRUE(select->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(*dialog, "EditTranslationButton")->isEnabled());
    select->click();

    EXPECT_EQ(FRestarts, 1);
    EXPECT_EQ(FApplication->Settings().ReadString("GENERAL", "Locale", ""), "Deutsch");
    ASSERT_FALSE(FPrompt.Asked.empty());
    // Selecting a language stores Locale, shows the translation-applied prompt and calls the
    // restart callback once.
    EXPECT_EQ(FPrompt.Asked.back().Text, LocalText(GeneralText::tgTranslationAppliedText));
    // The shipped translations survive the harvest.
    EXPECT_EQ(Stored("Deutsch", "TTGMMainForm", "FileMenu"), "&Datei");

    // The main window's restart is a new start of this very program.
    FProgram->Languages().RequestRestart();
    QCoreApplication::processEvents();
    EXPECT_TRUE(FProgram->Languages().RestartRequested());
    EXPECT_FALSE(FWindow->isVisible());
    const ProgramCommand command = OwnCommandLine();
    EXPECT_EQ(command.Program, QCoreApplication::applicationFilePath());
    EXPECT_EQ(command.Arguments, QCoreApplication::arguments().mid(1));
}

TEST_F(LanguagePageTest, CreateLanguageAsksForANewNameFirst)
{
    Start();
    auto dialog = OpenPreferences(false);
    auto* create = Control<QPushButton>(*dialog, "CreateTranslationButton");
    auto* group = Control<QGroupBox>(*dialog, "LanguageGroupBox");
    auto* name = Control<QLineEdit>(*dialog, "LanguageNameEdit");
    // The name group stays hidden until Create is clicked. Clicking it disables both the Create
    // button and the language list until a usable name is typed.
    EXPECT_TRUE(group->isHidden());
    create->click();
    EXPECT_FALSE(group->isHidden());
    EXPECT_FALSE(create->isEnabled());
    EXPECT_FALSE(Control<QComboBox>(*dialog, "LanguagesComboBox")->isEnabled());
    // A name matching English in another case still keeps Create disabled.
    name->setText("english");
    EXPECT_FALSE(create->isEnabled());
    name->setText("Dansk");
    ASSERT_TRUE(create->isEnabled());
    create->click();

    EXPECT_EQ(FRestarts, 1);
    // The new language's file gets its own name as the Language value, and the English texts from
    // the harvest.
    EXPECT_EQ(Stored("Dansk", "Translation", "Language"), "Dansk");
    EXPECT_EQ(Stored("Dansk", "TTGMMainForm", "FileMenu"), "&File");
}

TEST_F(LanguagePageTest, OpenDocumentsLockThePage)
{
    Start();
    auto dialog = OpenPreferences(true);
    // With documents open, all three language buttons and the language list are disabled.
    for (const char* name : {"SelectLanguageButton", "CreateTranslationButton", "EditTranslationButton"})
        EXPECT_FALSE(Control<QPushButton>(*dialog, name)->isEnabled()) << name;
    EXPECT_FALSE(Control<QComboBox>(*dialog, "LanguagesComboBox")->isEnabled());
}

} // namespace
} // namespace gs
