// Time of the Salons windows, offscreen, over a store of 2,000 salons, 5,000 images and 50,000
// entries whose first salon holds 500 entries: building and laying out the section, selecting
// another salon, opening the entry editor to add (its available images and first rows), and
// filtering its image list after a keystroke.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "BenchmarkMain.h"
#include "app/AppServices.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/ScriptedPresenters.h"
#include "platform/UserDefaults.h"
#include "salons/SalonDetailView.h"
#include "salons/SalonEntryEditorView.h"
#include "salons/SalonsView.h"
#include "store/ModelContainer.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/salons/SalonsSection.h"

namespace {

class LargeCareer
{
public:
    // m_folder is declared before m_defaults, so the temporary folder already exists when the
    // defaults file path is taken from it; reordering those members would break this.
    LargeCareer() : m_defaults(m_folder.filePath(QStringLiteral("defaults.conf")))
    {
        StoreError error;
        // The store lives inside the temporary folder, so each run starts from an empty store;
        // without a container nothing can be measured, so the process aborts with the store's
        // description.
        m_container = ModelContainer::open(m_folder.filePath(QStringLiteral("store/Velorine.store")), &error);
        if (!m_container) {
            std::fprintf(stderr, "%s\n", qPrintable(error.description()));
            std::abort();
        }
        ModelContext &context = m_container->mainContext();
        // A fixed UTC start keeps every run's data the same; salon i closes i days after it.
        const QDateTime start(QDate(2016, 1, 1), QTime(12, 0), Qt::UTC);
        QList<ImageModel *> images;
        for (int i = 0; i < 5000; ++i) {
            auto image = ImageModel::create({.id = QStringLiteral("IMG-%1").arg(i),
                                             .title = QStringLiteral("Photograph %1").arg(i),
                                             .dateAdded = start});
            context.insert(image);
            images.append(image.get());
        }
        QList<SalonModel *> salons;
        for (int i = 0; i < 2000; ++i) {
            auto salon = SalonModel::create({.id = QStringLiteral("SAL-%1").arg(i),
                                             .name = QStringLiteral("Salon %1").arg(i, 4, 10, QLatin1Char('0')),
                                             .countryValue = QStringLiteral("England"),
                                             .closingDate = start.addDays(i),
                                             .hasFIAPPatronage = i % 2 == 0,
                                             .iaapTypeValue = QStringLiteral("International")});
            context.insert(salon);
            salons.append(salon.get());
        }
        // Statuses cycle by i % 5, so entry 7 gets "Rejected".
        const QStringList statuses{"Pending", "Acceptance", "Rejected", "FIAP Gold Medal", "HM (Honourable Mention)"};
        for (int i = 0; i < 50000; ++i) {
            // Entries 0 to 499 all go to the first salon; the rest use 1 + i % 1999, which stays
            // in 1..1999, e.g. i = 500 goes to salon 501. The other 49,500 entries spread about 25
            // per salon.
            SalonModel *salon = i < 500 ? salons.first() : salons.at(1 + i % 1999);
            // Every third entry (i % 3 == 0) has no score; the others score i % 50, e.g. i = 4
            // scores 4. Images repeat every 5,000 entries.
            EntryModel::create({.id = QStringLiteral("ENT-%1").arg(i),
                                .submittedTitle = QStringLiteral("Entry %1").arg(i),
                                .entryClassValue = QStringLiteral("Open Colour"),
                                .score = i % 3 ? std::optional<qint64>(i % 50) : std::nullopt,
                                .statusValue = statuses.at(i % statuses.size()),
                                .imageTypeValue = QStringLiteral("PI"),
                                .entryDate = start,
                                .image = images.at(i % images.size()),
                                .salon = salon});
        }
        // All inserts are written in one save; a failure aborts before any benchmark runs.
        if (auto failure = context.save()) {
            std::fprintf(stderr, "%s\n", qPrintable(failure->description()));
            std::abort();
        }
        // The first listed salon is the one with 500 entries.
        m_defaults.setString(QStringLiteral("lastSelectedSalonID"), salons.first()->id());
        // The services hold pointers into this object, which stays alive because career() keeps it
        // in a static.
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

LargeCareer &career()
{
    // The function-local static builds the large store once, on the first call, and every
    // benchmark shares it.
    static LargeCareer instance;
    return instance;
}

std::unique_ptr<SalonsView> showSection()
{
    auto view = std::make_unique<SalonsView>(career().services(), DraftFlagBinding::salonDraft(career().navigation()));
    view->resize(1400, 800);
    view->show();
    // Delivers the events that showing the view posted, so the timed result includes the layout
    // they trigger.
    QApplication::sendPostedEvents();
    return view;
}

void BM_BuildAndLayOutSection(benchmark::State &state)
{
    for (auto _ : state) {
        auto view = showSection();
        benchmark::DoNotOptimize(view.get());
        // Destroying the view is kept out of the timing. DeferredDelete is named explicitly
        // because sendPostedEvents does not deliver deferred deletions otherwise.
        state.PauseTiming();
        view.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildAndLayOutSection)->Unit(benchmark::kMillisecond);

void BM_SelectAnotherSalon(benchmark::State &state)
{
    auto view = showSection();
    const QList<SalonModel *> salons = view->section().displayedSalons();
    int turn = 0;
    for (auto _ : state) {
        // Turn 0 selects index 1, turn 1 selects index 0, and so on. Starting from the remembered
        // first salon, every iteration is a real change of selection.
        view->section().select(salons.at(turn++ % 2 ? 0 : 1)->id());
        QApplication::sendPostedEvents();
    }
}
BENCHMARK(BM_SelectAnotherSalon)->Unit(benchmark::kMillisecond);

void BM_OpenEntryEditorToAdd(benchmark::State &state)
{
    auto view = showSection();
    SalonDetailView *detail = view->detailView();
    for (auto _ : state) {
        // The editor is a child of the detail view and works on that view's state. It is deleted
        // untimed, so each iteration times only construction, showing and the posted events.
        auto *editor = new SalonEntryEditorView(career().services(), detail->state(), nullptr, detail);
        editor->show();
        QApplication::sendPostedEvents();
        // Reading the row count keeps the filled list from being optimised away.
        benchmark::DoNotOptimize(editor->imageList()->count());
        state.PauseTiming();
        delete editor;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenEntryEditorToAdd)->Unit(benchmark::kMillisecond);

void BM_FilterAfterKeystroke(benchmark::State &state)
{
    auto view = showSection();
    // One unparented editor lives across all iterations, so only the filtering is timed.
    auto editor = std::make_unique<SalonEntryEditorView>(career().services(), view->detailView()->state(), nullptr);
    editor->show();
    int turn = 0;
    for (auto _ : state) {
        // The text alternates between "Photograph 1" and "Photograph 12", so each iteration adds
        // or removes one character, as typing or deleting would.
        const QString text = turn++ % 2 ? QStringLiteral("Photograph 12") : QStringLiteral("Photograph 1");
        editor->searchField()->setText(text);
        // setText alone does not emit textEdited, so the signal is emitted by hand to run whatever
        // a keystroke would run.
        Q_EMIT editor->searchField()->textEdited(text);
        benchmark::DoNotOptimize(editor->imageList()->count());
    }
}
BENCHMARK(BM_FilterAfterKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The callback calls career(), which builds the shared store.
    return runBenchmarks<QApplication>(argc, argv, [] { career(); });
}
