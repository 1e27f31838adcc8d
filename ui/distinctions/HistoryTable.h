#pragma once

// The salon-history table of the Distinctions section: a column header row, a divider and a lazily
// built scrolling list of rows, optionally on a framed surface. A double click reports the row and
// the column under the pointer; the owner decides what opens.

#include <QListView>
#include <QStandardItemModel>
#include <QWidget>

#include "distinctions/HistoryRowDelegate.h"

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

    // One cell list per row and the help text shown over the rows.
    void setRows(const QList<QStringList> &rows, const QString &rowHelp);
    // The text shown instead of rows when there are none (empty for none).
    void setEmptyText(const QString &text);

    int rowCount() const { return m_model.rowCount(); }
    QListView *list() const { return m_list; }
    bool rowHasDivider(int row) const;
    QStringList cells(int row) const;

Q_SIGNALS:
    void rowDoubleClicked(int row, int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStandardItemModel m_model;
    HistoryRowDelegate *m_delegate = nullptr;
    QListView *m_list = nullptr;
    class QLabel *m_empty = nullptr;
    Style m_style;
};
