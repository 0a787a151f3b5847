#pragma once

#include "core/document/DocumentHosts.h"
#include "core/document/DocumentViews.h"
#include "core/document/ImageCache.h"
#include "core/imaging/ImageColorization.h"
#include "core/ini/AcceleratedIniFile.h"

#include <string>

namespace gs {

class TBitmap;
class TSkinDefinition;
class TSkinFile;
struct TDocumentPreferences;
struct TDocumentSaver;

// Construction modes of a document: detect the type, an icon document, and
// detect the type leaving included files and the modified flag alone.
inline constexpr int DetectDocumentMode = 0;
inline constexpr int IconDocumentMode = IconDocumentType;
inline constexpr int ProbeDocumentMode = 18;

// Forms of TSkinFile::GetTitle.
inline constexpr int TitleDisplayName = 0;
inline constexpr int TitleTypeName = 6;
inline constexpr int TitleCaption = 7;

// What the user edits: an INI document bound to the definition of its type,
// with the folder of image files its keys name. Every opened icon becomes a
// document of type 15 whose sections are the icon's formats.
class TSkinFile : public TAcceleratedIniFile, public TViewDocument {
public:
    // Reads the file (a missing file gives an empty document). Mode 0 and 18
    // detect the type; any other mode is the type. Mode 18 leaves included
    // files and the modified flag alone.
    TSkinFile(const std::string& fileName, int mode);
    // Writes the document first when it is modified.
    ~TSkinFile() override;

    // Reads the file and learns its type without a definition, included
    // files or an image cache: enough for its type and title.
    static std::unique_ptr<TSkinFile> CreateProbe(const std::string& fileName, int mode);

    int DocumentType() const override { return FDocumentType; }
    // Icon documents are those with the key File in section Source; other
    // types are not recognised here and stay 0.
    int DetectDocumentType() const;
    TSkinDefinition* Definition() const { return FDefinition; }

    bool SectionExists(const std::string& section) const override;
    void WriteBool(const std::string& section, const std::string& key, bool value) override;
    void EraseSection(const std::string& section) override;
    void DeleteKey(const std::string& section, const std::string& key) override;
    void UpdateFile() override;
    void SetModified() override;
    // The header is the document's terms-of-use notice; the caller's
    // choice of writing through the profile functions is replaced by the
    // preference SectionBehaviour.
    void SaveFile(bool useProfileApi, const std::string& header) override;

    // Sets the file name and the folders; with attachCache also attaches the
    // image cache of the new image folder.
    void SetDocumentFileName(const std::string& fileName, bool attachCache);
    const std::string& BaseFolder() const { return FBaseFolder; }
    const std::string& SubFolderName() const { return FSubFolderName; }
    // The folder of the document's images, with a trailing delimiter.
    std::string ImageFolder() const;
    void AttachImageCache();
    void ReleaseImageCache();
    TImageCache* ImageCache() const { return FImageCache.Get(); }

    // The bitmap of the image file the key names, from the image cache; it
    // belongs to the cache. nullptr when the key is missing.
    const TBitmap* GetImage(const std::string& section, const std::string& key);
    // The same for the key followed by "Mask"; an empty value gives nullptr.
    const TBitmap* GetMask(const std::string& section, const std::string& key);
    // Writes the keys of one icon format: Image, Width, Height, PixelFormat,
    // HashCode ("32,32,8") and Name ("32 x 32 - 256 colors").
    void WriteIconFormat(const std::string& section, const std::string& imageFile, int width, int height,
                         int pixelFormat);
    // The key exists, or the definition makes the attribute an aggregator,
    // or (allowPhantom) it is found through a phantom section.
    bool AttributePresent(const std::string& section, const std::string& attribute, bool allowPhantom) const;

    const std::string& SourceFileName() const { return FSourceFileName; }
    // Icon documents may change their source (saving under another name);
    // others refuse a second name with gs::Exception.
    void SetSourceFileName(const std::string& name);
    // For an icon document taken out of a library or a program, the icon's
    // name as the library lists it ("Pillow", "103"); empty otherwise.
    std::string SourceIconName() const;

    // Writes one key (value nullptr: removes it) or removes a whole section
    // (key nullptr) in the file on disk at once, inside an update bracket and
    // with the image cache ignoring the change. Throws EIniWriteError
    // "Unable to write to <file>". Nothing for an empty file name or section.
    void WriteThrough(const std::string& section, const std::string* key, const std::string* value);

    // The display name of the document in one of its forms (see the Title*
    // constants).
    std::string GetTitle(int form) const;

    TDocumentColorization& Colorization() { return FColorization; }
    const TDocumentColorization& Colorization() const { return FColorization; }
    // Applies the document's recolouring from source to target when forced,
    // or when recolouring is on and not suspended. Returns true when it did.
    bool Recolour(const TBitmap& source, TBitmap& target, bool force) const;

    bool IsSaving() const { return FSaving; }
    // The save command: documents of a type with a saver (the icon document)
    // are written into their source file through it, or go through Save As
    // when that file cannot be written; all others are saved as themselves.
    void SaveDocument();

    // Copies the sections of the definition's included files into the
    // document, and moves them back out. Nothing without SkinInclude pairs.
    void MergeIncludedFiles();
    void SplitIncludedFiles();

    // The source file's name when there is one, else the document's file.
    std::string DebugDocumentFileName() const override;

    // The hosts the document reports to from now on; a document starts with
    // none, and then tells nobody.
    void Connect(const TDocumentConnections& connections) { FConnections = connections; }
    const TDocumentConnections& Connections() const { return FConnections; }

    // The user's preferences the document follows; nullptr without a
    // definition environment.
    const TDocumentPreferences* Preferences() const;

private:
    TSkinFile(const std::string& fileName, int mode, bool probe);
    std::string TermsOfUseHeader() const;
    void RequestAttributeRefresh(const std::string& section, const std::string& attribute);
    void SaveThrough(const TDocumentSaver& saver);

    class TDefinitionSelection;

    TImageCacheReference FImageCache;
    TSkinDefinition* FDefinition = nullptr;
    std::unique_ptr<TDefinitionSelection> FSelectionDefinition;
    TDocumentColorization FColorization;
    TDocumentConnections FConnections;
    bool FSaving = false;
    int FDocumentType = 0;
    std::string FBaseFolder;
    std::string FSubFolderName;
    std::string FSubFolderPath;
    std::string FSourceFileName;
};

} // namespace gs
