#pragma once

// A container drawn as a rounded panel: a fill and a 1-point outline of the given radius. The
// Distinctions section's cards, browsers, bars, boxes and lists stand on it.

#include <QColor>
#include <QWidget>
#include <functional>

class RoundedPanel : public QWidget
{
    Q_OBJECT

public:
    // The colours are computed from the palette at each drawing, so they follow its changes.
    using ColorOf = std::function<QColor(const QPalette &)>;

    RoundedPanel(qreal radius, ColorOf fill, ColorOf outline, QWidget *parent = nullptr);

    // The panels of the section: quaternary fill at the given opacity, separator at 70 %.
    static RoundedPanel *quaternary(qreal radius, qreal fillOpacity, QWidget *parent = nullptr);
    // A list or table surface: the base colour, outlined in the separator colour.
    static RoundedPanel *surface(qreal radius, qreal outlineOpacity = 1.0, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_radius;
    ColorOf m_fill;
    ColorOf m_outline;
};
