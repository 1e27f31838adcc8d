#pragma once

// A one-line text cut off at the end with an ellipsis when it is wider than the label. It draws in
// its palette's window-text colour, so a parent that changes that colour (a selected table row)
// changes the text with it.

#include <QWidget>

class ElidedLabel : public QWidget
{
    Q_OBJECT

public:
    explicit ElidedLabel(const QString &text = {}, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    // The text as drawn at the current width (with the ellipsis when cut off).
    QString elidedText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // A cut text shows in full as the tooltip, unless the label has a tooltip of its own.
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
