#pragma once

// The "Application" tab: whether a main window shows the Welcome sheet when it opens.

#include <QWidget>

class UserDefaults;

class ApplicationSettingsPane : public QWidget
{
    Q_OBJECT

public:
    explicit ApplicationSettingsPane(UserDefaults &defaults, QWidget *parent = nullptr);
};
