#pragma once

// The PSA section's card: the star-path table on a titled card, the review warning under it, and
// the PSA records browser of the card's qualifying entries. It only reads records.

#include <QWidget>
#include <memory>

#include "workspaces/distinctions/psa/PSAProgressCardModel.h"

class QLabel;
class RecordsBrowser;
struct ProgressCardContext;

class PSAProgressCardView : public QWidget
{
    Q_OBJECT

public:
    // Column widths of the table: star path, acceptances, titles, current; the rest is the next
    // requirement's.
    static constexpr int pathWidth = 170;
    static constexpr int acceptancesWidth = 96;
    static constexpr int titlesWidth = 72;
    static constexpr int currentWidth = 100;

    explicit PSAProgressCardView(const ProgressCardContext &context, QWidget *parent = nullptr);

    const PSAProgressCardModel &model() const { return m_model; }
    RecordsBrowser *browser() const { return m_browser; }
    // The review warning; null when nothing needs review.
    QLabel *warningLabel() const { return m_warning; }

private:
    PSAProgressCardModel m_model;
    RecordsBrowser *m_browser = nullptr;
    QLabel *m_warning = nullptr;
};
