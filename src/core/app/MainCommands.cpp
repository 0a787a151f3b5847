/*
 * Turns the document manager's state into the enabled states of the main window's commands and tab
 * menu, and builds tab texts and file dialog filters. It also applies tool bar choices and reads
 * link menus. Dialog filters are "description|patterns" strings. The Open and Save As filters are
 * built on the first call and then cached. SaveIconDialogFilterIndex counts kinds in the same
 * order that SavedIconKinds gives them to the Save As filter.
 */
#include "core/app/MainCommands.h"

#include "core/app/AppSettings.h"
#include "core/app/SkinManager.h"
#include "core/base/FileServices.h"
#include "core/base/LocalStrings.h"
#include "core/document/AcceleratedDefinitionFile.h"
#include "core/document/AcceleratedSkinFile.h"

#include <algorithm>

namespace gs {

namespace {

const std::string Absent(AbsenceMarker);
constexpr const char* AllFilesFilter = "All files (*.*)|*.*";

std::vector<std::string> SplitText(const std::string& text, char delimiter)
{
    // Every delimiter starts a new part, so an empty text gives one empty part, and "a||b" gives
    // "a", "" and "b".
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(delimiter, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// "Icons (*.ico, *.cur)|*.ico;*.cur".
std::string DialogFilterOf(const std::string& words, const std::vector<std::string>& patterns)
{
    std::string shown;
    std::string matched;
    for (const std::string& pattern : patterns) {
        shown += (shown.empty() ? "" : ", ") + pattern;
        matched += (matched.empty() ? "" : ";") + pattern;
    }
    return words + " (" + shown + ")|" + matched;
}

// The kinds an icon document is saved as: files of one icon that can be written.
std::vector<TIconContainerKind> SavedIconKinds()
{
    std::vector<TIconContainerKind> kinds;
    // The order of IconContainerKinds is kept, so the Save As filter and SaveIconDialogFilterIndex
    // agree on positions.
    for (const TIconContainerKindInfo& kind : IconContainerKinds())
        if (kind.View == TIconContainerView::IconDocument && kind.CanWrite())
            kinds.push_back(kind.Kind);
    return kinds;
}

} // namespace

TCommandStates CommandStates(const TSkinManager& manager)
{
    const bool active = manager.Active() != nullptr;
    // All four commands depend only on whether there is an active document.
    return {active, active, active, active};
}

TTabMenuStates TabMenuStates(const TSkinManager& manager)
{
    const TSkinFile* active = manager.Active();
    const bool any = manager.Count() > 0;
    return {active != nullptr && active->Modified(), manager.AnyModified(), active != nullptr, any};
}

bool TabStripVisible(int documentCount) { return documentCount >= 2; }

std::string TabTitle(const TSkinFile& document) { return document.GetTitle(TitleCaption); }

std::string TabHint(const TSkinFile& document)
{
    const TSkinDefinition* definition = document.Definition();
    // Without a definition, the document's type name stands in for the format.
    const std::string format = definition ? definition->FormatName() : document.GetTitle(TitleTypeName);
    return FillInText(LocalText(GeneralText::tgTabControlHintText),
                      {document.GetTitle(TitleDisplayName), format, document.SourceFileName()});
}

std::string SaveAsProposal(const TSkinFile& document)
{
    const std::string iconName = document.SourceIconName();
    // An icon taken from a library carries an icon name, which leads to a file name of its own;
    // otherwise the source file is proposed as it is.
    return iconName.empty() ? document.SourceFileName() : LibraryIconFileName(document.SourceFileName(), iconName);
}

std::string DocumentFolder(const TSkinFile& document)
{
    // The source name is parsed first, so that only its file part, without any icon reference,
    // gives the folder.
    return ExtractFilePath(TIconSourceName::Parse(document.SourceFileName()).File);
}

const std::string& OpenDialogFilter()
{
    // Built once, on the first call, from every extension of every container kind. The list ends
    // with all supported types together and then all files.
    static const std::string filter = [] {
        std::vector<std::string> icons;
        for (const TIconContainerKindInfo& kind : IconContainerKinds())
            for (const std::string& extension : kind.Extensions)
                icons.push_back("*" + extension);
        const std::vector<std::string> themes = {"*.gctheme", "*.gc"};
        const std::vector<std::string> images = {"*.bmp", "*.tga", "*.jpg", "*.jpeg", "*.jpe", "*.jif", "*.jfif",
                                                  "*.png", "*.svg", "*.svgz"};
        std::vector<std::string> all = icons;
        all.insert(all.end(), themes.begin(), themes.end());
        all.insert(all.end(), images.begin(), images.end());
        return DialogFilterOf("Icons", icons) + "|" + DialogFilterOf("Icon Theme", themes) + "|" +
               DialogFilterOf("Image files", images) + "|" + DialogFilterOf("All supported types", all) + "|" +
               AllFilesFilter;
    }();
    return filter;
}

const std::string& SaveIconDialogFilter()
{
    static const std::string filter = [] {
        std::string text;
        for (const TIconContainerKind kind : SavedIconKinds())
            text += IconContainerKindInfo(kind).DialogFilter() + "|";
        // The cached text lists the writable kinds in SavedIconKinds order and ends with all
        // files.
        return text + "All Files (*.*)|*.*";
    }();
    return filter;
}

int SaveIconDialogFilterIndex(const std::string& fileName)
{
    const std::vector<TIconContainerKind> kinds = SavedIconKinds();
    const auto found = std::find(kinds.begin(), kinds.end(), IconContainerKindOfName(fileName));
    // Example: a name whose kind is the second saved kind gives 2; a name whose kind is not saved
    // falls back to the first filter.
    return found == kinds.end() ? 1 : static_cast<int>(found - kinds.begin()) + 1;
}

std::string IconContainerDialogFilter(TIconContainerKind kind)
{
    return IconContainerKindInfo(kind).DialogFilter() + "|" + AllFilesFilter;
}

std::vector<TDialogFilter> SplitDialogFilter(const std::string& filter)
{
    std::vector<TDialogFilter> filters;
    const std::vector<std::string> parts = SplitText(filter, '|');
    // Parts are taken in pairs and an unpaired last part is dropped, so "Icons|*.ico;*.cur|Other"
    // gives one filter with the patterns "*.ico" and "*.cur".
    for (std::size_t index = 0; index + 1 < parts.size(); index += 2)
        filters.push_back({parts[index], SplitText(parts[index + 1], ';')});
    return filters;
}

void ApplyToolbarChoice(TAppSettings& settings, TToolbarChoice choice)
{
    switch (choice) {
    // The two icon sizes set the flag outright, while the other two choices toggle theirs, so
    // choosing one of those twice restores it.
    case TToolbarChoice::SmallIcons:
    case TToolbarChoice::BigIcons:
        settings.BigIcons = choice == TToolbarChoice::BigIcons;
        break;
    case TToolbarChoice::ShowToolbarText:
        settings.ShowToolbarText = !settings.ShowToolbarText;
        break;
    case TToolbarChoice::BlockDetachment:
        settings.LockToolbars = !settings.LockToolbars;
        break;
    }
}

int ToolbarButtonSize(bool bigIcons) { return bigIcons ? 27 : 23; }

std::vector<TLinkItem> ReadLinkMenu(const TCustomIniFile& links, const std::string& section)
{
    std::vector<TLinkItem> items;
    for (int n = 1;; ++n) {
        // The marker default tells a missing key apart from an empty address. Numbering stops at
        // the first gap, so with URL1 and URL3 only the first entry is read.
        const std::string url = links.ReadString(section, "URL" + std::to_string(n), Absent);
        if (url == Absent)
            return items;
        items.push_back({links.ReadString(section, "Name" + std::to_string(n), "UNDEFINED"), url});
    }
}

} // namespace gs
