// Time of opening the Enter Results sheet, offscreen, for a salon of 1,000 entries (each image with
// a small JPEG thumbnail), beside an empty dialog of the sheet's size opened the same way in the
// same run:
//   EmptyDialogOfTheSameSize   a dialog of 1000 x 580 with nothing in it, shown and drawn
//   OpenEnterResults           the sheet made, shown and drawn, with the rows it builds for the
//                              first screen
//   OpenEnterResultsAndScroll  the same, then scrolled to the end one screen at a time, which
//                              builds every row: what opening cost when every row was built up
//                              front
// A summary with the ratio and the load average follows the table.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "BenchmarkMain.h"
#include "app/AppServices.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/ScriptedPresenters.h"
#include "platform/UserDefaults.h"
#include "salons/SalonDetailView.h"
#include "salons/SalonResultsEditorView.h"
#include "salons/SalonsView.h"
#include "store/ModelContainer.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/salons/SalonsSection.h"

namespace {

constexpr int entryCount = 1000;

QByteArray thumbnailBytes()
{
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(QColor(70, 110, 150));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

class SalonOfAThousandEntries
{
public:
    SalonOfAThousandEntries() : m_defaults(m_folder.filePath(QStringLiteral("defaults.conf")))
    {
        StoreError error;
        m_container = ModelContainer::open(m_folder.filePath(QStringLiteral("store/Velorine.store")), &error);
        if (!m_container) {
            std::fprintf(stderr, "%s\n", qPrintable(error.description()));
            std::abort();
        }
        ModelContext &context = m_container->mainContext();
        const QDateTime start(QDate(2016, 1, 1), QTime(12, 0), Qt::UTC);
        auto salon = SalonModel::create({.id = QStringLiteral("SAL-1"),
                                         .name = QStringLiteral("Riga Open"),
                                         .countryValue = QStringLiteral("Latvia"),
                                         .closingDate = start,
                                         .hasFIAPPatronage = true,
                                         .iaapTypeValue = QStringLiteral("International")});
        context.insert(salon);
        const QByteArray thumbnail = thumbnailBytes();
        const QStringList statuses{"Pending", "Acceptance", "Rejected", "FIAP Gold Medal", "HM (Honourable Mention)"};
        for (int i = 0; i < entryCount; ++i) {
            auto image = ImageModel::create({.id = QStringLiteral("IMG-%1").arg(i),
                                             .title = QStringLiteral("Photograph %1").arg(i, 4, 10, QLatin1Char('0')),
                                             .thumbnailData = thumbnail,
                                             .dateAdded = start});
            context.insert(image);
            EntryModel::create({.id = QStringLiteral("ENT-%1").arg(i),
                                .submittedTitle = QStringLiteral("Entry %1").arg(i),
                                .entryClassValue = QStringLiteral("Open Colour"),
                                .score = i % 3 ? std::optional<qint64>(i % 50) : std::nullopt,
                                .statusValue = statuses.at(i % statuses.size()),
                                .imageTypeValue = QStringLiteral("PI"),
                                .entryDate = start,
                                .image = image.get(),
                                .salon = salon.get()});
        }
        if (auto failure = context.save()) {
            std::fprintf(stderr, "%s\n", qPrintable(failure->description()));
            std::abort();
        }
        m_defaults.setString(QStringLiteral("lastSelectedSalonID"), salon->id());
        m_services.navigation = &m_navigation;
        m_services.container = m_container.get();
        m_services.alerts = &m_alerts;
        m_services.defaults = &m_defaults;
    }

    const AppServices &services() const { return m_services; }
    AppNavigationState &navigation() { return m_navigation; }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<ModelContainer> m_container;
    AppNavigationState m_navigation;
    UserDefaults m_defaults;
    ScriptedAlertPresenter m_alerts;
    AppServices m_services;
};

SalonOfAThousandEntries &salon()
{
    static SalonOfAThousandEntries instance;
    return instance;
}

std::unique_ptr<SalonsView> showSection()
{
    auto view = std::make_unique<SalonsView>(salon().services(), DraftFlagBinding::salonDraft(salon().navigation()));
    view->resize(1400, 800);
    view->show();
    QApplication::processEvents();
    return view;
}

// Shows a window and lets it lay out and draw.
void showAndDraw(QWidget *window)
{
    window->show();
    QApplication::processEvents();
    QApplication::processEvents();
}

void EmptyDialogOfTheSameSize(benchmark::State &state)
{
    auto view = showSection();
    for (auto _ : state) {
        auto *dialog = new QDialog(view->detailView());
        dialog->setWindowModality(Qt::WindowModal);
        dialog->resize(1000, 580);
        showAndDraw(dialog);
        state.PauseTiming();
        delete dialog;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(EmptyDialogOfTheSameSize)->Unit(benchmark::kMillisecond);

void openSheet(benchmark::State &state, bool scrollToTheEnd)
{
    auto view = showSection();
    SalonDetailView *detail = view->detailView();
    qsizetype rows = 0;
    for (auto _ : state) {
        auto *sheet = new SalonResultsEditorView(salon().services(), detail->state(), detail);
        showAndDraw(sheet);
        if (scrollToTheEnd) {
            QScrollBar *bar = sheet->findChild<QScrollArea *>()->verticalScrollBar();
            while (bar->value() < bar->maximum()) {
                bar->setValue(bar->value() + bar->pageStep());
                QApplication::processEvents();
            }
        }
        rows = sheet->findChildren<QLineEdit *>().size();
        state.PauseTiming();
        delete sheet;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
}

void OpenEnterResults(benchmark::State &state)
{
    openSheet(state, false);
}
BENCHMARK(OpenEnterResults)->Unit(benchmark::kMillisecond);

void OpenEnterResultsAndScroll(benchmark::State &state)
{
    openSheet(state, true);
}
BENCHMARK(OpenEnterResultsAndScroll)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    salon();
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("\n%d entries; load average %.2f %.2f %.2f\n", entryCount, load[0], load[1], load[2]);
    const auto empty = reporter.milliseconds.find("EmptyDialogOfTheSameSize");
    for (const char *name : {"OpenEnterResults", "OpenEnterResultsAndScroll"}) {
        const auto figure = reporter.milliseconds.find(name);
        if (figure != reporter.milliseconds.end() && empty != reporter.milliseconds.end()) {
            std::printf("%s: %.1f ms; empty dialog of the same size: %.1f ms; %.2f x\n", name, figure->second,
                        empty->second, figure->second / empty->second);
        }
    }
    return 0;
}
