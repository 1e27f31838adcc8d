#pragma once

// The rows of a salon's entries table in the stored sort order, with the headings' help texts.

#include <QAbstractTableModel>

#include "workspaces/salons/SalonEntryRow.h"
#include "workspaces/salons/SalonEntrySortColumn.h"

class SalonEntriesTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The entry's identifier, on every cell.
    static constexpr int entryIDRole = Qt::UserRole + 1;
    // The entry's master image (a pointer, 0 without one), on the Image cell.
    static constexpr int imageRole = Qt::UserRole + 2;

    using QAbstractTableModel::QAbstractTableModel;

    // Replaces the rows; they are sorted by the given column and direction.
    void setRows(QList<SalonEntryRow> rows, SalonEntrySortColumn column, bool ascending);
    const QList<SalonEntryRow> &rows() const { return m_rows; }
    SalonEntrySortColumn sortColumn() const { return m_column; }
    bool sortAscending() const { return m_ascending; }
    int rowOf(const QString &entryID) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<SalonEntryRow> m_rows;
    SalonEntrySortColumn m_column = SalonEntrySortColumn::image;
    bool m_ascending = true;
};
