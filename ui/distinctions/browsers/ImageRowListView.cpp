#include "distinctions/browsers/ImageRowListView.h"

#include <QKeyEvent>
#include <QStyle>
#include <algorithm>

#include "distinctions/browsers/ImageRowDelegate.h"
#include "platform/ItemViewKeys.h"
#include "platform/TourMarkers.h"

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
    ItemViewKeys::install(
        this, [this](const QModelIndex &index) { Q_EMIT rowDoubleClicked(index.data(ImageRowListModel::IDRole).toString()); },
        [this](const QModelIndex &index) { Q_EMIT rowClicked(index.data(ImageRowListModel::IDRole).toString()); });
    TourMarkers::declareKeys(this, TourMarkers::Pointer::click, QKeySequence(Qt::Key_Space));
    TourMarkers::declareKeys(this, TourMarkers::Pointer::doubleClick, QKeySequence(Qt::Key_Return));
    connect(&m_model, &QAbstractItemModel::modelReset, this, &ImageRowListView::followHighlight);
    connect(&m_model, &QAbstractItemModel::dataChanged, this, &ImageRowListView::followHighlight);
}

void ImageRowListView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex before = currentIndex();
    QListView::keyPressEvent(event);
    const QModelIndex after = currentIndex();
    if (after.isValid() && after != before)
        Q_EMIT rowClicked(after.data(ImageRowListModel::IDRole).toString());
}

void ImageRowListView::followHighlight()
{
    for (int row = 0; row < m_model.rowCount(); ++row) {
        if (m_model.isHighlighted(row)) {
            const QModelIndex highlighted = m_model.index(row);
            if (currentIndex() == highlighted)
                return;
            // The list stays where the user left it: a refresh rebuilds the rows and hands the
            // highlight back, and neither is a move of the user's (a view that scrolls to its new
            // current row does it at once, or when it is next shown).
            const bool scrolls = hasAutoScroll();
            setAutoScroll(false);
            selectionModel()->setCurrentIndex(highlighted, QItemSelectionModel::NoUpdate);
            setAutoScroll(scrolls);
            return;
        }
    }
}

int ImageRowListView::preferredPaneWidth() const
{
    constexpr int ideal = 270;
    constexpr int widest = 320;
    // The frame on both sides, a vertical scroll bar and the surface's margins.
    const int around = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 8;
    // A row that already needs the widest pane ends the measuring.
    const int rows = static_cast<const ImageRowDelegate *>(itemDelegate())->widestRowWidth(m_model.rows(), widest - around);
    return std::clamp(rows + around, ideal, widest);
}

void ImageRowListView::setRows(QList<ImageRow> rows, const std::optional<QString> &highlightedID,
                               bool highlightFirstWithoutSelection)
{
    m_model.setRows(std::move(rows));
    m_model.setHighlightedID(highlightedID, highlightFirstWithoutSelection);
}
