/*
 * Builds the editor menus and Edit buttons for image attributes and runs the command numbers they
 * send back. Each menu entry or button click calls a handler supplied by the caller with a number,
 * and the caller passes that number to Run or RunOnSelection. The customize number opens the
 * Preferences through the stored opener, the run number opens the file with the shell, import
 * numbers are refused, and every other number goes to EditWith. EditWith checks that the file
 * exists, may swap a TGA for a PNG copy, launches the numbered editor and reports any failure
 * through the prompt.
 */
#include "gui/services/ImageCommands.h"

#include "core/app/Application.h"
#include "core/app/ApplicationIdentity.h"
#include "core/app/ImageEditors.h"
#include "core/base/DebugLog.h"
#include "core/base/FileServices.h"
#include "core/base/LocalStrings.h"
#include "core/base/UserPrompt.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/imaging/ImageFormatConversions.h"
#include "core/ini/AcceleratedIniFile.h"
#include "gui/toolkit/ShellOpen.h"
#include "gui/toolkit/WindowTranslation.h"
#include "platform/EditorLauncher.h"

#include <QAction>
#include <QFont>
#include <QMenu>
#include <QToolButton>

#include <filesystem>

namespace gs {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The language file's list of built-in texts is fixed, and this message is
// not among them, so it is shown in English.
constexpr std::string_view EditorNotStartedText = "The image editor \"%s\" could not be started.";

// Strips blanks, tabs and line breaks from both ends, and an empty or all-blank text gives an
// empty string; "  a.tga\n" has first 2 and last 6, so substr(2, 5) gives "a.tga".
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The name with its extension replaced by `extension` (".png").
std::string WithExtension(const std::string& name, const std::string& extension)
{
    // Cuts off as many characters as ExtractFileExt returns, so "pic.tga" becomes "pic" + ".png".
    return name.substr(0, name.size() - ExtractFileExt(name).size()) + extension;
}

// Writes a PNG copy of the picture for an editor that cannot write TGA.
// When the copy cannot be made the editor gets the TGA itself.
bool CopiedAsPng(const std::string& file, const std::string& png)
{
    // Any Exception from reading or writing is logged and becomes false, so the caller keeps the
    // TGA path and leaves the attribute alone.
    try {
        SaveBitmapToFile(ReadImageFile(file), png, CurrentImageWriteOptions(), false);
        return true;
    } catch (const Exception& error) {
        DebugMessage(error.what());
        return false;
    }
}

} // namespace

ImageCommands::ImageCommands(Application& application, UserPrompt& prompt, EditorLauncher& launcher,
                             PreferencesOpener showPreferences)
    : FApplication(application), FPrompt(prompt), FLauncher(launcher), FShowPreferences(std::move(showPreferences))
{
}

void ImageCommands::FillEditorMenu(QMenu* menu, const std::function<void(int)>& handler) const
{
    // The menu is cleared because it is refilled on every opening, and the editors are read from
    // the settings again so that changes show at the next opening.
    menu->clear();
    const std::vector<TImageEditor> editors = ReadImageEditors(FApplication.Settings());
    for (std::size_t n = 0; n < editors.size(); ++n) {
        QAction* item = menu->addAction(Q(editors[n].Name));
        item->setObjectName(QString("EditorItem%1").arg(n));
        KeepTexts(item);
        // The entry's index is its command number: entry n asks Run for editor n.
        const int number = static_cast<int>(n);
        if (number == 0) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
        QObject::connect(item, &QAction::triggered, menu, [handler, number] { handler(number); });
    }
    menu->addSeparator();
    QAction* customize = menu->addAction(Q(LocalText(GeneralText::tgCustomizeImageEditorsMenuIteCaption)));
    customize->setObjectName("CustomizeEditorsItem");
    // The Customize entry sends icCustomizeEditors, which Run sends to the Preferences opener
    // instead of to an editor.
    QObject::connect(customize, &QAction::triggered, menu, [handler] { handler(icCustomizeEditors); });
}

void ImageCommands::AddEditItems(QMenu* menu, const QString& editCaption, const std::function<void(int)>& handler) const
{
    QAction* edit = menu->addAction(editCaption);
    edit->setObjectName("EditItem");
    QObject::connect(edit, &QAction::triggered, menu, [handler] { handler(0); });
    menu->setDefaultAction(edit);
    QMenu* editors = menu->addMenu("Edit with...");
    editors->setObjectName("EditWithMenu");
    editors->setAccessibleName("Edit with");
    // The sub-menu is rebuilt each time it opens and is also filled once now, so it holds entries
    // before it is first opened.
    QObject::connect(editors, &QMenu::aboutToShow, editors,
                     [this, editors, handler] { FillEditorMenu(editors, handler); });
    FillEditorMenu(editors, handler);
}

