/*
 * Builds the window that asks before a file is replaced or deleted, and turns the button pressed
 * into a PromptAnswer. The constructor reads the target path from the question and fills the
 * question lines: built-in texts for the delete form, translated window texts for the replace
 * form. It then adds one FilePart row for the existing file and, when replacing, one for the
 * source. AddButton connects each button so that it stores its own answer and accepts the dialog.
 * DialogReplacePrompt::AskReplace runs the dialog modally and returns that stored answer, which
 * stays No when no button was pressed.
 */
#include "gui/app/ReplaceDialog.h"

#include "core/base/LocalStrings.h"
#include "gui/toolkit/WindowTexts.h"
#include "gui/toolkit/WindowTranslation.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

namespace gs {

namespace {

// A built-in text with its "%s" places filled in turn.
QString Filled(GeneralText key, const QString& first, const QString& second = {})
{
    // The two strings go to FillInText in order, so the first "%s" takes `first` and the second
    // takes `second`; single-place texts such as zqFileRoutinesDeleteFile2 leave `second` at its
    // empty default.
    const std::string a = first.toStdString();
    const std::string b = second.toStdString();
    return QString::fromStdString(FillInText(LocalText(key), {a, b}));
}

// The size and date lines of a file; both stay empty when it cannot be found.
struct FileFacts {
    QString Size;
    QString Date;
};

// A missing file gives the empty pair, so its labels stay blank instead of showing a size of zero.
// A 2048-byte file gives "2048 bytes" and "modified: " followed by the date in the locale's short
// format.
FileFacts FactsOf(const QString& file)
{
    const QFileInfo info(file);
    if (!info.exists())
        return {};
    return {QString::number(info.size()) + " bytes",
            "modified: " + QLocale().toString(info.lastModified(), QLocale::ShortFormat)};
}

// The object name identifies the label and the accessible name repeats its text; an image label is
// given empty text, so its accessible name is empty too.
QLabel* NamedLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAccessibleName(text);
    return label;
}

// One file's picture and facts: the file's icon, its size and its date.
QWidget* FilePart(const char* image, const char* size, const char* date, const QString& file, QWidget* parent)
{
    auto* part = new QWidget(parent);
    auto* layout = new QHBoxLayout(part);
    const FileFacts facts = FactsOf(file);
    auto* picture = NamedLabel(image, {}, part);
    // The picture is the style's generic file icon at 32 by 32, not an icon read from the file
    // itself.
    picture->setPixmap(part->style()->standardIcon(QStyle::SP_FileIcon).pixmap(32, 32));
    auto* lines = new QVBoxLayout;
    // Each pass names one fact label, marks it with KeepTexts and stacks it in the column, so the
    // size always sits above the date.
    for (auto [name, text] : {std::pair{size, facts.Size}, std::pair{date, facts.Date}}) {
        QLabel* fact = NamedLabel(name, text, part);
        // These texts come from the file on disk, not from English defaults, so they are kept as
        // they are, like the question label.
        KeepTexts(fact);
        lines->addWidget(fact);
    }
    layout->addWidget(picture);
    // Stretch 1 gives the text column all spare width, while the picture keeps its pixmap width.
    layout->addLayout(lines, 1);
    return part;
}

} // namespace

