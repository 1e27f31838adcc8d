#pragma once

// The logic of the row resolver sheet: which sections it shows for an analysed row (by the kinds
// of the row's issues, which do not change while the sheet is open), what each control offers and
// shows, and what each choice writes into the review's resolution: a set, a removal of the key, or
// a clear (the key kept with no value). A control showing only a fallback writes nothing.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "import/CSVImportRecords.h"
#include "import/CSVImportReviewResolution.h"

enum class CSVResolverSection {
    imageTitle,
    salonName,
    salon,
    patronageConflict,
    entryClass,
    imageType,
    status,
    score,
    psaPath,
    country,
    closingDate,
};

class CSVImportRowResolverState
{
public:
    // The analysed row, every analysed row of the file, and the resolution the choices write to;
    // the resolution must outlive this object.
    CSVImportRowResolverState(CSVImportRow row, QList<CSVImportRow> rows, CSVImportReviewResolution &resolution);

    const CSVImportRow &row() const { return m_row; }
    // "Resolve CSV Row " and the row number.
    QString title() const;
    // The analysed row's issue messages joined with "; ".
    QString issueLine() const { return m_row.issueSummary(); }
    // The sections in their order, each present when the row has an issue of its kind.
    QList<CSVResolverSection> sections() const;

    // --- Text fields: the decision, else the proposal's text; stored exactly as typed.
    QString imageTitleText() const;
    void setImageTitleText(const QString &text);
    QString salonNameText() const;
    void setSalonNameText(const QString &text);

    // --- Salon: "Choose salon", the candidates' names, "Keep as new salon".
    QStringList salonOptions() const;
    int salonIndex() const;
    void chooseSalon(int index);

    // --- Patronage conflict: "Choose action", use existing, treat as new.
    static QStringList conflictOptions();
    int conflictIndex() const;
    void chooseConflict(int index);

    // --- Class, type and status: the values only; the shown fallback is the first.
    static QStringList entryClassOptions();
    int entryClassIndex() const;
    void chooseEntryClass(int index);
    static QStringList imageTypeOptions();
    int imageTypeIndex() const;
    void chooseImageType(int index);
    static QStringList statusOptions();
    int statusIndex() const;
    void chooseStatus(int index);

    // --- Score: the decision in decimal ("" for a cleared score), else the file's text. Setting
    // stores the trimmed text read as an integer, or a cleared score when it is empty or not one.
    QString scoreText() const;
    void setScoreText(const QString &text);
    void clearScore();

    // --- PSA path: "N/A" then the nine paths by display name.
    static QStringList psaPathOptions();
    int psaPathIndex() const;
    void choosePSAPath(int index);
    void clearPSAPath();

    // --- Country: "Unselected" then the canonical countries.
    static QStringList countryOptions();
    int countryIndex() const;
    void chooseCountry(int index);
    void clearCountry();

    // --- Closing date: the chosen day; today while it is cleared or unknown.
    QDate closingDateShown(const QDate &today = QDate::currentDate()) const;
    void setClosingDate(const QDate &day);
    void clearClosingDate();

    // --- Bulk mappings: present for a non-empty text shared by at least two unresolved rows.
    bool hasBulkMapping(CSVBulkMappingKind kind) const;
    // `Apply this class mapping to all 3 unresolved "Colour" rows`.
    QString bulkMappingTitle(CSVBulkMappingKind kind) const;
    bool isBulkMappingOn(CSVBulkMappingKind kind) const;
    void setBulkMappingOn(CSVBulkMappingKind kind, bool on);

private:
    CSVImportRow m_row;
    QList<CSVImportRow> m_rows;
    CSVImportReviewResolution &m_resolution;
};
