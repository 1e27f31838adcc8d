#include "platform/DateField.h"

#include <QLineEdit>
#include <QMouseEvent>

DateField::DateField(QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(formatFor(locale()));
    lineEdit()->installEventFilter(this);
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
                   && character != u'\'') {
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

bool DateField::eventFilter(QObject *watched, QEvent *event)
{
    // The press has put the cursor into a section, which is now the current one; selecting it
    // makes the next digits replace it rather than be inserted among its digits. A drag that
    // selected text itself keeps its selection.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText()) {
        const bool handled = QDateEdit::eventFilter(watched, event);
        setSelectedSection(currentSection());
        return handled;
    }
    return QDateEdit::eventFilter(watched, event);
}

void DateField::changeEvent(QEvent *event)
{
    QDateEdit::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        setDisplayFormat(formatFor(locale()));
}
