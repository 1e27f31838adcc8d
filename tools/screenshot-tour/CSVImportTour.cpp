// The CSV import's tour: the preview window over a file with ignored columns, rows in every state
// and flagged fields shown as pickers, again after a picker choice, then the row resolver of a row with an ambiguous salon, a
// class shared by several rows, a score and a closing date to settle.

#include <QDateTime>
#include <QTimeZone>
#include <memory>
#include <vector>

#include "TourSteps.h"
#include "import/CSVImportAnalysis.h"
#include "import/CSVImportPreviewTableModel.h"
#include "import/CSVImportRowResolverView.h"
#include "import/VelorineCSVImportPreviewView.h"
#include "import/VelorineCSVReader.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"

#include <QTableView>

namespace {

// The rows cover accepted, pending and rejected results, a duplicated row, an impossible date, an
// unknown country, a worded score, an empty image type and a title with markup.
const char *const fixture =
    "Image Title,Salon Name,Closing Date,Country,Entry Class,Image Type,Status,Score,PSA Path,FIAP Reference,"
    "Judge,Entrant\n"
    "Morning Tide,Bristol International,01/03/2026,England,Nature,PI,Acceptance,12,PIDC,2026/101,A. Judge,Me\n"
    "Evening Print,Bristol International,01/03/2026,England,Open Mono,Pr,Acceptance,13,,2026/101,,\n"
    "Harbour Lights,Nordic Light Salon,2026-04-12,Norway,Open Colour,PI,Pending,,,,,\n"
    "Harbour Lights,Nordic Light Salon,2026-04-12,Norway,Open Colour,PI,Pending,,,,,\n"
    "Quiet Street,Twin Salon,31/02/2026,Atlantis,Colour,,Acc,twelve,,,,\n"
    "Winter Field,Autumn Open,2026-10-01,Wales,Colour,Print,FIAP Gold Medal,10,Country X,,,\n"
    "Long Shadows,Autumn Open,2026-10-01,Wales,Colour,PI,Accepted,9,PID,,,\n"
    "<b>Bold</b> Title,Autumn Open,2026-10-01,Wales,Portrait,PI,Rejected,,,,,\n";

// The existing records the rows are analysed against. Their shared pointers keep the records alive
// while the analysis sees raw pointers.
struct TourRecords {
    std::vector<std::shared_ptr<SalonModel>> salons;
    std::vector<std::shared_ptr<ImageModel>> images;
    std::vector<std::shared_ptr<EntryModel>> entries;

    TourRecords()
    {
        // Noon local time, stored in UTC.
        const QDateTime closing(QDate(2026, 3, 1), QTime(12, 0), Qt::LocalTime);
        salons.push_back(SalonModel::create({.id = QStringLiteral("tour-bristol"),
                                             .name = QStringLiteral("Bristol International"),
                                             .closingDate = closing.toUTC(),
                                             .hasFIAPPatronage = true,
                                             .fiapReference = QStringLiteral("2026/101")}));
        // Two salons with the same name, so a row naming "Twin Salon" matches both.
        for (const char *id : {"tour-twin-1", "tour-twin-2"})
            salons.push_back(SalonModel::create({.id = QString::fromLatin1(id), .name = QStringLiteral("Twin Salon")}));
        images.push_back(ImageModel::create({.id = QStringLiteral("tour-tide"), .title = QStringLiteral("Morning Tide")}));
        images.push_back(ImageModel::create({.id = QStringLiteral("tour-print"), .title = QStringLiteral("Evening Print")}));
        EntryModel::Fields entry;
        entry.id = QStringLiteral("tour-entry");
        entry.entryClassValue = QStringLiteral("Open Mono");
        entry.imageTypeValue = QStringLiteral("Pr");
        entry.statusValue = QStringLiteral("Acceptance");
        // front() is the Bristol salon and back() is the "Evening Print" image, so this entry
        // repeats the fixture's second row.
        entry.salon = salons.front().get();
        entry.image = images.back().get();
        entries.push_back(EntryModel::create(entry));
    }

    // The raw pointers stay valid only while the TourRecords they came from is alive.
    template <typename T>
    static QList<T *> pointers(const std::vector<std::shared_ptr<T>> &records)
    {
        QList<T *> list;
        for (const auto &record : records)
            list.append(record.get());
        return list;
    }
};

void csvImportTour(TourContext &tour)
{
    // Held for the whole function, so the pointers given to the analysis stay valid while the
    // preview is shown.
    const TourRecords records;
    VelorineCSVImportError error;
    const auto reading = VelorineCSVImport::readCSVData(QByteArray(fixture), &error);
    // A CSV read failure marks the tour as failed and ends this step.
    tour.ok &= reading.has_value();
    if (!reading)
        return;
    const CSVImportAnalysisResult result = VelorineCSVImport::analyse(
        QStringLiteral("/home/photographer/Salon History.csv"), *reading, TourRecords::pointers(records.salons),
        TourRecords::pointers(records.images), TourRecords::pointers(records.entries));

    // The callbacks do nothing and answer false, so the preview is only shown.
    auto *preview = new VelorineCSVImportPreviewView(result, [] {}, [](const CSVImportAnalysisResult &) { return false; });
    // The preview deletes itself when it is closed at the end of the step.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->show();
    tour.settle();
    tour.save(preview, QStringLiteral("csv-import-preview"));

    // One picker choice, as the user makes it: the columns are fitted again around the option.
    QAbstractItemModel *cells = preview->table()->model();
    bool chosen = false;
    // Stops at the first picker cell that has two or more options and selects its last option. The
    // step counts as done only if the model accepts that choice.
    for (int row = 0; row < cells->rowCount() && !chosen; ++row) {
        for (int column = 0; column < cells->columnCount() && !chosen; ++column) {
            const QModelIndex cell = cells->index(row, column);
            const QStringList options = cell.data(CSVImportPreviewTableModel::pickerOptionsRole).toStringList();
            if (!cell.data(CSVImportPreviewTableModel::isPickerRole).toBool() || options.size() < 2)
                continue;
            chosen = cells->setData(cell, int(options.size()) - 1, CSVImportPreviewTableModel::pickerIndexRole);
        }
    }
    tour.ok &= chosen;
    tour.settle();
    tour.save(preview, QStringLiteral("csv-import-preview-after-a-choice"));

    // resolveSelectedRow() acts on the selection, so the row is selected and the event loop
    // settled first.
    preview->table()->selectRow(4);
    tour.settle();
    preview->resolveSelectedRow();
    // A longer settle than the other steps, so the resolver window can open before it is looked
    // up.
    tour.settle(300);
    if (CSVImportRowResolverView *resolver = preview->resolver()) {
        tour.save(resolver, QStringLiteral("csv-import-resolver"));
        // The resolver is closed before the preview that opened it.
        resolver->close();
    } else {
        tour.ok = false;
    }
    preview->close();
    tour.settle();
}

const bool csvImportRegistered = TourSteps::add(70, QStringLiteral("csv import"), &csvImportTour);

} // namespace
