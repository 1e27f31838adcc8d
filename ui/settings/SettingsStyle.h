#pragma once

// The text styles of the settings panes.

class QWidget;

namespace SettingsStyle {

void applyHeadline(QWidget *widget);
void applySubheadlineSemibold(QWidget *widget);
void applyTitle3Semibold(QWidget *widget);
void applyCaption(QWidget *widget);
void applyMediumWeight(QWidget *widget);
void applySecondaryColour(QWidget *widget);

} // namespace SettingsStyle
