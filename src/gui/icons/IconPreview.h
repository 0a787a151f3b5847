#pragma once

#include "core/app/ImageGrid.h"
#include "core/document/DocumentViews.h"

#include <QWidget>

class QActionGroup;
class QComboBox;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace gs {

class FormatsPanel;
class ScalableImageGrid;
class TSkinFile;
struct DocumentServices;

// The icon preview ("Icon"): the selected format at its own size in the
// zoomable image grid, over the checkerboard or a colour, with the pixel
// grid from a magnification of 6 on. The magnification fits the picture to
// the panel or is chosen (1x to 32x); a large picture then scrolls. Its
// settings live in [TPreviewIconForm]. For a cursor, "Set hot spot" marks
// the format's hot spot with a cross, and a click on the picture moves it.
// The arrow keys scroll the picture by one of its pixels. The settings are
// read again when the window refreshes everything.
class IconPreview : public QWidget, public TSkinDependableCore {
    Q_OBJECT

public:
    IconPreview(TSkinFile& document, DocumentServices& services, QWidget* parent = nullptr);
    ~IconPreview() override;

    // Shows the selected format, or hides the grid when it has no picture.
    void ConstructPreview();
    ScalableImageGrid* Grid() const { return FGrid; }
    QScrollArea* ScrollBox() const { return FScrollBox; }
    // Takes the formats panel's commands on the selected format: its Edit
    // drop-down for the Edit button, its list menu as the pop-up menu, and
    // its edit command for a double click on the picture.
    void ShareFormatCommands(FormatsPanel* formats);
    // The checkable hot-spot mode; shown for cursors only.
    QToolButton* HotspotButton() const { return FHotspot; }
    // 0 fits the picture to the panel; 1 to 32 is a fixed magnification.
    void SetZoom(int zoom);
    void SetShowGrid(bool show);

    std::string GetID() const override { return "TPreviewIconForm"; }
    bool DefaultVisibility() const override { return true; }
    void EventDispatcher(int event) override;
    void SubscribeEventDispatchers() override;
    void UnsubscribeEventDispatchers() override;

protected:
    std::string CurrentCaption() const override { return "Icon"; }
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateToolBar(QVBoxLayout* panelLayout);
    void ApplySettings();
    // Writes the settings as soon as the user changes them, so that reading
    // them again keeps the change.
    void StoreSettings();
    // The background menu: "Custom color" asks for the colour first.
    void ChooseBackground(int type);
    void ApplyBackground();
    void FitToPanel();
    // Shows the hot-spot mode for cursors and the cross while it is on.
    void ShowHotspot(const std::string& section);
    void PixelClicked(QPoint pixel);

    TSkinFile& FDocument;
    DocumentServices& FServices;
    TPreviewSettings FSettings;
    QScrollArea* FScrollBox;
    ScalableImageGrid* FGrid;
    QToolButton* FEdit = nullptr;
    QToolButton* FShowGrid = nullptr;
    QToolButton* FHotspot = nullptr;
    QComboBox* FZoom = nullptr;
    QActionGroup* FBackgroundGroup = nullptr;
};

} // namespace gs
