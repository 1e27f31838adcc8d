/*
 * Keeps a held date (m_held) and an editable text with a selection, and turns key presses into
 * edits of that text. Sections are not stored: each is a run of digits, found afresh from the text
 * whenever it is needed. When a step, Enter or a paste ends the typing, finish or type reads the
 * text through DateReading::read. A date inside m_minimum..m_maximum becomes the held date;
 * anything else leaves m_refusal set. showHeld then writes the held date back in the field's
 * order, separator and locale digits, so setLocale and setFormat must run before any date is
 * shown.
 */
#include "dates/DateTyping.h"

#include <QStringView>

#include "dates/DateReading.h"

namespace {

// Any punctuation, space or symbol counts as a separator, so "/", ".", "-" and a space all move
// the selection on alike.
bool isSeparator(char32_t character)
{
    return QChar::isPunct(character) || QChar::isSpace(character) || QChar::isSymbol(character);
}

// A character typed into the text: anything printed, and the marks of writing direction a date
// written right to left carries.
bool isTypedCharacter(char32_t character)
{
    return QChar::isPrint(character) || QChar::category(character) == QChar::Other_Format;
}

} // namespace

// The locale comes first so m_zero is known. setLocale and setFormat redraw while m_held is still
// invalid, which leaves the text empty until show gives it 1 January 2000.
DateTyping::DateTyping(const QString &format, const QLocale &locale)
{
    setLocale(locale);
    setFormat(format);
    show(QDate(2000, 1, 1));
}

// For "dd.MM.yyyy" the order is day, month, year, since repeats of the previous letter are
// skipped, and the separator is the first non-field character after a field: '.'. A format with
// fewer than three fields leaves the old format, order and separator in place.
void DateTyping::setFormat(const QString &format)
{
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
    // A format with no separator, such as "ddMMyyyy", is shown with '/'.
    if (found == order.size()) {
        m_format = format;
        m_order = order;
        m_separator = separator.isNull() ? QChar(u'/') : separator;
    }
    showHeld(-1);
}

// m_zero is the locale's zero when that zero is one code point whose digit value is 0, and
// otherwise Latin '0'. localeDigit adds a digit's value to it.
void DateTyping::setLocale(const QLocale &locale)
{
    m_locale = locale;
    const QList<uint> zero = locale.zeroDigit().toUcs4();
    // Every decimal digit of Unicode is one of ten in a row from its script's zero.
    m_zero = zero.size() == 1 && QChar::digitValue(zero.front()) == 0 ? char32_t(zero.front()) : U'0';
    showHeld(-1);
}

// An invalid or inverted pair is ignored and the old bounds stay. The held date is not brought
// into the new range here.
void DateTyping::setRange(QDate minimum, QDate maximum)
{
    if (minimum.isValid() && maximum.isValid() && minimum <= maximum) {
        m_minimum = minimum;
        m_maximum = maximum;
    }
}

// Unless the whole text is selected, the selected section is kept, so a date set from outside
// leaves the selection on the same part.
void DateTyping::show(QDate date)
{
    if (!date.isValid())
        return;
    const bool whole = m_selectionLength > 0 && m_selectionLength == m_text.size();
    const int section = whole ? -1 : sectionAt(m_selectionStart);
    m_held = date;
    showHeld(section);
}

// A section of -1, or one the text lacks, selects all. With no held date the text is empty.
void DateTyping::showHeld(int section)
{
    m_afterMove = false;
    m_text = m_held.isValid() ? shownText(m_held) : QString();
    if (section >= 0 && section < sectionCount())
        selectSection(section);
    else
        selectAll();
}

void DateTyping::enter()
{
    m_refusal.clear();
    finish();
    selectAll();
}

void DateTyping::selectAll()
{
    m_selectionStart = 0;
    m_selectionLength = int(m_text.size());
    m_afterMove = false;
}

void DateTyping::select(int section)
{
    m_refusal.clear();
    m_afterMove = false;
    if (section >= 0 && section < sectionCount())
        selectSection(section);
}

void DateTyping::selectSection(int section)
{
    const QList<Section> all = sections();
    m_selectionStart = all.at(section).start;
    m_selectionLength = all.at(section).length;
}

