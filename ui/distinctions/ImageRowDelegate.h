#pragma once

// Draws one image row: the list thumbnail, the title over the caption, and the count badge; on the
// accent fill in white when highlighted.

#include <QStyledItemDelegate>

class ImageRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // badgeCaption: "Records" or "Accepted"; the league and UKICPG rows have semibold titles.
    ImageRowDelegate(QString badgeCaption, bool semiboldTitle, int verticalPadding, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QString m_badgeCaption;
    bool m_semiboldTitle;
    int m_verticalPadding;
};
