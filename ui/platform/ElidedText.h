#pragma once

// Every text that a window draws cut off with an ellipsis goes through elide(), so that what is
// cut can be listed: the screenshot tour installs a recorder while it captures a window and
// reports each text the window drew cut, with the room it needed and the room it had, and the
// place it was drawn in when the drawing names one.

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>
#include <functional>

namespace ElidedText {

QString elide(const QFontMetrics &metrics, const QString &text, Qt::TextElideMode mode, int width,
              int flags = 0);
QString elide(const QFontMetricsF &metrics, const QString &text, Qt::TextElideMode mode, qreal width,
              int flags = 0);

struct Cut {
    QString text;
    int needed = 0; // pixels the whole text needs
    int given = 0;  // pixels it was drawn in
    // The place named by the drawing that cut it (Place), empty when none was named.
    QString place;
};

// While a recorder is installed (from the GUI thread), every text elide() shortens is handed to
// it. An empty function removes it.
using Recorder = std::function<void(const Cut &)>;
void setRecorder(Recorder recorder);

// Names the place of the texts cut while it lives (a salon's name in the sidebar; the places are
// TourMarkers'): a drawing that cuts a text on purpose, and shows the whole text as a tooltip, says
// so. Places nest; the innermost names the cut.
class Place
{
public:
    explicit Place(const QString &name);
    ~Place();
    Place(const Place &) = delete;
    Place &operator=(const Place &) = delete;

private:
    QString m_previous;
};

} // namespace ElidedText
