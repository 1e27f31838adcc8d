// The Images section's tour: the library with an image's detail, its history and notes, a search
// that finds nothing, the create editor with a duplicate warning, the rename sheet with its
// warning, a narrow detail and a detail with unsaved notes.

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include "TourSteps.h"
#include "app/AppServices.h"
#include "app/MainWindow.h"
#include "app/VelorineApplication.h"
#include "images/ImageLibraryView.h"
#include "images/ImageRecordDetailView.h"
#include "images/MasterImageEditorView.h"
#include "images/RenameMasterImageView.h"
#include "models/ImageModel.h"
#include "store/ModelContainer.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/images/ImageLibraryController.h"

namespace {

// Searches the main window's descendants for the library view; with no window it returns null, and
// the tour then records a failure and stops.
ImageLibraryView *libraryView(TourContext &tour)
{
    return tour.window ? tour.window->findChild<ImageLibraryView *>() : nullptr;
}

// An image with the most entries, so the history has rows to show.
ImageModel *busiestImage(ImageLibraryController &library)
{
    ImageModel *busiest = nullptr;
    // Only images with thumbnail data compete, and the strict comparison keeps the earlier one on
    // a tie: entry counts 3 (no thumbnail), 2 and 5 pick the five. With no thumbnails at all the
    // first image is used, and null comes back only for an empty library.
    for (ImageModel *image : library.images()) {
        if (image->thumbnailData() && (!busiest || image->entries().size() > busiest->entries().size()))
            busiest = image;
    }
    return busiest ? busiest : (library.images().isEmpty() ? nullptr : library.images().constFirst());
}

void scrollDetailToEnd(ImageRecordDetailView *detail)
{
    if (auto *scroll = detail->findChild<QScrollArea *>()) {
        // Scrolling to the maximum brings the history and notes at the bottom of the detail into
        // the shot.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    }
}

void imagesTour(TourContext &tour)
{
    tour.navigation.setSelectedSection(AppSection::images);
    tour.settle(300);
    ImageLibraryView *view = libraryView(tour);
    tour.ok &= view != nullptr;
    if (!view)
        return;
    ImageLibraryController &library = view->library();
    // With an empty library nothing is selected, and the detail shots below run only when the view
    // has a detail.
    if (ImageModel *image = busiestImage(library))
        library.setSelectedImageID(image->id());
    tour.settle(300);
    tour.save(tour.window, QStringLiteral("images-library"));
    if (ImageRecordDetailView *detail = view->detail()) {
        scrollDetailToEnd(detail);
        tour.settle();
        tour.save(tour.window, QStringLiteral("images-library-history-and-notes"));
        // Appending text leaves the notes unsaved for the next shot; cancelChanges afterwards
        // discards the edit so later steps see the stored notes.
        detail->notesField()->setPlainText(detail->notesField()->toPlainText() + QStringLiteral("Printed on baryta."));
        if (auto *scroll = detail->findChild<QScrollArea *>())
            scroll->verticalScrollBar()->setValue(0);
        tour.settle();
        tour.save(tour.window, QStringLiteral("images-detail-unsaved-notes"));
        detail->cancelChanges();
        tour.settle();
    }

    // A title no image has, so the list shows its empty state; clearing it afterwards restores the
    // full list before the editor opens.
    view->searchField()->setText(QStringLiteral("no image has this title"));
    tour.settle();
    tour.save(tour.window, QStringLiteral("images-search-finds-nothing"));
    view->searchField()->clear();
    tour.settle();

    // The editor with a photograph and a title that another image has.
    library.beginCreating();
    tour.settle(300);
    if (MasterImageEditorView *editor = view->editor()) {
        // The temporary folder lives until the end of this block, so the JPEG stays on disk while
        // the editor takes it and is removed once the editor is cancelled.
        QTemporaryDir folder;
        QImage picture(1200, 800, QImage::Format_RGB32);
        QPainter painter(&picture);
        painter.fillRect(picture.rect(), QColor(0x3a, 0x6e, 0x8f));
        painter.fillRect(QRect(0, 520, 1200, 280), QColor(0xd9, 0xb3, 0x6c));
        painter.setBrush(QColor(0xf4, 0xe0, 0x9c));
        painter.drawEllipse(QPoint(860, 300), 110, 110);
        painter.end();
        const QString path = folder.filePath(QStringLiteral("Dunes at Dusk.jpg"));
        picture.save(path, "JPEG");
        editor->takeDroppedFiles({QUrl::fromLocalFile(path)});
        // The first image's title in capitals with a trailing space gives the editor a variant of
        // an existing title for the duplicate-warning shot.
        if (!library.images().isEmpty())
            editor->setTitle(library.images().constFirst()->title().toUpper() + QStringLiteral(" "));
        tour.settle();
        tour.save(tour.window, QStringLiteral("images-editor-duplicate-warning"));
        // Cancelling leaves the library without the new image for the steps that follow.
        editor->cancelButton()->click();
        tour.settle();
    }

    // The rename sheet, proposing another image's title.
    library.requestRename(library.selectedImage());
    tour.settle();
    if (RenameMasterImageView *sheet = view->renameSheet()) {
        if (library.images().size() > 1) {
            // Picks the first image's title unless that image is the selected one, then the
            // second's; the size check guarantees index 1 exists.
            const QString other = library.images().at(library.images().constFirst() == library.selectedImage() ? 1 : 0)->title();
            sheet->titleField()->setText(other);
            // setText does not emit textEdited, which comes only from user edits, so it is emitted
            // by hand for whatever the sheet does while the user types.
            Q_EMIT sheet->titleField()->textEdited(other);
        }
        tour.settle();
        tour.save(sheet, QStringLiteral("images-rename-sheet-duplicate"));
        sheet->reject();
        tour.settle();
    }

    // A narrow detail: the preview above the overview and a history that scrolls sideways.
    if (ImageModel *image = library.selectedImage()) {
        // A separate detail built on the stack for the selected image, shown at a narrow 720 wide
        // and destroyed when the block ends.
        ImageRecordDetailView narrow(*image, true, tour.velorine.services().container->mainContext(), tour.navigation,
                                     *tour.velorine.services().alerts, {});
        narrow.resize(720, 1100);
        narrow.show();
        tour.settle(300);
        tour.save(&narrow, QStringLiteral("images-detail-narrow"));
    }

    // Returns to Salons so the following step starts from a known section.
    tour.navigation.setSelectedSection(AppSection::salons);
    tour.settle();
}

// The constant exists so that TourSteps::add runs during static initialization.
const bool imagesRegistered = TourSteps::add(40, QStringLiteral("images"), &imagesTour);

} // namespace
