#include "TourSteps.h"

#include <QEventLoop>
#include <QPixmap>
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

std::vector<RegisteredStep> &registry()
{
    static std::vector<RegisteredStep> steps;
    return steps;
}

} // namespace

void TourContext::settle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool TourContext::save(QWidget *widget, const QString &name)
{
    const QString path = output.filePath(name + QStringLiteral(".png"));
    const bool saved = widget && widget->grab().save(path);
    QTextStream(stdout) << (saved ? "saved " : "FAILED ") << path << Qt::endl;
    ok &= saved;
    return saved;
}

namespace TourSteps {

bool add(int order, const QString &name, Step step)
{
    registry().push_back({order, name, std::move(step)});
    return true;
}

void runAll(TourContext &context)
{
    std::vector<RegisteredStep> steps = registry();
    std::stable_sort(steps.begin(), steps.end(),
                     [](const RegisteredStep &a, const RegisteredStep &b) { return a.order < b.order; });
    for (const RegisteredStep &step : steps) {
        QTextStream(stdout) << "step " << step.name << Qt::endl;
        step.step(context);
    }
}

} // namespace TourSteps