// Returns false for keys it leaves to the caller. That covers shortcuts, and text of more than one
// code point or one that is not printed.
bool DateTyping::press(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    // Keys with Ctrl, Alt or Meta are the window's shortcuts; Shift and the keypad are typing.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    m_refusal.clear();
    switch (key) {
    case Qt::Key_Backspace: erase(true); return true;
    case Qt::Key_Delete: erase(false); return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: {
        m_afterMove = false;
        const int count = sectionCount();
        // Text without digits has no sections, so the arrows only move the caret to an end.
        if (count == 0) {
            m_selectionStart = key == Qt::Key_Left || key == Qt::Key_Home ? 0 : int(m_text.size());
            m_selectionLength = 0;
            return true;
        }
        const int current = sectionAt(m_selectionStart);
        const int target = key == Qt::Key_Left    ? current - 1
                           : key == Qt::Key_Right ? current + 1
                           : key == Qt::Key_Home  ? 0
                                                  : count - 1;
        selectSection(std::clamp(target, 0, count - 1));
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
    if (characters.size() != 1 || !isTypedCharacter(characters.front()))
        return false;
    const char32_t character = characters.front();
    if (QChar::isDigit(character)) {
        typeDigit(QChar::digitValue(character));
    } else if (isSeparator(character)) {
        typeSeparator(character);
    } else {
        m_afterMove = false;
        insert(QStringView(QChar::fromUcs4(character)).toString());
    }
    return true;
}

void DateTyping::insert(const QString &text)
{
    m_text.replace(m_selectionStart, m_selectionLength, text);
    m_selectionStart += int(text.size());
    m_selectionLength = 0;
}

QString DateTyping::localeDigit(int digit) const
{
    return QStringView(QChar::fromUcs4(m_zero + char32_t(digit))).toString();
}

// A complete day or month, with the caret at its end, selects the next section. Only the first two
// sections move on. m_afterMove makes the separator typed next be swallowed.
void DateTyping::typeDigit(int digit)
{
    m_afterMove = false;
    insert(localeDigit(digit));
    // A section complete where another follows it moves the selection on to that one.
    const QList<Section> all = sections();
    const int section = sectionAt(m_selectionStart);
    if (section >= 0 && section + 1 < all.size() && section < 2
        && all.at(section).start + all.at(section).length == m_selectionStart && isComplete(section)) {
        selectSection(section + 1);
        m_afterMove = true;
    }
}

// The value is capped at 100000 so a long run of digits cannot overflow. A year needs four digits.
// A day or month is complete at two digits, or once no further digit could keep it in range. Month
// "2" gives 20 > 12, so it is complete; month "1" gives 10, so it is not.
bool DateTyping::isComplete(int section) const
{
    const QList<Section> all = sections();
    const QString digits = m_text.mid(all.at(section).start, all.at(section).length);
    int value = 0;
    int count = 0;
    for (const uint character : digits.toUcs4()) {
        value = std::min(value * 10 + QChar::digitValue(character), 100000);
        ++count;
    }
    const Part which = part(section);
    if (which == Part::year)
        return count >= 4;
    const int last = which == Part::day ? 31 : 12;
    return count >= 2 || value * 10 > last;
}

// Typing "1/" in the day moves to the month on "/". Typing "5" already moves on (50 > 31), so a
// following "/" does nothing.
void DateTyping::typeSeparator(char32_t character)
{
    // The separators after a move are the ones that meant it: the next digit ends the run.
    if (m_afterMove)
        return;
    // At the end of a section followed by another, the separator moves on to that one.
    const QList<Section> all = sections();
    const int section = sectionAt(m_selectionStart);
    if (m_selectionLength == 0 && section >= 0 && section + 1 < all.size()
        && all.at(section).start + all.at(section).length == m_selectionStart) {
        selectSection(section + 1);
        m_afterMove = true;
        return;
    }
    insert(QStringView(QChar::fromUcs4(character)).toString());
}

// With nothing selected, the character before or after the caret is selected and then removed. At
// either end of the text there is nothing to extend, and the empty insert removes nothing.
void DateTyping::erase(bool backwards)
{
    m_afterMove = false;
    if (m_selectionLength == 0) {
        // One character, which may take two UTF-16 units.
        if (backwards && m_selectionStart > 0) {
            const int width = m_selectionStart > 1 && m_text.at(m_selectionStart - 1).isLowSurrogate()
                                      && m_text.at(m_selectionStart - 2).isHighSurrogate()
                                  ? 2
                                  : 1;
            m_selectionStart -= width;
            m_selectionLength = width;
        } else if (!backwards && m_selectionStart < m_text.size()) {
            m_selectionLength =
                m_text.at(m_selectionStart).isHighSurrogate() && m_selectionStart + 1 < m_text.size() ? 2 : 1;
        }
    }
    insert(QString());
}

// sectionAt gives -1 when there are no digits; the clamp steps the first section then. finish runs
// first so text being typed becomes the held date; a refusal stops the step.
void DateTyping::step(int steps)
{
    const int section = std::clamp(sectionAt(m_selectionStart), 0, 2);
    m_refusal.clear();
    finish();
    if (!m_refusal.isEmpty())
        return;
    const Part which = part(section);
    std::array<int, 3> values{m_held.day(), m_held.month(), m_held.year()};
    int &value = values[std::size_t(which)];
    // Day 31 stepped by 1 in a 31-day month: 1 + ((30 + 1) % 31 + 31) % 31 = 1. The extra + span
    // keeps negative steps in range.
    const auto wrap = [steps](int current, int first, int last) {
        const int span = last - first + 1;
        return first + (((current - first + steps) % span) + span) % span;
    };
    if (which == Part::day)
        value = wrap(value, 1, m_held.daysInMonth());
    else if (which == Part::month)
        value = wrap(value, 1, 12);
    else
        value = std::clamp(value + steps, m_minimum.year(), m_maximum.year());
    // A step starts from a whole date and gives one: a day the new month lacks becomes its last.
    const QDate month(values[2], values[1], 1);
    const QDate stepped(values[2], values[1], std::min(values[0], month.daysInMonth()));
    // A stepped date outside the range is dropped, yet the text is still redrawn from the held
    // date.
    if (stepped.isValid() && stepped >= m_minimum && stepped <= m_maximum)
        m_held = stepped;
    showHeld(section);
}

// The whole text is read at once. On a refusal the held date stays as it was.
void DateTyping::type(const QString &text)
{
    m_refusal.clear();
    const std::optional<QDate> read = DateReading::read(text, m_locale, m_format);
    if (read && *read >= m_minimum && *read <= m_maximum)
        m_held = *read;
    else
        m_refusal = refusalOf(text, read.has_value());
    showHeld(-1);
}

void DateTyping::finish()
{
    m_afterMove = false;
    // With isTyping() false there is nothing to read, so the held date stays and no refusal is
    // set.
    if (!isTyping())
        return;
    const std::optional<QDate> read = DateReading::read(m_text, m_locale, m_format);
    if (read && *read >= m_minimum && *read <= m_maximum)
        m_held = *read;
    else
        m_refusal = refusalOf(m_text, read.has_value());
    showHeld(-1);
}

// The reasons are checked in order: a date read but out of range, empty text, whyNot's reason for
// the field's own or ISO form, and otherwise the text quoted back.
QString DateTyping::refusalOf(const QString &text, bool readOutOfRange) const
{
    if (readOutOfRange)
        return rangeRefusal();
    const QString held = shownText(m_held);
    const QString iso = m_held.toString(Qt::ISODate);
    if (text.trimmed().isEmpty())
        return QStringLiteral("Type a date, written as %1 or %2.").arg(held, iso);
    if (const QString why = DateReading::whyNot(text, m_locale, m_format); !why.isEmpty())
        return why;
    // The text is quoted in the reason; a long one is cut, between characters.
    const QList<uint> characters = text.trimmed().toUcs4();
    const QString quoted = characters.size() > 40
                               ? QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()), 39) + u'…'
                               : text.trimmed();
    return QStringLiteral("“%1” is not a date this field reads. Write a date as %2 or %3.").arg(quoted, held, iso);
}

