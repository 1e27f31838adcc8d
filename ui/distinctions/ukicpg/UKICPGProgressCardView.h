#pragma once

// The UKICPG section's card: the summary panel over the UKICPG records browser of the qualifying
// entries, at full width and filling the height it is given. It only reads records.

#include <QWidget>

#include "workspaces/distinctions/ukicpg/UKICPGProgressCardModel.h"

class RecordsBrowser;
class UKICPGSummaryPanel;
struct ProgressCardContext;

class UKICPGProgressCardView : public QWidget
{
    Q_OBJECT

public:
    explicit UKICPGProgressCardView(const ProgressCardContext &context, QWidget *parent = nullptr);

    const UKICPGProgressCardModel &model() const { return m_model; }
    UKICPGSummaryPanel *panel() const { return m_panel; }
    RecordsBrowser *browser() const { return m_browser; }

private:
    UKICPGProgressCardModel m_model;
    UKICPGSummaryPanel *m_panel = nullptr;
    RecordsBrowser *m_browser = nullptr;
};
