/*
 * Keeps a date field's typing apart from any widget. The values shown sit in m_values by part, the
 * digits being typed into the selected section sit in m_typed, m_held is the date reported, and
 * m_before is the date a refused typing falls back to. press() sends each key to erase, step, a
 * move between sections or typeDigit/typeSeparator. Completed sections go through takeWhole(),
 * which holds the typed date only when it is whole and in range, otherwise m_before. finish()
 * either takes that date or restores m_before through show(). A paste bypasses all of this and
 * goes through DateReading in type().
 */
#include "platform/DateTyping.h"

#include <QStringView>
#include <utility>

#include "platform/DateReading.h"

namespace {

bool isSeparator(char32_t character)
{
    // Any punctuation, space or symbol counts, so '.', '/', '-' and ' ' all end a section; letters
    // never do.
    return QChar::isPunct(character) || QChar::isSpace(character) || QChar::isSymbol(character);
}

} // namespace

// The locale is set first, then the format. show() then gives m_held and m_before a date, so a
// finish() before any setting has something to come back to.
DateTyping::DateTyping(const QString &format, const QLocale &locale)
{
    setLocale(locale);
    setFormat(format);
    show(QDate(2000, 1, 1));
}

void DateTyping::setFormat(const QString &format)
{
    // Only the first three part letters are taken, and a repeat of the previous letter counts
    // once, so "yyyy.MM.dd" gives year, month, day. The separator is the first other character
    // after the first letter ('.'). With fewer than three letters the old format, order and
    // separator stay, but pending digits are dropped anyway.
    std::size_t found = 0;
    std::array<Part, 3> order{};
    QChar separator;
    for (const QChar character : format) {
        const std::optional<Part> part = character == u'd'   ? std::optional(Part::day)
                                         : character == u'M' ? std::optional(Part::month)
                                         : character == u'y' ? std::optional(Part::year)
                                                             : std::nullopt;
        if (part) {
            if (found < order.size() && (found == 0 || order[found - 1] != *part))
                order[found++] = *part;
        } else if (separator.isNull() && found > 0) {
            separator = character;
        }
    }
    if (found == order.size()) {
        m_format = format;
        m_order = order;
        m_separator = separator.isNull() ? QChar(u'/') : separator;
    }
    m_typed.clear();
}

void DateTyping::setLocale(const QLocale &locale)
{
    m_locale = locale;
    // A zero digit outside the Basic Multilingual Plane (Adlam) is two UTF-16 units, so
    // m_digitWidth doubles every section's length and position.
    const QList<uint> zero = locale.zeroDigit().toUcs4();
    // Every decimal digit of Unicode is one of ten in a row from its script's zero.
    m_zero = zero.size() == 1 && QChar::digitValue(zero.front()) == 0 ? char32_t(zero.front()) : U'0';
    m_digitWidth = QChar::requiresSurrogates(m_zero) ? 2 : 1;
}

void DateTyping::setRange(QDate minimum, QDate maximum)
{
    // An invalid or reversed range is ignored and the previous one kept; the held date is not
    // checked against the new range here.
    if (minimum.isValid() && maximum.isValid() && minimum <= maximum) {
        m_minimum = minimum;
        m_maximum = maximum;
    }
}

void DateTyping::show(QDate date)
{
    if (!date.isValid())
        return;
    // The selected section is left as it is. Because the values now equal the date and nothing is
    // typed, begin() makes m_before this date too.
    m_held = date;
    valueOf(Part::day) = date.day();
    valueOf(Part::month) = date.month();
    valueOf(Part::year) = date.year();
    m_refused = {false, false, false};
    m_stoppedBy.clear();
    m_typed.clear();
    m_afterMove = false;
    begin();
}

void DateTyping::begin()
{
    // While the date shown is none, the typing goes on across clicks and arrows, and the date to
    // come back to stays the one held before it began.
    if (m_typed.isEmpty() && typedDate() == m_held)
        m_before = m_held;
}

void DateTyping::enter()
{
    // The refusal is cleared before finish(), so what remains afterwards is only finish()'s own
    // reason.
    m_refusal.clear();
    finish();
    m_section = 0;
    m_afterMove = false;
    begin();
}

void DateTyping::select(int section)
{
    m_refusal.clear();
    m_stoppedBy.clear();
    // endSection() must come before takeWhole(), which does nothing while digits are pending.
    endSection();
    takeWhole();
    moveTo(std::clamp(section, 0, 2));
    m_afterMove = false;
    begin();
}

