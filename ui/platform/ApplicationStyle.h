#pragma once

// The application's style: the platform's own, except
// - that the menu bar's overflow button gets its standard icon only when it is first drawn. The
//   platform style reads that icon from image files, and the first image read loads every image
//   format plugin: the menu bar would pay for it while the main window is made, though the button
//   shows only when the menus do not fit;
// - that a pop-up button (a combo box that is not editable) whose value is too long for it shows
//   the value cut at the end with "…" (the platform style clips it without one), and then gives
//   the whole value as its tooltip when it has no tooltip of its own.

#include <QProxyStyle>

class ApplicationStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Wraps the platform's default style.
    ApplicationStyle();
    ~ApplicationStyle() override;

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;

private:
    // Answers a cut pop-up button's tooltip.
    QObject *m_comboBoxTips;
};
