#pragma once

// The master image editor's photograph box: a fixed-size rounded frame (radius 8) showing the
// photograph fitted 4 points inside it, or a "photo.badge.plus" placeholder with an optional text
// when there is none or it is not drawn. The photograph is asked of the shared thumbnail cache
// when the data is set; until it comes only the frame's fill is shown. A click asks for a file;
// files dragged onto it are offered to the editor (there is no highlight while they hover).

#include <QImage>
#include <QList>
#include <QUrl>
#include <QWidget>
#include <optional>

class MasterImageAspectFitView : public QWidget
{
    Q_OBJECT

public:
    MasterImageAspectFitView(const std::optional<QByteArray> &data, qreal width, qreal height,
                             const std::optional<QString> &emptyText, QWidget *parent = nullptr);

    void setData(const std::optional<QByteArray> &data);
    bool showsPlaceholder() const { return m_picture.isNull() && !m_pending; }
    // Whether the photograph set is still being drawn.
    bool isPending() const { return m_pending; }

Q_SIGNALS:
    void clicked();
    // Dropped URLs, in the order they came; the receiver says whether it took one.
    void urlsDropped(const QList<QUrl> &urls, bool *accepted);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QSize pixelSize() const;

    std::optional<QString> m_emptyText;
    QImage m_picture;
    QString m_key;
    bool m_pending = false;
};
