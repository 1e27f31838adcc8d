#pragma once

// The logic of the "Velorine CSV Import Preview" window: the analysed result, the review's
// decisions and the selection, with the effective result derived once per change of the
// decisions and shared by the table, the counts and the buttons; what each table cell shows; which
// field cells are pickers, their options, what they show and what choosing writes; and when the
// resolver and the import may be started.

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

#include "import/CSVImportRecords.h"
#include "import/CSVImportReviewResolution.h"

// The four field columns that may be pickers.
enum class CSVPreviewField { entryClass, status, imageType, psaPath };

// The texts of the table cells of a row.
namespace CSVImportPreviewTexts {
// The matched image's stored title, else the file's trimmed title.
QString displayImageTitle(const CSVImportRow &row);
// The matched salon's stored name, else the file's trimmed name.
QString displaySalonName(const CSVImportRow &row);
// The closing date's local calendar day as yyyy-MM-dd, else the file's text.
QString displayClosingDate(const CSVImportRow &row);
} // namespace CSVImportPreviewTexts

class CSVImportPreviewState
{
public:
    explicit CSVImportPreviewState(CSVImportAnalysisResult result);

    const CSVImportAnalysisResult &result() const { return m_result; }
    const CSVImportReviewResolution &resolution() const { return m_resolution; }
    // Replaces the decisions and derives again the effective rows of the rows decided differently.
    void setResolution(const CSVImportReviewResolution &resolution);
    const CSVImportAnalysisResult &effectiveResult() const { return m_effective.result(); }
    // The user made a decision: the review differs from the analysis.
    bool hasDecisions() const { return m_resolution != CSVImportReviewResolution{}; }

    // The analysed row of a table line and its effective row.
    const CSVImportRow &analysedRow(qsizetype line) const { return m_result.rows.at(line); }
    const CSVImportRow &effectiveRow(qsizetype line) const { return m_effective.result().rows.at(line); }
    qsizetype rowCount() const { return m_result.rows.size(); }

    // --- Header

    // The last component of the file's path.
    QString fileName() const;
    // "Ignored columns: " and the ignored headings joined with ", "; empty when there are none.
    QString ignoredColumnsText() const;

    // --- Field cells

    // True when the analysis flagged the field on the analysed row (an issue of the field's kind);
    // such a cell stays a picker for the life of the window.
    bool isPicker(CSVPreviewField field, qsizetype line) const;
    // "Choose" first, then the field's values.
    static QStringList pickerOptions(CSVPreviewField field);
    // The option shown: the row's decision, else the analysed value; 0 ("Choose") for none.
    int pickerIndex(CSVPreviewField field, qsizetype line) const;
    // Stores the choice: a value is set (a class or status through the bulk-aware setters),
    // "Choose" removes the row's decision; for the PSA path "N/A" stores a cleared path.
    void choosePickerOption(CSVPreviewField field, qsizetype line, int index);
    // The text of a field cell that is not a picker: the effective value's raw value, else the
    // file's text.
    QString cellText(CSVPreviewField field, qsizetype line) const;

    // --- Selection and actions

    const std::optional<QUuid> &selection() const { return m_selection; }
    void setSelection(std::optional<QUuid> rowID) { m_selection = std::move(rowID); }
    std::optional<qsizetype> selectedLine() const;
    // "Resolve…" is enabled when the selected row's effective state is Needs Review.
    bool canResolveSelection() const;
    // A double click opens the resolver only on a line whose effective state is Needs Review.
    bool opensResolverOnDoubleClick(qsizetype line) const;
    // "Import Ready Records…" is enabled while the effective result has a ready row.
    bool canImport() const { return m_effective.importableRowCount() > 0; }

private:
    CSVImportAnalysisResult m_result;
    CSVImportReviewResolution m_resolution;
    CSVImportEffectiveResult m_effective;
    std::optional<QUuid> m_selection;
};
