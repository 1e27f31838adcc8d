#include "platform/DateTyping.h"


namespace {

bool isSeparator(QChar character)
{
    return character.isPunct() || character.isSpace() || character.isSymbol();
}

} // namespace

DateTyping::DateTyping(const QString &format, const QLocale &locale) : m_locale(locale)
{
    setFormat(format);
    show(QDate(2000, 1, 1));
}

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
    if (found == order.size()) {
        m_order = order;
        m_separator = separator.isNull() ? QChar(u'/') : separator;
    }
    m_typed.clear();
}

void DateTyping::setRange(QDate minimum, QDate maximum)
{
    if (minimum.isValid() && maximum.isValid() && minimum <= maximum) {
        m_minimum = minimum;
        m_maximum = maximum;
    }
}

void DateTyping::show(QDate date)
{
    if (!date.isValid())
        return;
    m_held = date;
    valueOf(Part::day) = date.day();
    valueOf(Part::month) = date.month();
    valueOf(Part::year) = date.year();
    m_typed.clear();
    m_afterMove = false;
}

void DateTyping::enter()
{
    m_refusal.clear();
    finish();
    m_section = 0;
    m_afterMove = false;
}

void DateTyping::select(int section)
{
    m_refusal.clear();
    endSection();
    takeWhole();
    moveTo(std::clamp(section, 0, 2));
    m_afterMove = false;
}

bool DateTyping::press(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    // Keys with Ctrl, Alt or Meta are the window's shortcuts; Shift and the keypad are typing.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    m_refusal.clear();
    switch (key) {
    case Qt::Key_Backspace: erase(); return true;
    case Qt::Key_Delete:
        m_typed.clear();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: {
        endSection();
        takeWhole();
        const int target = key == Qt::Key_Left    ? m_section - 1
                           : key == Qt::Key_Right ? m_section + 1
                           : key == Qt::Key_Home  ? 0
                                                  : 2;
        moveTo(std::clamp(target, 0, 2));
        m_afterMove = false;
        return true;
    }
    case Qt::Key_Up: step(1); return true;
    case Qt::Key_Down: step(-1); return true;
    case Qt::Key_PageUp: step(10); return true;
    case Qt::Key_PageDown: step(-10); return true;
    default: break;
    }
    if (text.size() != 1)
        return false;
    const QChar character = text.front();
    if (character.isDigit()) {
        typeDigit(character.digitValue());
        return true;
    }
    if (isSeparator(character)) {
        typeSeparator();
        return true;
    }
    return false;
}

void DateTyping::step(int steps)
{
    m_refusal.clear();
    endSection();
    m_afterMove = false;
    const Part part = m_order.at(m_section);
    int &value = valueOf(part);
    const auto wrap = [steps](int current, int first, int last) {
        const int span = last - first + 1;
        return first + (((current - first + steps) % span) + span) % span;
    };
    if (part == Part::day) {
        const QDate month(valueOf(Part::year), valueOf(Part::month), 1);
        value = wrap(value, 1, month.isValid() ? month.daysInMonth() : 31);
    } else if (part == Part::month) {
        value = wrap(value, 1, 12);
    } else {
        value = std::clamp(value + steps, m_minimum.year(), m_maximum.year());
    }
    // A step starts from a whole date and gives one: a day the new month lacks becomes its last.
    if (const QDate month(valueOf(Part::year), valueOf(Part::month), 1);
        month.isValid() && valueOf(Part::day) > month.daysInMonth())
        valueOf(Part::day) = month.daysInMonth();
    takeWhole();
}

void DateTyping::type(const QString &text)
{
    endSection();
    moveTo(0);
    m_afterMove = false;
    for (const QChar character : text) {
        if (character.isDigit())
            typeDigit(character.digitValue());
        else if (isSeparator(character))
            typeSeparator();
    }
}

