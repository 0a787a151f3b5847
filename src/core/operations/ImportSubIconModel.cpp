/*
 * Holds the import dialog's state: the lists and options are read from the settings at
 * construction, and Choices joins the options with the selected list for Store and SaveSettings.
 * Preview passes the options alone, since one item needs no format list.
 */
#include "core/operations/ImportSubIconModel.h"

#include "core/imaging/ColorDither.h"
#include "core/imaging/ImageProcessingResampling.h"
#include "core/operations/IconFormatImport.h"

#include <algorithm>

namespace gs {

TImportSubIconModel::TImportSubIconModel(const TCustomIniFile& settings)
{
    FLists.Build(settings, false);
    ReadImportOptions(settings, FOptions);
}

TImportChoices TImportSubIconModel::Choices() const
{
    TImportChoices choices = FOptions;
    choices.Formats = FLists.Selected();
    return choices;
}

void TImportSubIconModel::SetResample(bool on, int filterIndex)
{
    FOptions.Resample = on;
    // Clamping keeps an out-of-range filter index from reaching MakeFormat, which throws for one.
    FOptions.FilterIndex = std::clamp(filterIndex, 0, ResampleFilterCount - 1);
}

void TImportSubIconModel::SetDither(bool on, int ditherIndex)
{
    FOptions.Dither = on;
    FOptions.DitherIndex = std::clamp(ditherIndex, 0, DitherMethodCount - 1);
}

void TImportSubIconModel::KeepOnlyNonExisting(const TSkinFile& document)
{
    // A format counts as existing when FindFormatSection returns a nonempty section name.
    FLists.RemoveExisting(
        [&document](const TSubIconItem& item) { return !FindFormatSection(document, item).empty(); });
}

TBitmap TImportSubIconModel::Preview(const TSubIconItem& item) const
{
    return MakeFormat(item, FSample.Picture(), FOptions);
}

std::vector<std::string> TImportSubIconModel::Store(TSkinFile& document, const TImageWriteOptions& writeOptions) const
{
    return StoreFormats(document, FSample.Picture(), Choices(), writeOptions);
}

void TImportSubIconModel::SaveSettings(TCustomIniFile& settings) const { WriteImportSettings(settings, Choices()); }

} // namespace gs
