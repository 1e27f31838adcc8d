#pragma once

// A check box whose title wraps onto further lines at the width it is given, instead of widening
// its window: the box beside the first line, the title's lines beside it. A click anywhere on it
// toggles it, as on a check box with a one-line title.

#include <QCheckBox>

class WrappingCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit WrappingCheckBox(const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &position) const override;

private:
    // The box's width and the gap after it, as the style draws them.
    int indicatorSpace() const;
    QRect textRect(int width) const;
};
