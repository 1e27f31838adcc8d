/*
 * Builds the matching key of a federation reference by decomposing it, keeping only letters, marks
 * and numbers, then upper-casing and recomposing it.
 */
#include "import/ReferenceNormalization.h"

QString alphanumericsOnly(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t codePoint = text.at(i).unicode();
        // A valid surrogate pair is joined into one code point so its category is that of the
        // whole character; a lone surrogate keeps its own category, falls to the default and is
        // dropped.
        if (QChar::isHighSurrogate(codePoint) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        switch (QChar::category(codePoint)) {
        case QChar::Letter_Uppercase:
        case QChar::Letter_Lowercase:
        case QChar::Letter_Titlecase:
        case QChar::Letter_Modifier:
        case QChar::Letter_Other:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Number_DecimalDigit:
        case QChar::Number_Letter:
        case QChar::Number_Other:
            // A kept character outside the Basic Multilingual Plane is written back as its two
            // UTF-16 units.
            if (QChar::requiresSurrogates(codePoint)) {
                kept.append(QChar(QChar::highSurrogate(codePoint)));
                kept.append(QChar(QChar::lowSurrogate(codePoint)));
            } else {
                kept.append(QChar(char16_t(codePoint)));
            }
            break;
        default:
            break;
        }
    }
    return kept;
}

QString normalizedReference(const QString &text)
{
    // Filtering the canonical decomposition makes canonically equivalent references (a
    // precomposed or a decomposed accent) give one key; the key is composed again at the end.
    // QString::toUpper applies Unicode's full, locale-independent mapping.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    // For example "fiap/12-105" gives "FIAP12105", and an "e" followed by a combining acute keeps
    // the mark, upper-cases to "E" plus the mark and composes to "É".
    return alphanumericsOnly(decomposed).toUpper().normalized(QString::NormalizationForm_C);
}
