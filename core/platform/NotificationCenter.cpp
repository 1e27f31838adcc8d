/*
 * One shared centre, built on first use, re-emits each posted name through its posted signal to
 * whoever is connected.
 */
#include "platform/NotificationCenter.h"

NotificationCenter::NotificationCenter(QObject *parent) : QObject(parent)
{
}

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::post(const QString &name)
{
    Q_EMIT posted(name);
}
