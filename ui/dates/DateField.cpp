#include "dates/DateField.h"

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
#include <utility>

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

bool DateField::event(QEvent *event)
{
    // A key that may be a shortcut is offered to the focus first. Return ends the typing here, and
    // a refused text keeps the key from any shortcut; every other key of a command (Ctrl+S, a
    // section's key, Escape) ends the typing before the command runs, so that it sees the date.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(modifiers & ~Qt::ShiftModifier)) {
            m_returnRefused = !finishTyping();
            if (m_returnRefused) {
                event->accept();
                return true;
            }
        } else if (!key->matches(QKeySequence::Paste) && !key->matches(QKeySequence::Copy)
                   && !key->matches(QKeySequence::SelectAll)
                   && ((modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                       || key->key() == Qt::Key_Escape || (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35))) {
            finishTyping();
        }
    }
    return QDateEdit::event(event);
}

void DateField::keyPressEvent(QKeyEvent *event)
{
    catchUp();
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool returnRefused = std::exchange(m_returnRefused, false);
    // Return ends the typing. A refused text keeps the editor open with its reason: the key goes
    // no further. Otherwise it goes on to the window, as in any field.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!finishTyping() || returnRefused) {
            event->accept();
            return;
        }
        QDateEdit::keyPressEvent(event);
        return;
    }
    // F4 and Alt+Down open the calendar, as they open a picker's list.
    if ((key == Qt::Key_F4 && !(modifiers & ~Qt::KeypadModifier))
        || (key == Qt::Key_Down && (modifiers & Qt::AltModifier))) {
        finishTyping();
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
    if (event->matches(QKeySequence::SelectAll)) {
        m_typing.selectAll();
        showTyping();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (m_typing.press(key, modifiers, event->text())) {
        apply(Cause::edit);
        event->accept();
        return;
    }
    // Other keys (Escape, the shortcuts) go on to the window, and edit nothing here.
    event->ignore();
}

bool DateField::finishTyping()
{
    catchUp();
    if (!m_typing.isTyping())
        return true;
    m_typing.finish();
    apply(Cause::focus);
    return m_refusal.isEmpty();
}

bool DateField::finishFocusedTyping()
{
    QWidget *focus = QApplication::focusWidget();
    auto *field = qobject_cast<DateField *>(focus);
    if (!field && focus)
        field = qobject_cast<DateField *>(focus->parentWidget());
    return field ? field->finishTyping() : true;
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
    // The field's own calendar keeps the typing going; any other popup (a menu) ends it, as its
    // command will want the date.
    bool ownPopup = false;
    if (event->reason() == Qt::PopupFocusReason) {
        for (const QWidget *popup = QApplication::activePopupWidget(); popup && !ownPopup;
             popup = popup->parentWidget())
            ownPopup = popup == this;
    }
    if (!ownPopup)
        finishTyping();
    QDateEdit::focusOutEvent(event);
}

bool DateField::focusNextPrevChild(bool next)
{
    // One Tab stop: Tab and Shift+Tab leave the field rather than move between its sections. They
    // end the typing even where the focus has nowhere else to go.
    finishTyping();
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
    QLineEdit *line = lineEdit();
    const QSignalBlocker quiet(line);
    if (line->text() != m_typing.text())
        line->setText(m_typing.text());
    // The selection shows while the field has the focus; without it, no selection shows.
    if (m_typing.selectionLength() > 0 && hasFocus())
        line->setSelection(m_typing.selectionStart(), m_typing.selectionLength());
    else
        line->setCursorPosition(m_typing.cursorPosition());
}
