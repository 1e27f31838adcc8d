/*
 * Computes what a non-editable combo box shows as its value at its present width, and how wide it
 * must be to show a text whole. Both use a style option built by optionOf from the combo's state.
 * The room left for text comes from the style's edit-field rectangle. The width comes from the
 * style's size for a combo box around the text.
 */
#include "platform/ElidingComboBox.h"

#include <QStyleOptionComboBox>
#include <algorithm>
#include <optional>

#include "platform/ElidedText.h"
#include "platform/TourMarkers.h"

namespace {

QStyleOptionComboBox optionOf(const QComboBox &combo, const QString &text)
{
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    option.frame = combo.hasFrame();
    option.currentText = text;
    // With no current item, currentIndex() is -1, and no icon is set.
    if (combo.currentIndex() >= 0)
        option.currentIcon = combo.itemIcon(combo.currentIndex());
    option.iconSize = combo.iconSize();
    return option;
}

} // namespace

ElidingComboBox::ElidingComboBox(QWidget *parent) : QComboBox(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

QString ElidingComboBox::shownText() const
{
    return comboBoxShownText(*this);
}

QString comboBoxShownText(const QStyleOptionComboBox &option, const QWidget *widget)
{
    if (option.editable || option.currentText.isEmpty())
        return option.currentText;
    // Without a widget there is no style to measure with, so the text is returned whole.
    const QStyle *style = widget ? widget->style() : nullptr;
    if (!style)
        return option.currentText;
    // The style draws the value one pixel in from each side of the field, after the icon and a
    // gap of 4.
    int room =
        style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, widget).width() - 2;
    // Example: a 120-pixel edit field leaves 118 pixels for text. With a 16-pixel icon that drops
    // to 98.
    if (!option.currentIcon.isNull())
        room -= option.iconSize.width() + 4;
    // A button whose values are cut on purpose names the place.
    std::optional<ElidedText::Place> place;
    // The optional Place stays in scope through the elide call below, so a cut is recorded under
    // the widget's cut-place name only when that property is set.
    if (const QVariant named = widget->property(TourMarkers::cutPlace); named.isValid())
        place.emplace(named.toString());
    // A room that goes negative, as in a very narrow field, is clamped to zero.
    return ElidedText::elide(option.fontMetrics, option.currentText, Qt::ElideRight, std::max(0, room));
}

QString comboBoxShownText(const QComboBox &combo)
{
    return comboBoxShownText(optionOf(combo, combo.currentText()), &combo);
}

int comboBoxWidthFor(const QComboBox &combo, const QString &text)
{
    QStyleOptionComboBox option = optionOf(combo, text);
    // The icon is cleared, so the width covers the text alone. The 2 added to the text's advance
    // matches the two pixels comboBoxShownText takes off the field.
    option.currentIcon = QIcon();
    const QSize contents(combo.fontMetrics().horizontalAdvance(text) + 2, combo.fontMetrics().height());
    return combo.style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, &combo).width();
}
