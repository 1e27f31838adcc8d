/*
 * Declares the read-only table model for the CSV field guide: the Column values give each column's
 * position, and each row is one guide field, held as a copy in m_fields.
 */
#pragma once

// The CSV field guide as a read-only table: heading, requirement, example, mapping note.

#include <QAbstractTableModel>

#include "settings/CSVFieldGuide.h"

class CSVFieldGuideTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { velorineField, requirement, example, mappingNote };
    // This must equal the number of Column values, since columnCount returns it.
    static constexpr int columns = 4;

    explicit CSVFieldGuideTableModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<CSVGuideField> m_fields;
};
