#pragma once

#include "core/imaging/ImageOverlaying.h"
#include "core/operations/CheckedBitmapLists.h"
#include "core/operations/ImageOverlayModel.h"
#include "gui/toolkit/WindowTexts.h"

#include <QDialog>
#include <QHash>
#include <QImage>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class QTimer;

namespace gs {

class Application;
class FileDialogs;

// What the icon skin window borrows from the editor: the run, for its texts
// and for keeping the image lists in the settings, and the file dialogs of
// the Browse buttons. Without a run the texts are English and the lists are
// not kept; without file dialogs the Browse buttons stay disabled.
struct TImageOverlayServices {
    Application* App = nullptr;
    FileDialogs* Dialogs = nullptr;
};

// The icon skin window ("Icon skin settings"): a background and an overlay
// image with their placements and transparencies, previewed live on the
// checked list of entries and on the big picture of the current entry. The
// entries are borrowed: the dialog changes only their Checked flags, never
// frees or keeps them. After exec(), Background() and Overlay() give the
// chosen layers for SkinCheckedLists; their images belong to the dialog and
// stay valid while it lives. The image lists are written to the settings
// when the dialog is destroyed.
class TImageOverlayDialog : public QDialog {
    Q_OBJECT

public:
    TImageOverlayDialog(QWidget* parent, TCheckedBitmapLists& items, const TSkinImageFolders& folders,
                        TImageOverlayServices services = {});
    ~TImageOverlayDialog() override;

    TSkinLayer Background() const;
    TSkinLayer Overlay() const;

    TImageOverlayModel& Model() { return *FModel; }
    // The picture the big-picture box shows; null while it is off.
    QImage BigPicture() const;
    // True while a transparency change waits for the repaint timer.
    bool RepaintPending() const;

private:
    QString Text(const char* component, const char* english) const;
    void BuildControls();
    void FillImageCombo(QComboBox* combo, TSkinImageList& list);
    void ShowSettings();
    void CollectSettings();
    void OverlayChange();
    void ScheduleRepaint();
    void RepaintTick();
    void Browse(QComboBox* combo, TSkinImageList& list);
    void ResetSettings();
    void UpdateBigPicture();

    TImageOverlayServices FServices;
    FileDialogTexts FOpenDialog;
    std::unique_ptr<TImageOverlayModel> FModel;
    TRepaintPostponer FPostponer;
    QImage FBigPicture;
    QHash<int, QImage> FRowImages;
    QHash<int, QImage> FSkinnedRowImages;

    QComboBox* FBackgroundCombo = nullptr;
    QComboBox* FBackgroundType = nullptr;
    QSlider* FBackgroundAlpha = nullptr;
    QComboBox* FOverlayCombo = nullptr;
    QComboBox* FOverlayType = nullptr;
    QSlider* FOverlayAlpha = nullptr;
    QListWidget* FList = nullptr;
    QCheckBox* FBigPictureBox = nullptr;
    QLabel* FBigPictureImage = nullptr;
    QTimer* FTimer = nullptr;
};

} // namespace gs
