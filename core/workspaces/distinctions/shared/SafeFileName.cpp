/*
 * Turns the applicant's text parts into a file-name stem by walking the joined NFC text one
 * grapheme cluster at a time. Each cluster is either kept whole or replaced by a single "_".
 */
#include "workspaces/distinctions/shared/SafeFileName.h"

#include <QTextBoundaryFinder>

namespace {

char32_t firstCodePoint(QStringView cluster)
{
    // A character outside the Basic Multilingual Plane is stored as a surrogate pair and must be
    // joined into one code point before it is classified.
    if (cluster.size() >= 2 && cluster.at(0).isHighSurrogate() && cluster.at(1).isLowSurrogate())
        return QChar::surrogateToUcs4(cluster.at(0), cluster.at(1));
    return cluster.at(0).unicode();
}

} // namespace

QString safeFileNameStem(const QStringList &parts)
{
    QStringList kept;
    for (const QString &part : parts) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            kept.append(trimmed);
    }
    const QString joined = kept.join(QLatin1Char('_')).normalized(QString::NormalizationForm_C);

    QString result;
    result.reserve(joined.size());
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, joined);
    qsizetype start = 0;
    while (start < joined.size()) {
        qsizetype end = clusters.toNextBoundary();
        // When the finder reports no further boundary, the rest of the text is taken as one
        // cluster, so the loop always moves forward.
        if (end <= start)
            end = joined.size();
        const QStringView cluster = QStringView(joined).mid(start, end - start);
        if (QChar::isLetterOrNumber(firstCodePoint(cluster)))
            result += cluster;
        else
            result += QLatin1Char('_');
        start = end;
    }
    return result;
}