void ImageCommands::AttachEditButton(QToolButton* button, const std::function<void(int)>& handler) const
{
    // The menu is parented to the button, so it is deleted with the button.
    auto* menu = new QMenu(button);
    menu->setObjectName("FileChooserPopupMenu");
    menu->setAccessibleName("Edit with");
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu, handler] { FillEditorMenu(menu, handler); });
    FillEditorMenu(menu, handler);
    AttachEditButton(button, menu, handler);
}

void ImageCommands::AttachEditButton(QToolButton* button, QMenu* menu, const std::function<void(int)>& handler)
{
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    // A click on the button body sends 0, the default editor, while the arrow opens the menu.
    QObject::connect(button, &QToolButton::clicked, button, [handler] { handler(0); });
    button->setEnabled(true);
}

bool ImageCommands::RunOnSelection(TSkinFile& document, int number)
{
    // The customize number needs neither the section nor the key, so it skips the emptiness check.
    const std::string section = document.Selection().CurrentSection();
    const std::string key = document.Selection().CurrentAttribute();
    if (number == icCustomizeEditors)
        return Run(document, {}, number, section, key);
    if (section.empty() || key.empty())
        return false;
    // The key's value is joined to the document's image folder to give the file's full path.
    return Run(document, document.ImageFolder() + document.ReadString(section, key, {}), number, section, key);
}

bool ImageCommands::Run(TSkinFile& document, const std::string& file, int number, const std::string& section,
                        const std::string& key)
{
    const std::string trimmed = Trimmed(file);
    switch (number) {
    case icCustomizeEditors:
        if (FShowPreferences)
            FShowPreferences(TPreferencesPage::ImageEditors);
        return true;
    case icRunFile: return ShellOpen(trimmed, FPrompt, ShowImageEditors());
    case icBrowseImport:
    case icDeleteFormat:
    case icTemplateCut:
    case icImportDefault:
    case icImportClipboard:
    // Import numbers start nothing here and return false.
    case icImportBitmap: return false;
    // Every number not listed, negative ones included, goes to EditWith as an editor number.
    default: return EditWith(document, trimmed, number, section, key);
    }
}

bool ImageCommands::EditWith(TSkinFile& document, std::string file, int number, const std::string& section,
                             const std::string& key)
{
    // With the error_code overload, is_regular_file does not throw, and any error counts as a
    // missing file.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        FPrompt.Tell(LocalText(GeneralText::zqMainLoadParamNotFound), LocalText(GeneralText::zqMainNoFileWarningTitle),
                     PromptIcon::Error);
        return false;
    }
    if (FApplication.AppSettings().EmulateTGAwithPNG && ImageKindOfFileName(file) == ikTGA) {
        // Editors that cannot write TGA get a PNG copy, and the attribute
        // follows it so that their changes come back.
        const std::string png = WithExtension(file, ".png");
        if (CopiedAsPng(file, png)) {
            // The attribute is rewritten only when a section and key came with the command; a bare
            // file gets the PNG copy and the document stays unchanged.
            if (!section.empty() && !key.empty())
                document.WriteString(section, key, WithExtension(document.ReadString(section, key, {}), ".png"));
            file = png;
        }
    }
    const std::string editor = EditorFileOf(FApplication.Settings(), number);
    // An empty editor name falls back to the shell's edit verb.
    const LaunchOutcome outcome = FLauncher.Launch(editor.empty() ? std::string(ShellEditVerb) : editor, file);
    switch (outcome.Result) {
    case LaunchOutcome::Kind::Started: return true;
    case LaunchOutcome::Kind::NoProgramForType: TellNoProgramFor(file, FPrompt, ShowImageEditors()); break;
    case LaunchOutcome::Kind::NotStarted:
        FPrompt.Tell(FillInText(EditorNotStartedText, {outcome.Program}),
                     LocalText(GeneralText::zqImageFormatNotAssociatedTitle), PromptIcon::Error);
        break;
    }
    return false;
}

ImageEditorsOpener ImageCommands::ShowImageEditors() const
{
    if (!FShowPreferences)
        return {};
    // The returned function captures this, so it must not outlive the object.
    return [this] { FShowPreferences(TPreferencesPage::ImageEditors); };
}

} // namespace gs
