#pragma once

// The small list thumbnail of the FIAP sheets: 48 × 38, rounded, outlined, showing the master
// image's stored photograph or the "photo" symbol when it has none or it does not decode.

#include <QWidget>

class ImageModel;

class FIAPListThumbnail : public QWidget
{
    Q_OBJECT

public:
    explicit FIAPListThumbnail(const ImageModel *image, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const ImageModel *m_image;
};
