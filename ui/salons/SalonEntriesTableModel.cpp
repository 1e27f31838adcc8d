/*
 * Holds a sorted copy of the entry rows for the entries table. setRows sorts the given list with
 * sortEntryRows and resets the model. Each column is one SalonEntrySortColumn in allCases order,
 * so sections and sort columns convert through that list. data serves each column's text plus the
 * entry ID and image roles, and headerData serves the headings and their sort help.
 */
#include "salons/SalonEntriesTableModel.h"

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "workspaces/salons/SalonEntryTexts.h"
#include "platform/TextStyle.h"

void SalonEntriesTableModel::setRows(QList<SalonEntryRow> rows, SalonEntrySortColumn column, bool ascending)
{
    // The whole list is replaced, so a reset is simpler than per-row changes.
    beginResetModel();
    sortEntryRows(rows, column, ascending);
    m_rows = std::move(rows);
    m_column = column;
    m_ascending = ascending;
    endResetModel();
    // The heading tooltips depend on m_column, so the header is told to ask for them again.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int SalonEntriesTableModel::rowOf(const QString &entryID) const
{
    // Linear search; -1 when no row has the identifier.
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).id == entryID)
            return static_cast<int>(row);
    }
    return -1;
}

int SalonEntriesTableModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows under a valid parent.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int SalonEntriesTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(allCases<SalonEntrySortColumn>().size());
}

QVariant SalonEntriesTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const SalonEntryRow &row = m_rows.at(index.row());
    // The identifier is returned for any column, so a click on any cell can name its entry.
    if (role == entryIDRole)
        return row.id;
    const auto column = allCases<SalonEntrySortColumn>().at(index.column());
    if (role == imageRole && column == SalonEntrySortColumn::image)
        return QVariant::fromValue(reinterpret_cast<quintptr>(row.image));
    if (role == Qt::ToolTipRole && column == SalonEntrySortColumn::image)
        return TextStyles::toolTip(row.title);
    // Any other role gets no value, so only the roles above and display text are served.
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case SalonEntrySortColumn::image:
        return row.title;
    case SalonEntrySortColumn::entryClass:
        return row.classText;
    case SalonEntrySortColumn::psaDivision:
        return row.divisionText;
    case SalonEntrySortColumn::score:
        return scoreText(row.score);
    case SalonEntrySortColumn::status:
        return row.statusText;
    case SalonEntrySortColumn::imageType:
        return row.typeText;
    }
    return {};
}

QVariant SalonEntriesTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const auto column = allCases<SalonEntrySortColumn>().at(section);
    if (role == Qt::DisplayRole)
        return heading(column);
    // The help text depends on whether this column is the current sort column.
    if (role == Qt::ToolTipRole)
        return sortHelpText(column, m_column);
    return {};
}
