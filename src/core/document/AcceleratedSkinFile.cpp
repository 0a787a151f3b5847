#include "core/document/AcceleratedSkinFile.h"

#include "core/base/DebugLog.h"
#include "core/base/FileServices.h"
#include "core/base/TextCase.h"
#include "core/document/AcceleratedDefinitionFile.h"
#include "core/document/DocumentPreferences.h"
#include "core/document/DocumentSavers.h"
#include "core/icons/IconContainerKinds.h"
#include "core/ini/IniWriteThrough.h"

#include <filesystem>

namespace gs {

namespace {

// Document types whose image folder is the base folder itself.
bool ImagesBesideDocument(int documentType)
{
    switch (documentType) {
    case 4: case 9: case 12: case 13: case 14: case IconDocumentType: return true;
    default: return false;
    }
}

bool ContainsText(const std::string& text, std::string_view word)
{
    return AsciiLowerCase(text).find(AsciiLowerCase(word)) != std::string::npos;
}

// The attribute key of (section, attribute) in a definition.
std::string AttributeKey(const TSkinDefinition& definition, const std::string& section, const std::string& attribute,
                         const std::string& key, const std::string& fallback)
{
    return definition.ReadString(section + "," + attribute, key, fallback);
}

const TDocumentPreferences DefaultPreferences{};

} // namespace

// Answers the shared selection's questions from the document's definition.
class TSkinFile::TDefinitionSelection : public TSelectionDefinition {
public:
    explicit TDefinitionSelection(const TSkinDefinition& definition) : FDefinition(definition) {}

    std::string SectionClassOf(const std::string& section) const override
    {
        return FDefinition.SectionClass(section);
    }
    bool IsButtonSectionClass(const std::string& sectionClass) const override
    {
        return !sectionClass.empty() && SameText(sectionClass, FDefinition.ButtonSection());
    }
    std::string AttributeDefault(const std::string& section, const std::string& /*sectionClass*/,
                                 const std::string& attribute) const override
    {
        return FDefinition.GetDefault(section, attribute, {});
    }

private:
    const TSkinDefinition& FDefinition;
};

TSkinFile::TSkinFile(const std::string& fileName, int mode) : TSkinFile(fileName, mode, false) {}

TSkinFile::TSkinFile(const std::string& fileName, int mode, bool probe)
    : TAcceleratedIniFile(fileName, IniOptions::Document)
{
    FDocumentType = (mode == DetectDocumentMode || mode == ProbeDocumentMode) ? DetectDocumentType() : mode;
    SetDocumentFileName(fileName, false);
    if (probe)
        return;
    if (FDocumentType != 0) {
        FDefinition = GetDefinition(FDocumentType);
        if (FDefinition != nullptr) {
            FSelectionDefinition = std::make_unique<TDefinitionSelection>(*FDefinition);
            Selection().SetDefinition(FSelectionDefinition.get());
        }
    }
    if (mode != ProbeDocumentMode) {
        MergeIncludedFiles();
        ClearModified();
    }
    AttachImageCache();
}

std::unique_ptr<TSkinFile> TSkinFile::CreateProbe(const std::string& fileName, int mode)
{
    return std::unique_ptr<TSkinFile>(new TSkinFile(fileName, mode, true));
}

TSkinFile::~TSkinFile()
{
    try {
        if (Modified())
            UpdateFile();
    } catch (const std::exception& error) {
        DebugMessageImportant(this, std::string("Unable to write the document: ") + error.what());
    }
    Selection().SetDefinition(nullptr);
}

int TSkinFile::DetectDocumentType() const
{
    if (KeyExists("Source", "File"))
        return IconDocumentType;
    return 0;
}

const TDocumentPreferences* TSkinFile::Preferences() const
{
    const TDocumentPreferences* preferences = FDefinition ? FDefinition->Environment().Preferences : nullptr;
    return preferences ? preferences : &DefaultPreferences;
}

bool TSkinFile::SectionExists(const std::string& section) const
{
    if (TAcceleratedIniFile::SectionExists(section))
        return true;
    return Preferences()->ShowShadowAttrs && FDocumentType != 13 && FDefinition != nullptr &&
           FDefinition->IsPhantomSection(section);
}

void TSkinFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    if (FDefinition == nullptr) {
        TAcceleratedIniFile::WriteBool(section, key, value);
        return;
    }
    WriteString(section, key, FDefinition->BooleanText(value));
}

