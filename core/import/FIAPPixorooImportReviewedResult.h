#pragma once

// The reviewed result of a workbook review, kept up to date as its choices change. Every row is
// reviewed once; an update reviews again only the rows whose choices changed. The entries that an
// earlier ready row adds already are then marked anew and the summary recounted, in one pass over
// what each row keeps as numbers (its salon and image texts, class and type), so that a choice
// does text work only for its own rows and the new salons the import would make, and writes only
// the rows whose state moves. Rows without a choice stay shared with the analysis. After every
// update the result equals every analysed row passed through applied(), marked by
// FIAPPixorooImport::markRepeatedEntries and recounted, under the same choices.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include "import/FIAPPixorooImportReviewResolution.h"
#include "import/ImportAnalysisResult.h"
#include "import/TextNumbers.h"

class FIAPPixorooImportReviewedResult
{
public:
    FIAPPixorooImportReviewedResult(const ImportAnalysisResult &analysis,
                                    const FIAPPixorooImportReviewResolution &resolution);

    const ImportAnalysisResult &result() const { return m_reviewed; }
    // True while a row would be imported (FIAPPixorooImport::isReadyRow).
    bool hasReadyRow() const { return m_readyRows > 0; }

    // Reviews again, under the choices, the rows of the ids given and whatever they move. The
    // analysis is the one the result was made from; ids of no row are passed over.
    void update(const ImportAnalysisResult &analysis, const FIAPPixorooImportReviewResolution &resolution,
                const QSet<QUuid> &rowIDs);

private:
    // What the marking and the recount read of a row before it is marked: its texts as numbers.
    struct Line {
        qint32 salonProposal = -1; // the salon proposal's id text; -1 without a salon
        qint32 matchedSalon = -1;  // the matched salon's id; -1 when none
        qint32 imageProposal = -1;
        qint32 matchedImage = -1;
        bool newSalon = false;
        bool newImage = false;
        // The row is ready before marking, so that it takes part in it.
        bool ready = false;
        quint8 entryClass = 0;
        quint8 imageType = 0;
        // The state and duplicate flag before marking.
        ImportMatchState state = ImportMatchState::needsReview;
        bool duplicate = false;
    };

    // Reviews the row under the choices; restore writes it even without a choice, in place of one
    // reviewed under earlier choices.
    void review(const ImportAnalysisResult &analysis, const FIAPPixorooImportReviewResolution &resolution,
                qsizetype line, bool restore);
    void describe(qsizetype line, const ImportProposalRow &row);
    void markAndCount();

    ImportAnalysisResult m_reviewed;
    QList<Line> m_lines;
    TextNumbers m_proposalIDs;
    TextNumbers m_matchedIDs;
    QHash<QUuid, qsizetype> m_lineByID;
    qsizetype m_readyRows = 0;
};
