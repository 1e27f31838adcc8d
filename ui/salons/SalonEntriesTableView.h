#pragma once

// The entries table of a salon: six columns, fitted widths, single-row selection by click, a
// double-click, a context menu and the Delete key, all forwarded.

#include <QTableView>

#include "workspaces/salons/SalonEntryRow.h"

class SalonEntriesHeaderView;
class SalonEntriesTableModel;

class SalonEntriesTableView : public QTableView
{
    Q_OBJECT

public:
    explicit SalonEntriesTableView(QWidget *parent = nullptr);

    SalonEntriesTableModel *entriesModel() const { return m_model; }
    SalonEntriesHeaderView *entriesHeader() const { return m_header; }
    // The fitted widths of the five measured columns; the Image column takes the rest.
    void setColumnWidths(const SalonEntryColumnWidths &widths);
    // Selects the rows of these entries without telling anyone.
    void showSelection(const QSet<QString> &entryIDs);

Q_SIGNALS:
    void entryClicked(const QString &entryID);
    void entryDoubleClicked(const QString &entryID);
    void contextMenuRequestedForEntry(const QString &entryID, const QPoint &globalPosition);
    void deletePressed();
    // Space, which goes to the selected entry's image.
    void spacePressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void layoutColumns();

    SalonEntriesTableModel *m_model;
    SalonEntriesHeaderView *m_header;
    SalonEntryColumnWidths m_widths;
};
