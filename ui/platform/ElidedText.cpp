/*
 * Wraps Qt's eliding so that each shortened text can be reported to one installed recorder. The
 * current place name is shared state, set and restored by Place objects on the GUI thread. elide()
 * reads it at the moment of the cut.
 */
#include "platform/ElidedText.h"

#include <cmath>

namespace ElidedText {
namespace {

Recorder &recorder()
{
    static Recorder installed;
    return installed;
}

// Drawing happens on the GUI thread only.
QString &currentPlace()
{
    static QString place;
    return place;
}

} // namespace

QString elide(const QFontMetrics &metrics, const QString &text, Qt::TextElideMode mode, int width, int flags)
{
    QString shown = metrics.elidedText(text, mode, width, flags);
    // An empty std::function tests false, so with no recorder installed nothing is built or
    // reported. A text that fits is never reported.
    if (recorder() && shown != text)
        recorder()({text, metrics.horizontalAdvance(text), width, currentPlace()});
    return shown;
}

QString elide(const QFontMetricsF &metrics, const QString &text, Qt::TextElideMode mode, qreal width,
              int flags)
{
    QString shown = metrics.elidedText(text, mode, width, flags);
    if (recorder() && shown != text)
        recorder()({text, int(std::ceil(metrics.horizontalAdvance(text))), int(width), currentPlace()});
    return shown;
}

void setRecorder(Recorder installed)
{
    recorder() = std::move(installed);
}

// The name in force is saved and restored by the destructor. Nested Places therefore unwind in
// reverse order, each handing back the name of the one outside it.
Place::Place(const QString &name) : m_previous(currentPlace())
{
    currentPlace() = name;
}

Place::~Place()
{
    currentPlace() = m_previous;
}

} // namespace ElidedText
