/*
 * Draws and measures a read-only combo-box picker inside a table cell, using the given widget's
 * style and font, or the application's when no widget is given. paintCellPicker draws the frame
 * and arrow first. It then asks the style for the edit field, cuts the value to that width with
 * "…", and draws it as the combo label. cellPickerWidth asks the same style how wide a combo
 * holding text of a given width must be. Both functions build their option through pickerOption,
 * so the shape that is drawn and the shape that is measured agree.
 */
#include "import/CellPicker.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionComboBox>

#include "platform/ElidedText.h"

namespace {

QStyleOptionComboBox pickerOption(const QWidget *widget, const QRect &rect, QStyle::State state)
{
    QStyleOptionComboBox combo;
    if (widget)
        combo.initFrom(widget);
    combo.rect = rect;
    // Enabled is always forced on and focus is always cleared, so the style never draws its own
    // focus ring; the table draws its keyboard frame itself.
    combo.state = (state | QStyle::State_Enabled) & ~QStyle::State_HasFocus;
    combo.editable = false;
    combo.frame = true;
    return combo;
}

} // namespace

void paintCellPicker(QPainter &painter, const QRect &rect, const QString &text, const QWidget *widget,
                     QStyle::State state)
{
    const QStyle *style = widget ? widget->style() : QApplication::style();
    QStyleOptionComboBox combo = pickerOption(widget, rect, state);
    painter.save();
    painter.setFont(widget ? widget->font() : QApplication::font());
    style->drawComplexControl(QStyle::CC_ComboBox, &combo, &painter, widget);
    // The style draws the value one pixel in from each side of the field.
    const QRect field =
        style->subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxEditField, widget).adjusted(1, 0, -1, 0);
    // The frame above was drawn with no text; only now is the value cut to the field width the
    // style reported.
    combo.currentText = ElidedText::elide(QFontMetrics(painter.font()), text, Qt::ElideRight, field.width());
    painter.setPen(combo.palette.color(QPalette::ButtonText));
    style->drawControl(QStyle::CE_ComboBoxLabel, &combo, &painter, widget);
    painter.restore();
}

int cellPickerWidth(int textWidth, const QWidget *widget)
{
    const QStyle *style = widget ? widget->style() : QApplication::style();
    const QStyleOptionComboBox combo = pickerOption(widget, QRect(), QStyle::State_Enabled);
    const QFontMetrics metrics = widget ? widget->fontMetrics() : QFontMetrics(QApplication::font());
    // The added 2 matches the one-pixel inset on each side in paintCellPicker: a textWidth of 100
    // asks for a 102-pixel field, which still holds 100 pixels after the inset.
    return style->sizeFromContents(QStyle::CT_ComboBox, &combo, QSize(textWidth + 2, metrics.height()), widget).width();
}
