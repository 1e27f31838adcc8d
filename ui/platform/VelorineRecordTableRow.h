#pragma once

// One data row of a record table: its cells in the subheadline font, 8 points in from the sides
// and 5 from top and bottom; drawn in the primary colour, or, when selected, in white on a rounded
// accent fill that stays 4 points inside the row's sides and 2 inside its top and bottom. The
// whole rectangle of the row, margins included, takes the clicks: the row reports them and the
// caller decides what they do (VelorineRecordTableRows gives the same by key). Cells added to
// cells() draw in the row's colour. The current row of rows that have the focus is framed.

#include <QWidget>

class QHBoxLayout;

class VelorineRecordTableRow : public QWidget
{
    Q_OBJECT

public:
    explicit VelorineRecordTableRow(bool isSelected = false, QWidget *parent = nullptr);

    QHBoxLayout *cells() const { return m_cells; }
    // Adds a cell that leaves every mouse event to the row.
    void addCell(QWidget *cell, int stretch = 0, Qt::Alignment alignment = {});

    bool isSelected() const { return m_isSelected; }
    void setSelected(bool selected);
    bool isFramed() const { return m_isFramed; }
    void setFramed(bool framed);

    // The rectangle of the selection fill within the row.
    QRect selectionRect() const;

Q_SIGNALS:
    void clicked();
    void doubleClicked();
    // A context menu was asked for at the global position.
    void contextMenuRequested(const QPoint &globalPosition);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void applyColours();

    QHBoxLayout *m_cells;
    bool m_isSelected = false;
    bool m_isFramed = false;
};
