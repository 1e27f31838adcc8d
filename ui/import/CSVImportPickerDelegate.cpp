#include "import/CSVImportPickerDelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "import/CSVImportPreviewTableModel.h"
#include "import/ImportStateBadge.h"
#include "platform/ItemBackground.h"

namespace {

const char *const activatedProperty = "velorineActivated";

} // namespace

void CSVImportPickerDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    if (index.column() == CSVImportPreviewTableModel::importStatus) {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        drawItemBackground(painter, background);
        painter->save();
        paintImportStateBadge(*painter, option.rect.adjusted(4, 0, -4, 0),
                              index.data(CSVImportPreviewTableModel::stateIndexRole).toInt(), option.palette,
                              option.font);
        painter->restore();
        return;
    }
    if (!index.data(CSVImportPreviewTableModel::isPickerRole).toBool()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The line's selection background first, then a pop-up button over the cell.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    QWidget *widget = const_cast<QWidget *>(option.widget);
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    QStyleOptionComboBox combo;
    combo.initFrom(widget);
    combo.rect = option.rect.adjusted(2, 2, -2, -2);
    combo.currentText = index.data(Qt::DisplayRole).toString();
    combo.state = option.state | QStyle::State_Enabled;
    combo.state &= ~QStyle::State_HasFocus;
    combo.editable = false;
    combo.frame = true;
    style->drawComplexControl(QStyle::CC_ComboBox, &combo, painter, widget);
    painter->save();
    painter->setPen(option.palette.color(QPalette::ButtonText));
    style->drawControl(QStyle::CE_ComboBoxLabel, &combo, painter, widget);
    painter->restore();
}

QWidget *CSVImportPickerDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                               const QModelIndex &index) const
{
    if (!index.data(CSVImportPreviewTableModel::isPickerRole).toBool())
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *combo = new QComboBox(parent);
    combo->addItems(index.data(CSVImportPreviewTableModel::pickerOptionsRole).toStringList());
    // Stored on activation only: a change of the shown index alone writes nothing.
    connect(combo, &QComboBox::activated, this, [this, combo](int index) {
        auto *self = const_cast<CSVImportPickerDelegate *>(this);
        combo->setProperty(activatedProperty, index);
        Q_EMIT self->commitData(combo);
        Q_EMIT self->closeEditor(combo);
    });
    return combo;
}

void CSVImportPickerDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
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
        if (chosen.isValid())
            model->setData(index, chosen.toInt(), CSVImportPreviewTableModel::pickerIndexRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void CSVImportPickerDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                   const QModelIndex &) const
{
    editor->setGeometry(option.rect.adjusted(2, 2, -2, -2));
}
