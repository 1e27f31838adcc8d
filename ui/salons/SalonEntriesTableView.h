#pragma once

// The entries table of a salon: six columns, fitted widths, a single-row selection, a double-click,
// a context menu and the Delete key, all forwarded. The table's own selection model is the one
// source of the current entry: a click or any moving key (arrows, Home, End, Page Up/Down) selects
// the row it lands on, and that row is what entrySelected reports.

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
    // The widths the five short columns prefer, fitted over every entry of the store; the Image
    // column takes the rest, and is given what the short columns prefer beyond their own cells'
    // need when its titles need it.
    void setColumnWidths(const SalonEntryColumnWidths &widths);
    // Selects the rows of these entries, the first of them also current, without telling anyone.
    void showSelection(const QSet<QString> &entryIDs);

Q_SIGNALS:
    // The user made this entry's row the selected one, by click or by key.
    void entrySelected(const QString &entryID);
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
    void focusInEvent(QFocusEvent *event) override;
    // Rows are the unit of this table: Home and End go to the first and the last entry.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;

private:
    void layoutColumns();
    void reportSelection();

    SalonEntriesTableModel *m_model;
    SalonEntriesHeaderView *m_header;
    SalonEntryColumnWidths m_widths;
};
