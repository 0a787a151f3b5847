#include "core/app/MainCommands.h"

#include "core/app/AppSettings.h"
#include "core/app/SkinManager.h"
#include "core/base/FileServices.h"
#include "core/base/LocalStrings.h"
#include "core/document/AcceleratedDefinitionFile.h"
#include "core/document/AcceleratedSkinFile.h"

#include <charconv>

namespace gs {

namespace {

const std::string Absent(AbsenceMarker);

std::vector<std::string> SplitText(const std::string& text, char delimiter)
{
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

} // namespace

TCommandStates CommandStates(const TSkinManager& manager)
{
    const bool active = manager.Active() != nullptr;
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
    const std::string format = definition ? definition->FormatName() : document.GetTitle(TitleTypeName);
    return FillInText(LocalText(GeneralText::tgTabControlHintText),
                      {document.GetTitle(TitleDisplayName), format, document.SourceFileName()});
}

std::string SaveAsProposal(const TSkinFile& document)
{
    const std::string& source = document.SourceFileName();
    const std::string library = TIconSourceName::Parse(source).File;
    if (library == source)
        return source;
    int number = 0;
    const char* digits = source.data() + library.size() + 1;
    if (std::from_chars(digits, source.data() + source.size(), number).ec != std::errc())
        return source;
    return LibraryIconFileName(source, number);
}

const std::string& OpenDialogFilter()
{
    static const std::string filter =
        "Icons (*.ico, *.icl, *.exe, *.dll)|*.ico;*.icl;*.exe;*.dll|Icon Theme (*.gctheme, *.gc)|*.gctheme;*.gc|"
        "Image files (*.bmp, *.jpg, *.jpeg, *.jpe, *.jif, *.jfif,*.png)|*.bmp;*.jpg;*.jpeg;*.jpe;*.jif;*.jfif;*.png|"
        "All suported types (*.ico, *.icl, *.exe, *.dll, *.gctheme, *.gc, *.bmp, *.jpg, *.jpeg, *.jpe, *.jif, "
        "*.jfif,*.png)|*.ico;*.icl;*.exe;*.dll;*.gctheme;*.gc;*.bmp;*.jpg;*.jpeg;*.jpe;*.jif;*.jfif;*.png|"
        "All files (*.*)|*.*";
    return filter;
}

const std::string& SaveIconDialogFilter()
{
    static const std::string filter = "Icons (*.ico)|*.ico|All Files (*.*)|*.*";
    return filter;
}

std::vector<TDialogFilter> SplitDialogFilter(const std::string& filter)
{
    std::vector<TDialogFilter> filters;
    const std::vector<std::string> parts = SplitText(filter, '|');
    for (std::size_t index = 0; index + 1 < parts.size(); index += 2)
        filters.push_back({parts[index], SplitText(parts[index + 1], ';')});
    return filters;
}

void ApplyToolbarChoice(TAppSettings& settings, TToolbarChoice choice)
{
    switch (choice) {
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
        const std::string url = links.ReadString(section, "URL" + std::to_string(n), Absent);
        if (url == Absent)
            return items;
        items.push_back({links.ReadString(section, "Name" + std::to_string(n), "UNDEFINED"), url});
    }
}

} // namespace gs