bool DateTyping::press(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    // Keys with Ctrl, Alt or Meta are the window's shortcuts; Shift and the keypad are typing.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Each key starts with no refusal, so refusal() describes this key alone.
    m_refusal.clear();
    switch (key) {
    case Qt::Key_Backspace: erase(); return true;
    case Qt::Key_Delete:
        // The section's stored value stays and shows whole again; only the pending digits and any
        // stop go.
        m_stoppedBy.clear();
        m_typed.clear();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: {
        m_stoppedBy.clear();
        endSection();
        takeWhole();
        const int target = key == Qt::Key_Left    ? m_section - 1
                           : key == Qt::Key_Right ? m_section + 1
                           : key == Qt::Key_Home  ? 0
                                                  : 2;
        moveTo(std::clamp(target, 0, 2));
        m_afterMove = false;
        begin();
        return true;
    }
    case Qt::Key_Up: step(1); return true;
    case Qt::Key_Down: step(-1); return true;
    case Qt::Key_PageUp: step(10); return true;
    case Qt::Key_PageDown: step(-10); return true;
    default: break;
    }
    // One character, which may lie beyond the Basic Multilingual Plane (an Adlam digit).
    const QList<uint> characters = text.toUcs4();
    // A key with no text (a function key) or with more than one code point is left to the window.
    if (characters.size() != 1)
        return false;
    const char32_t character = characters.front();
    if (QChar::isDigit(character) || isSeparator(character)) {
        typeCharacter(character);
        return true;
    }
    return false;
}

void DateTyping::typeCharacter(char32_t character)
{
    if (QChar::isDigit(character)) {
        typeDigit(QChar::digitValue(character));
    } else if (isSeparator(character)) {
        typeSeparator();
    }
}

// Pending digits are committed first, so the step starts from what the section shows.
void DateTyping::step(int steps)
{
    m_refusal.clear();
    m_stoppedBy.clear();
    endSection();
    m_afterMove = false;
    const Part part = m_order.at(m_section);
    int &value = valueOf(part);
    const auto wrap = [steps](int current, int first, int last) {
        const int span = last - first + 1;
        // For steps -1 on day 1 of a 30-day month: ((1-1-1)%30+30)%30 = 29, giving 30.
        return first + (((current - first + steps) % span) + span) % span;
    };
    if (part == Part::day) {
        const QDate month(valueOf(Part::year), valueOf(Part::month), 1);
        value = wrap(value, 1, month.isValid() ? month.daysInMonth() : 31);
    } else if (part == Part::month) {
        value = wrap(value, 1, 12);
    } else {
        // Years clamp to the range's years rather than wrap. The result can still fall outside the
        // range (January of a minimum year that starts in June), and then takeWhole() holds
        // m_before.
        value = std::clamp(value + steps, m_minimum.year(), m_maximum.year());
    }
    // A step starts from a whole date and gives one: a day the new month lacks becomes its last.
    if (const QDate month(valueOf(Part::year), valueOf(Part::month), 1);
        month.isValid() && valueOf(Part::day) > month.daysInMonth())
        valueOf(Part::day) = month.daysInMonth();
    m_refused = {false, false, false};
    takeWhole();
    begin();
}

void DateTyping::type(const QString &text)
{
    m_refusal.clear();
    // Digits typed before the paste are dropped whether or not the paste is taken.
    m_typed.clear();
    m_afterMove = false;
    const std::optional<QDate> read = DateReading::read(text, m_locale, m_format);
    if (read && *read >= m_minimum && *read <= m_maximum) {
        show(*read);
        moveTo(0);
        return;
    }
    const QDate held = m_held;
    if (read) {
        m_refusal = rangeRefusal();
    } else {
        // The text is quoted in the reason; a long one is cut, between characters.
        const QList<uint> characters = text.trimmed().toUcs4();
        // The cut counts code points, so a surrogate pair is never split: more than 40 keeps 39
        // and an ellipsis.
        const QString quoted = characters.size() > 40
                                   ? QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()), 39) + u'…'
                                   : text.trimmed();
        m_refusal = QStringLiteral("“%1” is not a date this field reads. Paste a date written as %2 or %3.")
                        .arg(quoted, shownText(held), held.toString(Qt::ISODate));
    }
    show(held);
    moveTo(0);
}

