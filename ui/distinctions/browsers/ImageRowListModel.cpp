/*
 * Keeps the rows in a list and answers the view's role queries from them. The highlight is worked
 * out on each query from the stored id, so setHighlightedID only has to announce a HighlightedRole
 * change over all rows.
 */
#include "distinctions/browsers/ImageRowListModel.h"

ImageRowListModel::ImageRowListModel(QObject *parent) : QAbstractListModel(parent) {}

void ImageRowListModel::setRows(QList<ImageRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void ImageRowListModel::setHighlightedID(const std::optional<QString> &id, bool highlightFirstWithoutSelection)
{
    m_highlightedID = id;
    m_highlightFirstWithoutSelection = highlightFirstWithoutSelection;
    // An empty list has no range to announce, so nothing is emitted.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {HighlightedRole});
}

bool ImageRowListModel::isHighlighted(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return false;
    // With no stored id, only row 0 can be highlighted, and only when the flag is set.
    if (!m_highlightedID)
        return m_highlightFirstWithoutSelection && row == 0;
    return m_rows.at(row).id == *m_highlightedID;
}

int ImageRowListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ImageRowListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ImageRow &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole: return row.title;
    case CaptionRole: return row.caption;
    case CountRole: return row.count;
    case ImageRole: return QVariant::fromValue(static_cast<const void *>(row.image));
    case HighlightedRole: return isHighlighted(index.row());
    case IDRole: return row.id;
    default: return {};
    }
}
