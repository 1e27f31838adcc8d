/*
 * Drives the Images library: it keeps the stored images sorted by composed title, filters them by
 * the search text, and tracks the selected image's identifier, the create and unsaved-changes
 * lock, and pending rename or deletion requests. Store changes, navigation requests and menu
 * commands arrive through signals. While hidden, the controller only records that the store
 * changed; showAgain resets the transient state and show restores a selection. Every selection
 * change goes through setSelectedImageID, which remembers the identifier, publishes selection and
 * lock to the navigation state and draft flag, and emits changed.
 */
#include "workspaces/images/ImageLibraryController.h"

#include <QDateTime>

#include "models/ImageModel.h"
#include "platform/AlertPresenter.h"
#include "platform/StableSort.h"
#include "platform/TextServices.h"
#include "platform/UserDefaults.h"
#include "settings/ImagesSettings.h"
#include "store/ModelContext.h"
#include "workspaces/AppNavigationState.h"

namespace {

struct ListedImage {
    ImageModel *image;
    QString composedTitle;
};

} // namespace

ImageLibraryController::ImageLibraryController(ModelContext &context, AppNavigationState &navigation,
                                               UserDefaults &defaults, AlertPresenter &alerts,
                                               DraftFlagBinding draftFlag, QObject *parent)
    : QObject(parent), m_context(context), m_navigation(navigation), m_defaults(defaults), m_alerts(alerts),
      m_draftFlag(std::move(draftFlag))
{
    // The list is loaded before any signal is connected, so the first change compares against real
    // contents.
    reloadImages();
    // While hidden the reload is only noted for showAgain. Otherwise the identifier order before
    // and after the reload is compared; a rename that re-sorts the list also counts as a change
    // and triggers a selection repair.
    connect(&m_context, &ModelContext::didChange, this, [this] {
        if (m_hidden) {
            m_storeChangedWhileHidden = true;
            return;
        }
        QStringList before;
        for (ImageModel *image : std::as_const(m_images))
            before.append(image->id());
        reloadImages();
        QStringList after;
        for (ImageModel *image : std::as_const(m_images))
            after.append(image->id());
        if (before != after) {
            repairSelection();
            publishSelection();
        }
        Q_EMIT storeChanged();
        // A renamed image may have left the search's results.
        if (!followListedImages())
            Q_EMIT changed();
    });
    // Requests and commands are ignored while hidden; show applies whichever is still pending when
    // the window is shown.
    connect(&m_navigation, &AppNavigationState::requestedImageIDChanged, this, [this] {
        if (!m_hidden)
            applyRequestedImage();
    });
    connect(&m_navigation, &AppNavigationState::commandRequestChanged, this, [this] {
        if (m_hidden)
            return;
        if (const auto request = m_navigation.commandRequest())
            handleCommandRequest(*request);
    });
}

ImageLibraryController::~ImageLibraryController() = default;

void ImageLibraryController::reloadImages()
{
    std::vector<ListedImage> listed;
    const QList<ImageModel *> stored = m_context.fetchImages();
    listed.reserve(std::size_t(stored.size()));
    // Each image is paired with its composed title so that the sort and the folding key work on
    // the same form.
    for (ImageModel *image : stored)
        listed.push_back({image, image->title().normalized(QString::NormalizationForm_C)});
    // Plain code-point order of the composed titles; the merge sort keeps equal titles in store
    // order.
    stableSortInPlace(listed, [](const ListedImage &a, const ListedImage &b) {
        return TextServices::codePointCompare(a.composedTitle, b.composedTitle) < 0;
    });
    // m_foldedTitles is rebuilt index for index with m_images; filteredImages relies on the two
    // lists staying parallel.
    m_images.clear();
    m_foldedTitles.clear();
    for (const ListedImage &entry : listed) {
        m_images.append(entry.image);
        m_foldedTitles.append(TextServices::caseFoldingKey(entry.composedTitle));
    }
    m_keyIndex = MasterImageKeyIndex(m_images);
    // A pending rename or deletion whose image has left the list is dropped, so a later
    // confirmation cannot act on it.
    if (m_imageBeingRenamed && !m_images.contains(m_imageBeingRenamed))
        m_imageBeingRenamed = nullptr;
    if (m_imageDeletionRequest && !m_images.contains(m_imageDeletionRequest))
        m_imageDeletionRequest = nullptr;
}

