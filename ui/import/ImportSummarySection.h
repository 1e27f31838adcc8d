#pragma once

// The summary block of an import review window, shared by the workbook and the CSV import: nine
// count tiles in three grid rows (22 points between columns, 8 between rows, inset 18 left and
// right and 12 above and below). Every tile looks alike whatever its count.

#include <QWidget>

#include "workspaces/import/ImportSummaryTiles.h"

class QLabel;

class ImportSummarySection : public QWidget
{
public:
    explicit ImportSummarySection(const ImportSummaryCounts &counts, QWidget *parent = nullptr);

    // Shows new counts in the same tiles.
    void setCounts(const ImportSummaryCounts &counts);
    // The count label of the tile with this caption, or null (for tests).
    QLabel *countLabel(const QString &caption) const;

private:
    QList<QLabel *> m_captions;
    QList<QLabel *> m_counts;
};

// A new summary block for the nine counts of an analysed file.
ImportSummarySection *summarySection(const ImportSummaryCounts &counts);
