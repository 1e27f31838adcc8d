#pragma once

// The keys of a date field, apart from its widget: the date it holds, the digits typed into its
// sections, and the text it shows. A date is typed section by section in the order of the field's
// format (day, month and year as the locale orders them). A section's digits are kept as typed:
// a day is never checked against the month shown, only against 1 to 31, so that "31" typed over
// February stays 31 while the month is typed next. The field holds the date it shows whenever
// that is a date (every section complete, a day the month has, within the field's range); while
// it is none, the field holds the date it had before the typing began, not a mix of what was
// typed with what it showed, so a date refused at its end leaves no third date behind.
//
// - A section is complete after its width in digits (two for the day and the month, four for the
//   year), or after one digit that no second digit could continue (a day from 4, a month from 2);
//   the next section is then selected. Separators typed right after such a move are the ones the
//   user meant by it and are not counted again; any other separator completes the section with
//   the digits typed so far. A run of separators ("." then a space, as "2025. 03. 05." writes
//   them) counts as one.
// - Digits of every script are typed (Arabic-Indic, Devanagari, Adlam beyond the Basic
//   Multilingual Plane), and the field shows its digits in its locale's own.
// - A year typed with two digits, once its section ends, is the year of 1950 to 2049 that ends in
//   them. A year of one or three digits is refused.
// - Ending the typing (the field loses the focus, Return) with a date that is not whole brings
//   back the date held before the typing began, and refusal() says why. A digit that no day or
//   month could take is refused at once, and so are the digits after it until the typing is
//   corrected or moved.
// - A pasted text is no typing: it is taken whole when all of it reads as one date in a form the
//   locale knows (DateReading), and refused otherwise, the date held staying.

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
    void setLocale(const QLocale &locale);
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
    // Takes a pasted text: the date it names when the whole of it reads as one date in a form the
    // locale knows, within the range; otherwise it is refused and the field keeps its date.
    void type(const QString &text);
    // The typing ends: the date typed is taken when whole, or the date held comes back.
    void finish();

    // The date the field holds.
    QDate date() const { return m_held; }
    // What the field shows: the digits typed in the section being typed, the values elsewhere.
    QString text() const;
    int section() const { return m_section; }
    Part part(int section) const { return m_order.at(section); }
    // The position and length in text() of a section, in UTF-16 units.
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
    // The number of digits a section shows.
    int digitsShown(int section) const;
    void typeCharacter(char32_t character);
    int valueOf(Part part) const { return m_values[std::size_t(part)]; }
    void typeDigit(int digit);
    // A digit no section could take: the digits after it are refused too, until the typing is
    // corrected (Backspace, Delete) or moved (a click, an arrow), so that they never make a date
    // of what is left.
    void refuseDigit(const QString &reason);
    void typeSeparator();
    void erase();
    // Ends the section being typed: its value becomes what was typed, or it is refused and the
    // date typed is no date until the section is typed again.
    void endSection();
    // The typing begins afresh from the date held when the date shown is that date: a date
    // refused later goes back to it.
    void begin();
    static QString sectionRefusal(Part part);
    static QString yearRefusal();
    QString rangeRefusal() const;
    // A date as the field shows it.
    QString shownText(QDate date) const;
    void moveTo(int section);
    // The held date becomes the date typed when it is whole.
    void takeWhole();
    QDate typedDate() const;
    QString describe(int day, int month, int year) const;

    std::array<Part, 3> m_order{Part::day, Part::month, Part::year};
    QString m_format = QStringLiteral("dd/MM/yyyy");
    QChar m_separator = u'/';
    QLocale m_locale;
    // The locale's zero digit, and how many UTF-16 units each digit takes.
    char32_t m_zero = U'0';
    int m_digitWidth = 1;
    QDate m_minimum = QDate(100, 1, 1);
    QDate m_maximum = QDate(9999, 12, 31);
    QDate m_held;
    // The date held when the typing began.
    QDate m_before;
    std::array<int, 3> m_values{1, 1, 2000};
    // The sections whose typed value was refused, by part.
    std::array<bool, 3> m_refused{false, false, false};
    // The digits typed into the selected section: their value and how many (a leading zero counts).
    struct Typed {
        int value = 0;
        int digits = 0;
        bool isEmpty() const { return digits == 0; }
        void clear() { *this = {}; }
    };
    Typed m_typed;
    int m_section = 0;
    // Separators typed now are the ones the user meant by a move already made.
    bool m_afterMove = false;
    QString m_refusal;
    // Why the typing stopped at a refused digit; empty while it goes on.
    QString m_stoppedBy;
};
