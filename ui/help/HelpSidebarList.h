#pragma once

// The topic list of the Help and Quick Start sidebars: one row per topic with its symbol and
// title, single selection that may also be empty. Rows set by the window do not count as the
// user's choice; only the user's clicks and keys are reported.

#include <QListWidget>
#include <optional>

class HelpSidebarList : public QListWidget
{
    Q_OBJECT

public:
    struct Row {
        QString title;
        QString symbol;
    };

    explicit HelpSidebarList(QWidget *parent = nullptr);

    // Replaces the rows and selects the one at `selected`, or none.
    void setRows(const QList<Row> &rows, std::optional<int> selected);
    // Selects the row at `selected`, or none, without reporting it.
    void selectRow(std::optional<int> selected);
    // The selected row, or none.
    std::optional<int> selectedRow() const;

Q_SIGNALS:
    // The user chose a row (or cleared the selection).
    void rowChosen(std::optional<int> row);
};