void ImageLibraryController::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    // When followListedImages moved the selection it has already published and emitted through
    // setSelectedImageID. It returns true only in that case.
    if (followListedImages())
        return;
    // The current image may be the first listed one, which the search changes.
    publishSelection();
    Q_EMIT changed();
}

bool ImageLibraryController::followListedImages()
{
    // While locked the detail holds the create editor or unsaved notes, which only their own
    // buttons end.
    if (isLocked() || !m_selectedImageID)
        return false;
    // Returns false when the selected image is still listed. Otherwise the selection moves to the
    // first listed image, or to none when nothing matches.
    const QList<ImageModel *> listed = filteredImages();
    if (listed.contains(imageWithID(*m_selectedImageID)))
        return false;
    setSelectedImageID(listed.isEmpty() ? std::nullopt : std::optional<QString>(listed.constFirst()->id()));
    return true;
}

QList<ImageModel *> ImageLibraryController::filteredImages() const
{
    // Without regard to case under full case folding ("STRASSE" finds "Straße"); accents count.
    const QString wanted = TextServices::caseFoldingKey(TextServices::trimmed(m_searchText));
    if (wanted.isEmpty())
        return m_images;
    QList<ImageModel *> result;
    for (qsizetype i = 0; i < m_images.size(); ++i) {
        if (m_foldedTitles.at(i).contains(wanted))
            result.append(m_images.at(i));
    }
    return result;
}

ImageModel *ImageLibraryController::imageWithID(const QString &id) const
{
    for (ImageModel *image : m_images) {
        if (image->id() == id)
            return image;
    }
    return nullptr;
}

ImageModel *ImageLibraryController::selectedImage() const
{
    // An identifier is resolved even when the search hides its image, and yields null when no
    // image has it. Only with no identifier does the first listed image stand in.
    if (m_selectedImageID)
        return imageWithID(*m_selectedImageID);
    const QList<ImageModel *> listed = filteredImages();
    return listed.isEmpty() ? nullptr : listed.constFirst();
}

void ImageLibraryController::setSelectedImageID(const std::optional<QString> &id)
{
    if (id == m_selectedImageID)
        return;
    m_selectedImageID = id;
    // An image chosen while the search hides it (a request, a new image) is listed again.
    if (ImageModel *chosen = id ? imageWithID(*id) : nullptr; chosen && !filteredImages().contains(chosen))
        m_searchText.clear();
    // Taken before the unsaved flag is reset, so that ending unsaved changes by choosing another
    // image republishes the lock.
    const bool wasLocked = isLocked();
    m_selectedImageHasUnsavedChanges = false;
    // Clearing the selection writes nothing, so the last remembered image survives.
    if (id)
        ImagesSettings::lastSelectedImageID.write(m_defaults, *id);
    publishSelection();
    if (wasLocked != isLocked())
        publishLock();
    Q_EMIT changed();
}

void ImageLibraryController::setSelectedImageHasUnsavedChanges(bool unsaved)
{
    if (unsaved == m_selectedImageHasUnsavedChanges)
        return;
    m_selectedImageHasUnsavedChanges = unsaved;
    publishLock();
    Q_EMIT changed();
}

void ImageLibraryController::publishSelection()
{
    // True while any image is current, whether selected or shown as the first listed one.
    m_navigation.setHasSelectedImage(selectedImage() != nullptr);
}

void ImageLibraryController::publishLock()
{
    m_draftFlag.setValue(isLocked());
}

void ImageLibraryController::beginCreating()
{
    if (isLocked())
        return;
    m_isCreating = true;
    publishLock();
    Q_EMIT changed();
}

void ImageLibraryController::cancelCreating()
{
    if (!m_isCreating)
        return;
    m_isCreating = false;
    publishLock();
    Q_EMIT changed();
}

void ImageLibraryController::requestRename(ImageModel *image)
{
    // Ignored without an image or while locked. The request stays until finishRename clears it, or
    // until a reload no longer lists the image.
    if (!image || isLocked())
        return;
    m_imageBeingRenamed = image;
    Q_EMIT renameRequested();
}

void ImageLibraryController::finishRename()
{
    m_imageBeingRenamed = nullptr;
}

void ImageLibraryController::requestDeletion(ImageModel *image)
{
    if (!image || isLocked())
        return;
    m_imageDeletionRequest = image;
    Q_EMIT deletionRequested();
}