void DateTyping::finish()
{
    endSection();
    m_afterMove = false;
    if (const QDate typed = typedDate(); typed.isValid() && typed >= m_minimum && typed <= m_maximum) {
        m_held = typed;
        return;
    }
    if (m_refusal.isEmpty()) {
        const int day = valueOf(Part::day);
        const int month = valueOf(Part::month);
        const int year = valueOf(Part::year);
        m_refusal = QDate(year, month, day).isValid()
                        ? QStringLiteral("Choose a date from %1 to %2.")
                              .arg(describe(m_minimum.day(), m_minimum.month(), m_minimum.year()),
                                   describe(m_maximum.day(), m_maximum.month(), m_maximum.year()))
                        : QStringLiteral("There is no %1.").arg(describe(day, month, year));
    }
    show(m_held);
}

QString DateTyping::text() const
{
    QString text;
    text.reserve(12);
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            text.append(m_separator);
        const bool typing = i == m_section && !m_typed.isEmpty();
        const int value = typing ? m_typed.value : valueOf(m_order.at(i));
        const QString digits = QString::number(value);
        for (int pad = int(digits.size()); pad < sectionLength(i); ++pad)
            text.append(u'0');
        text.append(digits);
    }
    return text;
}

int DateTyping::sectionLength(int section) const
{
    if (section == m_section && !m_typed.isEmpty())
        return m_typed.digits;
    const Part part = m_order.at(section);
    const int value = valueOf(part);
    return std::max(widthOf(part), value >= 1000 ? 4 : value >= 100 ? 3 : value >= 10 ? 2 : 1);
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
        if (position <= sectionStart(i) + sectionLength(i))
            return i;
    }
    return 2;
}

int DateTyping::yearOfTwoDigits(int digits)
{
    return digits < 50 ? 2000 + digits : 1900 + digits;
}

void DateTyping::typeDigit(int digit)
{
    const Part part = m_order.at(m_section);
    const Typed typed{m_typed.value * 10 + digit, m_typed.digits + 1};
    const int value = typed.value;
    const int width = widthOf(part);
    m_afterMove = false;
    if (part == Part::day || part == Part::month) {
        const int last = part == Part::day ? 31 : 12;
        if (typed.digits == 2 && (value < 1 || value > last)) {
            m_refusal = part == Part::day ? QStringLiteral("A day is a number from 1 to 31.")
                                          : QStringLiteral("A month is a number from 1 to 12.");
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
        m_refusal = QStringLiteral("There is no year 0.");
        return;
    }
    m_typed.clear();
    valueOf(part) = value;
    if (m_section < 2) {
        moveTo(m_section + 1);
        m_afterMove = true;
    }
    takeWhole();
}

void DateTyping::typeSeparator()
{
    if (m_afterMove) {
        m_afterMove = false;
        return;
    }
    endSection();
    takeWhole();
    if (m_section < 2)
        moveTo(m_section + 1);
}

void DateTyping::erase()
{
    m_afterMove = false;
    if (!m_typed.isEmpty()) {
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
    if (part != Part::year) {
        if (value == 0)
            m_refusal = part == Part::day ? QStringLiteral("A day is a number from 1 to 31.")
                                          : QStringLiteral("A month is a number from 1 to 12.");
        else
            valueOf(part) = value;
    } else if (typed.digits == 2) {
        valueOf(part) = yearOfTwoDigits(value);
    } else {
        m_refusal = QStringLiteral("Type the year with four digits, or with two for a year from 1950 to 2049.");
    }
}

void DateTyping::moveTo(int section)
{
    m_typed.clear();
    m_section = section;
}

void DateTyping::takeWhole()
{
    if (!m_typed.isEmpty())
        return;
    if (const QDate typed = typedDate(); typed.isValid() && typed >= m_minimum && typed <= m_maximum)
        m_held = typed;
}

QDate DateTyping::typedDate() const
{
    return QDate(valueOf(Part::year), valueOf(Part::month), valueOf(Part::day));
}

QString DateTyping::describe(int day, int month, int year) const
{
    const QString monthName =
        month >= 1 && month <= 12 ? m_locale.standaloneMonthName(month, QLocale::LongFormat) : QString::number(month);
    return QStringLiteral("%1 %2 %3").arg(day).arg(monthName).arg(year);
}
