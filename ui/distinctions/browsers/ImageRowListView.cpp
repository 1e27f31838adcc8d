#include "distinctions/browsers/ImageRowListView.h"

#include "distinctions/browsers/ImageRowDelegate.h"

ImageRowListView::ImageRowListView(const QString &badgeCaption, bool semiboldTitle, int verticalPadding, QWidget *parent,
                                   const QString &badgeHeading)
    : QListView(parent)
{
    setModel(&m_model);
    setItemDelegate(new ImageRowDelegate(badgeCaption, semiboldTitle, verticalPadding, badgeHeading, this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setUniformItemSizes(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setMouseTracking(false);
    connect(this, &QListView::clicked, this, [this](const QModelIndex &index) {
        Q_EMIT rowClicked(index.data(ImageRowListModel::IDRole).toString());
    });
    connect(this, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        Q_EMIT rowDoubleClicked(index.data(ImageRowListModel::IDRole).toString());
    });
}

void ImageRowListView::setRows(QList<ImageRow> rows, const std::optional<QString> &highlightedID,
                               bool highlightFirstWithoutSelection)
{
    m_model.setRows(std::move(rows));
    m_model.setHighlightedID(highlightedID, highlightFirstWithoutSelection);
}
