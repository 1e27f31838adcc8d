/*
 * A QWidget whose width hint is set from outside rather than by its contents. The height hint
 * still comes from the widget's own sizeHint. Without a preferred width it also takes an expanding
 * horizontal policy.
 */
#include "platform/PreferredWidthPane.h"

PreferredWidthPane::PreferredWidthPane(std::optional<int> preferredWidth, QWidget *parent)
    : QWidget(parent), m_preferredWidth(preferredWidth)
{
    if (!preferredWidth)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void PreferredWidthPane::setPreferredWidth(std::optional<int> preferredWidth)
{
    if (preferredWidth == m_preferredWidth)
        return;
    m_preferredWidth = preferredWidth;
    // Only the hint changes, so the layout is told to ask for it again.
    updateGeometry();
}

QSize PreferredWidthPane::sizeHint() const
{
    const QSize natural = QWidget::sizeHint();
    const int least = qMax(minimumWidth(), minimumSizeHint().width());
    // The preferred width is held between the least width and the maximum. With a least width of
    // 200, a preference of 150 gives 200. A preference of 400 with a 300 maximum gives 300.
    const int width = m_preferredWidth ? qBound(least, *m_preferredWidth, qMax(least, maximumWidth())) : least;
    return {width, natural.height()};
}
