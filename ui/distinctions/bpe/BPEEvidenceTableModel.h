#pragma once

// The evidence rows of a BPE crown application as a read-only table: Exhibition, Year, Section
// and Acceptances, in the snapshot's order.

#include <QAbstractTableModel>
#include <QList>

#include "engines/BPEEngine.h"

class BPEEvidenceTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit BPEEvidenceTableModel(QList<BPECrownApplicationEvidenceRow> rows, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<BPECrownApplicationEvidenceRow> m_rows;
};
