/*
 * A widget that paints itself as a rounded panel, with its fill and outline taken from functions
 * of its palette. Each paintEvent passes the stored radius and the colours of the current palette
 * to DistinctionsStyle::paintRoundedPanel. quaternary and surface are factories that return a new
 * panel, parented to the given widget, with common colour pairings.
 */
#include "distinctions/shared/RoundedPanel.h"

#include <QPainter>

#include "distinctions/shared/DistinctionsStyle.h"

RoundedPanel::RoundedPanel(qreal radius, ColorOf fill, ColorOf outline, QWidget *parent)
    : QWidget(parent), m_radius(radius), m_fill(std::move(fill)), m_outline(std::move(outline))
{
}

RoundedPanel *RoundedPanel::quaternary(qreal radius, qreal fillOpacity, QWidget *parent)
{
    // fillOpacity is captured by value, so the panel keeps the opacity it was made with.
    return new RoundedPanel(
        radius, [fillOpacity](const QPalette &palette) { return DistinctionsStyle::quaternaryFill(palette, fillOpacity); },
        [](const QPalette &palette) { return DistinctionsStyle::separator(palette); }, parent);
}

RoundedPanel *RoundedPanel::surface(qreal radius, qreal outlineOpacity, QWidget *parent)
{
    return new RoundedPanel(
        radius, [](const QPalette &palette) { return palette.color(QPalette::Base); },
        [outlineOpacity](const QPalette &palette) { return DistinctionsStyle::separator(palette, outlineOpacity); }, parent);
}

void RoundedPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The panel covers the whole widget rect, and child widgets paint over it.
    DistinctionsStyle::paintRoundedPanel(painter, rect(), m_radius, m_fill(palette()), m_outline(palette()));
}
