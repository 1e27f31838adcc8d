#include "platform/ElidedText.h"

#include <cmath>

namespace ElidedText {
namespace {

Recorder &recorder()
{
    static Recorder installed;
    return installed;
}

} // namespace

QString elide(const QFontMetrics &metrics, const QString &text, Qt::TextElideMode mode, int width, int flags)
{
    QString shown = metrics.elidedText(text, mode, width, flags);
    if (recorder() && shown != text)
        recorder()({text, metrics.horizontalAdvance(text), width});
    return shown;
}

QString elide(const QFontMetricsF &metrics, const QString &text, Qt::TextElideMode mode, qreal width,
              int flags)
{
    QString shown = metrics.elidedText(text, mode, width, flags);
    if (recorder() && shown != text)
        recorder()({text, int(std::ceil(metrics.horizontalAdvance(text))), int(width)});
    return shown;
}

void setRecorder(Recorder installed)
{
    recorder() = std::move(installed);
}

} // namespace ElidedText