void TSkinFile::EraseSection(const std::string& section)
{
    TTextCommandSender* sender = FConnections.TextCommands;
    if (sender != nullptr && sender->IsActiveDocument(*this)) {
        sender->SendTextMessage("<DeleteSection><" + section + ">");
        sender->SendTextMessage("<Reload>");
    }
    TAcceleratedIniFile::EraseSection(section);
    WriteThrough(section, nullptr, nullptr);
    DebugDocumentMessage(this, "[" + section + "]  Deleted");
}

void TSkinFile::DeleteKey(const std::string& section, const std::string& key)
{
    std::string realSection = section;
    std::string realKey = key;
    if (FDefinition != nullptr && FDefinition->IsShadow(realSection, realKey))
        FDefinition->ResolveShadow(realSection, realKey);
    if (FDefinition != nullptr && FDefinition->IsAggregator(realSection, realKey)) {
        TStrings aggregates;
        FDefinition->GetAggregates(realSection, realKey, aggregates);
        for (const std::string& attribute : aggregates)
            DeleteKey(realSection, attribute);
        return;
    }
    TTextCommandSender* sender = FConnections.TextCommands;
    if (sender != nullptr && sender->IsActiveDocument(*this)) {
        sender->SendTextMessage("<DeleteKey><" + realSection + "><" + realKey + ">");
        const std::string message =
            FDefinition ? AttributeKey(*FDefinition, realSection, realKey, "SendMessage", "Repaint") : "Repaint";
        sender->SendTextMessage("<" + message + ">");
    }
    TAcceleratedIniFile::DeleteKey(realSection, realKey);
    RequestAttributeRefresh(realSection, realKey);
    if (!realKey.empty())
        WriteThrough(realSection, &realKey, nullptr);
    DebugDocumentMessage(this, "[" + realSection + "]  " + realKey + " Deleted");
}

void TSkinFile::RequestAttributeRefresh(const std::string& section, const std::string& attribute)
{
    if (FDefinition == nullptr || IsUpdating() || BoundWindow() == nullptr)
        return;
    const std::string refresh = AttributeKey(*FDefinition, section, attribute, "RefreshOnChange", {});
    if (refresh.empty())
        return;
    TDocumentListener* listener = FConnections.Listener;
    if (ContainsText(refresh, "TreeNode") && listener != nullptr)
        listener->RefreshSectionEntry(*this, section);
    if (ContainsText(refresh, "PreviewReload")) {
        if (listener != nullptr)
            listener->ReloadPreviews(*this);
    } else if (ContainsText(refresh, "Preview")) {
        BoundWindow()->Dispatch(veRedrawPreviews);
    }
    BoundWindow()->Dispatch(veDocumentModified);
}

std::string TSkinFile::TermsOfUseHeader() const
{
    if (FDefinition == nullptr || FDocumentType == 11)
        return {};
    const std::string software = FDefinition->SkinnedSoftware();
    const std::string format = FDefinition->FormatName();
    // Saved headers break lines at a backslash followed by "n".
    return "; This " + format + " document was written by Glyphsmith for use with " + software + ".\\n"
           "; It is a working copy: the " + format + " itself is saved where the document names it.\\n"
           "; The pictures this document refers to belong to their authors. Keep their licences\\n"
           "; when you pass them on, and do not edit this file while Glyphsmith has it open.\\n\\n";
}

void TSkinFile::UpdateFile()
{
    TDocumentUpdateScope update(*this);
    SaveFile(false, TermsOfUseHeader());
}

void TSkinFile::SaveFile(bool /*useProfileApi*/, const std::string& header)
{
    TDocumentUpdateScope update(*this);
    TAcceleratedIniFile::SaveFile(Preferences()->SectionBehaviour == 1, header);
}

void TSkinFile::SetModified()
{
    if (!Modified()) {
        TAcceleratedIniFile::SetModified();
        if (BoundWindow() != nullptr && FConnections.Listener != nullptr)
            FConnections.Listener->NotifyModification(*this);
    }
    if (BoundWindow() != nullptr)
        BoundWindow()->Dispatch(veDocumentModified);
}

