#pragma once

// The application's style: the platform's own, except that the menu bar's overflow button gets
// its standard icon only when it is first drawn. The platform style reads that icon from image
// files, and the first image read loads every image format plugin: the menu bar would pay for
// it while the main window is made, though the button shows only when the menus do not fit.

#include <QProxyStyle>

class ApplicationStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Wraps the platform's default style.
    ApplicationStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