QString DateTyping::rangeRefusal() const
{
    return QStringLiteral("Choose a date from %1 to %2.")
        .arg(describe(m_minimum.day(), m_minimum.month(), m_minimum.year()),
             describe(m_maximum.day(), m_maximum.month(), m_maximum.year()));
}

void DateTyping::finish()
{
    // The stop is taken out first because typedDate() is no date while it is set. The stop's
    // reason then outranks the others.
    const QString stoppedBy = std::exchange(m_stoppedBy, QString());
    endSection();
    m_afterMove = false;
    if (const QDate typed = typedDate();
        stoppedBy.isEmpty() && typed.isValid() && typed >= m_minimum && typed <= m_maximum) {
        m_held = typed;
        begin();
        return;
    }
    if (!stoppedBy.isEmpty()) {
        m_refusal = stoppedBy;
    } else if (m_refusal.isEmpty()) {
        const int day = valueOf(Part::day);
        const int month = valueOf(Part::month);
        const int year = valueOf(Part::year);
        if (m_refused[std::size_t(Part::year)])
            m_refusal = yearRefusal();
        else if (m_refused[std::size_t(Part::day)] || m_refused[std::size_t(Part::month)])
            m_refusal = sectionRefusal(m_refused[std::size_t(Part::day)] ? Part::day : Part::month);
        else
            m_refusal = QDate(year, month, day).isValid() ? rangeRefusal()
                                                          : QStringLiteral("There is no %1.").arg(describe(day, month, year));
    }
    // Whatever the typing took on its way to this date goes: the field keeps the date it held
    // before the typing began.
    show(m_before);
}

QString DateTyping::text() const
{
    QString text;
    text.reserve(12 * m_digitWidth);
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            text.append(m_separator);
        const bool typing = i == m_section && !m_typed.isEmpty();
        const int value = typing ? m_typed.value : valueOf(m_order.at(i));
        const QString digits = QString::number(value).rightJustified(digitsShown(i), u'0');
        for (const QChar digit : digits) {
            // A script's digits follow its zero in a row: with zero U+0660, a 5 becomes U+0665.
            const char32_t shown = m_zero + char32_t(digit.unicode() - u'0');
            text.append(QStringView(QChar::fromUcs4(shown)));
        }
    }
    return text;
}

QString DateTyping::shownText(QDate date) const
{
    // The copy keeps this typing's state untouched.
    DateTyping shown = *this;
    shown.show(date);
    shown.m_section = 0;
    return shown.text();
}

int DateTyping::digitsShown(int section) const
{
    // A section being typed shows only the digits typed, so the sections after it shift while it
    // is typed.
    if (section == m_section && !m_typed.isEmpty())
        return m_typed.digits;
    const Part part = m_order.at(section);
    const int value = valueOf(part);
    // A day of 5 shows "05"; a year of 12 (typed as "0012") shows "0012".
    return std::max(widthOf(part), value >= 1000 ? 4 : value >= 100 ? 3 : value >= 10 ? 2 : 1);
}

int DateTyping::sectionLength(int section) const
{
    return digitsShown(section) * m_digitWidth;
}

int DateTyping::sectionStart(int section) const
{
    int start = 0;
    for (int i = 0; i < section; ++i)
        start += sectionLength(i) + 1;
    return start;
}

int DateTyping::sectionAt(int position) const
{
    for (int i = 0; i < 2; ++i) {
        // A position at a section's end belongs to that section: with "dd/MM/yyyy", 0–2 is the
        // day, 3–5 the month and 6 on the year.
        if (position <= sectionStart(i) + sectionLength(i))
            return i;
    }
    return 2;
}

int DateTyping::yearOfTwoDigits(int digits)
{
    // 49 gives 2049, 50 gives 1950.
    return digits < 50 ? 2000 + digits : 1900 + digits;
}

void DateTyping::refuseDigit(const QString &reason)
{
    m_refusal = reason;
    // Setting m_stoppedBy makes typedDate() no date and makes typeDigit and typeSeparator repeat
    // the reason until a key clears it.
    m_stoppedBy = reason;
}