void ImageLibraryController::cancelDeletion()
{
    m_imageDeletionRequest = nullptr;
}

bool ImageLibraryController::confirmDeletion()
{
    // The request is cleared before deleting, so each confirmation acts at most once; with nothing
    // pending it returns false.
    ImageModel *image = m_imageDeletionRequest;
    m_imageDeletionRequest = nullptr;
    return image && deleteImage(image);
}

QString ImageLibraryController::deletionTitle() const
{
    if (!m_imageDeletionRequest)
        return QStringLiteral("Delete Image?");
    return QStringLiteral("Delete “") + m_imageDeletionRequest->title() + QStringLiteral("”?");
}

QString ImageLibraryController::deletionMessage(const ImageModel *image)
{
    // A null image counts as having no entries. Example: 1 gives "used by 1 salon entry" and 3
    // gives "used by 3 salon entries".
    const qint64 count = image ? image->entries().size() : 0;
    if (count == 0)
        return QStringLiteral("This removes the master image from the Images library.");
    return QStringLiteral("This image is used by %1 salon %2.\n\n"
                          "Deleting it will also remove those linked salon entries and their recorded results.")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("entry") : QStringLiteral("entries"));
}

QString ImageLibraryController::entryCountText(qint64 count)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? QStringLiteral("entry") : QStringLiteral("entries"));
}

bool ImageLibraryController::insertImage(const QString &title, const QString &notes,
                                         const QString &originalFilename,
                                         const std::optional<QByteArray> &thumbnailData)
{
    auto image = ImageModel::create({
        .id = TextServices::newUUIDString(),
        .title = title,
        .originalFilename = originalFilename,
        .thumbnailData = thumbnailData,
        .notes = notes,
        .dateAdded = QDateTime::currentDateTimeUtc(),
    });
    m_context.insert(image);
    // On a failed save the insert is rolled back, an alert shows the store's description, and the
    // selection is left as it was.
    if (const std::optional<StoreError> error = m_context.save()) {
        m_context.rollback();
        m_alerts.showErrorAlert(QStringLiteral("Image Not Created"), error->description());
        return false;
    }
    // A search is kept: the new image is selected when the search lists it; otherwise the
    // selection stays on a listed image, or on none.
    if (filteredImages().contains(image.get()))
        setSelectedImageID(image->id());
    else
        setSelectedImageID(listedOrFirstListedImageID(m_selectedImageID));
    return true;
}

bool ImageLibraryController::createImage(const QString &title, const QString &notes,
                                         const QString &originalFilename,
                                         const std::optional<QByteArray> &thumbnailData)
{
    if (!insertImage(title, notes, originalFilename, thumbnailData))
        return false;
    // Only this path ends create mode; createImageAndAddAnother leaves m_isCreating set, so the
    // editor stays open for the next image.
    m_isCreating = false;
    publishLock();
    publishSelection();
    Q_EMIT changed();
    return true;
}

bool ImageLibraryController::createImageAndAddAnother(const QString &title, const QString &notes,
                                                      const QString &originalFilename,
                                                      const std::optional<QByteArray> &thumbnailData)
{
    return insertImage(title, notes, originalFilename, thumbnailData);
}

bool ImageLibraryController::deleteImage(ImageModel *image)
{
    if (!image)
        return false;
    const QString deletedID = image->id();
    // The image selected afterwards, whichever image was deleted. Without a search: the first
    // image other than the deleted one. With a search, which is kept: the match after the deleted
    // one, the one before it when it was the last, or none; a deleted image the search hides is
    // followed by the first match.
    std::optional<QString> next;
    const QList<ImageModel *> listed = filteredImages();
    // The neighbour rule applies only while a non-blank search lists the image. Example: with
    // matches A, B, C, deleting B selects C, deleting C selects B, and deleting a sole match
    // leaves none. Without a search, deleting the first image A selects the next one.
    const qsizetype at = TextServices::trimmed(m_searchText).isEmpty() ? -1 : listed.indexOf(image);
    if (at >= 0) {
        if (at + 1 < listed.size())
            next = listed.at(at + 1)->id();
        else if (at > 0)
            next = listed.at(at - 1)->id();
    } else {
        for (ImageModel *candidate : listed) {
            if (candidate->id() != deletedID) {
                next = candidate->id();
                break;
            }
        }
    }
    const std::optional<QString> selectedBefore = m_selectedImageID;
    // Moved before the save, so that the store's change finds a selection that still exists.
    if (m_selectedImageID == deletedID)
        setSelectedImageID(next);
    m_context.remove(image);
    if (const std::optional<StoreError> error = m_context.save()) {
        m_context.rollback();
        // On failure the earlier selection is restored along with the rolled-back store.
        setSelectedImageID(selectedBefore);
        m_alerts.showErrorAlert(QStringLiteral("Image Not Deleted"), error->description());
        return false;
    }
    // Runs whether or not the deleted image was selected, so the selection always moves to the
    // chosen neighbour; setSelectedImageID does nothing if it is already there.
    setSelectedImageID(next);
    publishSelection();
    Q_EMIT changed();
    return true;
}

