#pragma once

// A one-line text that shrinks its font down to a least scale before it is cut with an ellipsis,
// for values that must stay on one line in a column of fixed width (the FIAP card's values, a
// salon's name over its detail). A label that wraps goes on to further lines at the least scale
// instead of being cut, and asks for their height.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <optional>

class ShrinkingLabel : public QWidget
{
    Q_OBJECT

public:
    ShrinkingLabel(const QString &text, QFont font, qreal minimumScale, Qt::Alignment alignment,
                       QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    void setColor(const QColor &color);
    void setWrapsWhenTooLong(bool wraps);
    // Whether the text fits on one line at the width, at its least scale or larger.
    bool fitsOnOneLine(int width) const;
    // The text as the label shows it at a width: whole when it fits or wraps, else cut with an
    // ellipsis.
    QString shownText(int width) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_wraps; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    qreal m_minimumScale;
    Qt::Alignment m_alignment;
    std::optional<QColor> m_color;
    bool m_wraps = false;

    QFont leastFont() const;
    // The font the text is drawn in on one line at a width: shrunk as far as it needs and may.
    QFont oneLineFont(int width) const;
};
