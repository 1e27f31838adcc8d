/*
 * Keeps the registry of tour steps and the TourContext methods that every step calls. settle lets
 * the application run for a while; save grabs a widget into a PNG and then appends that window's
 * findings to three reports. Steps register from static initializers through add, and runAll sorts
 * them by order and runs each one with the same context. Any failed save, unopened report or
 * finding clears the context's ok flag, which main turns into the exit code. The reports are
 * opened for appending, so main removes them before the tour starts.
 */
#include "TourSteps.h"

#include "CutTextReport.h"
#include "KeyboardWalk.h"
#include "photographs/ThumbnailCache.h"
#include "photographs/ThumbnailDecoderProcess.h"
#include "platform/ElidedText.h"
#include "platform/TourMarkers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace {

struct RegisteredStep {
    int order;
    QString name;
    TourSteps::Step step;
};

// A function-local static, so that add, called from other files' static initializers, finds the
// vector constructed whatever order those files are initialized in.
std::vector<RegisteredStep> &registry()
{
    static std::vector<RegisteredStep> steps;
    return steps;
}

} // namespace

void TourContext::settle(int milliseconds)
{
    // A nested event loop runs timers, queued calls and paints until the single-shot timer quits
    // it; settle(300) returns after about 300 ms.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool TourContext::save(QWidget *widget, const QString &name)
{
    // The photographs asked for come first, so that the picture shows them rather than their
    // placeholders (unless the decoder is held until the first paint).
    ThumbnailDecoderProcess &decoder = ThumbnailCache::shared().decoder();
    // Waits at most 10 seconds, in slices of 20 ms, for the decoder to empty its queue; a held
    // decoder is not waited for at all.
    QDeadlineTimer drawing(10000);
    while (!decoder.isHeld() && (decoder.isDrawing() || decoder.queued() > 0) && !drawing.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // One more pass, so that widgets repaint with the thumbnails that have just arrived.
    QCoreApplication::processEvents();
    const QString path = output.filePath(name + QStringLiteral(".png"));
    // What the window draws cut itself (its delegates and painted labels) is recorded while it is
    // captured; the widgets' own texts are measured afterwards.
    QList<ElidedText::Cut> drawnCut;
    // A cut with the same text, given width and place as one already recorded is kept only once.
    ElidedText::setRecorder([&drawnCut](const ElidedText::Cut &cut) {
        const bool known =
            std::any_of(drawnCut.cbegin(), drawnCut.cend(), [&cut](const ElidedText::Cut &seen) {
                return seen.text == cut.text && seen.given == cut.given && seen.place == cut.place;
            });
        if (!known)
            drawnCut.append(cut);
    });
    // Painting happens inside grab, which is when the recorder collects cuts; it is reset
    // afterwards so that later paints add nothing. A null widget counts as a failed save.
    const bool saved = widget && widget->grab().save(path);
    ElidedText::setRecorder({});
    QTextStream(stdout) << (saved ? "saved " : "FAILED ") << path << Qt::endl;
    ok &= saved;
    if (saved) {
        reportWindowFit(widget, name);
        reportCutText(widget, name, drawnCut);
        reportKeyboardWalk(widget, name);
    }
    return saved;
}

void TourContext::reportWindowFit(QWidget *widget, const QString &name)
{
    const QWidget *window = widget->window();
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    // The frame includes the window's decorations, and all of it must lie inside. On 1920 x 1080
    // available, an 800 x 600 frame at 1500, 100 reaches x = 2300 and is reported.
    if (available.contains(frame))
        return;
    QFile report(output.filePath(QStringLiteral("window-fit.txt")));
    if (report.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        QTextStream(&report) << name << "  " << window->metaObject()->className() << " frame "
                             << frame.width() << " x " << frame.height() << " at " << frame.x() << ", "
                             << frame.y() << " outside the screen's available " << available.width() << " x "
                             << available.height() << " at " << available.x() << ", " << available.y()
                             << '\n';
    QTextStream(stdout) << "WINDOW FIT " << name << " does not fit its screen (see window-fit.txt)"
                        << Qt::endl;
    ok = false;
}

void TourContext::reportKeyboardWalk(QWidget *widget, const QString &name)
{
    const QList<KeyboardWalk::Finding> findings = KeyboardWalk::walk(widget->window());
    QFile report(output.filePath(QStringLiteral("keyboard-walk.txt")));
    // A report that cannot be opened fails the tour, because its findings would go unseen.
    if (!report.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        ok = false;
        return;
    }
    QTextStream lines(&report);
    for (const KeyboardWalk::Finding &finding : findings)
        lines << name << "  " << KeyboardWalk::describe(finding) << '\n';
    if (!findings.isEmpty()) {
        QTextStream(stdout) << "KEYBOARD " << findings.size() << " control(s) the keyboard cannot use in " << name
                            << " (see keyboard-walk.txt)" << Qt::endl;
        ok = false;
    }
}

bool TourContext::isCutOnPurpose(const QString &place)
{
    // The places where a text may end in "…" with its whole text as a tooltip: salon names in the
    // Salons sidebar and in the tables of salon results, and an import row's issues past their
    // three lines. Any other text that gets less room than it needs fails the tour, and so does
    // one cut there without showing whole as a tooltip.
    static const QStringList places{TourMarkers::salonInSidebar(), TourMarkers::salonInTable(),
                                    TourMarkers::issueInReview()};
    return places.contains(place);
}

void TourContext::reportCutText(QWidget *widget, const QString &name, const QList<ElidedText::Cut> &drawnCut)
{
    const QList<CutTextReport::Finding> findings = CutTextReport::find(widget);
    QFile report(output.filePath(QStringLiteral("cut-text.txt")));
    if (!report.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        ok = false;
        return;
    }
    QTextStream lines(&report);
    int failures = 0;
    for (const CutTextReport::Finding &finding : findings) {
        lines << name << "  " << CutTextReport::describe(finding) << '\n';
        // && binds before ?:, so a finding passes only when it is elided and also in a named
        // place; a text clipped without "…" in the sidebar still fails.
        failures += finding.elided && isCutOnPurpose(finding.place) ? 0 : 1;
    }
    for (const ElidedText::Cut &cut : drawnCut) {
        QString text = cut.text;
        // Newlines are joined with " / " so that each cut stays on one report line.
        text.replace(QLatin1Char('\n'), QLatin1String(" / "));
        lines << name << "  elided" << (cut.place.isEmpty() ? QString() : QStringLiteral(" (") + cut.place + u')')
              << "  (drawn)  needs " << cut.needed << " px wide, has " << cut.given << ": " << text << '\n';
        failures += isCutOnPurpose(cut.place) ? 0 : 1;
    }
    if (failures > 0) {
        QTextStream(stdout) << "CUT TEXT " << failures << " text(s) cut outside the named places in " << name
                            << " (see cut-text.txt)" << Qt::endl;
        ok = false;
    }
}

namespace TourSteps {

bool add(int order, const QString &name, Step step)
{
    // Returns true so that a namespace-scope const bool can hold the call, which makes
    // registration happen during static initialization.
    registry().push_back({order, name, std::move(step)});
    return true;
}

void runAll(TourContext &context)
{
    std::vector<RegisteredStep> steps = registry();
    // The copy is sorted rather than the registry itself; stable_sort keeps steps with equal order
    // in the order they were added.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const RegisteredStep &a, const RegisteredStep &b) { return a.order < b.order; });
    for (const RegisteredStep &step : steps) {
        QTextStream(stdout) << "step " << step.name << Qt::endl;
        step.step(context);
    }
}

} // namespace TourSteps
