#pragma once

// The salon-history table of the Distinctions section: a column header row, a divider and a lazily
// built scrolling list of rows, optionally on a framed surface. A double click reports the row and
// the column under the pointer, as does the one item of an optional row context menu; the owner
// decides what opens. From the keyboard, Return and Enter report the current row with its first
// column, and the menu key opens the current row's menu. The columns share the width by the tables'
// column policy over the texts of the rows shown; a cell still too long for its column ends in an
// ellipsis and shows its full text as a tooltip, or wraps when its column wraps.

#include <QListView>
#include <QStandardItemModel>
#include <QWidget>

#include "distinctions/browsers/HistoryRowDelegate.h"

class HistoryTable : public QWidget
{
    Q_OBJECT

public:
    struct Style {
        int headerHorizontalPadding = 8;
        int headerVerticalPadding = 6;
        int rowHorizontalPadding = 8;
        int rowVerticalPadding = 5;
        bool framed = true;
        bool rowsInSubheadline = true;
        // Every row followed by a divider, the last included.
        bool dividerAfterLast = false;
    };

    HistoryTable(QList<HistoryColumn> columns, Style style, QWidget *parent = nullptr);

    // One cell list per row and the help text shown over the rows; a row's caption, when not empty,
    // is a second line under its last cell.
    void setRows(const QList<QStringList> &rows, const QString &rowHelp, const QStringList &captions = {});
    // Shows the row help only over the cells of one column (the one a double click acts on); by
    // default it shows over the whole row.
    void setHelpColumn(int column) { m_helpColumn = column; }
    // The help text shown over a point of a row: the full text of a cut cell there, else the row
    // help where it applies, else nothing.
    QString toolTipAt(const QPoint &viewportPosition) const;
    // Gives every row a context menu with one item, which reports the row.
    void setRowContextAction(const QString &title, const QString &symbolName);
    // The text shown instead of rows when there are none (empty for none).
    void setEmptyText(const QString &text);

    int rowCount() const { return m_model.rowCount(); }
    QListView *list() const { return m_list; }
    bool rowHasDivider(int row) const;
    QStringList cells(int row) const;
    QString caption(int row) const;
    // The left edge and width of each column's title and cells at the table's current width.
    QList<std::pair<int, int>> columnSpans() const;
    // The full text of the cell that the table cuts (the tooltip over it); none when it is whole.
    std::optional<QString> cutText(int row, int column) const;
    // At least as wide as the rows need to show every text whole but the names cut on purpose,
    // so that the panes beside it give way first.
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void rowDoubleClicked(int row, int column);
    void rowContextActionTriggered(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeColumnTitles();
    void showRowMenu(int row, const QPoint &globalPosition);

    QStandardItemModel m_model;
    QWidget *m_header = nullptr;
    QList<class QLabel *> m_titles;
    QString m_contextTitle;
    QString m_contextSymbol;
    HistoryRowDelegate *m_delegate = nullptr;
    QListView *m_list = nullptr;
    class QLabel *m_empty = nullptr;
    Style m_style;
    int m_helpColumn = -1;
};
