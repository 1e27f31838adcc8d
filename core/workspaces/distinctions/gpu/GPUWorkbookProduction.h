#pragma once

// The GPU Crown workbook's production once the review sheet has closed: a save panel with the
// suggested name, the workbook snapshot of that moment, and the generator. What the card shows
// follows from the outcome: the file name on success, an alert on failure, nothing on cancel.

#include <QDateTime>
#include <QString>

class BusyIndicator;
class FilePanelPresenter;
class GPUProgressCardModel;

struct GPUWorkbookProductionOutcome {
    enum class Kind { cancelled, saved, failed };
    Kind kind = Kind::cancelled;
    // The chosen file (saved and failed).
    QString path;
    // The generator's sentence (failed).
    QString message;

    // "Saved " and the file name with its extension.
    QString savedLine() const;
};

namespace GPUWorkbookProduction {

// The title of the failure alert.
QString alertTitle();

// Asks for the file (only "xlsx", folders may be created, the suggested name for `now`), then
// builds the workbook snapshot at `now` and writes it beside the windows, within a span of `busy`
// (ApplicationDocumentWriting).
GPUWorkbookProductionOutcome run(const GPUProgressCardModel &card, FilePanelPresenter &filePanels, const QDateTime &now,
                                 BusyIndicator *busy = nullptr);

} // namespace GPUWorkbookProduction