QString DateTyping::rangeRefusal() const
{
    return QStringLiteral("Choose a date from %1 to %2.")
        .arg(DateReading::describe(m_minimum.day(), m_minimum.month(), m_minimum.year(), m_locale),
             DateReading::describe(m_maximum.day(), m_maximum.month(), m_maximum.year(), m_locale));
}

// 5 March 2025 in "dd/MM/yyyy" gives "05/03/2025", each digit in the locale's script. Day and
// month are padded to two digits, the year to four.
QString DateTyping::shownText(QDate date) const
{
    const std::array<int, 3> values{date.day(), date.month(), date.year()};
    QString text;
    text.reserve(24);
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            text.append(m_separator);
        const Part which = m_order.at(std::size_t(i));
        const QString digits =
            QString::number(values[std::size_t(which)]).rightJustified(which == Part::year ? 4 : 2, u'0');
        for (const QChar digit : digits)
            text.append(localeDigit(digit.unicode() - u'0'));
    }
    return text;
}

// Start and length are in UTF-16 units, so a digit beyond the Basic Multilingual Plane adds 2.
// Digits next to each other join one section.
QList<DateTyping::Section> DateTyping::sections() const
{
    QList<Section> found;
    const qsizetype size = m_text.size();
    qsizetype at = 0;
    while (at < size) {
        const char32_t character = QChar::isHighSurrogate(m_text.at(at).unicode()) && at + 1 < size
                                       ? QChar::surrogateToUcs4(m_text.at(at), m_text.at(at + 1))
                                       : m_text.at(at).unicode();
        const int width = QChar::requiresSurrogates(character) ? 2 : 1;
        if (QChar::isDigit(character)) {
            if (!found.isEmpty() && found.back().start + found.back().length == at)
                found.back().length += width;
            else
                found.append({int(at), width});
        }
        at += width;
    }
    return found;
}

// For a section the text lacks, the start is the text's end.
int DateTyping::sectionStart(int section) const
{
    const QList<Section> all = sections();
    return section >= 0 && section < all.size() ? all.at(section).start : int(m_text.size());
}

// For a section the text lacks, the length is 0.
int DateTyping::sectionLength(int section) const
{
    const QList<Section> all = sections();
    return section >= 0 && section < all.size() ? all.at(section).length : 0;
}

// A position at a section's end belongs to that section; one inside the separator after it belongs
// to the next. Past the last section it gives the last, and with no sections -1.
int DateTyping::sectionAt(int position) const
{
    const QList<Section> all = sections();
    for (int i = 0; i < all.size(); ++i) {
        if (position <= all.at(i).start + all.at(i).length)
            return i;
    }
    return int(all.size()) - 1;
}

// 49 gives 2049 and 50 gives 1950.
int DateTyping::yearOfTwoDigits(int digits)
{
    return digits < 50 ? 2000 + digits : 1900 + digits;
}