void DateTyping::typeDigit(int digit)
{
    if (!m_stoppedBy.isEmpty()) {
        m_refusal = m_stoppedBy;
        return;
    }
    const Part part = m_order.at(m_section);
    const Typed typed{m_typed.value * 10 + digit, m_typed.digits + 1};
    const int value = typed.value;
    const int width = widthOf(part);
    m_afterMove = false;
    if (part == Part::day || part == Part::month) {
        const int last = part == Part::day ? 31 : 12;
        // A refused digit is never added to m_typed: "3" then "5" in a day keeps 3 and stops on
        // the 5.
        if (typed.digits == 2 && (value < 1 || value > last)) {
            refuseDigit(sectionRefusal(part));
            return;
        }
        // A first digit that no second digit could continue is the whole value.
        if (typed.digits < width && value * 10 <= last) {
            m_typed = typed;
            return;
        }
    } else if (typed.digits < width) {
        m_typed = typed;
        return;
    } else if (value == 0) {
        refuseDigit(QStringLiteral("There is no year 0."));
        return;
    }
    m_typed.clear();
    valueOf(part) = value;
    m_refused[std::size_t(part)] = false;
    // The last section takes its value but stays selected, with no move for separators to mean.
    if (m_section < 2) {
        moveTo(m_section + 1);
        m_afterMove = true;
    }
    takeWhole();
}

void DateTyping::typeSeparator()
{
    // The separators after a move, by a section completed or by a separator, are the ones that
    // meant that move: the next digit ends the run.
    if (!m_stoppedBy.isEmpty()) {
        m_refusal = m_stoppedBy;
        return;
    }
    // In "2025. 03. 05." the "." and the space after each completed group are both skipped here.
    if (m_afterMove)
        return;
    endSection();
    takeWhole();
    // In the last section a separator ends the digits but the selection stays.
    if (m_section < 2)
        moveTo(m_section + 1);
    m_afterMove = true;
}

void DateTyping::erase()
{
    m_stoppedBy.clear();
    m_afterMove = false;
    if (!m_typed.isEmpty()) {
        // Only the digits kept are erased. The digit a stop refused was never kept, so the
        // Backspace that lifts a stop also removes the last digit before it.
        m_typed = {m_typed.value / 10, m_typed.digits - 1};
        return;
    }
    // Nothing typed here: Backspace goes back to the section before.
    if (m_section > 0)
        moveTo(m_section - 1);
}

void DateTyping::endSection()
{
    if (m_typed.isEmpty())
        return;
    const Part part = m_order.at(m_section);
    const Typed typed = m_typed;
    m_typed.clear();
    const int value = typed.value;
    bool refused = false;
    if (part != Part::year) {
        // A single "0" in a day or month (ended by a separator or a move) is refused.
        refused = value == 0;
        if (refused)
            m_refusal = sectionRefusal(part);
        else
            valueOf(part) = value;
    } else if (typed.digits == 2) {
        valueOf(part) = yearOfTwoDigits(value);
    } else {
        refused = true;
        m_refusal = yearRefusal();
    }
    m_refused[std::size_t(part)] = refused;
}

QString DateTyping::sectionRefusal(Part part)
{
    return part == Part::day ? QStringLiteral("A day is a number from 1 to 31.")
                             : QStringLiteral("A month is a number from 1 to 12.");
}

QString DateTyping::yearRefusal()
{
    return QStringLiteral("Type the year with four digits, or with two for a year from 1950 to 2049.");
}

void DateTyping::moveTo(int section)
{
    // Pending digits are dropped, not committed; callers that need them call endSection() first.
    m_typed.clear();
    m_section = section;
}

void DateTyping::takeWhole()
{
    if (!m_typed.isEmpty())
        return;
    const QDate typed = typedDate();
    // The fallback is m_before, not the previous m_held, so a half-typed date never leaves a mixed
    // date held.
    m_held = typed.isValid() && typed >= m_minimum && typed <= m_maximum ? typed : m_before;
}

QDate DateTyping::typedDate() const
{
    // Any refused section or digit stop makes the typed date none, even when the values would form
    // a date.
    if (!m_stoppedBy.isEmpty() || m_refused[0] || m_refused[1] || m_refused[2])
        return {};
    return QDate(valueOf(Part::year), valueOf(Part::month), valueOf(Part::day));
}

QString DateTyping::describe(int day, int month, int year) const
{
    // In the locale's digits, as the field shows the date.
    QLocale digits = m_locale;
    // Without group separators, year 2025 is not shown as "2,025" in the reason.
    digits.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString monthName =
        month >= 1 && month <= 12 ? m_locale.standaloneMonthName(month, QLocale::LongFormat) : digits.toString(month);
    return QStringLiteral("%1 %2 %3").arg(digits.toString(day), monthName, digits.toString(year));
}