void ImageLibraryController::show()
{
    // A requested image is applied first, so restoreSelection, which acts only on an empty
    // selection, does not override it. Lock and selection are then published, and a pending
    // command is handled last.
    applyRequestedImage();
    restoreSelection();
    publishLock();
    publishSelection();
    if (const auto request = m_navigation.commandRequest())
        handleCommandRequest(*request);
}

void ImageLibraryController::hide()
{
    // Only the flag is set; signal handlers check it and defer their work.
    m_hidden = true;
}

void ImageLibraryController::showAgain()
{
    m_hidden = false;
    // A store change missed while hidden is reloaded before the selection is chosen again.
    if (m_storeChangedWhileHidden) {
        m_storeChangedWhileHidden = false;
        reloadImages();
        Q_EMIT storeChanged();
    }
    // Cleared without storing anything: the last selected image stays remembered.
    m_searchText.clear();
    m_selectedImageID.reset();
    m_isCreating = false;
    m_selectedImageHasUnsavedChanges = false;
    m_imageBeingRenamed = nullptr;
    m_imageDeletionRequest = nullptr;
    show();
    Q_EMIT changed();
}

void ImageLibraryController::applyRequestedImage()
{
    const std::optional<QString> requested = m_navigation.requestedImageID();
    // A request naming no current image stays pending rather than being consumed.
    if (!requested || !imageWithID(*requested))
        return;
    setSelectedImageID(*requested);
    m_navigation.setRequestedImageID(std::nullopt);
}

std::optional<QString> ImageLibraryController::rememberedOrFirstImageID() const
{
    // An empty stored value means nothing is remembered; a remembered image that is missing or
    // unlisted gives way to the first listed image.
    const QString remembered = ImagesSettings::lastSelectedImageID.read(m_defaults);
    return listedOrFirstListedImageID(remembered.isEmpty() ? std::nullopt : std::optional<QString>(remembered));
}

std::optional<QString> ImageLibraryController::listedOrFirstListedImageID(const std::optional<QString> &id) const
{
    const QList<ImageModel *> listed = filteredImages();
    // The identifier is kept only when its image exists and the search lists it; otherwise the
    // first listed image, or none.
    if (ImageModel *image = id ? imageWithID(*id) : nullptr; image && listed.contains(image))
        return id;
    if (listed.isEmpty())
        return std::nullopt;
    return listed.constFirst()->id();
}

void ImageLibraryController::restoreSelection()
{
    if (m_selectedImageID)
        return;
    setSelectedImageID(rememberedOrFirstImageID());
}

void ImageLibraryController::repairSelection()
{
    // Unlike restoreSelection, this also replaces an identifier whose image is gone.
    if (m_selectedImageID && imageWithID(*m_selectedImageID))
        return;
    setSelectedImageID(rememberedOrFirstImageID());
}

void ImageLibraryController::handleCommandRequest(const AppCommandRequest &request)
{
    // Commands for other sections are ignored. A command refused while locked or without a
    // selection is not completed.
    if (m_navigation.selectedSection() != AppSection::images)
        return;
    switch (request.command) {
    case AppCommand::newImage:
        if (isLocked())
            return;
        beginCreating();
        break;
    case AppCommand::renameImage:
        if (!selectedImage() || isLocked())
            return;
        requestRename(selectedImage());
        break;
    case AppCommand::deleteImage:
        if (!selectedImage() || isLocked())
            return;
        requestDeletion(selectedImage());
        break;
    default: return;
    }
    m_navigation.completeCommand(request.id);
}
