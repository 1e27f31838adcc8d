#pragma once

// The rows of an image list of the Distinctions section (the records browsers, the FIAP image lists
// and the league ranking): a thumbnail, a title, a caption and a count badge per row. The
// highlight comes from the stored selection handed in, never from the view's own selection.

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <optional>

class ImageModel;

struct ImageRow {
    // The selection key of the row (the group or image id).
    QString id;
    QString title;
    QString caption;
    qint64 count = 0;
    // The image whose thumbnail the row shows; none for the placeholder.
    const ImageModel *image = nullptr;
};

class ImageRowListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { TitleRole = Qt::UserRole + 1, CaptionRole, CountRole, ImageRole, HighlightedRole, IDRole };

    explicit ImageRowListModel(QObject *parent = nullptr);

    void setRows(QList<ImageRow> rows);
    // Rows whose id equals it are highlighted; the league also highlights its first row while
    // nothing is stored (highlightFirstWithoutSelection).
    void setHighlightedID(const std::optional<QString> &id, bool highlightFirstWithoutSelection = false);

    const QList<ImageRow> &rows() const { return m_rows; }
    bool isHighlighted(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<ImageRow> m_rows;
    std::optional<QString> m_highlightedID;
    bool m_highlightFirstWithoutSelection = false;
};
