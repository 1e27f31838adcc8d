#include "platform/DateField.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolTip>

DateField::DateField(QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(formatFor(locale()));
    m_typing.setFormat(displayFormat());
    m_typing.setLocale(locale());
    m_typing.show(date());
    lineEdit()->installEventFilter(this);
    // The text is the typing's alone: Qt's validator would correct a day the month lacks while
    // the date is still being typed.
    lineEdit()->setValidator(nullptr);
    // A date set from outside (the calendar, the owner) replaces whatever was being typed.
    connect(this, &QDateEdit::dateChanged, this, [this](QDate day) {
        if (m_applying)
            return;
        m_typing.show(day);
        if (hasFocus())
            showTyping();
    });
}

QString DateField::formatFor(const QLocale &locale)
{
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    QString order;
    QChar separator;
    for (const QChar character : pattern) {
        const QChar field = character == u'd' || character == u'M' || character == u'y' ? character : QChar();
        if (!field.isNull()) {
            if (!order.contains(field))
                order.append(field);
        } else if (separator.isNull() && !order.isEmpty() && !character.isSpace() && !character.isLetter()
                   && character != u'\'' && character.category() != QChar::Other_Format) {
            // The marks of writing direction around an Arabic pattern's slashes are no separator:
            // shown alone they would run the digits together.
            separator = character;
        }
    }
    // A pattern that names its fields in words (the C locale's "d MMM yyyy") still gives the
    // order; the separator is then a slash.
    if (separator.isNull())
        separator = u'/';
    for (const QChar field : {QChar(u'd'), QChar(u'M'), QChar(u'y')}) {
        if (!order.contains(field))
            order.append(field);
    }
    QStringList sections;
    for (const QChar field : order)
        sections.append(field == u'd' ? QStringLiteral("dd") : field == u'M' ? QStringLiteral("MM") : QStringLiteral("yyyy"));
    return sections.join(separator);
}

void DateField::stepBy(int steps)
{
    catchUp();
    m_typing.step(steps);
    apply();
}

QAbstractSpinBox::StepEnabled DateField::stepEnabled() const
{
    // The typing wraps a day and a month and keeps a year within the range itself.
    return StepUpEnabled | StepDownEnabled;
}

bool DateField::eventFilter(QObject *watched, QEvent *event)
{
    // The press has put the cursor into a section, which is now the current one; selecting it
    // makes the next digits replace it rather than be inserted among its digits. A drag that
    // selected text itself keeps its selection.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText()) {
        const bool handled = QDateEdit::eventFilter(watched, event);
        catchUp();
        m_typing.select(m_typing.sectionAt(lineEdit()->cursorPosition()));
        apply();
        return handled;
    }
    return QDateEdit::eventFilter(watched, event);
}

void DateField::changeEvent(QEvent *event)
{
    QDateEdit::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) {
        setDisplayFormat(formatFor(locale()));
        m_typing.setFormat(displayFormat());
        m_typing.setLocale(locale());
        m_typing.show(date());
    }
}

void DateField::keyPressEvent(QKeyEvent *event)
{
    catchUp();
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Return ends the typing and then goes on to the window, as in any field.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        m_typing.finish();
        apply();
        QDateEdit::keyPressEvent(event);
        return;
    }
    // F4 and Alt+Down open the calendar, as they open a picker's list.
    if ((key == Qt::Key_F4 && !(modifiers & ~Qt::KeypadModifier))
        || (key == Qt::Key_Down && (modifiers & Qt::AltModifier))) {
        m_typing.finish();
        apply();
        openCalendar();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        m_typing.type(QApplication::clipboard()->text());
        apply();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (m_typing.press(key, modifiers, event->text())) {
        apply();
        event->accept();
        return;
    }
    // Other text is no part of a date and is not typed; other keys (Escape, the shortcuts) go on
    // to the window, and edit nothing here.
    if (!event->text().isEmpty() && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        && event->text().front().isPrint())
        event->accept();
    else
        event->ignore();
}

void DateField::openCalendar()
{
    // Qt opens the calendar only for a press on the field's arrow: the press is made there.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    const QPointF at = arrow.center();
    QMouseEvent press(QEvent::MouseButtonPress, at, mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QDateEdit::mousePressEvent(&press);
}

void DateField::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty()) {
        catchUp();
        for (const QChar character : event->commitString())
            m_typing.press(0, Qt::NoModifier, QString(character));
        apply();
    }
    event->accept();
}

void DateField::focusInEvent(QFocusEvent *event)
{
    QDateEdit::focusInEvent(event);
    catchUp();
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
        || event->reason() == Qt::ShortcutFocusReason) {
        m_typing.enter();
        apply();
    }
}

void DateField::focusOutEvent(QFocusEvent *event)
{
    // A popup of the field (its calendar) keeps the typing going.
    if (event->reason() != Qt::PopupFocusReason) {
        catchUp();
        m_typing.finish();
        apply();
    }
    QDateEdit::focusOutEvent(event);
}

bool DateField::focusNextPrevChild(bool next)
{
    // One Tab stop: Tab and Shift+Tab leave the field rather than move between its sections.
    return QWidget::focusNextPrevChild(next);
}

void DateField::showEvent(QShowEvent *event)
{
    QDateEdit::showEvent(event);
    catchUp();
    showTyping();
}

void DateField::catchUp()
{
    m_typing.setRange(minimumDate(), maximumDate());
    // The typing gives the field every date it takes at once, so another date was set from
    // outside, with the field's signals blocked: the typing starts from it.
    if (m_typing.date() != date())
        m_typing.show(date());
}

void DateField::apply()
{
    const QPointer<DateField> alive(this);
    m_refusal = m_typing.refusal();
    if (m_typing.date() != date()) {
        m_applying = true;
        setDate(m_typing.date());
        if (!alive)
            return;
        m_applying = false;
        // The owner may have kept its own date (a range it enforces): the field shows that.
        if (date() != m_typing.date())
            m_typing.show(date());
    }
    showTyping();
    if (!m_refusal.isEmpty() && isVisible())
        QToolTip::showText(mapToGlobal(QPoint(0, height())), m_refusal, this);
}

void DateField::showTyping()
{
    const int section = m_typing.section();
    QLineEdit *line = lineEdit();
    const QSignalBlocker quiet(line);
    if (line->text() != m_typing.text())
        line->setText(m_typing.text());
    const int start = m_typing.sectionStart(section);
    const int length = m_typing.sectionLength(section);
    // The selected section shows while the field has the focus; without it, no selection shows.
    if (m_typing.isSectionSelected() && hasFocus())
        line->setSelection(start, length);
    else
        line->setCursorPosition(start + length);
}
