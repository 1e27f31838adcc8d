#pragma once

// Texts of a salon entry shared by the Salons windows: its display title, its score as shown and
// as typed.

#include <QString>
#include <QtGlobal>
#include <optional>

class EntryModel;
class ImageModel;

// The title under which an entry is shown and named in messages: the submitted title trimmed,
// when that is not empty; else the master image's title as stored; else "Missing image".
QString displayTitle(const EntryModel &entry);
QString displayTitle(const QString &submittedTitle, const ImageModel *image);

// The Score cell: the score in decimal digits (with a minus sign when negative), or an em dash.
QString scoreText(const std::optional<qint64> &score);

// A typed score: the text trimmed; empty means no score; otherwise an optional single sign and
// one or more ASCII digits whose value fits a signed 64-bit integer. Read without the locale.
struct ParsedScore {
    bool valid = false;
    std::optional<qint64> value;
};
ParsedScore parseScoreText(const QString &text);
bool isValidScoreText(const QString &text);

// The score as a score field shows it: decimal digits, empty when absent.
QString editableScoreText(const std::optional<qint64> &score);
