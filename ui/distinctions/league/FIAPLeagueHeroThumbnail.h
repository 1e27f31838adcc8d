#pragma once

// The large thumbnail of the image chosen in the league table: 176 × 132 with rounded corners, an
// outline and a light shadow, or the "photo" placeholder.

#include <QWidget>

class ImageModel;

class FIAPLeagueHeroThumbnail : public QWidget
{
    Q_OBJECT

public:
    explicit FIAPLeagueHeroThumbnail(QWidget *parent = nullptr);
    void setImage(const ImageModel *image);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const ImageModel *m_image = nullptr;
};
