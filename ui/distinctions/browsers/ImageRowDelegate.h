#pragma once

// Draws one image row: the list thumbnail, the title over the caption, and the count badge; on the
// accent fill in white when highlighted.

#include <QStyledItemDelegate>
#include <limits>

#include "distinctions/browsers/ImageRowListModel.h"

class ImageRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // badgeCaption: "Records" or "Accepted"; the league and UKICPG rows have semibold titles. A
    // badge heading, when not empty, is a word set over the badge (the UKICPG rows' "Records").
    ImageRowDelegate(QString badgeCaption, bool semiboldTitle, int verticalPadding, QString badgeHeading = {},
                     QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The width the title and the caption get in a row of the given width whose badge shows count.
    int textWidth(int rowWidth, qint64 count) const;
    // The width of the widest of the rows when each shows its title and caption whole. It stops at
    // the first row at least `enough` wide and gives that row's width.
    int widestRowWidth(const QList<ImageRow> &rows, int enough = std::numeric_limits<int>::max()) const;

private:
    // The size of the badge with its heading, when there is one.
    QSize badgeColumnSize(qint64 count) const;

    QString m_badgeCaption;
    QString m_badgeHeading;
    bool m_semiboldTitle;
    int m_verticalPadding;
};
