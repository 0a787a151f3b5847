#pragma once

#include "core/operations/BatchProcessing.h"
#include "platform/QtMainThreadPoster.h"

#include <QDialog>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace gs {

// Runs one batch on a thread of its own and shows how far it got: the file
// count ("3 of 40"), a bar and Cancel. The window stays responsive while the
// batch works, answers the batch's questions (they come through its poster)
// and closes only once the batch has ended: Cancel, Escape and the close
// button ask the batch to stop and wait for the files being written.
class BatchProgressDialog : public QDialog {
    Q_OBJECT

public:
    BatchProgressDialog(const QString& caption, QWidget* parent = nullptr);
    ~BatchProgressDialog() override;

    // Starts `work` with `environment`, whose poster and progress become this
    // window's, shows the window modally until the batch has ended and
    // returns its report.
    TBatchReport Run(TBackgroundBatch::TWork work, TBatchEnvironment environment);
    // Asks the batch to stop; no further file is started.
    void Cancel();

    QProgressBar* Bar() const { return FBar; }
    QPushButton* CancelButton() const { return FCancel; }
    QLabel* CountLabel() const { return FCount; }

    void reject() override;

private:
    void ShowProgress(std::size_t done, std::size_t total);
    void Finished(const TBatchReport& report);

    QtMainThreadPoster FPoster;
    std::unique_ptr<TBackgroundBatch> FBatch;
    TBatchReport FReport;
    bool FRunning = false;
    QLabel* FCount = nullptr;
    QProgressBar* FBar = nullptr;
    QPushButton* FCancel = nullptr;
};

} // namespace gs
