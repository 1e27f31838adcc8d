#pragma once

// The rounded box behind help blocks: a filled rounded rectangle (or capsule) with an optional
// outline, both in palette colours at fixed opacities, drawn behind the box's children.

#include <QWidget>

class HelpBoxFrame : public QWidget
{
    Q_OBJECT

public:
    enum class Fill { primary, accent };

    struct Style {
        qreal cornerRadius = 10; // ignored for a capsule
        bool capsule = false;
        Fill fill = Fill::primary;
        qreal fillOpacity = 0.035;
        qreal strokeOpacity = 0; // of the secondary colour; 0 draws no outline
    };

    explicit HelpBoxFrame(const Style &style, QWidget *parent = nullptr);

    const Style &style() const { return m_style; }
    // The fill colour over the current palette.
    QColor fillColor() const;
    // The outline colour over the current palette; transparent when there is none.
    QColor strokeColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Style m_style;
};
