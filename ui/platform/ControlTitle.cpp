/*
 * Doubles every ampersand, so "A & B" reaches Qt as "A && B".
 */
#include "platform/ControlTitle.h"

namespace ControlTitle {

QString literal(const QString &title)
{
    QString escaped = title;
    escaped.replace(u'&', QStringLiteral("&&"));
    return escaped;
}

} // namespace ControlTitle
