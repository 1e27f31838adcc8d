// The workbook import's tour: the review window over a generated workbook whose rows meet the
// restored career in every way (ready, new, duplicate, needing review of class, result and
// image), then with a bulk checkbox on and with rows settled.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "PixorooWorkbookGenerator.h"
#include "TourSteps.h"
#include "app/AppServices.h"
#include "app/VelorineApplication.h"
#include "import/FIAPPixorooImportAnalysis.h"
#include "import/FIAPPixorooImportCoordinator.h"
#include "import/FIAPPixorooImportPreviewView.h"
#include "import/FIAPPixorooImportTableModel.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "store/ModelContainer.h"

namespace {

using Column = FIAPPixorooImportPreviewState::Column;

// The section text of a class, as Pixoroo writes it.
QString sectionName(EntryClass entryClass)
{
    // Only the two classes whose section text differs from their raw value are mapped here; every
    // other class, including the other two the tour uses, is written as its raw value.
    switch (entryClass) {
    case EntryClass::openMono: return QStringLiteral("Monochrome");
    case EntryClass::scapes: return QStringLiteral("Landscape");
    default: return rawValue(entryClass);
    }
}

// Each row has six cells, in this order: salon reference, salon name, section text, image title, a
// YES/NO cell, and an award text that is empty where there is none.
QList<QStringList> tourRows(ModelContext &context)
{
    QList<QStringList> rows;
    // A stored projected-image entry of a class Pixoroo names: the same row is a duplicate.
    for (const EntryModel *entry : context.fetchEntries()) {
        const EntryClass entryClass = entry->entryClass();
        const bool named = entryClass == EntryClass::nature || entryClass == EntryClass::openColour
                           || entryClass == EntryClass::openMono || entryClass == EntryClass::scapes;
        // Skips an entry unless it has a salon with a non-empty reference, an image and the
        // projected image type, since every row built from it reads these.
        if (!named || !entry->salon() || !entry->image() || entry->imageType() != ImageType::projectedImage
            || entry->salon()->fiapReference().isEmpty())
            continue;
        const SalonModel *salon = entry->salon();
        const ImageModel *image = entry->image();
        rows.append({salon->fiapReference(), salon->name(), sectionName(entryClass), image->title(), QStringLiteral("YES"),
                     QString()});
        // Same salon and title under "Street", a section that is not one of the four classes the
        // filter accepts, this time with an award text.
        rows.append({salon->fiapReference(), salon->name(), QStringLiteral("Street"), image->title(),
                     QStringLiteral("YES"), QStringLiteral("FIAP Gold Medal")});
        // Only the first space-separated word of the title is kept, so the title matches the
        // stored image's only in part; for example "Morning Light" gives "Morning", and a title
        // with no space is kept whole.
        const QString firstWord = image->title().section(u' ', 0, 0);
        rows.append({salon->fiapReference(), salon->name(), QStringLiteral("Nature"), firstWord, QStringLiteral("YES"),
                     QString()});
        break;
    }
    // Fixed rows that do not come from the store; this reference is written without the slash that
    // the next rows of the same salon name use.
    rows.append({QStringLiteral("2026114"), QStringLiteral("Harbour Lights International 2026"),
                 QStringLiteral("Open Colour"), QStringLiteral("Tidal Glass"), QStringLiteral("YES"), QString()});
    // Three rows share the section text "Colour", which rowWith later looks for to turn on the
    // bulk class checkbox.
    for (const QString &title : {QStringLiteral("Red Door"), QStringLiteral("Blue Hour"), QStringLiteral("Salt Flats")})
        rows.append({QStringLiteral("2026/114"), QStringLiteral("Harbour Lights International 2026"),
                     QStringLiteral("Colour"), title, QStringLiteral("YES"), QString()});
    rows.append({QStringLiteral("2026/114"), QStringLiteral("Harbour Lights International 2026"), QStringLiteral("16"),
                 QStringLiteral("Morning Ferry"), QStringLiteral("YES"), QStringLiteral("FIAP Ribbon")});
    // The YES/NO cell is left empty in one of these rows and set to "NO" in the other.
    rows.append({QStringLiteral("2026/115"), QStringLiteral("Northern Circuit"), QStringLiteral("Portrait"),
                 QStringLiteral("The Fisherman"), QString(), QString()});
    rows.append({QStringLiteral("2026/115"), QStringLiteral("Northern Circuit"), QStringLiteral("Street"),
                 QStringLiteral("Rain on the Quay"), QStringLiteral("NO"), QString()});
    return rows;
}

void workbookImportTour(TourContext &tour)
{
    const AppServices &services = tour.velorine.services();
    ModelContext &context = services.container->mainContext();
    // The temporary folder, and the workbook written into it, are removed when the step returns.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Pixoroo FIAP Results 2026.xlsx"));
    QFile file(path);
    // The `&=` keeps any earlier failure. Short-circuiting means nothing is written if open fails,
    // and `> 0` treats both a write of no bytes and an error (-1) as a failure.
    tour.ok &= file.open(QIODevice::WriteOnly)
               && file.write(PixorooWorkbookGenerator::package(
                      {PixorooWorkbookGenerator::pixorooSheet(QStringLiteral("FIAP Results"), tourRows(context))}))
                      > 0;
    // Closing flushes the bytes to disk before readWorkbook opens the same path.
    file.close();
    FIAPPixorooWorkbookReadFailure failure;
    const auto reading = FIAPPixorooImport::readWorkbook(path, &failure);
    tour.ok &= reading.has_value();
    // With no reading there is nothing to review; tour.ok is already false by this point.
    if (!reading)
        return;

    auto *coordinator = new FIAPPixorooImportCoordinator(*services.container, *services.backupManager,
                                                         *services.alerts, *services.filePanels);
    FIAPPixorooImportPreviewView *view = coordinator->presentPreview(
        FIAPPixorooImport::analyse(path, *reading, context.fetchSalons(), context.fetchImages(), context.fetchEntries()));
    // Waits longer than the default 150 ms so the newly opened window can lay out and paint before
    // its first screenshot.
    tour.settle(300);
    tour.save(view, QStringLiteral("workbook-import-review"));

    FIAPPixorooImportTableModel *model = view->model();
    // Returns the index, in the review state's order, of the first row whose source section text
    // equals the argument exactly, or -1 if there is none; "Open Colour" does not match "Colour".
    const auto rowWith = [&](const QString &section) {
        for (qsizetype row = 0; row < view->state().rowCount(); ++row) {
            if (view->state().analysed().rows[row].sourceRow->value(PixorooHeading::sectionName) == section)
                return int(row);
        }
        return -1;
    };
    const int colourRow = rowWith(QStringLiteral("Colour"));
    // When no row matches, the bulk checkbox stays off and the second screenshot shows the review
    // unchanged.
    if (colourRow >= 0)
        model->setData(model->index(colourRow, int(Column::review)), true, FIAPPixorooImportTableModel::BulkEntryClassRole);
    tour.settle();
    tour.save(view, QStringLiteral("workbook-import-bulk-class"));

    // Settles every row through the model, as the pickers would: the last image option, a ribbon
    // result, and the portrait class. For example, three image options give index 2.
    for (int row = 0; row < model->rowCount(); ++row) {
        const auto controls = view->state().reviewControls(row);
        if (controls.hasImagePicker)
            model->setData(model->index(row, int(Column::review)), int(controls.imageOptions.size() - 1),
                           FIAPPixorooImportTableModel::ImageOptionRole);
        if (view->state().hasResultPicker(row))
            model->setData(model->index(row, int(Column::result)), rawValue(EntryStatus::fiapRibbon), Qt::EditRole);
        // A row that shows a bulk checkbox keeps its class picker untouched here.
        if (view->state().hasEntryClassPicker(row) && !controls.hasBulkCheckbox)
            model->setData(model->index(row, int(Column::entryClass)), rawValue(EntryClass::portrait), Qt::EditRole);
    }
    tour.settle();
    tour.save(view, QStringLiteral("workbook-import-settled"));
    // Closes the review and waits, so the window is gone before the next step runs.
    view->close();
    tour.settle();
}

// Registered during static initialisation; order 60 puts this step after every step with a lower
// order.
const bool registered = TourSteps::add(60, QStringLiteral("workbook import"), &workbookImportTour);

} // namespace
