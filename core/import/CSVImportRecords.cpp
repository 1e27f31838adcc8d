#include "import/CSVImportRecords.h"

#include <QTimeZone>

#include "import/ReferenceNormalization.h"

const QStringList &csvKnownHeadings()
{
    static const QStringList headings{
        QStringLiteral("Image Title"),     QStringLiteral("Salon Name"),    QStringLiteral("Closing Date"),
        QStringLiteral("Country"),         QStringLiteral("Entry Class"),   QStringLiteral("Image Type"),
        QStringLiteral("Status"),          QStringLiteral("Score"),         QStringLiteral("PSA Path"),
        QStringLiteral("FIAP Reference"),  QStringLiteral("PSA Reference"), QStringLiteral("IAAP Reference"),
        QStringLiteral("GPU Reference"),   QStringLiteral("BPE Reference"), QStringLiteral("UKICPG Reference"),
        QStringLiteral("Notes"),
    };
    return headings;
}

QString csvHeadingText(CSVHeading heading)
{
    return csvKnownHeadings().at(int(heading));
}

CSVImportIssue CSVImportIssue::make(CSVImportIssueKind kind, const QString &message)
{
    return CSVImportIssue{QUuid::createUuid(), kind, message};
}

QString rawValue(CSVImportState state)
{
    switch (state) {
    case CSVImportState::ready: return QStringLiteral("Ready");
    case CSVImportState::matched: return QStringLiteral("Matched");
    case CSVImportState::newRecord: return QStringLiteral("New");
    case CSVImportState::duplicateSkip: return QStringLiteral("Duplicate - Skip");
    case CSVImportState::needsReview: return QStringLiteral("Needs Review");
    }
    return {};
}

template <>
const QList<CSVImportState> &allCases<CSVImportState>()
{
    static const QList<CSVImportState> cases{CSVImportState::ready, CSVImportState::matched,
                                             CSVImportState::newRecord, CSVImportState::duplicateSkip,
                                             CSVImportState::needsReview};
    return cases;
}

QString rawValue(CSVPatronageKind kind)
{
    switch (kind) {
    case CSVPatronageKind::fiap: return QStringLiteral("FIAP");
    case CSVPatronageKind::psa: return QStringLiteral("PSA");
    case CSVPatronageKind::iaap: return QStringLiteral("IAAP");
    case CSVPatronageKind::gpu: return QStringLiteral("GPU");
    case CSVPatronageKind::bpe: return QStringLiteral("BPE");
    case CSVPatronageKind::ukicpg: return QStringLiteral("UKICPG");
    }
    return {};
}

template <>
const QList<CSVPatronageKind> &allCases<CSVPatronageKind>()
{
    static const QList<CSVPatronageKind> cases{CSVPatronageKind::fiap, CSVPatronageKind::psa,
                                               CSVPatronageKind::iaap, CSVPatronageKind::gpu,
                                               CSVPatronageKind::bpe,  CSVPatronageKind::ukicpg};
    return cases;
}

CSVHeading csvReferenceHeading(CSVPatronageKind kind)
{
    switch (kind) {
    case CSVPatronageKind::fiap: return CSVHeading::fiapReference;
    case CSVPatronageKind::psa: return CSVHeading::psaReference;
    case CSVPatronageKind::iaap: return CSVHeading::iaapReference;
    case CSVPatronageKind::gpu: return CSVHeading::gpuReference;
    case CSVPatronageKind::bpe: return CSVHeading::bpeReference;
    case CSVPatronageKind::ukicpg: return CSVHeading::ukicpgReference;
    }
    return CSVHeading::fiapReference;
}

QString csvMatchingKey(const QString &text)
{
    return text.trimmed().toLower().normalized(QString::NormalizationForm_C);
}

QString csvReferenceKey(CSVPatronageKind kind, const QString &reference)
{
    if (kind == CSVPatronageKind::fiap)
        return normalizedReference(reference.normalized(QString::NormalizationForm_C));
    return csvMatchingKey(reference);
}

bool csvReferenceGiven(CSVPatronageKind kind, const QString &reference)
{
    if (reference.trimmed().isEmpty())
        return false;
    return kind != CSVPatronageKind::fiap || !csvReferenceKey(kind, reference).isEmpty();
}

namespace {

template <typename Record>
const QString &referenceOf(const Record &record, CSVPatronageKind kind)
{
    switch (kind) {
    case CSVPatronageKind::fiap: return record.fiapReference;
    case CSVPatronageKind::psa: return record.psaReference;
    case CSVPatronageKind::iaap: return record.iaapReference;
    case CSVPatronageKind::gpu: return record.gpuReference;
    case CSVPatronageKind::bpe: return record.bpeReference;
    case CSVPatronageKind::ukicpg: return record.ukicpgReference;
    }
    return record.fiapReference;
}

} // namespace

const QString &CSVSalonCandidate::reference(CSVPatronageKind kind) const
{
    return referenceOf(*this, kind);
}

const QString &CSVSalonProposal::reference(CSVPatronageKind kind) const
{
    return referenceOf(*this, kind);
}

QString CSVImportRow::issueSummary() const
{
    QStringList messages;
    messages.reserve(issues.size());
    for (const CSVImportIssue &issue : issues)
        messages.append(issue.message);
    return messages.join(QStringLiteral("; "));
}

bool CSVImportRow::hasIssue(CSVImportIssueKind kind) const
{
    for (const CSVImportIssue &issue : issues) {
        if (issue.kind == kind)
            return true;
    }
    return false;
}

QDateTime csvClosingDateOfDay(const QDate &day)
{
    return QDateTime(day, QTime(12, 0), Qt::LocalTime).toUTC();
}

QDate csvLocalDay(const QDateTime &date)
{
    return date.toLocalTime().date();
}

QString csvDateKey(const std::optional<QDateTime> &closingDate)
{
    if (!closingDate || !closingDate->isValid())
        return QStringLiteral("no-date");
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QDateTime midnight(csvLocalDay(*closingDate), QTime(0, 0), QTimeZone::utc());
    const double seconds = double(reference.secsTo(midnight));
    QString text = QString::number(seconds, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

QString csvNewSalonNameKey(const QString &name, const std::optional<QDateTime> &closingDate)
{
    return QStringLiteral("new-salon-name:") + csvMatchingKey(name) + u'|' + csvDateKey(closingDate);
}

QString csvImageTypeCode(ImageType type)
{
    return type == ImageType::print ? QStringLiteral("Pr") : QStringLiteral("PI");
}
