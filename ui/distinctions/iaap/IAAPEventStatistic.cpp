/*
 * Builds one event tile as a rounded panel with three single-line labels stacked as title, points
 * and events; the accessors return their shown texts.
 */
#include "distinctions/iaap/IAAPEventStatistic.h"

#include <QLabel>
#include <QVBoxLayout>

#include "distinctions/shared/DistinctionsStyle.h"
#include "platform/TextStyle.h"
#include "workspaces/distinctions/shared/EntryFigures.h"

IAAPEventStatistic::IAAPEventStatistic(const QString &title, qint64 points, qint64 events, QWidget *parent)
    : RoundedPanel(8, [](const QPalette &palette) { return DistinctionsStyle::secondaryFill(palette, 0.06); },
                   [](const QPalette &) { return QColor(Qt::transparent); }, parent)
{
    setObjectName(QStringLiteral("iaapEvent.") + title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);
    m_title = TextStyles::label(title, TextStyle::caption, TextColor::secondary);
    // Plain text keeps the event type's title from being read as rich text.
    m_title->setTextFormat(Qt::PlainText);
    m_points = TextStyles::label(QString::number(points), TextStyle::title3, TextColor::primary, QFont::DemiBold);
    // countedText joins the event count with the word " event" for the third line.
    m_events = TextStyles::label(countedText(events, QStringLiteral(" event")), TextStyle::caption, TextColor::secondary);
    // The order of this list is the order of the labels from top to bottom.
    for (QLabel *label : {m_title, m_points, m_events}) {
        label->setWordWrap(false);
        layout->addWidget(label);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QString IAAPEventStatistic::title() const
{
    return m_title->text();
}

QString IAAPEventStatistic::pointsText() const
{
    return m_points->text();
}

QString IAAPEventStatistic::eventsText() const
{
    return m_events->text();
}
