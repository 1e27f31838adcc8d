#pragma once

// The GPU section of the Progress workspace: its header with "Generate GPU Crown Workbook…",
// the summary panel, the "Saved …" line of the last workbook written while the card is shown,
// and the records browser of the qualifying entries.
//
// The header action hands the review snapshot and the production to the window, which presents
// the review sheet; the production runs after the sheet has closed. It holds only long-lived
// services and a guarded pointer to the card: a card rebuilt meanwhile by a refresh shows the
// "Saved …" line in its place; with no GPU card shown the workbook is still written, and only the
// line is skipped.

#include <QPointer>
#include <QWidget>
#include <memory>

#include "distinctions/shell/ProgressCardContext.h"

class GPUProgressCardModel;
class GPUSummaryPanel;
class PatronProgressHeader;
class QLabel;
class RecordsBrowser;

class GPUProgressCardView : public QWidget
{
    Q_OBJECT

public:
    explicit GPUProgressCardView(const ProgressCardContext &context, QWidget *parent = nullptr);
    ~GPUProgressCardView() override;

    // Builds the review snapshot now and asks the window to present the review sheet.
    void presentReview();

    // Asks for the file, writes the workbook from the records and settings of this moment, then
    // shows the "Saved …" line on the GPU card shown now (when there is one) or the failure alert.
    static void produceWorkbook(const ProgressCardContext &context, QPointer<GPUProgressCardView> card);

    // Shows "Saved " and the file name under the summary panel.
    void showSavedWorkbook(const QString &savedLine);

    PatronProgressHeader *header() const { return m_header; }
    GPUSummaryPanel *summaryPanel() const { return m_summary; }
    // Hidden until a workbook has been written from this card.
    QLabel *savedLine() const { return m_savedLine; }
    RecordsBrowser *recordsBrowser() const { return m_browser; }

private:
    ProgressCardContext m_context;
    std::unique_ptr<GPUProgressCardModel> m_model;
    PatronProgressHeader *m_header = nullptr;
    GPUSummaryPanel *m_summary = nullptr;
    QLabel *m_savedLine = nullptr;
    RecordsBrowser *m_browser = nullptr;
};
