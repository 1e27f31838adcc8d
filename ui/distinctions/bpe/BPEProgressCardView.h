#pragma once

// The BPE section of the Progress workspace: its header with "Prepare BPE Crown Application…",
// the summary panel and the records browser of the qualifying entries. The header action builds
// the application snapshot for the crown after the recorded one and asks the window to present
// the review sheet; while BPE5* is recorded there is no further crown and the button is disabled.

#include <QWidget>
#include <memory>

#include "distinctions/shell/ProgressCardContext.h"

class BPEProgressCardModel;
class BPESummaryPanel;
class PatronProgressHeader;
class RecordsBrowser;

class BPEProgressCardView : public QWidget
{
    Q_OBJECT

public:
    explicit BPEProgressCardView(const ProgressCardContext &context, QWidget *parent = nullptr);
    ~BPEProgressCardView() override;

    // Builds the snapshot now and asks the window to present it; nothing once BPE5* is recorded.
    void prepareApplication();

    PatronProgressHeader *header() const { return m_header; }
    BPESummaryPanel *summaryPanel() const { return m_summary; }
    RecordsBrowser *recordsBrowser() const { return m_browser; }

private:
    ProgressCardContext m_context;
    std::unique_ptr<BPEProgressCardModel> m_model;
    PatronProgressHeader *m_header = nullptr;
    BPESummaryPanel *m_summary = nullptr;
    RecordsBrowser *m_browser = nullptr;
};
