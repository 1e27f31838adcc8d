#include "distinctions/fiap/FIAPSummaryColumn.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/TextStyle.h"

FIAPSummaryColumn::FIAPSummaryColumn(const QString &caption, const std::optional<QString> &secondary,
                                     Qt::Alignment alignment, QWidget *primary, QWidget *parent)
    : QWidget(parent), m_hasSecondary(secondary && !secondary->isEmpty())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    QLabel *captionLabel = TextStyles::label(caption, TextStyle::caption, TextColor::secondary);
    captionLabel->setWordWrap(false);
    captionLabel->setAlignment(alignment);
    layout->addWidget(captionLabel);
    primary->setParent(this);
    layout->addWidget(primary);
    m_secondary = TextStyles::label(m_hasSecondary ? *secondary : QStringLiteral("Reserved"), TextStyle::caption,
                                    TextColor::secondary);
    // A second line too long for the column wraps rather than being cut.
    m_secondary->setWordWrap(true);
    m_secondary->setAlignment(alignment);
    if (!m_hasSecondary) {
        // The placeholder keeps the column's height and is never seen.
        auto *hidden = new QGraphicsOpacityEffect(m_secondary);
        hidden->setOpacity(0);
        m_secondary->setGraphicsEffect(hidden);
    }
    layout->addWidget(m_secondary);
    // As high as its lines need at its width: a wrapped value or second line makes it taller.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QString FIAPSummaryColumn::secondaryText() const
{
    return m_hasSecondary ? m_secondary->text() : QString();
}
