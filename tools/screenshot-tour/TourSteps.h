#pragma once

// The screenshot tour's steps. Each area adds its own file with a step registered by
//   static const bool registered = TourSteps::add(30, u"salons"_s, &salonsTour);
// so that no area edits another's. Steps run in ascending order after start-up; each saves its
// PNGs through the context and leaves the main window as it found it (section, sheets closed).

#include <QDir>
#include <QList>
#include <QString>
#include <functional>

#include "platform/ElidedText.h"

class AppNavigationState;
class MainWindow;
class QWidget;
class VelorineApplication;

struct TourContext {
    VelorineApplication &velorine;
    MainWindow *window = nullptr;
    AppNavigationState &navigation;
    QDir output;
    bool ok = true;

    // Runs the event loop for a while, so that layouts, timers and paints settle.
    void settle(int milliseconds = 150);
    // Saves a PNG of the widget as "<name>.png" in the output folder, and adds every text of it
    // that gets less room than it needs to "cut-text.txt" there. A failure to save, or a text cut
    // outside the places where texts are cut on purpose, makes the tour fail. The widget's window is
    // then walked with the keyboard (KeyboardWalk.h); what the keyboard cannot do there goes to
    // "keyboard-walk.txt" and makes the tour fail. A window whose frame is larger than the
    // available area of its screen, or reaches out of it, goes to "window-fit.txt" and makes the
    // tour fail.
    bool save(QWidget *widget, const QString &name);
    void reportCutText(QWidget *widget, const QString &name, const QList<ElidedText::Cut> &drawnCut);
    void reportKeyboardWalk(QWidget *widget, const QString &name);
    void reportWindowFit(QWidget *widget, const QString &name);
    // Whether texts may be cut in a place (TourMarkers): there they end in "…" and show whole as a
    // tooltip.
    static bool isCutOnPurpose(const QString &place);
};

namespace TourSteps {

using Step = std::function<void(TourContext &)>;

bool add(int order, const QString &name, Step step);
// Every registered step, in ascending order (registration order among equals).
void runAll(TourContext &context);

} // namespace TourSteps
