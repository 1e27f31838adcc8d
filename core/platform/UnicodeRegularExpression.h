#pragma once

// A regular expression of ICU's engine, with its Unicode rules: \w, \d and \b as ICU defines
// them (a word boundary looks through format characters such as U+200B and U+00AD and through
// combining marks; \d is any decimal digit of any script).
//
// An expression keeps its matcher state, so it is used by one thread at a time.

#include <QString>
#include <optional>

struct URegularExpression;

class UnicodeRegularExpression
{
public:
    // Compiles the pattern with no flags; an invalid pattern gives an expression that matches
    // nothing (isValid() is false).
    explicit UnicodeRegularExpression(const QString &pattern);
    ~UnicodeRegularExpression();
    UnicodeRegularExpression(const UnicodeRegularExpression &) = delete;
    UnicodeRegularExpression &operator=(const UnicodeRegularExpression &) = delete;

    bool isValid() const { return m_expression != nullptr; }

    // The text of the first match in the text, absent when there is none.
    std::optional<QString> firstMatch(const QString &text);

private:
    URegularExpression *m_expression = nullptr;
};
