/*
 * Paints and edits the cells of the CSV import preview: the import status column as a state badge,
 * picker cells as a pop-up button edited with a combo box, and every other cell as wrapped text of
 * at most two lines, three in the issue column. shownLines does the wrapping for both paintText
 * and helpEvent, so a tool tip with the full text appears exactly when the painted text was cut. A
 * combo editor records the chosen index in a dynamic property on activation, and setModelData
 * writes only that index, through pickerIndexRole.
 */
#include "import/CSVImportPickerDelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QStyle>
#include <QAbstractItemView>
#include <QHelpEvent>
#include <QStyleOptionComboBox>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>

#include "import/CSVImportPreviewTableModel.h"
#include "import/CellPicker.h"
#include "import/ImportStateBadge.h"
#include "platform/ControlCellTable.h"
#include "platform/ElidedText.h"
#include "platform/ItemBackground.h"
#include "platform/ItemViewKeys.h"
#include "platform/TextStyle.h"
#include "platform/TourMarkers.h"

namespace {

// Name of the dynamic property that marks a combo whose entry the user activated; it is absent
// until then.
const char *const activatedProperty = "velorineActivated";

} // namespace

CSVImportPickerDelegate::ShownLines CSVImportPickerDelegate::shownLines(const QString &text, const QFont &font,
                                                                       int width, int maxLines)
{
    ShownLines shown;
    // Line breaks become spaces, so the cell's own newlines never add lines; only wrapping decides
    // them.
    const QString flat = QString(text).replace(u'\n', u' ');
    // Empty text or no room gives no lines and isCut false.
    if (flat.isEmpty() || width <= 0 || maxLines <= 0)
        return shown;
    QTextLayout layout(flat, font);
    QTextOption wrapping;
    // Breaks at word boundaries, or inside a word that is wider than the line.
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrapping);
    layout.beginLayout();
    QList<std::pair<int, int>> lines;
    // The whole text is laid out, beyond maxLines too, so the count shows whether anything is left
    // over.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    const QFontMetrics metrics(font);
    for (qsizetype i = 0; i < lines.size() && i < maxLines; ++i) {
        const bool last = i + 1 == maxLines && i + 1 < lines.size();
        if (last) {
            // What is left goes on the last line, cut with an ellipsis.
            shown.lines.append(ElidedText::elide(metrics, flat.mid(lines[i].first).trimmed(), Qt::ElideRight, width));
            shown.isCut = true;
        } else {
            // Trimmed to drop the space left at a wrap point.
            shown.lines.append(flat.mid(lines[i].first, lines[i].second).trimmed());
        }
    }
    return shown;
}

int CSVImportPickerDelegate::maximumLines(int column)
{
    return column == CSVImportPreviewTableModel::issue ? 3 : 2;
}

QRect CSVImportPickerDelegate::textRect(const QStyleOptionViewItem &option)
{
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    // One pixel beyond the focus frame margin on each side; paintText and helpEvent both use it,
    // so they measure the same width.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return option.rect.adjusted(margin, 0, -margin, 0);
}

void CSVImportPickerDelegate::paintText(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString text = cell.text;
    // The text is cleared so the style draws only the background, selection and focus, and the
    // lines are drawn here.
    cell.text.clear();
    QWidget *widget = const_cast<QWidget *>(option.widget);
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    const QRect area = textRect(cell);
    const ElidedText::Place place(index.data(TourMarkers::cutPlaceRole).toString());
    const ShownLines shown = shownLines(text, cell.font, area.width(), maximumLines(index.column()));
    if (shown.lines.isEmpty())
        return;
    const QFontMetrics metrics(cell.font);
    const int height = metrics.lineSpacing() * int(shown.lines.size());
    // The block is centred vertically: two lines of 16 in a 40-pixel area start 4 pixels below its
    // top.
    int top = area.top() + (area.height() - height) / 2;
    painter->save();
    painter->setFont(cell.font);
    // The disabled colour group for a disabled cell, and the highlighted text colour for a
    // selected one.
    const QPalette::ColorGroup group = cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    painter->setPen(cell.palette.color(group, cell.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                   : QPalette::Text));
    // Clipped to the cell so lines taller than the row do not spill into its neighbours.
    painter->setClipRect(option.rect);
    const Qt::Alignment horizontal = cell.displayAlignment & Qt::AlignHorizontal_Mask;
    for (const QString &line : shown.lines) {
        painter->drawText(QRect(area.left(), top, area.width(), metrics.lineSpacing()), int(horizontal | Qt::AlignVCenter),
                          line);
        top += metrics.lineSpacing();
    }
    painter->restore();
}

