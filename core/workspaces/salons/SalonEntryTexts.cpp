/*
 * Builds the texts an entry shows and reads a typed score. parseScoreText walks ASCII digits by
 * hand, without locale parsing, and rejects overflow digit by digit.
 */
#include "workspaces/salons/SalonEntryTexts.h"

#include <limits>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "platform/TextServices.h"

QString displayTitle(const QString &submittedTitle, const ImageModel *image)
{
    const QString trimmed = TextServices::trimmed(submittedTitle);
    if (!trimmed.isEmpty())
        return trimmed;
    if (image)
        return image->title();
    return QStringLiteral("Missing image");
}

QString displayTitle(const EntryModel &entry)
{
    return displayTitle(entry.submittedTitle(), entry.image());
}

QString scoreText(const std::optional<qint64> &score)
{
    return score ? QString::number(*score) : QStringLiteral("\u2014");
}

QString editableScoreText(const std::optional<qint64> &score)
{
    return score ? QString::number(*score) : QString();
}

ParsedScore parseScoreText(const QString &text)
{
    const QString trimmed = TextServices::trimmed(text);
    // A blank field is valid and means no score.
    if (trimmed.isEmpty())
        return {true, std::nullopt};
    qsizetype position = 0;
    bool negative = false;
    if (trimmed.at(0) == u'+' || trimmed.at(0) == u'-') {
        negative = trimmed.at(0) == u'-';
        position = 1;
    }
    // A lone sign is invalid.
    if (position == trimmed.size())
        return {};
    // Accumulated as a negative number, whose range holds the smallest 64-bit value too.
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    qint64 value = 0;
    for (; position < trimmed.size(); ++position) {
        const QChar c = trimmed.at(position);
        if (c < u'0' || c > u'9')
            return {};
        const int digit = c.unicode() - u'0';
        // lowest / 10 is -922337203685477580 and -(lowest % 10) is 8, so "-9223372036854775808" is
        // accepted, while "9223372036854775808" reaches lowest and is rejected below.
        if (value < lowest / 10 || (value == lowest / 10 && digit > -(lowest % 10)))
            return {};
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == lowest)
            return {};
        value = -value;
    }
    return {true, value};
}

bool isValidScoreText(const QString &text)
{
    return parseScoreText(text).valid;
}
