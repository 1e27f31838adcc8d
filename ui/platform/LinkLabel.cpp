/*
 * A QLabel showing a single escaped rich-text link to a fixed destination. Clicks go through
 * QLabel's own link handling. Return and Enter are handled in keyPressEvent, and focus stepping
 * skips QLabel's link cycling. paintEvent adds a focus rectangle over the label's drawing.
 */
#include "platform/LinkLabel.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

LinkLabel::LinkLabel(const QString &text, const QUrl &destination, QWidget *parent)
    : QLabel(parent), m_destination(destination)
{
    setTextFormat(Qt::RichText);
    // Both the encoded URL and the visible text are HTML-escaped, so neither can add markup to the
    // label.
    setText(QStringLiteral("<a href=\"%1\">%2</a>")
                .arg(destination.toString(QUrl::FullyEncoded).toHtmlEscaped(), text.toHtmlEscaped()));
    setOpenExternalLinks(true);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
}

bool LinkLabel::focusNextPrevChild(bool next)
{
    // The label is the link's one stop: the next press goes on to the next control.
    return QFrame::focusNextPrevChild(next);
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && !(event->modifiers() & ~Qt::KeypadModifier)) {
        // This mirrors a click: with external opening on, the URL is opened directly. Otherwise
        // linkActivated is emitted with the same encoded form the href carries.
        if (openExternalLinks())
            QDesktopServices::openUrl(m_destination);
        else
            Q_EMIT linkActivated(m_destination.toString(QUrl::FullyEncoded));
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = contentsRect();
    // The frame covers the contents rectangle, so it surrounds the text inside any margins.
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
}
