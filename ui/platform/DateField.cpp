#include "platform/DateField.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "platform/TextStyle.h"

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
        // Return makes the spin box report the date it has again: that is no new date.
        if (m_applying || day == m_typing.date())
            return;
        m_typing.show(day);
        setMessage(QString());
        if (hasFocus())
            showTyping();
    });
}

QWidget *DateField::withMessage()
{
    if (m_withMessage)
        return m_withMessage;
    auto *box = new QWidget(parentWidget());
    box->setObjectName(objectName() + QStringLiteral("WithMessage"));
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(this);
    // The line is there, empty, before any refusal: a reason appearing moves nothing else.
    m_messageLabel = TextStyles::label(QString(), TextStyle::footnote, TextColor::secondary);
    m_messageLabel->setObjectName(QStringLiteral("dateFieldMessage"));
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setMinimumWidth(0);
    m_messageLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_messageLabel->setAccessibleName(QStringLiteral("Date message"));
    layout->addWidget(m_messageLabel, 1);
    m_messageLabel->setText(m_message);
    m_withMessage = box;
    return box;
}

void DateField::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    // A screen reader reads the reason with the field.
    setAccessibleDescription(message);
    if (m_messageLabel)
        m_messageLabel->setText(message);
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
    apply(Cause::edit);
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
        apply(Cause::focus);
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
        apply(Cause::focus);
        QDateEdit::keyPressEvent(event);
        return;
    }
    // F4 and Alt+Down open the calendar, as they open a picker's list.
    if ((key == Qt::Key_F4 && !(modifiers & ~Qt::KeypadModifier))
        || (key == Qt::Key_Down && (modifiers & Qt::AltModifier))) {
        m_typing.finish();
        apply(Cause::focus);
        openCalendar();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        m_typing.type(QApplication::clipboard()->text());
        apply(Cause::edit);
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (m_typing.press(key, modifiers, event->text())) {
        apply(Cause::edit);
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
        // One character at a time, some beyond the Basic Multilingual Plane.
        for (const uint character : event->commitString().toUcs4())
            m_typing.press(0, Qt::NoModifier, QStringView(QChar::fromUcs4(character)).toString());
        apply(Cause::edit);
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
        apply(Cause::focus);
    }
}

void DateField::focusOutEvent(QFocusEvent *event)
{
    // A popup of the field (its calendar) keeps the typing going.
    if (event->reason() != Qt::PopupFocusReason) {
        catchUp();
        m_typing.finish();
        apply(Cause::focus);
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

void DateField::apply(Cause cause)
{
    const QPointer<DateField> alive(this);
    m_refusal = m_typing.refusal();
    if (!m_refusal.isEmpty())
        setMessage(m_refusal);
    else if (cause == Cause::edit)
        setMessage(QString());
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
