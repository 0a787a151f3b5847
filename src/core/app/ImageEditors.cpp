/*
 * Stores the outside image editors as numbered EditorName/EditorFile pairs in the ImageEditors
 * settings section. Reading stops at the first missing EditorFile. Writing erases the section and
 * numbers the pairs from 0 again, so a list that was written reads back whole. When nothing is
 * stored, the two shell verbs stand in as editors. EditorFileOf maps an image command number onto
 * one of these entries.
 */
#include "core/app/ImageEditors.h"

#include "core/base/FileServices.h"
#include "core/base/LocalStrings.h"
#include "core/base/TextCase.h"
#include "core/ini/AcceleratedIniFile.h"

#include <algorithm>
#include <iterator>

namespace gs {

namespace {

const std::string Section(ImageEditorsSection);

std::string NameKey(std::size_t n) { return "EditorName" + std::to_string(n); }
std::string FileKey(std::size_t n) { return "EditorFile" + std::to_string(n); }

} // namespace

std::vector<TImageEditor> ReadImageEditors(const TCustomIniFile& settings)
{
    std::vector<TImageEditor> editors;
    // For example, with EditorFile0, EditorFile1 and EditorFile3 present, two editors are read and
    // entry 3 is ignored.
    for (std::size_t n = 0; settings.ValueExists(Section, FileKey(n)); ++n)
        editors.push_back({settings.ReadString(Section, NameKey(n), "UNDEFINED"),
                           settings.ReadString(Section, FileKey(n), {})});
    return editors;
}

void WriteImageEditors(TCustomIniFile& settings, const std::vector<TImageEditor>& editors)
{
    // Erasing first means a shorter list leaves no old higher-numbered pairs behind for the next
    // read to pick up.
    settings.EraseSection(Section);
    for (std::size_t n = 0; n < editors.size(); ++n) {
        settings.WriteString(Section, NameKey(n), editors[n].Name);
        settings.WriteString(Section, FileKey(n), editors[n].File);
    }
}

std::vector<TImageEditor> EditorsOrShellEntries(const TCustomIniFile& settings)
{
    std::vector<TImageEditor> editors = ReadImageEditors(settings);
    // The two shell entries are only returned here; nothing is written to the settings.
    if (editors.empty()) {
        editors.push_back({LocalText(GeneralText::tgShellEditImageEditorName), std::string(ShellEditVerb)});
        editors.push_back({LocalText(GeneralText::tgShellOpenImageEditorName), std::string(ShellOpenVerb)});
    }
    return editors;
}

bool IsShellVerb(std::string_view file) { return file == ShellOpenVerb || file == ShellEditVerb; }

bool IsEditorPictureFile(const std::string& fileName)
{
    static constexpr std::string_view Extensions[] = {".bmp", ".jpg", ".jpeg", ".jpe", ".png", ".wmf"};
    // The extension is lower-cased first, so "Photo.PNG" matches ".png".
    const std::string extension = AsciiLowerCase(ExtractFileExt(fileName));
    return std::find(std::begin(Extensions), std::end(Extensions), extension) != std::end(Extensions);
}

std::string EditorFileOf(const TCustomIniFile& settings, int number)
{
    // icEditDefault (-2) reads EditorFile0, the first editor.
    return settings.ReadString(Section, FileKey(static_cast<std::size_t>(number < 0 ? 0 : number)), {});
}

} // namespace gs
