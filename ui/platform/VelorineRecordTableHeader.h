#pragma once

// The column-title row of a record table: its cells in the semibold caption font and the
// secondary colour, 8 points in from the sides and 6 from top and bottom. It has no background of
// its own. The caller adds the cells to cells() (a horizontal row).

#include <QWidget>

class QHBoxLayout;

class VelorineRecordTableHeader : public QWidget
{
    Q_OBJECT

public:
    explicit VelorineRecordTableHeader(QWidget *parent = nullptr);

    QHBoxLayout *cells() const { return m_cells; }

private:
    QHBoxLayout *m_cells;
};