ReplaceFileDialog::ReplaceFileDialog(const ReplaceQuestion& question, TTranslation* translation, QWidget* parent)
    : QDialog(parent)
{
    // One class name serves both the WindowTexts lookups and SetWindowClass, so translated
    // component texts are found under the class the window reports.
    constexpr const char* WindowClass = "TReplaceFileConfirmationForm";
    const WindowTexts texts(translation, WindowClass);
    setObjectName("ReplaceFileConfirmationForm");
    SetWindowClass(this, WindowClass);
    setWindowTitle("Confirm File Replace");
    setAccessibleName(windowTitle());
    // CustomizeWindowHint with only WindowTitleHint gives a title bar without the usual frame
    // buttons, so the window is left through an answer button or through Escape, which rejects and
    // keeps the answer No.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);

    const QFileInfo target(QString::fromStdString(question.Target));
    // For the target "/home/u/icons/a.ico", folderName is "icons" and target.fileName() is
    // "a.ico".
    const QString folderName = target.dir().dirName();
    const bool deleting = question.Kind == ReplaceQuestion::Form::Delete;
    auto* top = new QHBoxLayout;
    auto* questionPicture = NamedLabel("Image1", {}, this);
    questionPicture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    // The delete text takes the file name and then the folder. The replace text takes the folder
    // as %1 and the file as %2, e.g. "Folder 'icons' already contains a file named 'a.ico'."
    const QString info = deleting ? Filled(GeneralText::zqFileRoutinesDeleteFile1, target.fileName(), folderName)
                                  : texts("LabelGeneralFileNameInfo", "Folder '%1' already contains a file named '%2'.")
                                        .arg(folderName, target.fileName());
    top->addWidget(questionPicture);
    // The question names the files: its texts are translated already.
    QLabel* infoLabel = NamedLabel("LabelGeneralFileNameInfo", info, this);
    KeepTexts(infoLabel);
    top->addWidget(infoLabel, 1);
    layout->addLayout(top);
    // The replace form's line holds no file name, so it is left to the window translation; the
    // delete form's line names the file, so it is kept as built.
    const QString wouldYou = deleting ? Filled(GeneralText::zqFileRoutinesDeleteFile2, target.fileName())
                                      : QString("Would you like to replace existing file");
    QLabel* wouldYouLabel = NamedLabel("WouldYouLikeLabel", wouldYou, this);
    if (deleting)
        KeepTexts(wouldYouLabel);
    layout->addWidget(wouldYouLabel);
    // The existing file's row is always shown; when the file cannot be found, its size and date
    // labels are blank.
    layout->addWidget(FilePart("DestinationImage", "ExistingFileSizeLabel", "ExistingFileDateLabel",
                               target.filePath(), this));
    // The source row appears only when replacing and the question does not ask to hide it.
    if (!deleting && !question.HideSource) {
        layout->addWidget(NamedLabel("WithThisOneLabel", "with this one?", this));
        layout->addWidget(FilePart("SourceImage", "SourceFileSizeLabel", "SourceFileDateLabel",
                                   QString::fromStdString(question.Source), this));
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // All four buttons are created so that each one has its object name and its connection; in the
    // short form the two "to all" buttons are hidden and never laid out.
    QPushButton* yes = AddButton("YesButton", "&Yes", PromptAnswer::Yes);
    QPushButton* yesToAll = AddButton("YesToAllButton", "Yes to &All", PromptAnswer::YesToAll);
    QPushButton* no = AddButton("NoButton", "&No", PromptAnswer::No);
    QPushButton* noToAll = AddButton("NoToAllButton", "N&o to All", PromptAnswer::NoToAll);
    if (question.OfferAll) {
        for (QPushButton* button : {yes, yesToAll, no, noToAll})
            buttons->addWidget(button);
    } else {
        // Yes and No move right, into the places of No and No to All.
        yesToAll->hide();
        noToAll->hide();
        buttons->addWidget(yes);
        buttons->addWidget(no);
    }
    // Yes is the default in both forms, so Enter answers Yes.
    yes->setDefault(true);
    layout->addLayout(buttons);
}

// The accessible name drops the mnemonic ampersand, so "Yes to &All" becomes "Yes to All". The
// lambda captures `answer` by value, so each button stores its own answer before accept() ends
// exec().
QPushButton* ReplaceFileDialog::AddButton(const char* name, const QString& text, PromptAnswer answer)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setAccessibleName(QString(text).remove('&'));
    connect(button, &QPushButton::clicked, this, [this, answer] {
        FAnswer = answer;
        accept();
    });
    return button;
}

// The dialog lives on the stack; exec() blocks until a button accepts it or the window is
// rejected, and Answer() is read after it returns.
PromptAnswer DialogReplacePrompt::AskReplace(const ReplaceQuestion& question)
{
    ReplaceFileDialog dialog(question, FTranslation, FParent);
    dialog.exec();
    return dialog.Answer();
}

} // namespace gs
