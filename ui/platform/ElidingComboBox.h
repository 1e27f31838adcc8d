#pragma once

// A pop-up button that asks for the width that shows its values whole and shrinks to the least
// width it is given. Like every pop-up button of the application, it shows a value too long for it
// cut at the end with "…" and then gives the whole value as its tooltip (the application's style
// does both, through comboBoxShownText).

#include <QComboBox>

class QStyleOptionComboBox;

class ElidingComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ElidingComboBox(QWidget *parent = nullptr);

    // The current value as drawn at the current width.
    QString shownText() const;
};

// The value of a pop-up button (not editable) as the application's style draws it in the edit
// field the option gives: whole, or cut at the end with "…" where the field is too narrow, after
// its icon.
QString comboBoxShownText(const QStyleOptionComboBox &option, const QWidget *widget);
// The same for the button as it stands.
QString comboBoxShownText(const QComboBox &combo);

// The width a combo box needs to show the text as its value whole, in its font and style.
int comboBoxWidthFor(const QComboBox &combo, const QString &text);
