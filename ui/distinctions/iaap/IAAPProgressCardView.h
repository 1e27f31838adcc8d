#pragma once

// The IAAP section's card: the summary panel over the IAAP records browser of the qualifying IAAP
// entries, filling the height it is given. It only reads records.

#include <QWidget>

#include "workspaces/distinctions/iaap/IAAPProgressCardModel.h"

class IAAPSummaryPanel;
class RecordsBrowser;
struct ProgressCardContext;

class IAAPProgressCardView : public QWidget
{
    Q_OBJECT

public:
    explicit IAAPProgressCardView(const ProgressCardContext &context, QWidget *parent = nullptr);

    const IAAPProgressCardModel &model() const { return m_model; }
    IAAPSummaryPanel *panel() const { return m_panel; }
    RecordsBrowser *browser() const { return m_browser; }

private:
    IAAPProgressCardModel m_model;
    IAAPSummaryPanel *m_panel = nullptr;
    RecordsBrowser *m_browser = nullptr;
};
