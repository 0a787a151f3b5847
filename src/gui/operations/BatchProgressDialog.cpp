/*
 * Drives one background batch from a modal window. Run gives the batch this window's poster and a
 * progress callback, starts it, and blocks in exec until Finished closes the window with the
 * batch's report. The batch calls back into ShowProgress and Finished through those hooks. While
 * FRunning is true, Cancel, the button and reject only ask the batch to stop, so the window closes
 * through Finished alone.
 */
#include "gui/operations/BatchProgressDialog.h"

#include "gui/toolkit/WindowTranslation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace gs {

BatchProgressDialog::BatchProgressDialog(const QString& caption, QWidget* parent)
    : QDialog(parent), FPoster(this)
{
    setObjectName("BatchProgressForm");
    setWindowTitle(caption);
    setAccessibleName(caption);
    auto* layout = new QVBoxLayout(this);
    FCount = new QLabel(this);
    KeepTexts(FCount);
    FCount->setObjectName("CountLabel");
    FCount->setAccessibleName("Files done");
    FBar = new QProgressBar(this);
    FBar->setObjectName("ProgressBar");
    FBar->setAccessibleName("Progress");
    // A 0..0 range shows a busy bar until the first progress call brings a total.
    FBar->setRange(0, 0);
    FCancel = new QPushButton("Cancel", this);
    FCancel->setObjectName("CancelButton");
    FCancel->setAccessibleName("Cancel");
    // Enter held down from the dialog before must not stop the batch;
    // Escape and the button do.
    FCancel->setAutoDefault(false);
    connect(FCancel, &QPushButton::clicked, this, &BatchProgressDialog::Cancel);
    layout->addWidget(FCount);
    layout->addWidget(FBar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FCancel);
    layout->addLayout(buttons);
    resize(420, sizeHint().height());
}

BatchProgressDialog::~BatchProgressDialog() = default;

TBatchReport BatchProgressDialog::Run(TBackgroundBatch::TWork work, TBatchEnvironment environment)
{
    // The report is cleared and FRunning set before the batch exists, so a Finished arriving at
    // any time lands in a fresh report and an early Escape already cancels instead of closing.
    FReport = {};
    FRunning = true;
    FCount->setText("Starting...");
    FCancel->setEnabled(true);
    environment.Poster = &FPoster;
    environment.Progress = [this](std::size_t done, std::size_t total) { ShowProgress(done, total); };
    FBatch = std::make_unique<TBackgroundBatch>(std::move(work), std::move(environment),
                                                [this](const TBatchReport& report) { Finished(report); });
    exec();
    // The batch has posted its end: its thread is done or about to be.
    FBatch.reset();
    return FReport;
}

void BatchProgressDialog::Cancel()
{
    // Does nothing once the batch has ended or before Run created it, so a late click or Escape is
    // harmless.
    if (!FRunning || !FBatch)
        return;
    FBatch->Cancel();
    FCancel->setEnabled(false);
    FCount->setText(FCount->text() + " - cancelling...");
}

void BatchProgressDialog::reject()
{
    // The window stays until the files being written are complete.
    if (FRunning)
        Cancel();
    else
        QDialog::reject();
}

void BatchProgressDialog::ShowProgress(std::size_t done, std::size_t total)
{
    QString text = QString("%1 of %2").arg(done).arg(total);
    // Progress that arrives after Cancel disabled the button keeps the note, e.g. "3 of 40 -
    // cancelling...".
    if (!FCancel->isEnabled())
        text += " - cancelling...";
    FCount->setText(text);
    FBar->setRange(0, static_cast<int>(total));
    FBar->setValue(static_cast<int>(done));
}

void BatchProgressDialog::Finished(const TBatchReport& report)
{
    FReport = report;
    FRunning = false;
    // Calls QDialog::done directly, so the cancel-instead-of-close rule in reject does not hold
    // this close back; this ends the exec in Run.
    QDialog::done(QDialog::Accepted);
}

} // namespace gs
