/*
 * Builds a dialog that asks for a destination folder and then either an icon theme's icon name and
 * context or the background colour of a web touch icon. The constructor always makes the folder
 * row but only the controls of its own kind, so FName and FContext stay null for web icons and
 * FBackground stays null for icon themes. The getters fall back to an empty name,
 * DefaultIconContext or no colour. Each edit runs UpdateOk, which enables OK only while the folder
 * is non-empty and the answers of the dialog's kind pass their checks.
 */
#include "gui/operations/IconSetExportDialog.h"

#include "core/imaging/ImageProcessingPrimitives.h"
#include "core/operations/IconThemeExport.h"
#include "gui/toolkit/ControlNames.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/WindowTexts.h"
#include "gui/toolkit/WindowTranslation.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace gs {

namespace {

// The class name under which the dialog's texts are looked up; the window is also tagged with it
// through SetTextsClass.
constexpr const char* DialogClass = "TIconSetExportForm";

// The contexts of icon themes that programs install icons into.
const char* const Contexts[] = {"apps", "mimetypes", "places", "devices", "categories", "actions", "status", "emblems"};

} // namespace

IconSetExportDialog::IconSetExportDialog(Kind kind, const QString& iconName, Application& application,
                                         FileDialogs& dialogs, QWidget* parent)
    : QDialog(parent), FKind(kind), FDialogs(dialogs), FTexts(application, DialogClass)
{
    const WindowTexts& texts = FTexts;
    setObjectName(kind == Kind::IconTheme ? "IconThemeExportDialog" : "WebIconsExportDialog");
    SetTextsClass(this, DialogClass);
    setWindowTitle(kind == Kind::IconTheme ? texts("ThemeCaption", "Export icon theme sizes")
                                           : texts("WebCaption", "Export web icons"));
    setAccessibleName(windowTitle());
    auto* form = new QFormLayout(this);

    auto* folderRow = new QHBoxLayout;
    FFolder = Named(new QLineEdit(this), "FolderEdit", texts("FolderEdit", "Folder"));
    auto* browse = Named(new QPushButton(texts("BrowseButton", "&Browse..."), this), "BrowseButton",
                         texts("BrowseButtonName", "Choose the folder"));
    connect(browse, &QPushButton::clicked, this, &IconSetExportDialog::Browse);
    folderRow->addWidget(FFolder, 1);
    folderRow->addWidget(browse);
    auto* folderLabel = new QLabel(texts("FolderLabel", "&Folder:"), this);
    folderLabel->setBuddy(FFolder);
    form->addRow(folderLabel, folderRow);

    // Only the chosen kind's controls are created, and the other pointers stay null; IconName,
    // Context and Background test for that before reading them.
    if (kind == Kind::IconTheme) {
        FName = Named(new QLineEdit(iconName, this), "NameEdit", texts("NameEdit", "Icon name"));
        FContext = Named(new QComboBox(this), "ContextComboBox", texts("ContextComboBox", "Context"));
        // Editable, so a context outside the list can be typed in; UpdateOk checks the typed text
        // with IconThemeNameProblem just as it checks a listed one.
        FContext->setEditable(true);
        for (const char* context : Contexts)
            FContext->addItem(context);
        form->addRow(texts("NameLabel", "&Name:"), FName);
        form->addRow(texts("ContextLabel", "&Context:"), FContext);
        connect(FName, &QLineEdit::textChanged, this, &IconSetExportDialog::UpdateOk);
        connect(FContext, &QComboBox::currentTextChanged, this, &IconSetExportDialog::UpdateOk);
    } else {
        auto* backgroundRow = new QHBoxLayout;
        // Starts with a value that passes the pattern in Background, so only an empty folder holds
        // OK back at first.
        FBackground = Named(new QLineEdit("#FFFFFF", this), "BackgroundEdit",
                            texts("BackgroundEdit", "Background of the touch icon"));
        auto* pick = Named(new QPushButton(texts("PickBackgroundButton", "&Pick..."), this), "PickBackgroundButton",
                           texts("PickBackgroundButtonName", "Pick the background"));
        connect(pick, &QPushButton::clicked, this, &IconSetExportDialog::PickBackground);
        connect(FBackground, &QLineEdit::textChanged, this, &IconSetExportDialog::UpdateOk);
        backgroundRow->addWidget(FBackground, 1);
        backgroundRow->addWidget(pick);
        auto* backgroundLabel = new QLabel(texts("BackgroundLabel", "Background of the &touch icon:"), this);
        backgroundLabel->setBuddy(FBackground);
        form->addRow(backgroundLabel, backgroundRow);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("DialogButtons");
    FOk = buttons->button(QDialogButtonBox::Ok);
    FOk->setObjectName("OKButton");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    connect(FFolder, &QLineEdit::textChanged, this, &IconSetExportDialog::UpdateOk);
    // Sets the first state of OK. The folder edit starts empty, so OK starts disabled until a
    // folder is typed or browsed.
    UpdateOk();
}

// Trimmed, so a folder of only spaces counts as empty and keeps OK disabled.
std::string IconSetExportDialog::Folder() const { return FFolder->text().trimmed().toStdString(); }

std::string IconSetExportDialog::IconName() const { return FName ? FName->text().toStdString() : std::string(); }

std::string IconSetExportDialog::Context() const
{
    return FContext ? FContext->currentText().toStdString() : std::string(DefaultIconContext);
}

std::optional<TColor> IconSetExportDialog::Background() const
{
    // Only "#" followed by exactly six hex digits is accepted. "#fff" or "red" gives nothing, even
    // though QColor could parse them, and that disables OK.
    static const QRegularExpression rgb("^#[0-9A-Fa-f]{6}$");
    if (!FBackground || !rgb.match(FBackground->text()).hasMatch())
        return std::nullopt;
    const QColor colour(FBackground->text());
    return MakeColor(static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                     static_cast<std::uint8_t>(colour.blue()));
}

void IconSetExportDialog::Browse()
{
    // The chooser starts at the folder typed so far. A chosen folder replaces the edit's text,
    // whose textChanged signal runs UpdateOk; a cancelled chooser returns no files and leaves the
    // text unchanged.
    const FileDialogAnswer answer =
        FDialogs.ChooseFolder(this, {windowTitle().toStdString(), Folder(), {}, {}, 1, {}});
    if (!answer.Files.empty())
        FFolder->setText(QString::fromStdString(answer.Files.front()));
}

void IconSetExportDialog::PickBackground()
{
    // Opens on the colour currently typed. QColor::name gives "#rrggbb", and upper-casing yields
    // "#RRGGBB", which the pattern in Background accepts. A cancelled dialog returns an invalid
    // colour and changes nothing.
    const QColor colour =
        QColorDialog::getColor(QColor(FBackground->text()), this, FTexts("BackgroundEdit", "Background of the touch icon"));
    if (colour.isValid())
        FBackground->setText(colour.name().toUpper());
}

void IconSetExportDialog::UpdateOk()
{
    bool usable = !Folder().empty();
    // For a theme, IconThemeNameProblem must report nothing (an empty string) for both the name
    // and the context. For web icons the background text must parse as a colour.
    if (FKind == Kind::IconTheme)
        usable = usable && IconThemeNameProblem(IconName()).empty() && IconThemeNameProblem(Context()).empty();
    else
        usable = usable && Background().has_value();
    FOk->setEnabled(usable);
}

} // namespace gs
