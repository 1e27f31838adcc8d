/*
 * Adapts the shared preview state to a Qt table model: reads go straight to the state's cell texts
 * and control queries, and edits through setData call the state's setters. After each accepted
 * edit, changed() marks every cell as changed and emits reviewChanged, then cellChosen names the
 * edited cell, so views redraw from the state. The model holds the state by reference, so the
 * state must outlive it.
 */
#include "import/FIAPPixorooImportTableModel.h"

#include <QApplication>
#include <QPalette>

#include "platform/ElidedText.h"
#include "platform/TextStyle.h"
#include "platform/TourMarkers.h"

using Column = FIAPPixorooImportPreviewState::Column;

FIAPPixorooImportTableModel::FIAPPixorooImportTableModel(FIAPPixorooImportPreviewState &state, QObject *parent)
    : QAbstractTableModel(parent), m_state(state)
{
}

int FIAPPixorooImportTableModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: an item with a valid parent has no children, so only the root reports
    // rows.
    return parent.isValid() ? 0 : int(m_state.rowCount());
}

int FIAPPixorooImportTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FIAPPixorooImportPreviewState::columnCount;
}

QVariant FIAPPixorooImportTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Column column = Column(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // The row and type columns show text but no tooltip; every other column's tooltip is its
        // display text passed through TextStyles::toolTip.
        if (role == Qt::ToolTipRole && (column == Column::row || column == Column::type))
            return {};
        return role == Qt::ToolTipRole ? TextStyles::toolTip(m_state.cellText(index.row(), column))
                                       : m_state.cellText(index.row(), column);
    case Qt::ForegroundRole:
        // The issue note is drawn in the secondary colour when the state says it is not the row's
        // primary note; otherwise an empty value leaves the view's default colour.
        if (column == Column::issueNote && !m_state.isIssueNotePrimary(index.row()))
            return TextStyles::color(TextColor::secondary, QApplication::palette());
        return {};
    case Qt::TextAlignmentRole: return int(Qt::AlignLeft | Qt::AlignVCenter);
    case TourMarkers::cutPlaceRole:
        // Past its lines a salon's name, or the row's issues, end in "…" and show whole as a tooltip.
        if (column == Column::salon)
            return TourMarkers::salonInTable();
        if (column == Column::issueNote)
            return TourMarkers::issueInReview();
        return {};
    default: return {};
    }
}

QVariant FIAPPixorooImportTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return FIAPPixorooImportPreviewState::columnTitle(Column(section));
}

Qt::ItemFlags FIAPPixorooImportTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    const Column column = Column(index.column());
    // A cell is editable only where the state offers a picker: entry class, result, or the review
    // cell's image picker. The bulk checkbox does not make the cell editable.
    if ((column == Column::entryClass && m_state.hasEntryClassPicker(index.row()))
        || (column == Column::result && m_state.hasResultPicker(index.row()))
        || (column == Column::review && m_state.reviewControls(index.row()).hasImagePicker))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool FIAPPixorooImportTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    const int row = index.row();
    const Column column = Column(index.column());
    // Each branch checks role, column and that the row has that control. Text that does not parse
    // as a raw value returns false with the state unchanged and no signal sent.
    if (role == Qt::EditRole && column == Column::entryClass && m_state.hasEntryClassPicker(row)) {
        const auto entryClass = fromRawValue<EntryClass>(value.toString());
        if (!entryClass)
            return false;
        m_state.setEntryClass(row, *entryClass);
    } else if (role == Qt::EditRole && column == Column::result && m_state.hasResultPicker(row)) {
        const auto result = fromRawValue<EntryStatus>(value.toString());
        if (!result)
            return false;
        m_state.setResult(row, *result);
    } else if (role == ImageOptionRole && column == Column::review) {
        const auto controls = m_state.reviewControls(row);
        const qsizetype option = value.toInt();
        // The option index must lie inside the row's image options: with three options 0, 1 and 2
        // are taken, while -1 or 3 are refused.
        if (!controls.hasImagePicker || option < 0 || option >= controls.imageOptions.size())
            return false;
        m_state.setImageChoice(row, controls.imageOptions[option].choice);
    } else if (role == BulkEntryClassRole && column == Column::review) {
        if (!m_state.reviewControls(row).hasBulkCheckbox)
            return false;
        m_state.setBulkEntryClass(row, value.toBool());
    } else {
        return false;
    }
    // Signals go out only after the state has changed, so listeners read the new values.
    changed();
    Q_EMIT cellChosen(index);
    return true;
}

void FIAPPixorooImportTableModel::changed()
{
    // With zero rows index(-1, …) would be invalid, so dataChanged is skipped; otherwise it covers
    // (0, 0) to the last row and column, so any cell whose text follows from the choice redraws.
    // reviewChanged is sent in both cases.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    Q_EMIT reviewChanged();
}
