/*
 * Applies the panes' text styles by scaling the widget's current font, setting its weight, and
 * fading the text colour. The scale multiplies whatever size the widget already has, so applying a
 * style twice compounds it: two captions give 0.85 × 0.85 ≈ 0.72.
 */
#include "settings/SettingsStyle.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

namespace SettingsStyle {

namespace {

void setFont(QWidget *widget, qreal scale, QFont::Weight weight)
{
    QFont font = widget->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setWeight(weight);
    widget->setFont(font);
}

} // namespace

void applyHeadline(QWidget *widget)
{
    setFont(widget, 1.0, QFont::DemiBold);
}

void applySubheadlineSemibold(QWidget *widget)
{
    setFont(widget, 0.93, QFont::DemiBold);
}

void applyTitle3Semibold(QWidget *widget)
{
    setFont(widget, 1.5, QFont::DemiBold);
}

void applyCaption(QWidget *widget)
{
    setFont(widget, 0.85, QFont::Normal);
    applySecondaryColour(widget);
}

void applyMediumWeight(QWidget *widget)
{
    setFont(widget, 1.0, QFont::Medium);
}

void applySecondaryColour(QWidget *widget)
{
    QPalette palette = widget->palette();
    QColor secondary = palette.color(QPalette::WindowText);
    // Secondary text uses the window text colour at 60% opacity, set for both the label and the
    // input text roles.
    secondary.setAlphaF(0.6);
    palette.setColor(QPalette::WindowText, secondary);
    palette.setColor(QPalette::Text, secondary);
    widget->setPalette(palette);
}

} // namespace SettingsStyle
