/*
 * Checks the table of localisable texts. GeneralText and DocumentationText each map every
 * enumerator, by its position, to a key used in language files and to an English default.
 * LocalText returns the current text, which starts as the English default. SetLocalText overrides
 * one entry, and ResetGeneralTexts and ResetDocumentationTexts each restore only their own table.
 * Lookups by a number outside an enumeration throw std::out_of_range. FillInText fills %s and %d
 * places in turn with a list of values. The fixture resets all texts after each test, so an
 * override never leaks into the next one.
 */
#include "core/base/LocalStrings.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace gs {
namespace {

// The keys as language files of every language list them; a language file
// written by another build must keep meaning the same texts.
const std::vector<std::string> ExpectedGeneralKeys = {
    "tgCustomizeImageEditorsMenuIteCaption", "tgShellEditImageEditorName", "tgShellOpenImageEditorName",
    "tgFontPreviewText", "zqMainSkinnerMissingText", "zqMainSkinnerMissingTitle",
    "zqWinNTDerivedSystemsOnlyFeature", "tgTemplateImageMemoNoImageText", "tgTemplateImageMemoBlockedText",
    "tgTemplateImageMemoSelectedText", "tgTemplateImageMemoSelectedIconText", "tgTemplateImageNotSpecifiedText",
    "tgClipboardDoesNotContainBitmap", "tgImageAttributeAddedWithDefaultTemplateSpecifiedText",
    "tgImageAttributeAddedWithDefaultTemplateSpecifiedTitle", "tgIconImageImportMenuItemCaption",
    "tgIconLibraryLocalName", "tgIconFormatDeleteWarning", "tgNoIconsInLibrary", "tgNoIconsInLibraryCannotSave",
    "tgZipRecolorFileOpenFilter", "tgZipRecolorFileSaveFilter", "zqWidgetsFolderInfo", "vptPerAppSettingsTitle",
    "zqEnabled", "zqDisabled", "zqSaveUnsavedSkinQuestionTitle", "zqSaveUnsavedSkinQuestionText",
    "zqWidgetUnzipWithNoValidContentsTitle", "zqWidgetUnzipWithNoValidContentsText", "zqImportInvalidFormatTitle",
    "zqImportInvalidFormatText", "zqImportInvalidFormatWidget", "zqImportInvalidFormatFeature",
    "zqWidgetUnzipSuccessfullTitle", "zqWidgetUnzipSuccessfullText", "zqSkinBrowserRootNode",
    "zqSkinBrowserOtherSkinsRootNode", "zqSkinBrowserSDRNode", "zqSkinBrowserRSNode", "zqSkinBrowserKPNode",
    "zqSkinBrowserHCNode", "zqSkinBrowserUSFNode", "zqSkinBrowserUFFNode", "zqSkinBrowserWidgetRootNode",
    "zqSkinBrowserImportTitle", "zqSkinBrowserNothingToImport", "zqSkinBrowserImportNoteTitle",
    "zqSkinBrowserPopulatingNodeMessage", "zqSkinBrowserImportSuccessfull", "zqSkinBrowserRenameSkinWarningText",
    "zqSkinBrowserWidgetNotRedistTitle", "zqSkinBrowserWidgetNotRedistText", "zqSkinBrowserRenameSkinWarningTitle",
    "zqSkinBrowserDeleteSkinWarningText", "zqSkinBrowserMainSkinFolderDescription",
    "zqSkinBrowserSDRSkinFolderDescription", "zqSkinBrowserRSSkinFolderDescription",
    "zqSkinBrowserHCSkinFolderDescription", "zqSkinBrowserKPSkinFolderDescription",
    "zqSkinBrowserWidgetFolderDescription", "zqSkinBrowserNoUisFileFoundInFolder", "zqSkinBrowserWidgetDescription",
    "zqSkinBrowserWidgetRenameFormCaption", "zqImageFormatNotAssociatedTitle", "zqImageFormatNotAssociatedText",
    "zqFileTypeNotAssociatedTitle", "zqFileTypeNotAssociatedText", "zqDefaultSkinURL", "zqDefaultSkinAuthor",
    "zqDefaultSkinAuthorMail", "zqDefaultSampleNote", "zqUnknownFileExtText", "tgAuthorNotesMessageTitle",
    "zqHtmlGeneratorCaption", "zqControlImporterCaption", "zqVPRequiredButNotLoadedText",
    "zqVPRequiredButNotLoadedTitle", "zqMainTempFoundText", "zqMainTempFoundTitle", "zqTegumentRecoveryText",
    "zqTegumentRecoveryTitle", "zqMainFirstRunText", "zqMainFirstRunTitle", "zqMainOpenFileSuccess",
    "zqMainOpenFileFailText", "zqMainOpenFileFailTitle", "zqMainSaveFileFailText", "zqMainSaveFileFailTitle",
    "zqMainNewSkinName", "zqMainLoadParamNotFound", "zqMainNoFileWarningTitle", "zqMainOpenArchiveFilter",
    "zqMainCorruptedZipText", "zqMainCorruptedZipTitle", "zqMainSkinShotDialogTitle",
    "zqMainPluginManagerDialogTitle", "zqMainLoadRecentNotFound", "zqMainAutoLoadNotFound",
    "tgMainNewSkinStandard", "tgMainNewSkinProfessional", "tgMainNewSkinRSTheme", "tgMainNewSkinSkinFormat",
    "zqPreviewSkinAuthor", "zqDeleteSectionPopupMenuItemCaption", "zqPreviewBevelRealignInvalidButtonText",
    "zqPreviewBevelRealignInvalidButtonTitle", "zqPreviewLongTile", "zqPreviewLongStretch", "zqPreviewShortTile",
    "zqPreviewShortStretch", "zqPreviewButtonHint", "zqPreviewPannelWidth", "zqPreviewMousePositionStatus",
    "zqPreviewButtonDragMousePositionStatus", "tgPreviewPaintingExceptionText", "tgPreviewPaintingExceptionTitle",
    "zqExplorerSectionCreationRequestText", "zqExplorerSectionCreationRequestTitle",
    "zqExplorerSectionRemoveMessageText", "zqExplorerSectionRemoveMessageTitle",
    "zqExplorerSectionRemoveVirtualMesgText", "zqExplorerSectionRemoveVirtualMesgTitle",
    "zqExplorerSttributeRemovePromptText", "zqExplorerSttributeRemovePromptTitle", "zqExplorerImageResizerHint",
    "tgExplorerStatusSelectedAttribute", "tgExplorerStatusSelectedSection", "tgExplorerReplaceCouldNotFindText",
    "zqPropertiesShotSaveTxt1", "zqPropertiesShotSaveTxt2", "zqPropertiesShotSavedTitle",
    "zqPropertiesClipCopyText", "zqPropertiesClipCopyTitle", "zqPropertiesFileTypeName",
    "zqPropertiesFileEditWithZQ", "zqPropertiesCreateDocumentFromImage", "zqPropertiesEditMSStyleToUSF",
    "zqPropertiesImportMSStyleToUIS", "tgPropertiesPurgeDefCacheText", "tgPropertiesPurgeDefCacheTitle",
    "zqExplorerUIS1WarningText", "zqExplorerUIS1WarningTitle", "zqExplorerUIS2CorruptText",
    "zqExplorerUIS2CorruptTitle", "zqExplorerSaveModifiedScriptText", "zqExplorerSaveModifiedScriptTitle",
    "zqExplorerHorizontalPaintModeLabel", "zqExplorerVerticalPaintModeLabel",
    "zqFileCoulnNotBeCopiedOnTopOfExistingText", "zqFileCoulnNotBeCopiedOnTopOfExistingTitle",
    "zqObsoleteCodeWarningText", "zqObsoleteCodeWarningTitle", "zqSkinshotTaken", "zqNewSkinWizardStep0",
    "zqNewSkinWizardStep7", "zqNewSkinWizardStep7OK", "zqNewSkinWizardRemovable", "zqNewSkinWizardUis1BordersNotice",
    "zqNewSkinFromTempWizardStep0", "zqNewSkinFromTempWizardStep9", "zqNewSkinFromTempWizardNoButton",
    "zqNewSkinFromTempWizardNoName", "zqNewSkinFromTempWizardUnselectedControlArea",
    "zqNewSkinFromTempWizardUnselectedButtonArea", "zqNewSkinFromTempWizardStep9OK",
    "zqNewSkinFromTempWizardButtonCreateSkinMsg1Title", "zqNewSkinFromTempWizardButtonCreateSkinMsg1Text",
    "zqNewSkinFromTempWizardButtonCreateSkinMsg2Title", "zqNewSkinFromTempWizardButtonCreateSkinMsg2Text",
    "zqNewSkinFromTempWizardButtonCreateSkinMsg3Title", "zqNewSkinFromTempWizardButtonCreateSkinMsg3Text",
    "zqNewSkinFromTempWizardButtonUndefinedArea", "zqNewSkinFromTempWizardButtonDefinedArea",
    "zqValidatorColumnDescription", "zqValidatorNoErrorsFound", "zqValidatorRevalidationRequired",
    "zqValidatorErrorNoUisFileFound", "zqValidatorErrorHiddenButton", "zqValidatorFileNotFound",
    "zqValidatorMinimumConstraintViolated", "zqValidatorMaximumConstraintViolated",
    "zqValidatorAttributeOutOfAvailableValueRange", "zqValidatorIllegalOrUnknownAttribute",
    "zqValidatorMandatoryAttributeNotFound", "zqValidatorIgnoredAttribute", "zqValidatorIgnoredMovedAttribute",
    "zqValidatorIgnoredDeletedAttribute", "zqFileRoutinesDeleteFile1", "zqFileRoutinesDeleteFile2",
    "zqFileRoutinesUnableToDeleteFileText", "zqFileRoutinesUnableToDeleteFileTitle", "zqTranslationProcessing",
    "tgTranslationAppliedTitle", "tgTranslationAppliedText", "tgTranslationNotFoundTitle", "tgDllWarning",
    "tgDllVersionWarning", "tgSelectFileFromTheList", "tgScaryMessage", "tgCaution",
    "tgCouldNotCreateShapesSomeImagesNotFound", "tgConversionSuccesfullText", "tgConversionSuccesfullTitle",
    "tgTemplateFormReplaceSubImageMenuItemPrefix", "tgNoFileOpenedYet", "tgUisConverterTripleImages",
    "tgUisConverterTransparencyNotDisabled", "tgUisConverterTitlebarBack", "tgUisConverterMenuBarBack",
    "tgCannotDeleteLastButtonText", "tgCannotDeleteTitle", "tgCannotDeleteSectionText",
    "tgInvalidButtonNumberingText", "tgInvalidButtonNumberingTitle", "tgPreviewImageHintText",
    "tgPreviewImageHintDefaultEditorText", "tgTabControlHintText", "tgPerAppFor", "tgAtDPIPrefix",
    "tgAtDPIPostfix", "tgOpenTemplateImage", "tgImportSelectedAreaToFrame", "tgImportSelectedAreaToAllFrames",
    "tgImageImportBrowse", "tgImportDefaultImage", "tgSectionViewImageHint", "tgReadingIconsProgressCaption",
    "tgCompoundSkinmustbeinonefolderText", "tgCompoundSkinmustbeinonefolderTitle",
};

// The same rule as for the general keys: position i must hold the key of DocumentationText value
// i. Inserting, dropping or reordering an enumerator therefore shows up as a mismatch here.
const std::vector<std::string> ExpectedDocumentationKeys = {
    "tgHTMLNameNotSpecified", "tgHTMLDescriptionNotSpecified", "tgHTMLOptionalSection", "tgHTMLMandatorySection",
    "tgHTMLAttribValueType", "tgHTMLAttribValueText", "tgHTMLAttribConstraintText", "tgHTMLAttribValueNumeric",
    "tgHTMLAttribConstraintNumeric", "tgHTMLAttribValueChoice", "tgHTMLAttribConstraintChoice",
    "tgHTMLAttribChoiceSupportedValues", "tgHTMLAttribValueSet", "tgHTMLAttribConstraintSet",
    "tgHTMLAttribSetSupportedValues", "tgHTMLAttribValueBool", "tgHTMLAttribConstraintBool",
    "tgHTMLAttribValueFile", "tgHTMLAttribConstraintFile", "tgHTMLAttribValueBitmap",
    "tgHTMLAttribConstraintBitmap", "tgHTMLAttribBitmapStackVertical", "tgHTMLAttribBitmapStackHorizontal",
    "tgHTMLAttribBitmapStructure", "tgHTMLAttribBitmapImageHelp", "tgHTMLAttribBitmapSubImagesOrder",
    "tgHTMLAttribValueColorRed", "tgHTMLAttribConstraintColor", "tgHTMLAttribValueColorGreen",
    "tgHTMLAttribValueColorBlue", "tgHTMLAttribValueComboColor", "tgHTMLAttribConstraintComboColor",
    "tgHTMLAttribValueEnumerator", "tgHTMLAttribConstraintEnumerator", "tgHTMLAttribValueFont",
    "tgHTMLAttribConstraintFont", "tgHTMLAttribDefaultValue", "tgHTMLAttribMandatory", "tgHTMLAttribOptional",
    "tgHTMLAttribMandatoryOptional", "tgHTMLFormatSpecDefaultTitle", "tgHTMLFormatSpecDefaultText",
    "tgHTMLFormatSpecColourKeyExplain", "tgHTMLFormatSpecColourKeySection", "tgHTMLFormatSpecColourKeySectionD",
    "tgHTMLFormatSpecColourKeyAttribM", "tgHTMLFormatSpecColourKeyAttribMD", "tgHTMLFormatSpecColourKeyAttribO",
    "tgHTMLFormatSpecColourKeyAttribOD", "tgHTMLFormatSpecColourKeyMoreInfo", "tgHTMLFormatSpecColourKeyMoreInfoD",
    "tgDocumentationAttribMoreDesc", "tgDocumentationSection", "tgDocumentationDescription",
    "tgDocumentationAttributeDetails", "tgDocumentationInternalName", "tgDocumentationAttributeIgnored",
    "tgDocumentationAttributeIgnoredDsc", "tgDocumentationSectionIgnoredDsc", "tgDocumentationShadowAttributeDsc",
    "tgDocumentationAggregateAttribDsc",
};

// TearDown runs even after a failed expectation. A SetLocalText in one test therefore cannot
// change what a later test reads.
class LocalStringsTest : public ::testing::Test {
protected:
    // ResetLocalTexts restores both tables at once, unlike the two separate resets tested below.
    void TearDown() override { ResetLocalTexts(); }
};

// Checks count and order together. The enum is walked by casting each number from 0 to
// GeneralTextCount - 1, and the resulting keys must match the list element by element.
TEST_F(LocalStringsTest, GeneralKeysAreTheLanguageFileListInOrder)
{
    // Guards the literal list itself: an entry added or dropped by accident changes its length
    // before the order is compared.
    ASSERT_EQ(ExpectedGeneralKeys.size(), 230u);
    // If the enum grows without this list, the test stops here with a clear count mismatch rather
    // than a long vector diff.
    ASSERT_EQ(GeneralTextCount, 230);
    std::vector<std::string> keys;
    for (int i = 0; i < GeneralTextCount; ++i)
        keys.emplace_back(LocalTextKey(static_cast<GeneralText>(i)));
    // A single wrong position fails the whole comparison, and gtest prints both vectors.
    EXPECT_EQ(keys, ExpectedGeneralKeys);
    // A named enumerator, not only a cast number, must also resolve to its own spelling.
    EXPECT_EQ(LocalTextKey(GeneralText::tgCaution), "tgCaution");
}

TEST_F(LocalStringsTest, DocumentationKeysAreTheLanguageFileListInOrder)
{
    // 61 documentation keys. A key added to the enum but not to the list fails here first.
    ASSERT_EQ(ExpectedDocumentationKeys.size(), 61u);
    // DocumentationTextCount is the second table's own count, separate from GeneralTextCount.
    ASSERT_EQ(DocumentationTextCount, 61);
    std::vector<std::string> keys;
    // Same cast walk as for the general keys, over the documentation enum.
    for (int i = 0; i < DocumentationTextCount; ++i)
        keys.emplace_back(LocalTextKey(static_cast<DocumentationText>(i)));
    EXPECT_EQ(keys, ExpectedDocumentationKeys);
}

// With nothing overridden, LocalText must equal EnglishText for every key in both tables, and no
// English default may be empty.
TEST_F(LocalStringsTest, EveryTextHasAnEnglishDefault)
{
    for (int i = 0; i < GeneralTextCount; ++i) {
        const auto key = static_cast<GeneralText>(i);
        // The streamed key names the entry without an English text.
        EXPECT_FALSE(EnglishText(key).empty()) << LocalTextKey(key);
        // Equal before any SetLocalText, because each table starts from its English defaults.
        EXPECT_EQ(LocalText(key), EnglishText(key)) << LocalTextKey(key);
    }
    for (int i = 0; i < DocumentationTextCount; ++i) {
        // The same two checks repeated for the documentation table.
        const auto key = static_cast<DocumentationText>(i);
        EXPECT_FALSE(EnglishText(key).empty()) << LocalTextKey(key);
        EXPECT_EQ(LocalText(key), EnglishText(key)) << LocalTextKey(key);
    }
}

// Pins exact English strings, including their %s places, embedded newlines and escaped quotes.
// FillInText fills places in order, so changing the number or order of places in a default would
// misplace the values callers pass.
TEST_F(LocalStringsTest, EnglishTextsOfTheIconFeatures)
{
    struct Row {
        const char* Name;
        GeneralText Key;
        const char* English;
    };
    // Name describes what each row guards and is streamed on failure to identify it. The tab hint
    // row keeps its real newline characters, not escaped text.
    const Row rows[] = {
        {"format import item", GeneralText::tgIconImageImportMenuItemCaption, "New format ..."},
        {"delete question", GeneralText::tgIconFormatDeleteWarning,
         "Are you sure you want to delete this icon format?"},
        {"empty library", GeneralText::tgNoIconsInLibrary, "There are no icons present in '%s'."},
        {"tab hint keeps its line breaks", GeneralText::tgTabControlHintText, "Name: %s\nFormat: %s\nFile: %s"},
        {"save filter", GeneralText::tgZipRecolorFileSaveFilter, "%s Files (*%s)|*%s|All Files (*.*)|*.*"},
        {"quoted extension", GeneralText::zqFileTypeNotAssociatedText,
         "There is no application associated with the \"%s\" file extension."},
        {"caution", GeneralText::tgCaution, "Caution!"},
        {"progress", GeneralText::zqTranslationProcessing, "Please wait while processing language settings..."},
        {"missing language caption", GeneralText::tgTranslationNotFoundTitle, "Warning!"},
        {"delete retry", GeneralText::zqFileRoutinesUnableToDeleteFileText,
         "Tegument was unable to delete the '%s' file in the '%s' folder.\n"
         "Press [Retry] to try again or [Cancel] to ignore operation."},
    };
    // Compares against EnglishText, not LocalText, so the result holds even if another test has
    // overridden a text.
    for (const Row& row : rows)
        EXPECT_EQ(EnglishText(row.Key), row.English) << row.Name;
}

TEST_F(LocalStringsTest, SetTextsAreResetToEnglish)
{
    // One override in each table, so the two resets can be told apart.
    SetLocalText(GeneralText::tgCaution, "Achtung!");
    SetLocalText(DocumentationText::tgDocumentationSection, "Abschnitt");
    EXPECT_EQ(LocalText(GeneralText::tgCaution), "Achtung!");
    // EnglishText ignores overrides and keeps answering the default.
    EXPECT_EQ(EnglishText(GeneralText::tgCaution), "Caution!");

    // Restores only the general table.
    ResetGeneralTexts();
    EXPECT_EQ(LocalText(GeneralText::tgCaution), "Caution!");
    // The documentation override survives the general reset.
    EXPECT_EQ(LocalText(DocumentationText::tgDocumentationSection), "Abschnitt");
    // Now the documentation table is back to English too.
    ResetDocumentationTexts();
    EXPECT_EQ(LocalText(DocumentationText::tgDocumentationSection), "Section");
}

// Both sides of the valid range must be refused.
TEST_F(LocalStringsTest, NumbersOutsideTheListAreRefused)
{
    // GeneralTextCount is one past the last key.
    EXPECT_THROW(LocalText(static_cast<GeneralText>(GeneralTextCount)), std::out_of_range);
    // Minus one is below the first key; LocalTextKey refuses it as well as LocalText.
    EXPECT_THROW(LocalTextKey(static_cast<DocumentationText>(-1)), std::out_of_range);
}

// Translations may move, drop or add places; filling never reads past the
// values given and leaves a lone "%" alone.
TEST(FillInText, FillsPlacesInTurn)
{
    // Name labels the row and Values lists the inputs in the order they fill the places.
    struct Case {
        const char* Name;
        std::string_view Text;
        std::initializer_list<std::string_view> Values;
        std::string Expected;
    };
    // Traces: in "more places than values", the first %s takes "one" and the second is kept as
    // written. In "percent sign kept", "% " is not a place and is copied unchanged. A trailing
    // lone % is copied and its value is left unused. In "value holding a place", the inserted "%s"
    // is not scanned again, so the second place takes "b".
    const Case cases[] = {
        {"two places", "unable to delete '%s' in '%s'.", {"a.ico", "/icons"}, "unable to delete 'a.ico' in '/icons'."},
        {"number", "%d icons created.", {"12"}, "12 icons created."},
        {"more places than values", "%s and %s", {"one"}, "one and %s"},
        {"more values than places", "only %s", {"one", "two"}, "only one"},
        {"percent sign kept", "100% of %s", {"it"}, "100% of it"},
        {"place at the end", "ends with %", {"x"}, "ends with %"},
        {"value holding a place", "%s then %s", {"%s", "b"}, "%s then b"},
    };
    // Streams the row name so a failing case is named in the output.
    for (const Case& row : cases)
        EXPECT_EQ(FillInText(row.Text, row.Values), row.Expected) << row.Name;
}

} // namespace
} // namespace gs