bool CSVImportPickerDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                        const QModelIndex &index)
{
    // Only text cells get the full-text tool tip; pickers and status badges fall to the base
    // behaviour.
    if (event->type() == QEvent::ToolTip && index.isValid() && !index.data(CSVImportPreviewTableModel::isPickerRole).toBool()
        && index.column() != CSVImportPreviewTableModel::importStatus) {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const ShownLines shown = shownLines(cell.text, cell.font, textRect(cell).width(), maximumLines(index.column()));
        // Returning true keeps the base class from replacing the tool tip; uncut text shows none
        // from here.
        if (shown.isCut) {
            QToolTip::showText(event->globalPos(), TextStyles::toolTip(cell.text), view->viewport(), option.rect);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void CSVImportPickerDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    if (index.column() == CSVImportPreviewTableModel::importStatus) {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        drawItemBackground(painter, background);
        // Saved and restored around the badge so any painter changes it makes do not reach later
        // cells.
        painter->save();
        paintImportStateBadge(*painter, option.rect.adjusted(4, 0, -4, 0),
                              index.data(CSVImportPreviewTableModel::stateIndexRole).toInt(), option.palette,
                              option.font);
        painter->restore();
        return;
    }
    if (!index.data(CSVImportPreviewTableModel::isPickerRole).toBool()) {
        paintText(painter, option, index);
        return;
    }
    // The line's selection background first, then a pop-up button over the cell.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    QWidget *widget = const_cast<QWidget *>(option.widget);
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    // The same rectangle updateEditorGeometry gives the combo, so the editor covers the painted
    // button exactly.
    const QRect picker = pickerRect(option.rect);
    paintCellPicker(*painter, picker, index.data(Qt::DisplayRole).toString(), widget, option.state);
    if (ControlCellTable::isKeyboardOn(option, index, 0))
        drawCurrentRowFrame(painter, option, picker, 4);
}

QRect CSVImportPickerDelegate::pickerRect(const QRect &cell)
{
    // A 2-pixel inset on each side: a 100 by 24 cell gives a 96 by 20 button.
    return cell.adjusted(2, 2, -2, -2);
}

QWidget *CSVImportPickerDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                               const QModelIndex &index) const
{
    // Cells that are not pickers get the default editor.
    if (!index.data(CSVImportPreviewTableModel::isPickerRole).toBool())
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *combo = new QComboBox(parent);
    combo->addItems(index.data(CSVImportPreviewTableModel::pickerOptionsRole).toStringList());
    // Stored on activation only: a change of the shown index alone writes nothing.
    connect(combo, &QComboBox::activated, this, [this, combo](int index) {
        // Signals are non-const members and createEditor is const, hence the cast.
        auto *self = const_cast<CSVImportPickerDelegate *>(this);
        // Set before the commit, so setModelData finds the choice.
        combo->setProperty(activatedProperty, index);
        Q_EMIT self->commitData(combo);
        Q_EMIT self->closeEditor(combo);
    });
    // A picker opens with its list shown, from a click as from the keyboard.
    QTimer::singleShot(0, combo, [combo] { combo->showPopup(); });
    return combo;
}

void CSVImportPickerDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // Starts on the stored choice; this sets no property, so nothing is stored unless the user
        // activates an entry.
        combo->setCurrentIndex(index.data(CSVImportPreviewTableModel::pickerIndexRole).toInt());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void CSVImportPickerDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // The view also commits an editor that loses focus; only a choice the user made is stored.
        const QVariant chosen = combo->property(activatedProperty);
        // Without the property, as when the editor only lost focus, the model is left unchanged.
        if (chosen.isValid())
            model->setData(index, chosen.toInt(), CSVImportPreviewTableModel::pickerIndexRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void CSVImportPickerDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                   const QModelIndex &) const
{
    editor->setGeometry(pickerRect(option.rect));
}