void TSkinFile::SetDocumentFileName(const std::string& fileName, bool attachCache)
{
    SetFileName(fileName, false);
    const std::string imageFolder = ExtractFilePath(fileName);
    if (ImagesBesideDocument(FDocumentType) || imageFolder.empty()) {
        FBaseFolder = imageFolder;
        FSubFolderName.clear();
        FSubFolderPath.clear();
    } else {
        const std::filesystem::path folder = std::filesystem::path(imageFolder).parent_path();
        FBaseFolder = IncludeTrailingPathDelimiter(folder.parent_path().string());
        FSubFolderName = folder.filename().string();
        FSubFolderPath = FSubFolderName + "/";
    }
    if (attachCache)
        AttachImageCache();
}

std::string TSkinFile::ImageFolder() const
{
    return IncludeTrailingPathDelimiter(JoinPath(FBaseFolder, FSubFolderName));
}

void TSkinFile::AttachImageCache()
{
    if (FDocumentType == 0)
        return;
    const TImageKindSet kinds = FDefinition ? FDefinition->ImageKinds() : DefinitionImageKinds(FDocumentType);
    FImageCache.Attach(ImageFolder(), kinds, FDocumentType);
}

void TSkinFile::ReleaseImageCache() { FImageCache.Release(); }

const TBitmap* TSkinFile::GetImage(const std::string& section, const std::string& key)
{
    const std::string value = ReadString(section, key, std::string(AbsenceMarker));
    if (value == AbsenceMarker || !FImageCache)
        return nullptr;
    return FImageCache->GetBitmap(value);
}

const TBitmap* TSkinFile::GetMask(const std::string& section, const std::string& key)
{
    const std::string value = ReadString(section, key + "Mask", std::string(AbsenceMarker));
    if (value == AbsenceMarker || value.empty() || !FImageCache)
        return nullptr;
    return FImageCache->GetBitmap(value);
}

void TSkinFile::WriteIconFormat(const std::string& section, const std::string& imageFile, int width, int height,
                                int pixelFormat)
{
    const std::string bits = std::to_string(pixelFormat);
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    const std::string depth = FDefinition ? FDefinition->DisplayValue(section, "PixelFormat", bits, this, true) : bits;
    WriteString(section, "Image", imageFile);
    WriteInteger(section, "Width", width);
    WriteInteger(section, "Height", height);
    WriteInteger(section, "PixelFormat", pixelFormat);
    WriteString(section, "HashCode", std::to_string(width) + "," + std::to_string(height) + "," + bits);
    WriteString(section, "Name", size + " - " + depth);
}

bool TSkinFile::AttributePresent(const std::string& section, const std::string& attribute, bool allowPhantom) const
{
    if (KeyExists(section, attribute) || (FDefinition && FDefinition->IsAggregator(section, attribute)))
        return true;
    return allowPhantom && Preferences()->ShowShadowAttrs && FDefinition && FDefinition->IsPhantomSection(section) &&
           TAcceleratedIniFile::ReadString(section, attribute, std::string(AbsenceMarker)) != AbsenceMarker;
}

void TSkinFile::SetSourceFileName(const std::string& name)
{
    if (FDocumentType != IconDocumentType && !FSourceFileName.empty())
        throw Exception("Original file name cannot be asigned more than once.");
    FSourceFileName = name;
}

void TSkinFile::WriteThrough(const std::string& section, const std::string* key, const std::string* value)
{
    if (FileName().empty() || section.empty())
        return;
    TDocumentUpdateScope update(*this);
    TIgnoreFolderChangesScope ignore(FImageCache.Get());
    if (key == nullptr)
        EraseProfileSection(FileName(), section);
    else if (value == nullptr)
        DeleteProfileKey(FileName(), section, *key);
    else
        WriteProfileString(FileName(), section, *key, *value);
}

std::string TSkinFile::SourceIconName() const
{
    const auto kind = IconContainerKindOfName(FSourceFileName);
    const TIconSourceName source = TIconSourceName::Parse(FSourceFileName);
    if (FDocumentType != IconDocumentType || !kind || !HoldsManyIcons(*kind) || !source.Index)
        return {};
    // A work folder that does not keep the name knows the icon's place only.
    return TAcceleratedIniFile::ReadString("Source", "Name", "Icon " + FSourceFileName.substr(source.File.size() + 1));
}

