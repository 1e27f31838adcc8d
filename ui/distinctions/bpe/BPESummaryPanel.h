#pragma once

// The summary block of the BPE card: the crown badge with the current level and the career
// points, the five-crown progression over its track, the five statistic tiles and, once BPE5*
// is recorded with its date, the ABPE and FBPE progress. It shows what it is given.

#include <QColor>
#include <QList>

#include "distinctions/shared/RoundedPanel.h"
#include "workspaces/distinctions/bpe/BPESummary.h"

class QProgressBar;

class BPESummaryPanel : public RoundedPanel
{
    Q_OBJECT

public:
    BPESummaryPanel(const BPEStatus &status, const BPEPostCrownStatus &postCrownStatus, const QList<EntryModel *> &entries,
                    const QList<qint64> &thresholds, const QColor &bpeGold, QWidget *parent = nullptr);

    const BPESummary &summary() const { return m_summary; }
    // The bar of the way to the next crown; null without a next crown.
    QProgressBar *progressBar() const { return m_bar; }
    // The ABPE and FBPE section; null while the ABPE prerequisite is not met.
    QWidget *postCrownSection() const { return m_postCrown; }

private:
    QWidget *header();
    QWidget *progression();
    QWidget *makePostCrownSection();
    QWidget *makePostCrownBlock(const BPEPostCrownBlock &block);

    BPESummary m_summary;
    QColor m_gold;
    QProgressBar *m_bar = nullptr;
    QWidget *m_postCrown = nullptr;
};
