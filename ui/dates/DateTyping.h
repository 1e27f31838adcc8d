#pragma once

// The keys of a date field, apart from its widget: the date it holds, the text being typed, and
// what it shows. What is typed is a text like any other, read whole when the typing ends, by the
// same reader as a pasted date (DateReading): while it is typed, the field holds the date it held
// before, so no date made of part of the text ever leaves it. Ending the typing takes the date the
// whole text names, within the field's range, or keeps the held date and says why (refusal()).
//
// - Entered from the keyboard, the field selects its whole text, so that what is typed replaces
//   it: a date in any form the reader knows can be typed (the field's own, with or without its
//   separators, the locale's short and long dates, ISO 8601), with spaces or separators around it.
// - A click selects the section (the run of digits) under it. Digits typed then replace it, and
//   when a day, a month or a year is complete (two digits, or one that no second digit could
//   continue; four for a year) the next section is selected. Separators typed right after such a
//   move are the ones the user meant by it and are not typed again; a separator typed at the end of
//   a section that is followed by another moves to that one. The arrows move between sections.
// - Digits of every script are typed (Arabic-Indic, Devanagari, Adlam beyond the Basic
//   Multilingual Plane) and shown in the locale's own; the field shows its date in them too.
// - Up, Down, Page Up and Page Down end the typing and then step the selected section of the date
//   held, wrapping a day within its month and a month within the year.
// - A pasted text is taken at once, whole, when it reads as one date; otherwise it is refused and
//   the held date stays.

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <array>

class DateTyping
{
public:
    enum class Part { day, month, year };

    // The format is one DateField::formatFor gives ("dd/MM/yyyy", "yyyy.MM.dd"): its order of the
    // three parts and its separator.
    explicit DateTyping(const QString &format = QStringLiteral("dd/MM/yyyy"), const QLocale &locale = QLocale());

    void setFormat(const QString &format);
    void setLocale(const QLocale &locale);
    void setRange(QDate minimum, QDate maximum);

    // Shows a date set from outside (the calendar, the owner): what was being typed is dropped; the
    // section selected stays selected, and a whole text selected stays so.
    void show(QDate date);

    // The field takes the focus from the keyboard, from either side: its whole text is selected.
    void enter();
    void selectAll();
    // A click on a section: the section is selected; the typing goes on.
    void select(int section);
    // A key pressed in the field (the key, its modifiers and the text it types). Returns whether
    // the key is one of the field's: a printable character (a digit, a separator, a letter of a
    // month's name), Backspace, Delete, the arrows, Home, End, Page Up and Page Down. Any other
    // key, and any with Ctrl, Alt or Meta, is left to the window.
    bool press(int key, Qt::KeyboardModifiers modifiers, const QString &text);
    // Ends the typing, then steps the selected section of the date held by a number of units.
    void step(int steps);
    // Takes a pasted text: the date it names when the whole of it reads as one date within the
    // range; otherwise it is refused and the field keeps its date.
    void type(const QString &text);
    // The typing ends: the whole text is read; the date it names is taken, or the date held stays
    // and refusal() says why. Nothing happens when nothing was typed.
    void finish();

    // The date the field holds.
    QDate date() const { return m_held; }
    // What the field shows: the text being typed, or the date held.
    QString text() const { return m_text; }
    // Whether the field shows a text being typed rather than the date it holds.
    bool isTyping() const { return m_text != shownText(m_held); }
    // The selection in text(), in UTF-16 units; the cursor stands at its end.
    int selectionStart() const { return m_selectionStart; }
    int selectionLength() const { return m_selectionLength; }
    int cursorPosition() const { return m_selectionStart + m_selectionLength; }
    // The sections of text(): its runs of digits, in order. The date held shows three.
    int sectionCount() const { return int(sections().size()); }
    int sectionStart(int section) const;
    int sectionLength(int section) const;
    // The section a cursor position of text() lies in or ends: the first that ends at or after it,
    // or the last; -1 when the text has no digits.
    int sectionAt(int position) const;
    // The part the section of that index stands for, in the field's order.
    Part part(int section) const { return m_order.at(std::clamp(section, 0, 2)); }
    // Why the last key or ending was refused; empty when it was not. Each key starts afresh.
    QString refusal() const { return m_refusal; }

    // The year a two-digit year names: the one from 1950 to 2049 ending in those digits.
    static int yearOfTwoDigits(int digits);

private:
    struct Section {
        int start = 0;
        int length = 0;
    };
    QList<Section> sections() const;
    // Replaces the selection with the text, leaving the cursor after it.
    void insert(const QString &text);
    void typeDigit(int digit);
    void typeSeparator(char32_t character);
    void erase(bool backwards);
    void selectSection(int section);
    // Whether the digits of a section make its part whole: no digit more could follow them.
    bool isComplete(int section) const;
    // The held date shown, the whole of it selected or the section of that index.
    void showHeld(int section);
    QString refusalOf(const QString &text, bool readOutOfRange) const;
    QString rangeRefusal() const;
    // A date as the field shows it.
    QString shownText(QDate date) const;
    QString localeDigit(int digit) const;

    std::array<Part, 3> m_order{Part::day, Part::month, Part::year};
    QString m_format = QStringLiteral("dd/MM/yyyy");
    QChar m_separator = u'/';
    QLocale m_locale;
    // The locale's zero digit.
    char32_t m_zero = U'0';
    QDate m_minimum = QDate(100, 1, 1);
    QDate m_maximum = QDate(9999, 12, 31);
    QDate m_held;
    QString m_text;
    int m_selectionStart = 0;
    int m_selectionLength = 0;
    // A section completed by its digits has moved the selection on: separators typed now are the
    // ones the user meant by that move.
    bool m_afterMove = false;
    QString m_refusal;
};
