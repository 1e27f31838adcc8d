#pragma once

// The salon-entry history of an image, inside the image detail: a "Salon Entry History" title
// above either the "No Salon Entries" empty state or a record table of the image's entries
// (closing date, salon, country, class, score, status, type). The header stays while the rows
// scroll; both scroll sideways together when the pane is narrower than the table. A click selects
// a row, a double click or "Show in Salon" opens the entry in its salon, once the image's unsaved
// notes are settled (the navigation state asks before the Images section is left).

#include <QList>
#include <QSet>
#include <QWidget>

#include "workspaces/images/ImageHistoryTable.h"

class AppNavigationState;
class ElidedLabel;
class ImageModel;
class QScrollArea;
class QVBoxLayout;
class VelorineRecordTableRow;

class ImageHistoryView : public QWidget
{
    Q_OBJECT

public:
    ImageHistoryView(ImageModel &image, AppNavigationState &navigation, QWidget *parent = nullptr);

    // Rebuilds the rows from the image's entries (after a store change).
    void reload();

    const QSet<QString> &selectedHistoryEntryIDs() const { return m_selected; }
    void selectHistoryEntry(const QString &entryID);
    void openHistoryEntry(const QString &entryID);

    QList<VelorineRecordTableRow *> rows() const { return m_rows; }
    // The entry identifier of each row, in row order.
    const QStringList &rowEntryIDs() const { return m_rowIDs; }
    QScrollArea *horizontalScroll() const { return m_horizontal; }
    double salonColumnWidth() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOutColumns();
    void showContextMenu(const QString &entryID, const QPoint &globalPosition);
    void refreshSelection();

    ImageModel &m_image;
    AppNavigationState &m_navigation;
    ImageHistoryTable m_table;
    QSet<QString> m_selected;

    QVBoxLayout *m_layout;
    QWidget *m_body = nullptr;
    QScrollArea *m_horizontal = nullptr;
    QWidget *m_tableContent = nullptr;
    QList<ElidedLabel *> m_salonCells;
    QList<VelorineRecordTableRow *> m_rows;
    QStringList m_rowIDs;
};
