#pragma once

#include "core/operations/ImportSubIconModel.h"
#include "gui/toolkit/ScreenColourPicker.h"

#include <QDialog>
#include <QHash>
#include <QImage>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace gs {

class Application;
class TSkinFile;

// The import dialog ("Transparent color"): the formats a picture becomes,
// each entry drawn as a live preview of the format made with the current
// options, the further standard formats, the custom format, the scaling and
// dithering options and, for pictures without alpha, the transparent colour.
// Every rule lives in TImportSubIconModel; the dialog shows it and forwards
// the clicks. The caller stores the formats after OK (Model().Store); the
// choices are remembered in the settings however the dialog ends.
class ImportSubIconDialog : public QDialog {
    Q_OBJECT

public:
    ImportSubIconDialog(Application& application, TSkinFile& document, TPicture picture, QWidget* parent = nullptr);
    ~ImportSubIconDialog() override;

    TImportSubIconModel& Model() { return FModel; }
    // Where the transparent colour is picked from; tests hand in a picture.
    void SetScreenSnapshot(ScreenSnapshot snapshot) { FSnapshot = std::move(snapshot); }

    // The live preview of a format, made once per option change.
    QImage PreviewOf(const TSubIconItem& item);

    QListWidget* SelectedList() const { return FList; }
    QComboBox* MoreCombo() const { return FMore; }

    void done(int result) override;

private:
    void BuildControls();
    void FillLists(int selectRow);
    void OptionsChanged();
    void MoreSelected();
    void AddFromMore();
    void AddCustom();
    void AddWindowsSizes();
    void RemoveSelected();
    void OnlyNonExisting();
    void SelectDefaults();
    void PickTransparentColour();
    void ShowTransparentColour();

    Application& FApplication;
    TSkinFile& FDocument;
    TImportSubIconModel FModel;
    ScreenSnapshot FSnapshot;
    QHash<QString, QImage> FPreviews;

    QListWidget* FList = nullptr;
    QComboBox* FMore = nullptr;
    QCheckBox* FResample = nullptr;
    QComboBox* FFilter = nullptr;
    QCheckBox* FConstrain = nullptr;
    QCheckBox* FDither = nullptr;
    QComboBox* FDitherMethod = nullptr;
    QSpinBox* FWidth = nullptr;
    QSpinBox* FHeight = nullptr;
    QCheckBox* FProportional = nullptr;
    QComboBox* FColours = nullptr;
    QPushButton* FTransparent = nullptr;
};

} // namespace gs
