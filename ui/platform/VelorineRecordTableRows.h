#pragma once

// The rows of a record table as one control: a single Tab stop that keeps a current row and does
// by key what a mouse does to a row. Up, Down, Home and End make another row current and report
// it as a click on it would; Return and Enter report it as a double click; the Menu key asks for
// its context menu as a right click would. A click makes the clicked row
// current. The current row is framed while the rows have the focus and is kept in view.

#include <QList>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;
class VelorineRecordTableRow;

class VelorineRecordTableRows : public QWidget
{
    Q_OBJECT

public:
    explicit VelorineRecordTableRows(QWidget *parent = nullptr);

    // Adds a row, followed by a divider.
    void addRow(VelorineRecordTableRow *row);
    // Ends the rows: the space left goes below them.
    void finish();

    QList<VelorineRecordTableRow *> rows() const { return m_rows; }
    // The current row, -1 when there is none.
    int currentRow() const { return m_current; }
    // The scroll area the rows lie in, which keeps the current row in view.
    void setScrollArea(QScrollArea *area) { m_scroll = area; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void setCurrent(int row);
    void showCurrent();

    QVBoxLayout *m_layout;
    QList<VelorineRecordTableRow *> m_rows;
    int m_current = -1;
    QScrollArea *m_scroll = nullptr;
};
