#pragma once

// The rows of the CSV import preview: one line per analysed row, in file order, showing the
// effective row of the preview state. Field cells that are pickers carry their options and the
// option shown; setting such a cell writes the choice through the state.

#include <QAbstractTableModel>
#include <functional>

#include "workspaces/import/CSVImportPreviewState.h"

class CSVImportPreviewTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { row, image, salon, closingDate, entryClass, status, type, psaPath, importStatus, issue, columnCount_ };

    // Roles of a field cell: whether it is a picker, its options (QStringList) and the option shown.
    // The row state's position among the five states, for the badge of "Import Status".
    enum Role { isPickerRole = Qt::UserRole + 1, pickerOptionsRole, pickerIndexRole, stateIndexRole };

    // The state is owned by the caller and must outlive the model; choose writes a picker choice
    // into it (the caller then refreshes every view of the state).
    CSVImportPreviewTableModel(const CSVImportPreviewState &state,
                               std::function<void(CSVPreviewField, qsizetype, int)> choose, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Sets a picker cell to the option of that index.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // Every cell may have changed.
    void refresh();

    static QString columnTitle(int column);
    // The least width of a column that names the thing (Image, Salon, Issue / Note), in points.
    static int minimumWidth(int column);
    static std::optional<CSVPreviewField> field(int column);

private:
    const CSVImportPreviewState &m_state;
    std::function<void(CSVPreviewField, qsizetype, int)> m_choose;
};
