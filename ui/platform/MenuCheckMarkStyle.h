#pragma once

// Menus whose items show which one is current: the current item carries a check mark, the others
// show their plain title. The platform style would draw an empty check box beside every item that
// can be checked; this style draws nothing there for an unchecked item and a plain check mark for
// a checked one, keeping the column so that the titles stay aligned.

#include <QProxyStyle>

class MenuCheckMarkStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit MenuCheckMarkStyle(QStyle *base = nullptr);

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};