std::string TSkinFile::GetTitle(int form) const
{
    if (FDocumentType == IconDocumentType) {
        if (form == TitleTypeName)
            return "Icon";
        const std::string iconName = SourceIconName();
        std::string title = iconName.empty() ? FileNameWithoutExtension(FSourceFileName)
                                             : LibraryIconName(FSourceFileName, iconName);
        if (form == TitleCaption)
            title += " - (Icon)";
        return title;
    }
    // The other document types have no definition here that names their
    // information section; they are known by their file name.
    return FileNameWithoutExtension(FSourceFileName.empty() ? FileName() : FSourceFileName);
}

bool TSkinFile::Recolour(const TBitmap& source, TBitmap& target, bool force) const
{
    return FColorization.Recolour(source, target, force);
}

void TSkinFile::SaveDocument()
{
    FSaving = true;
    TDocumentListener* listener = BoundWindow() != nullptr ? FConnections.Listener : nullptr;
    try {
        if (listener != nullptr)
            listener->SaveBegins(*this);
        if (const TDocumentSaver* saver = FindDocumentSaver(FDocumentType)) {
            SaveThrough(*saver);
        } else {
            UpdateFile();
            ClearModified();
        }
    } catch (...) {
        FSaving = false;
        throw;
    }
    if (listener != nullptr)
        listener->SaveEnded(*this, GetTitle(TitleCaption));
    FSaving = false;
}

void TSkinFile::SaveThrough(const TDocumentSaver& saver)
{
    if (!saver.CanWrite(FSourceFileName)) {
        // A cancelled Save As leaves the document modified, so that closing
        // it still asks about the unsaved changes.
        TDocumentDialogs* dialogs = FConnections.Dialogs;
        if (dialogs != nullptr && dialogs->SaveDocumentAs(*this))
            ClearModified();
        return;
    }
    // Saved to the kind it was read from, an icon keeps the formats it was
    // read with; only Save As to another kind leaves any out (and says so).
    saver.Write(*this);
    ClearModified();
}

void TSkinFile::MergeIncludedFiles()
{
    if (FDefinition == nullptr)
        return;
    bool merged = false;
    for (int pair = 0; pair < FDefinition->SkinIncludeCount(); ++pair) {
        const auto [section, attribute] = FDefinition->SkinInclude(pair);
        if (!AttributePresent(section, attribute, false))
            continue;
        const std::string includeName = ReadString(section, attribute, {});
        if (includeName.empty())
            continue;
        TAcceleratedIniFile include(JoinPath(FBaseFolder, includeName), IniOptions::Document);
        TStrings sections;
        include.ReadSections(sections);
        for (const std::string& name : sections) {
            if (!FDefinition->IncludedFileMatches(pair, FDefinition->SectionClass(name)))
                continue;
            if (TAcceleratedIniFile::SectionExists(name))
                DebugMessageImportant(this, "Section[" + name + "] already existed in the main file!");
            TStrings lines;
            include.ReadSectionValues(name, lines);
            WriteSectionValues(name, lines);
            merged = true;
        }
    }
    if (merged && IsBound())
        UpdateFile();
}

void TSkinFile::SplitIncludedFiles()
{
    if (FDefinition == nullptr)
        return;
    for (int pair = 0; pair < FDefinition->SkinIncludeCount(); ++pair) {
        const auto [section, attribute] = FDefinition->SkinInclude(pair);
        if (!AttributePresent(section, attribute, false))
            continue;
        std::string includeName = ReadString(section, attribute, {});
        if (includeName.empty()) {
            includeName = FileNameWithoutExtension(FSourceFileName) + FDefinition->GetDefault(section, attribute, {});
            WriteString(section, attribute, includeName);
        }
        TAcceleratedIniFile include(JoinPath(FBaseFolder, includeName), IniOptions::Document);
        TStrings sections;
        ReadSections(sections);
        for (const std::string& name : sections) {
            if (!FDefinition->IncludedFileMatches(pair, FDefinition->SectionClass(name)))
                continue;
            TStrings lines;
            ReadSectionValues(name, lines);
            include.WriteSectionValues(name, lines);
            TAcceleratedIniFile::EraseSection(name);
        }
        include.UpdateFile();
    }
}

std::string TSkinFile::DebugDocumentFileName() const
{
    return FSourceFileName.empty() ? TAcceleratedIniFile::DebugDocumentFileName() : ExtractFileName(FSourceFileName);
}

} // namespace gs
