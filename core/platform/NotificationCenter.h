#pragma once

// Named application-wide notifications with no payload, for parts of the application that must
// not know each other ("VelorineOpenQuickStart": any main window opens the Quick Start window).

#include <QObject>
#include <QString>

class NotificationCenter : public QObject
{
    Q_OBJECT

public:
    explicit NotificationCenter(QObject *parent = nullptr);

    // The application's centre.
    static NotificationCenter &defaultCenter();

    // Delivers the notification to every observer at once, on the calling (main) thread.
    void post(const QString &name);

Q_SIGNALS:
    void posted(const QString &name);
};
