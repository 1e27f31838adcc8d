#pragma once

// The table of the workbook import's review window: one line per analysed row, the columns of
// FIAPPixorooImportPreviewState. Review choices come back through setData and change the state;
// every cell is then redrawn from it.

#include <QAbstractTableModel>

#include "workspaces/import/FIAPPixorooImportPreviewState.h"

class FIAPPixorooImportTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Roles of setData beyond the edit role (which takes a class or result raw value).
    enum Role {
        // The index of the chosen image option of the Review cell.
        ImageOptionRole = Qt::UserRole + 1,
        // The bulk checkbox of the Review cell, on or off.
        BulkEntryClassRole,
    };

    explicit FIAPPixorooImportTableModel(FIAPPixorooImportPreviewState &state, QObject *parent = nullptr);

    const FIAPPixorooImportPreviewState &state() const { return m_state; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

Q_SIGNALS:
    // A review choice changed the state; the whole table has been marked as changed.
    void reviewChanged();
    // The user made a choice in this cell (after reviewChanged).
    void cellChosen(const QModelIndex &index);

private:
    void changed();

    FIAPPixorooImportPreviewState &m_state;
};
