#pragma once

#include "core/base/BasicTypes.h"
#include "core/imaging/ImageColorization.h"
#include "core/imaging/ImageProcessingRecolour.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

namespace gs {

class Application;
class ColoringSlider;
class TSkinFile;

// The coloring window: seven sliders (hue, hue shift, fuzziness, saturation
// tolerance, brightness, saturation, gamma), the three-state "Colorize
// grayscales" box, the source and target colours with their pickers, the hue
// scale and its recoloured preview, and Apply/Reset. Docked in a document
// window it writes its settings into the document's live colourisation as
// they change; without a document it serves the "Coloring" dialog. Slider
// moves are coalesced by a 200 ms timer before the preview is repainted and
// ColorizationChanged is sent.
class TColoringForm : public QWidget {
    Q_OBJECT

public:
    // `document` may be null (dialog use). The document must outlive the form.
    // With `application` the sliders' labels come in the program's language.
    explicit TColoringForm(TSkinFile* document, QWidget* parent = nullptr, Application* application = nullptr);

    // The positions of the sliders and the box.
    TColoringControls Controls() const;
    // Moves the sliders and the box to `controls` at once, then repaints once.
    void SetControls(const TColoringControls& controls);
    // The recolour settings the controls stand for.
    RecolourSettings Settings() const;

    TColor SourceColour() const { return FSourceColour; }
    TColor TargetColour() const { return FTargetColour; }
    // A colour picked for the source or the target: the sliders follow.
    void SetSourceColour(TColor colour);
    void SetTargetColour(TColor colour);

    // Back to no change: every hue, tolerance 50, mode 2, no shift,
    // brightness, saturation and gamma 0, both colours the button face.
    void ResetSettings();
    // Repaints the preview and sends ColorizationChanged at once, as the
    // timer does when the settings have settled.
    void PaintTimerTimer();
    QTimer* RepaintTimer() const { return FTimer; }

    QPushButton* ApplyButton() const { return FApply; }
    QPushButton* ResetButton() const { return FReset; }
    QCheckBox* GrayscalesBox() const { return FGrayscales; }
    QCheckBox* SelectedImageOnlyBox() const { return FSelectedOnly; }
    // Replaces how the pickers ask for a colour (tests answer without a screen).
    // `screen` tells the screen picker from the colour dialog.
    using ColourChooser = std::function<std::optional<TColor>(TColor initial, bool screen)>;
    void SetColourChooser(ColourChooser chooser) { FChooser = std::move(chooser); }

signals:
    // The settings changed and the pictures showing them are to be drawn again.
    void ColorizationChanged();
    // "Apply" was pressed.
    void ApplyRequested();

private:
    // `labelText` is the English text of the slider's label, "%1" standing for
    // the value; the slider is named by the label's words.
    ColoringSlider* AddSlider(const char* name, const char* labelText, int minimum, int maximum, int value,
                              QLabel*& label);
    void ShowValue(QLabel* label, const QString& value) const;
    void RepaintColorization();
    void SetColorizationMode();
    void AdjustColorization();
    void ScheduleRepaint();
    void PickColor(bool target, bool screen);
    void ShowColours();
    int ModeOfBox() const;

    TSkinFile* FDocument;
    Application* FApplication;
    // Each slider label's text in the program's language, "%1" standing for the value.
    QHash<const QLabel*, QString> FLabelTexts;
    ColoringSlider* FHue;
    ColoringSlider* FHueShift;
    ColoringSlider* FFuzziness;
    ColoringSlider* FTolerance;
    ColoringSlider* FBrightness;
    ColoringSlider* FSaturation;
    ColoringSlider* FGamma;
    QLabel* FHueLabel = nullptr;
    QLabel* FHueShiftLabel = nullptr;
    QLabel* FFuzzinessLabel = nullptr;
    QLabel* FToleranceLabel = nullptr;
    QLabel* FBrightnessLabel = nullptr;
    QLabel* FSaturationLabel = nullptr;
    QLabel* FGammaLabel = nullptr;
    QCheckBox* FGrayscales;
    QCheckBox* FSelectedOnly;
    QLabel* FSourceLabel;
    QToolButton* FSourcePick;
    // The glyph buttons show their colour and open the colour dialog.
    QToolButton* FSourceDialog;
    QToolButton* FTargetPick;
    QToolButton* FTargetDialog;
    QLabel* FScaleImage;
    QLabel* FPreviewImage;
    QPushButton* FApply;
    QPushButton* FReset;
    QTimer* FTimer;
    ColourChooser FChooser;
    TColor FSourceColour = 0;
    TColor FTargetColour = 0;
    // The grey of the source's lightness: the source in mode 1.
    TColor FGreySource = 0;
    bool FPostpone = false;
    bool FUpdating = false;
};

} // namespace gs
