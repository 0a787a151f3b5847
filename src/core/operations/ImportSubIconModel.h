#pragma once

#include "core/imaging/ImageWriteOptions.h"
#include "core/operations/ImportSubIcon.h"
#include "core/operations/ImportSubIconLists.h"

#include <string>
#include <vector>

namespace gs {

class TCustomIniFile;
class TSkinFile;

// Everything the import dialog ("Transparent color") decides, without its
// widgets: the two format lists, the options, the custom format, the sample
// with its transparent colour, the previews, and what OK stores. The dialog
// shows this state and forwards every click to it.
class TImportSubIconModel {
public:
    // Reads the options and the remembered selection from `settings`
    // (defaults when it holds none).
    explicit TImportSubIconModel(const TCustomIniFile& settings);

    // The picture the formats are made from; see TImportSample.
    void SetSample(TPicture picture) { FSample.SetSample(std::move(picture)); }
    const TImportSample& Sample() const { return FSample; }
    // Whether the dialog offers the transparent colour: only for pictures
    // without alpha.
    bool TransparentColourShown() const { return FSample.UsesTransparentColour(); }
    void SetTransparentColour(TColor colour) { FSample.SetTransparentColour(colour); }

    TSubIconLists& Lists() { return FLists; }
    const TSubIconLists& Lists() const { return FLists; }
    TCustomFormatSize& Custom() { return FCustom; }
    const TCustomFormatSize& Custom() const { return FCustom; }

    // The options; Formats of the result is the selected list.
    TImportChoices Choices() const;
    void SetResample(bool on, int filterIndex);
    void SetConstrainProportions(bool on) { FOptions.ConstrainProportions = on; }
    void SetDither(bool on, int ditherIndex);
    // The filter and dither lists are usable only while their switch is on.
    bool FilterChoiceEnabled() const { return FOptions.Resample; }
    bool DitherChoiceEnabled() const { return FOptions.Dither; }

    // "Defaults": the lists rebuilt with the default formats selected.
    void SelectDefaults(const TCustomIniFile& settings) { FLists.Build(settings, true); }
    // "Not existing": formats the document already has go back to "More".
    void KeepOnlyNonExisting(const TSkinFile& document);
    // Adds the custom format (see TSubIconLists::AddCustom); its position.
    int AddCustom() { return FLists.AddCustom(FCustom.Item()); }

    // The live preview of a list entry: the format made from the prepared
    // sample with the current options.
    TBitmap Preview(const TSubIconItem& item) const;

    // OK needs at least one format to make.
    bool CanStore() const { return !FLists.Selected().empty(); }
    // OK: every selected format made and stored into the document (see
    // StoreFormats); the sections written, in list order.
    std::vector<std::string> Store(TSkinFile& document, const TImageWriteOptions& writeOptions) const;
    // The choices remembered for the next import (the dialog's end, OK or not).
    void SaveSettings(TCustomIniFile& settings) const;

private:
    TSubIconLists FLists;
    TImportChoices FOptions;
    TCustomFormatSize FCustom;
    TImportSample FSample;
};

} // namespace gs
