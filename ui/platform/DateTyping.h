#pragma once

// The keys of a date field, apart from its widget: the date it holds, the digits typed into its
// sections, and the text it shows. A date is typed section by section in the order of the field's
// format (day, month and year as the locale orders them). A section's digits are kept as typed:
// a day is never checked against the month shown, only against 1 to 31, so that "31" typed over
// February stays 31 while the month is typed next. The field takes a new date as soon as the
// date typed is whole (every section complete, a day the month has, within the field's range);
// until then it holds the date it had.
//
// - A section is complete after its width in digits (two for the day and the month, four for the
//   year), or after one digit that no second digit could continue (a day from 4, a month from 2);
//   the next section is then selected. A separator typed right after such a move is the one the
//   user meant by it and is not counted again; any other separator completes the section with
//   the digits typed so far.
// - A year typed with two digits, once its section ends, is the year of 1950 to 2049 that ends in
//   them. A year of one or three digits is refused.
// - Ending the typing (the field loses the focus, Return) with a date that is not whole brings
//   back the date held, and refusal() says why. A digit that no day or month could take is
//   refused at once.

#include <QDate>
#include <QLocale>
#include <QString>
#include <array>

class DateTyping
{
public:
    enum class Part { day, month, year };

    // The format is one DateField::formatFor gives ("dd/MM/yyyy", "yyyy.MM.dd"): its order of the
    // three parts and its separator.
    explicit DateTyping(const QString &format = QStringLiteral("dd/MM/yyyy"), const QLocale &locale = QLocale());

    void setFormat(const QString &format);
    void setLocale(const QLocale &locale) { m_locale = locale; }
    void setRange(QDate minimum, QDate maximum);

    // Shows a date set from outside (the calendar, the owner): the digits typed are dropped, the
    // selected section stays.
    void show(QDate date);

    // The field takes the focus from the keyboard, from either side: its first section is
    // selected, so that a whole date can be typed at once.
    void enter();
    // A click on the section: the section being typed ends, and the clicked one is selected.
    void select(int section);
    // A key pressed in the field (the key, its modifiers and the text it types). Returns whether
    // the key is one of the field's: digits, separators, Backspace, Delete, the arrows, Home, End,
    // Page Up and Page Down. Any other key is left to the window.
    bool press(int key, Qt::KeyboardModifiers modifiers, const QString &text);
    // Steps the selected section by a number of units, wrapping a day within its month and a
    // month within the year; a day the new month lacks becomes its last day.
    void step(int steps);
    // Types a text (pasted, or given by an input method) from the first section.
    void type(const QString &text);
    // The typing ends: the date typed is taken when whole, or the date held comes back.
    void finish();

    // The date the field holds.
    QDate date() const { return m_held; }
    // What the field shows: the digits typed in the section being typed, the values elsewhere.
    QString text() const;
    int section() const { return m_section; }
    Part part(int section) const { return m_order.at(section); }
    // The position and length in text() of a section.
    int sectionStart(int section) const;
    int sectionLength(int section) const;
    // The section a cursor position of text() lies in.
    int sectionAt(int position) const;
    // Whether the selected section shows whole and selected (the next digit replaces it), rather
    // than the digits being typed with the cursor after them.
    bool isSectionSelected() const { return m_typed.isEmpty(); }
    // Why the last key or ending was refused; empty when it was not. Each key starts afresh.
    QString refusal() const { return m_refusal; }

    // The year a two-digit year names: the one from 1950 to 2049 ending in those digits.
    static int yearOfTwoDigits(int digits);

private:
    static int widthOf(Part part) { return part == Part::year ? 4 : 2; }
    int &valueOf(Part part) { return m_values[std::size_t(part)]; }
    int valueOf(Part part) const { return m_values[std::size_t(part)]; }
    void typeDigit(int digit);
    void typeSeparator();
    void erase();
    // Ends the section being typed: its value becomes what was typed, or it is refused.
    void endSection();
    void moveTo(int section);
    // The held date becomes the date typed when it is whole.
    void takeWhole();
    QDate typedDate() const;
    QString describe(int day, int month, int year) const;

    std::array<Part, 3> m_order{Part::day, Part::month, Part::year};
    QChar m_separator = u'/';
    QLocale m_locale;
    QDate m_minimum = QDate(100, 1, 1);
    QDate m_maximum = QDate(9999, 12, 31);
    QDate m_held;
    std::array<int, 3> m_values{1, 1, 2000};
    // The digits typed into the selected section: their value and how many (a leading zero counts).
    struct Typed {
        int value = 0;
        int digits = 0;
        bool isEmpty() const { return digits == 0; }
        void clear() { *this = {}; }
    };
    Typed m_typed;
    int m_section = 0;
    bool m_afterMove = false;
    QString m_refusal;
};
