#pragma once

// A one-line text that shrinks its font down to a least scale before it is cut with an ellipsis,
// for values that must stay on one line in a column of fixed width.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <optional>

class FIAPShrinkingLabel : public QWidget
{
    Q_OBJECT

public:
    FIAPShrinkingLabel(const QString &text, QFont font, qreal minimumScale, Qt::Alignment alignment,
                       QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    void setColor(const QColor &color);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    qreal m_minimumScale;
    Qt::Alignment m_alignment;
    std::optional<QColor> m_color;
};
