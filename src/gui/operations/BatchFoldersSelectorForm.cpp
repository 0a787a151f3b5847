/*
 * Builds the dialog that asks for the source and target folders of a batch. Each folder is an
 * editable combo box filled from the history held in FSelection, with a browse button that opens
 * the folder chooser. Every edit copies both texts into FSelection and enables Next only when
 * FSelection says the pair can proceed. done refuses an acceptance the selection does not allow,
 * and the destructor stores the selection into the application's settings, so the caller decides
 * when that happens by how long it keeps the dialog.
 */
#include "gui/operations/BatchFoldersSelectorForm.h"

#include "core/app/Application.h"
#include "core/base/FileServices.h"
#include "core/ini/AcceleratedIniFile.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/WindowTexts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gs {

namespace {

// The section under which the window's texts are looked up.
constexpr const char* WindowClass = "TBatchFoldersSelectorForm";

QString Q(const std::string& text) { return QString::fromStdString(text); }

} // namespace

TBatchFoldersSelectorForm::TBatchFoldersSelectorForm(Application& application, FileDialogs& dialogs,
                                                     QWidget* parent)
    : QDialog(parent), FApplication(application), FDialogs(dialogs), FSelection(application.Settings())
{
    // Each text is looked up by its key, with the English text given beside it as the fallback.
    const WindowTexts texts(application, WindowClass);
    setObjectName("BatchFoldersSelectorForm");
    setWindowTitle(texts("Caption", "Specify the source and target folders for the batch operation"));
    setAccessibleName(windowTitle());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeFolderBox("SourceGroupBox", texts("SourceGroupBox", "Source folder"), FSourceCombo,
                                    "SourceFolderComboBox", "SourceBrowseButton", FSelection.SourceHistory(),
                                    FSelection.SourceText()));
    layout->addWidget(MakeFolderBox("TargetGroupBox", texts("TargetGroupBox", "Target folder"), FTargetCombo,
                                    "TargetFolderComboBox", "TargetBrowseButton", FSelection.TargetHistory(),
                                    FSelection.TargetText()));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    FNext = new QPushButton(texts("NextButton", "Next >"), this);
    FNext->setObjectName("NextButton");
    FNext->setAccessibleName("Next");
    FNext->setDefault(true);
    auto* cancel = new QPushButton(texts("OkButton", "Cancel"), this);
    cancel->setObjectName("OkButton");
    cancel->setAccessibleName(cancel->text());
    buttons->addWidget(FNext);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(FNext, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Both texts count: a source typed by hand is checked as soon as it changes.
    connect(FSourceCombo, &QComboBox::editTextChanged, this, &TBatchFoldersSelectorForm::TextsChanged);
    connect(FTargetCombo, &QComboBox::editTextChanged, this, &TBatchFoldersSelectorForm::TextsChanged);
    // Sets Next's state from the restored texts before the window is first shown.
    TextsChanged();
    // 520 pixels wide, as tall as the layout needs.
    resize(520, sizeHint().height());
}

// Stored when the window goes, after the batch it opened: a target folder
// that the batch made exists by then and is remembered too.
TBatchFoldersSelectorForm::~TBatchFoldersSelectorForm() { FSelection.Store(FApplication.Settings()); }

QGroupBox* TBatchFoldersSelectorForm::MakeFolderBox(const char* name, const QString& caption, QComboBox*& combo,
                                                    const char* comboName, const char* buttonName,
                                                    const std::vector<std::string>& history, const std::string& text)
{
    auto* box = new QGroupBox(caption, this);
    box->setObjectName(name);
    auto* row = new QHBoxLayout(box);
    combo = new QComboBox(box);
    combo->setObjectName(comboName);
    combo->setAccessibleName(caption);
    combo->setEditable(true);
    // Typing never adds items, so the list holds only the stored history.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (const std::string& folder : history)
        combo->addItem(Q(folder));
    // Set after the items, so the stored text shows rather than the first history entry.
    combo->setEditText(Q(text));
    auto* browse = new QPushButton("...", box);
    browse->setObjectName(buttonName);
    browse->setAccessibleName("Browse for the " + caption.toLower());
    // Enter then never triggers a browse button; Next stays the default.
    browse->setAutoDefault(false);
    row->addWidget(combo, 1);
    row->addWidget(browse);
    // The lambda keeps the widget itself, not the reference parameter bound to the member.
    QComboBox* target = combo;
    connect(browse, &QPushButton::clicked, this, [this, target, caption] { BrowseForFolder(target, caption); });
    return box;
}

bool TBatchFoldersSelectorForm::Execute() { return exec() == QDialog::Accepted; }

void TBatchFoldersSelectorForm::BrowseForFolder(QComboBox* combo, const QString& caption)
{
    // The current text, trimmed, is where the folder chooser starts.
    const std::string start = combo->currentText().trimmed().toStdString();
    const FileDialogAnswer answer = FDialogs.ChooseFolder(this, {caption.toStdString(), start, {}, {}, 1, {}});
    if (!answer.Files.empty())
        combo->setEditText(Q(IncludeTrailingPathDelimiter(answer.Files.front())));
}

void TBatchFoldersSelectorForm::TextsChanged()
{
    // Both texts are copied on every change, so FSelection always judges the current pair.
    FSelection.SetSourceText(FSourceCombo->currentText().toStdString());
    FSelection.SetTargetText(FTargetCombo->currentText().toStdString());
    FNext->setEnabled(FSelection.CanProceed());
}

void TBatchFoldersSelectorForm::done(int result)
{
    // Enter in a combo box reaches the default button even while it is disabled.
    if (result == QDialog::Accepted && !FSelection.CanProceed())
        return;
    // Returning before this call keeps the dialog open, as if Enter had not been pressed.
    QDialog::done(result);
}

} // namespace gs
