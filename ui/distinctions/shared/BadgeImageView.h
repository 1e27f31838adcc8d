#pragma once

// A federation badge image in a fixed square: optionally on a faint rounded plate, tinted (for the
// IAAP alpha templates), faded, and magnified about its centre within its frame. The pixmap is made
// when the badge is made and when the palette changes, never while painting.

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <optional>

#include "workspaces/distinctions/shared/ProgressColorRole.h"

class BadgeImageView : public QWidget
{
    Q_OBJECT

public:
    struct Look {
        // The frame the image is fitted in, centred in the square; it clips a magnified image.
        QSize imageSize;
        // Drawn in this colour through its alpha; none draws the artwork's own colours.
        std::optional<ProgressColorRole> tint;
        double opacity = 1.0;
        double magnification = 1.0;
        // A rounded plate (radius 12) filling the square, in this colour.
        std::optional<ProgressColorRole> plate;
    };

    BadgeImageView(const QString &name, int side, const Look &look, QWidget *parent = nullptr);

    const QString &name() const { return m_name; }
    const Look &look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void render();

    QString m_name;
    Look m_look;
    QPixmap m_pixmap;
};
