/*
 * Builds the colouring controls: source and target colour buttons, seven sliders, a three-state
 * grayscale box and two hue-scale images. It turns their positions into TColoringControls and
 * RecolourSettings. Slider moves, the selected-only box and SetControls lead to
 * RepaintColorization, which relabels the sliders, recomputes the target colour, writes the
 * settings to the document when there is one, and schedules a delayed preview. FUpdating mutes
 * RepaintColorization while several controls are set together. The preview timer renders the
 * recoloured scale and emits ColorizationChanged once changes pause, and Apply only emits
 * ApplyRequested.
 */
#include "gui/imaging/ColoringForm.h"

#include "core/document/AcceleratedSkinFile.h"
#include "gui/imaging/ColoringSlider.h"
#include "gui/toolkit/BitmapImages.h"
#include "gui/toolkit/ScreenColourPicker.h"
#include "gui/toolkit/WindowTexts.h"
#include "gui/toolkit/WindowTranslation.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace gs {

namespace {

// The preview is painted one to two intervals after the last change; see ScheduleRepaint and the
// timer's handler.
constexpr int RepaintDelayMs = 200;
// The language-file section of the texts the form completes itself.
constexpr const char* FormClass = "TColoringForm";
// Both hue-scale images have this fixed size, and StretchedScale stretches any bitmap to it.
constexpr QSize ScaleSize{180, 14};

// Slider values are shown as the text SignPrefix gives, followed by the number.
QString Signed(int value) { return QString::fromStdString(SignPrefix(value)) + QString::number(value); }

QIcon ColourGlyph(TColor colour)
{
    QPixmap pixmap(24, 16);
    pixmap.fill(QColorOf(colour));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // The outline stops one pixel short of the right and bottom edges, because a rectangle drawn
    // with a one-pixel pen covers width + 1 by height + 1 pixels.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

QToolButton* ColourButton(QWidget* parent, const char* name, const QString& accessibleName, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAccessibleName(accessibleName);
    button->setToolTip(tip);
    // Strong focus lets the colour buttons be reached with Tab as well as by clicking.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QPixmap StretchedScale(const TBitmap& bitmap)
{
    // The aspect ratio is ignored and pixels are not smoothed, so each source pixel becomes a flat
    // rectangle of the 180 x 14 image.
    return QPixmap::fromImage(ImageOfBitmap(bitmap).scaled(ScaleSize, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

} // namespace

TColoringForm::TColoringForm(TSkinFile* document, QWidget* parent, Application* application)
    : QWidget(parent), FDocument(document), FApplication(application), FGrayscales(new QCheckBox("Colorize grayscales", this)),
      FSelectedOnly(new QCheckBox("Selected image only", this)), FSourceLabel(new QLabel("Source color:", this)),
      FSourcePick(ColourButton(this, "SourcePickButton", "Pick source color from the screen",
                               "Pick the source color anywhere on the screen")),
      FSourceDialog(ColourButton(this, "SourceColorButton", "Choose source color", "Choose the source color")),
      FTargetPick(ColourButton(this, "TargetPickButton", "Pick target color from the screen",
                               "Pick the target color anywhere on the screen")),
      FTargetDialog(ColourButton(this, "TargetColorButton", "Choose target color", "Choose the target color")),
      FScaleImage(new QLabel(this)), FPreviewImage(new QLabel(this)), FApply(new QPushButton("&Apply", this)),
      FReset(new QPushButton("&Reset", this)), FTimer(new QTimer(this))
{
    setObjectName("ColoringForm");
    SetTextsClass(this, FormClass);
    setAccessibleName("Coloring");

    auto* layout = new QVBoxLayout(this);
    auto* colours = new QGridLayout;
    FSourceLabel->setObjectName("SourceColorLabel");
    auto* targetLabel = new QLabel("Target color:", this);
    targetLabel->setObjectName("TargetColorLabel");
    FSourcePick->setText("&Pick");
    FTargetPick->setText("P&ick");
    colours->addWidget(FSourceLabel, 0, 0);
    colours->addWidget(FSourceDialog, 0, 1);
    colours->addWidget(FSourcePick, 0, 2);
    colours->addWidget(targetLabel, 1, 0);
    colours->addWidget(FTargetDialog, 1, 1);
    colours->addWidget(FTargetPick, 1, 2);
    colours->setColumnStretch(3, 1);
    FSourceLabel->setBuddy(FSourceDialog);
    targetLabel->setBuddy(FTargetDialog);
    layout->addLayout(colours);

    auto* sliders = new QGridLayout;
    int row = 0;
    // Each call puts a label in column 0 and its slider in column 1 of the next grid row.
    const auto put = [&](ColoringSlider* slider, QLabel* label) {
        sliders->addWidget(label, row, 0);
        sliders->addWidget(slider, row, 1);
        ++row;
    };
    // Ranges and start values: hue and hue shift run from -180 to 180 starting at 0; fuzziness
    // from 0 to 180 starting at 180; tolerance from 0 to 128 starting at 50; brightness and
    // saturation from -255 to 255 starting at 0; gamma from -100 to 100 starting at 0.
    // ResetSettings sets them again at the end of construction.
    FHue = AddSlider("HueTrackBar", "Hue %1 °", -180, 180, 0, FHueLabel);
    put(FHue, FHueLabel);
    FHueShift = AddSlider("HueShiftTrackBar", "Hue shift %1 °", -180, 180, 0, FHueShiftLabel);
    put(FHueShift, FHueShiftLabel);
    FFuzziness = AddSlider("FuzzinessTrackBar", "Fuzziness %1%", 0, 180, 180, FFuzzinessLabel);
    put(FFuzziness, FFuzzinessLabel);
    FTolerance = AddSlider("ToleranceTrackBar", "Saturation tolerance %1%", 0, 128, 50, FToleranceLabel);
    put(FTolerance, FToleranceLabel);
    FBrightness = AddSlider("BrightnessTrackBar", "Brightness %1%", -255, 255, 0, FBrightnessLabel);
    put(FBrightness, FBrightnessLabel);
    FSaturation = AddSlider("SaturationTrackBar", "Saturation %1%", -255, 255, 0, FSaturationLabel);
    put(FSaturation, FSaturationLabel);
    FGamma = AddSlider("GammaTrackBar", "Gamma %1%", -100, 100, 0, FGammaLabel);
    put(FGamma, FGammaLabel);
    sliders->setColumnStretch(1, 1);
    layout->addLayout(sliders);

    FGrayscales->setObjectName("GrayscalesCheckBox");
    FGrayscales->setAccessibleName("Colorize grayscales");
    // The three states stand for three colorization modes (see ModeOfBox), and the box starts
    // partially checked.
    FGrayscales->setTristate(true);
    FGrayscales->setCheckState(Qt::PartiallyChecked);
    FSelectedOnly->setObjectName("SelectedImageOnlyCheckBox");
    FSelectedOnly->setAccessibleName("Selected image only");
    // The flag limits a document's live colouring; a dialog has no selected image.
    FSelectedOnly->setVisible(FDocument != nullptr);
    layout->addWidget(FGrayscales);
    layout->addWidget(FSelectedOnly);

    auto* scales = new QVBoxLayout;
    FScaleImage->setObjectName("HSLScaleImage");
    FScaleImage->setAccessibleName("Hue scale");
    FScaleImage->setFixedSize(ScaleSize);
    FScaleImage->setPixmap(StretchedScale(HueScaleBitmap()));
    FPreviewImage->setObjectName("HSLPreviewImage");
    FPreviewImage->setAccessibleName("Recolored hue scale");
    FPreviewImage->setFixedSize(ScaleSize);
    scales->addWidget(FScaleImage);
    scales->addWidget(FPreviewImage);
    layout->addLayout(scales);

    auto* buttons = new QHBoxLayout;
    FApply->setObjectName("SaveButton");
    FApply->setAccessibleName("Apply");
    FReset->setObjectName("ButtonReset");
    FReset->setAccessibleName("Reset");
    buttons->addStretch(1);
    buttons->addWidget(FApply);
    buttons->addWidget(FReset);
    layout->addLayout(buttons);
    layout->addStretch(1);

    FTimer->setObjectName("PaintTimer");
    // The timer repeats at every interval until PaintTimerTimer stops it, which lets a postponed
    // paint come one interval later.
    FTimer->setInterval(RepaintDelayMs);
    connect(FTimer, &QTimer::timeout, this, [this] {
        // A change during the last interval earns one more wait.
        if (FPostpone) {
            FPostpone = false;
            return;
        }
        PaintTimerTimer();
    });
    // Every slider change goes to RepaintColorization, which does nothing while FUpdating is set.
    for (ColoringSlider* slider : {FHue, FHueShift, FFuzziness, FTolerance, FBrightness, FSaturation, FGamma})
        connect(slider, &QSlider::valueChanged, this, &TColoringForm::RepaintColorization);
    // A change of the grayscale box goes to SetColorizationMode, which adjusts the sliders to the
    // new mode from the current colours.
    connect(FGrayscales, &QCheckBox::stateChanged, this, &TColoringForm::SetColorizationMode);
    connect(FSelectedOnly, &QCheckBox::toggled, this, &TColoringForm::RepaintColorization);
    // PickColor's first argument chooses target over source, and its second chooses the screen
    // picker over the colour dialog.
    connect(FSourceDialog, &QToolButton::clicked, this, [this] { PickColor(false, false); });
    connect(FSourcePick, &QToolButton::clicked, this, [this] { PickColor(false, true); });
    connect(FTargetDialog, &QToolButton::clicked, this, [this] { PickColor(true, false); });
    connect(FTargetPick, &QToolButton::clicked, this, [this] { PickColor(true, true); });
    // Apply is only forwarded as ApplyRequested; the form itself commits nothing.
    connect(FApply, &QPushButton::clicked, this, &TColoringForm::ApplyRequested);
    connect(FReset, &QPushButton::clicked, this, &TColoringForm::ResetSettings);

    // In both branches a cancelled choice gives std::nullopt, and PickColor then leaves the
    // colours alone; QColorDialog reports a cancel with an invalid QColor.
    FChooser = [this](TColor initial, bool screen) -> std::optional<TColor> {
        if (screen) {
            const std::optional<QColor> picked = PickScreenColour(this, QColorOf(initial), GrabScreen);
            return picked ? std::optional<TColor>(TColorOf(*picked)) : std::nullopt;
        }
        const QColor chosen = QColorDialog::getColor(QColorOf(initial), this);
        return chosen.isValid() ? std::optional<TColor>(TColorOf(chosen)) : std::nullopt;
    };

    // The document's selected-only flag is copied in first; ResetSettings runs last, so the
    // labels, colours and preview reflect the initial controls.
    if (FDocument != nullptr)
        FSelectedOnly->setChecked(FDocument->Colorization().SelectedImageOnly());
    ResetSettings();
}

ColoringSlider* TColoringForm::AddSlider(const char* name, const char* labelText, int minimum, int maximum, int value,
                                         QLabel*& label)
{
    auto* slider = new ColoringSlider(minimum, maximum, value, this);
    slider->setObjectName(name);
    // Example: brightness and saturation (maximum 255) move by 16 per page step, and the other
    // sliders by 10.
    slider->setPageStep(maximum > 180 ? 16 : 10);
    label = new QLabel(this);
    // Each label is named after its slider, so HueTrackBar gives HueLabel; the language lookup
    // below uses that name.
    const QString labelName = QString(name).replace("TrackBar", "Label");
    label->setObjectName(labelName);
    // The label shows the slider's value, which a stored text would hide:
    // the walk of a language leaves it alone, and its text with a place for
    // the value is looked up here instead (in the form's own section, the
    // same in the docked panel and in the dialog).
    KeepTexts(label);
    // Without an Application, the built-in English text is used as it stands.
    const QString text = FApplication ? WindowTexts(*FApplication, FormClass)(labelName.toLatin1().constData(),
                                                                                     labelText)
                                      : QString(labelText);
    FLabelTexts.insert(label, text);
    // The slider is named by its label's words, without the value.
    slider->setAccessibleName(text.section("%1", 0, 0).trimmed());
    label->setBuddy(slider);
    // Room for the widest value, so that the sliders do not move as it changes.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text.arg("+255") + "  "));
    return slider;
}

void TColoringForm::ShowValue(QLabel* label, const QString& value) const
{
    // The value text replaces %1 in the label's stored pattern, and the rest of the looked-up
    // words stay as they are.
    label->setText(FLabelTexts.value(label).arg(value));
}

int TColoringForm::ModeOfBox() const
{
    // Checked and unchecked each map to their own mode; partially checked, and any other state,
    // fall through to the grayed mode.
    switch (FGrayscales->checkState()) {
    case Qt::Unchecked: return ColorizationModeOf(gsUnchecked);
    case Qt::Checked: return ColorizationModeOf(gsChecked);
    case Qt::PartiallyChecked: break;
    }
    return ColorizationModeOf(gsGrayed);
}

TColoringControls TColoringForm::Controls() const
{
    TColoringControls controls;
    controls.HueTrack = FHue->value();
    controls.HueShiftTrack = FHueShift->value();
    controls.Fuzziness = FFuzziness->value();
    controls.Tolerance = FTolerance->value();
    controls.Brightness = FBrightness->value();
    controls.Saturation = FSaturation->value();
    controls.Gamma = FGamma->value();
    controls.Mode = ModeOfBox();
    return controls;
}

RecolourSettings TColoringForm::Settings() const { return SettingsFromControls(Controls()); }

void TColoringForm::SetControls(const TColoringControls& controls)
{
    {
        // The previous FUpdating is saved and restored, so SetControls called while already muted
        // leaves it muted, and each setValue below triggers no repaint.
        const bool updating = FUpdating;
        FUpdating = true;
        FHue->setValue(controls.HueTrack);
        FHueShift->setValue(controls.HueShiftTrack);
        FFuzziness->setValue(controls.Fuzziness);
        FTolerance->setValue(controls.Tolerance);
        FBrightness->setValue(controls.Brightness);
        FSaturation->setValue(controls.Saturation);
        FGamma->setValue(controls.Gamma);
        const TGrayscalesState state = GrayscalesStateOf(controls.Mode);
        // The mode's controls are shown or hidden without moving the sliders
        // again: the positions given are the ones wanted.
        const QSignalBlocker quiet(FGrayscales);
        // The blocker lasts until the end of the inner block, so this change of the box never
        // reaches SetColorizationMode.
        FGrayscales->setCheckState(state == gsChecked     ? Qt::Checked
                                   : state == gsUnchecked ? Qt::Unchecked
                                                          : Qt::PartiallyChecked);
        FUpdating = updating;
    }
    // Visibility follows the mode now set on the box; hidden sliders keep their values, and those
    // values still feed Controls().
    const TColoringModeControls shown = ColoringModeControls(ModeOfBox());
    FFuzziness->setVisible(shown.Fuzziness);
    FFuzzinessLabel->setVisible(shown.Fuzziness);
    FTolerance->setVisible(shown.Tolerance);
    FToleranceLabel->setVisible(shown.Tolerance);
    FHueShift->setVisible(shown.HueShift);
    FHueShiftLabel->setVisible(shown.HueShift);
    // When the mode uses no source colour, the source colour controls are disabled rather than
    // hidden.
    for (QWidget* source : std::initializer_list<QWidget*>{FSourceLabel, FSourcePick, FSourceDialog})
        source->setEnabled(shown.SourceColour);
    // This is one repaint for all the changes, unless the caller still has FUpdating set.
    RepaintColorization();
}

void TColoringForm::ResetSettings()
{
    // The controls are read and reset while muted; SetControls then applies the reset values with
    // a single repaint.
    FUpdating = true;
    // Source and target both start at the palette's button colour, and the grey source is derived
    // from its lightness.
    const TColor face = TColorOf(palette().color(QPalette::Button));
    FSourceColour = face;
    FTargetColour = face;
    FGreySource = GreyOfLightness(face);
    TColoringControls controls = Controls();
    ResetColoringControls(controls);
    FUpdating = false;
    SetControls(controls);
}

void TColoringForm::RepaintColorization()
{
    if (FUpdating)
        return;
    const TColoringControls controls = Controls();
    const RecolourSettings settings = SettingsFromControls(controls);
    // The settings and the selected-only flag are pushed live only when there is a document; the
    // dialog's form has none and is read through Settings().
    if (FDocument != nullptr) {
        TDocumentColorization& colorization = FDocument->Colorization();
        colorization.SetSettings(settings);
        colorization.SetSelectedImageOnly(FSelectedOnly->isChecked());
    }
    SetSaturationTolerance(controls.Tolerance);
    // The target colour is recomputed from the source colour and the settings on every repaint, so
    // the target button follows the sliders.
    FTargetColour = ColorizationTargetColour(FSourceColour, settings, controls.Tolerance);
    ShowColours();

    ShowValue(FHueLabel, Signed(controls.HueTrack));
    ShowValue(FBrightnessLabel, Signed(controls.Brightness));
    ShowValue(FSaturationLabel, Signed(controls.Saturation));
    ShowValue(FGammaLabel, Signed(controls.Gamma));
    ShowValue(FHueShiftLabel, Signed(controls.HueShiftTrack));
    ShowValue(FFuzzinessLabel, QString::number(FuzzinessPercent(controls.Fuzziness)));
    ShowValue(FToleranceLabel, QString::number(TolerancePercent(controls.Tolerance)));

    // Each hue slider gets a selection band computed from its own value and the fuzziness.
    for (ColoringSlider* slider : {FHue, FHueShift}) {
        const TTrackSelection selection = HueWindowSelection(slider->value(), controls.Fuzziness);
        slider->SetSelection(selection.Start, selection.End);
    }
    // Labels and buttons update at once; only the preview waits for the timer.
    ScheduleRepaint();
}

void TColoringForm::SetColorizationMode()
{
    // The grayscale box triggers this: the controls are adjusted to the current colours and the
    // new mode, the grey source is refreshed, and SetControls applies the result.
    TColoringControls controls = Controls();
    gs::AdjustColorization(FSourceColour, FTargetColour, controls);
    FGreySource = GreyOfLightness(FSourceColour);
    SetControls(controls);
}

void TColoringForm::AdjustColorization()
{
    // This runs after either colour changes, and it moves the sliders to match the new source and
    // target pair.
    TColoringControls controls = Controls();
    gs::AdjustColorization(FSourceColour, FTargetColour, controls);
    FGreySource = GreyOfLightness(FSourceColour);
    SetControls(controls);
}

void TColoringForm::SetSourceColour(TColor colour)
{
    FSourceColour = colour;
    AdjustColorization();
}

void TColoringForm::SetTargetColour(TColor colour)
{
    FTargetColour = colour;
    AdjustColorization();
}

void TColoringForm::PickColor(bool target, bool screen)
{
    // The chooser starts from the colour it is replacing.
    const std::optional<TColor> chosen = FChooser(target ? FTargetColour : FSourceColour, screen);
    if (!chosen)
        return;
    if (target)
        SetTargetColour(*chosen);
    else
        SetSourceColour(*chosen);
}

void TColoringForm::ShowColours()
{
    // In the greys-only mode the source button shows the grey source, but its accessible
    // description still names the full source colour.
    FSourceDialog->setIcon(ColourGlyph(ModeOfBox() == rmGreysOnly ? FGreySource : FSourceColour));
    FTargetDialog->setIcon(ColourGlyph(FTargetColour));
    FSourceDialog->setAccessibleDescription(QColorOf(FSourceColour).name());
    FTargetDialog->setAccessibleDescription(QColorOf(FTargetColour).name());
}

void TColoringForm::ScheduleRepaint()
{
    // A change while the timer runs only sets FPostpone, and the timer's handler then skips one
    // tick. Example: changes at 0 and 150 ms paint at 400 ms, while a single change at 0 paints at
    // 200 ms.
    if (FTimer->isActive())
        FPostpone = true;
    else
        FTimer->start();
}

void TColoringForm::PaintTimerTimer()
{
    FPostpone = false;
    // Stopping the timer makes the next change start a fresh interval.
    FTimer->stop();
    // The preview is rendered from the current settings and tolerance; ColorizationChanged then
    // lets listeners such as the dialog redraw their recoloured pictures.
    FPreviewImage->setPixmap(StretchedScale(ColorizationPreview(Settings(), FTolerance->value())));
    emit ColorizationChanged();
}

} // namespace gs
