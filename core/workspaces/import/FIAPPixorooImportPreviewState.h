#pragma once

// What the workbook import's review window shows, without widgets: the header, the summary
// counts, the table's cells (texts, which cells hold pickers, the Review cell's controls) and
// whether "Import Ready Records…" is enabled. It holds the analysed result and the review
// choices; the reviewed result is kept up to date as the choices change, a choice reviewing again
// only the rows it touches.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "import/FIAPPixorooImportReviewResolution.h"
#include "import/FIAPPixorooImportReviewedResult.h"
#include "import/ImportAnalysisResult.h"
#include "workspaces/import/ImportSummaryTiles.h"

class FIAPPixorooImportPreviewState
{
public:
    enum class Column { row, image, salon, fiapReference, entryClass, result, type, status, review, issueNote };
    static constexpr int columnCount = 10;

    static QString columnTitle(Column column);
    static int minimumColumnWidth(Column column);
    static int idealColumnWidth(Column column);
    // The most lines a cell of the column shows.
    static int maximumLines(Column column);

    static QString windowTitle() { return QStringLiteral("FIAP/Pixoroo Import Preview"); }
    static QString footerNote();
    static QString importButtonTitle() { return QStringLiteral("Import Ready Records\u2026"); }

    explicit FIAPPixorooImportPreviewState(ImportAnalysisResult analysed);

    const ImportAnalysisResult &analysed() const { return m_analysed; }
    const ImportAnalysisResult &reviewed() const { return m_reviewed.result(); }
    const FIAPPixorooImportReviewResolution &resolution() const { return m_resolution; }
    // The user made a review choice.
    bool hasDecisions() const
    {
        return !m_resolution.entryClassOverrides.isEmpty() || !m_resolution.resultOverrides.isEmpty() ||
               !m_resolution.imageChoices.isEmpty() || !m_resolution.bulkEntryClassLabels.isEmpty();
    }

    // The workbook's file name.
    QString fileName() const;
    // "Worksheet: " and the worksheet's name; none without a name.
    std::optional<QString> worksheetLine() const;
    ImportSummaryCounts summaryCounts() const;
    // True while the reviewed result holds a ready row.
    bool canImport() const { return m_reviewed.hasReadyRow(); }

    qsizetype rowCount() const { return m_analysed.rows.size(); }
    // The text of a cell; for a picker cell the picker's selection.
    QString cellText(qsizetype row, Column column) const;
    bool hasEntryClassPicker(qsizetype row) const;
    bool hasResultPicker(qsizetype row) const;
    EntryClass entryClassSelection(qsizetype row) const;
    EntryStatus resultSelection(qsizetype row) const;
    // The reviewed row's badge index.
    int stateIndex(qsizetype row) const;
    // The Issue / Note text is in the primary style while the reviewed row needs review.
    bool isIssueNotePrimary(qsizetype row) const;

    struct ImageOption {
        QString title;
        std::optional<FIAPPixorooImageReviewChoice> choice;
    };
    struct ReviewControls {
        bool hasImagePicker = false;
        QList<ImageOption> imageOptions;
        qsizetype selectedImageOption = 0;
        bool hasBulkCheckbox = false;
        QString bulkTitle;
        bool isBulkOn = false;
        bool showsManualReviewText = false;

        bool isEmpty() const { return !hasImagePicker && !hasBulkCheckbox && !showsManualReviewText; }
    };
    static QString manualReviewText() { return QStringLiteral("Manual review required"); }
    // The Review cell of the row; empty unless the analysed row needs review.
    ReviewControls reviewControls(qsizetype row) const;

    // The review choices; each reviews again the rows whose choices it changes.
    void setEntryClass(qsizetype row, EntryClass entryClass);
    void setResult(qsizetype row, EntryStatus result);
    void setImageChoice(qsizetype row, std::optional<FIAPPixorooImageReviewChoice> choice);
    void setBulkEntryClass(qsizetype row, bool on);

private:
    void setResolution(const FIAPPixorooImportReviewResolution &resolution);

    ImportAnalysisResult m_analysed;
    FIAPPixorooImportReviewResolution m_resolution;
    FIAPPixorooImportReviewedResult m_reviewed;
    // The number of rows of each bulk label; labels depend on the analysed rows only.
    QHash<QString, qsizetype> m_bulkLabelCounts;
};
