#pragma once

// A table whose cells may hold controls drawn by its delegate (pickers, check boxes), reached and
// pressed from the keyboard. Tab and Shift+Tab go from control to control in reading order (a cell
// may hold several) and leave the table after the last or before the first one; the arrow keys
// move between cells as usual. F2, Space, Return and Enter press the control the keyboard is on:
// the owner's press action opens its picker or toggles its box. Entering the table with Tab puts
// the keyboard on the first control, with Shift+Tab on the last.

#include <QTableView>
#include <functional>
#include <optional>

class QStyleOptionViewItem;

class ControlCellTable : public QTableView
{
    Q_OBJECT

public:
    explicit ControlCellTable(QWidget *parent = nullptr);

    // How many controls a cell holds (0 for none), in the order the keyboard visits them.
    void setControlCount(std::function<int(const QModelIndex &)> count) { m_controlCount = std::move(count); }
    // Presses control `part` of a cell.
    void setPressAction(std::function<void(const QModelIndex &, int part)> press) { m_press = std::move(press); }

    // The control of the current cell the keyboard is on.
    int currentControl() const { return m_part; }
    // Moves the keyboard onto a control (the cell becomes current).
    void moveToControl(const QModelIndex &index, int part);

    // True when a cell's control is the one the keyboard is on in a table that has the focus: the
    // delegate then draws it with a focus frame.
    static bool isKeyboardOn(const QStyleOptionViewItem &option, const QModelIndex &index, int part);

protected:
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    struct Stop {
        QModelIndex index;
        int part = 0;
    };
    int controlCount(const QModelIndex &index) const;
    // The control after (or before) the one the keyboard is on; from outside the table, the
    // first (or the last) one.
    std::optional<Stop> neighbour(bool next, bool fromOutside) const;

    std::function<int(const QModelIndex &)> m_controlCount;
    std::function<void(const QModelIndex &, int)> m_press;
    int m_part = 0;
    bool m_movingToControl = false;
};
