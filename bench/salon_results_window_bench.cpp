// Time of opening the Enter Results sheet, offscreen, for a salon of 1,000 entries (each image with
// a small JPEG thumbnail), beside an empty dialog of the sheet's size opened the same way in the
// same run:
//   EmptyDialogOfTheSameSize   a dialog of 1000 x 580 with nothing in it, shown and drawn
//   OpenEnterResults           the sheet made, shown and drawn, with the rows it builds for the
//                              first screen
//   OpenEnterResultsAndScroll  the same, then scrolled to the end one screen at a time, which
//                              builds every row; its counter `screens` says how many screens it
//                              took, so that (this time - OpenEnterResults) / screens is what one
//                              screen of scrolling costs
// A summary with the ratio and the load average follows the table.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <memory>

#include "BenchmarkMain.h"
#include "BenchmarkWindowServices.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "salons/SalonDetailView.h"
#include "salons/SalonResultsEditorView.h"
#include "salons/SalonsView.h"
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

class SalonOfAThousandEntries : public BenchmarkWindowStore
{
public:
    SalonOfAThousandEntries()
    {
        ModelContext &context = this->context();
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
        saveBenchmarkRecords(context);
        defaults().setString(QStringLiteral("lastSelectedSalonID"), salon->id());
    }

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
    int screens = 0;
    for (auto _ : state) {
        auto *sheet = new SalonResultsEditorView(salon().services(), detail->state(), detail);
        showAndDraw(sheet);
        if (scrollToTheEnd) {
            QScrollBar *bar = sheet->findChild<QScrollArea *>()->verticalScrollBar();
            // The sheet builds rows as the list nears the end of those built, and the range grows
            // once they are laid out: the end is where a laid-out list grows no further.
            screens = 0;
            for (;;) {
                if (bar->value() >= bar->maximum()) {
                    QApplication::processEvents();
                    if (bar->value() >= bar->maximum())
                        break;
                }
                bar->setValue(bar->value() + bar->pageStep());
                QApplication::processEvents();
                ++screens;
            }
        }
        rows = sheet->findChildren<QLineEdit *>().size();
        state.PauseTiming();
        delete sheet;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    if (scrollToTheEnd)
        state.counters["screens"] = screens;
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
    const auto prepare = [] {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        salon();
    };
    const auto report = [](const BenchmarkFigures &figures) {
        printLoadAverage(std::to_string(entryCount) + " entries");
        printBesideReference(figures, {"OpenEnterResults", "OpenEnterResultsAndScroll"}, "EmptyDialogOfTheSameSize",
                             "empty dialog of the same size");
    };
    return runBenchmarks<QApplication>(argc, argv, prepare, report);
}
