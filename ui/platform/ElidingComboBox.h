#pragma once

// A pop-up button that shows a value too long for it cut at the end with "…" (a style draws a
// combo box's value clipped, without one) and then gives the whole value as its tooltip. It asks
// for the width that shows its values whole and shrinks to the least width it is given.

#include <QComboBox>

class ElidingComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ElidingComboBox(QWidget *parent = nullptr);

    // The current value as drawn at the current width.
    QString shownText() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The width the edit field leaves the value.
    int textRoom() const;
};

// The width a combo box needs to show the text as its value whole, in its font and style.
int comboBoxWidthFor(const QComboBox &combo, const QString &text);
