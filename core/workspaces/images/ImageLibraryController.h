#pragma once

// The logic of the Images section: the master image library in title order, its search, the
// current image, the lock while an image is created or edited, the Image menu's commands, the
// image another section asks for, the last selected image kept in the defaults, and creating and
// deleting images.
//
// The library lists every image by title in plain code-point order (case-sensitive, so "Zebra"
// comes before "apple"), images with equal titles in store order. The current image is the
// selected one, or the first listed when nothing is selected. The library is locked while the
// create editor is open or the image detail holds unsaved notes; it publishes the lock through
// its draft flag and whether an image is current into the navigation state.
//
// Every failed save is rolled back, keeps what the user gave and is reported with an alert titled
// after the operation and the store error's text. Everything runs on the main thread.

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

#include "workspaces/DraftFlagBinding.h"
#include "workspaces/images/MasterImageKeyIndex.h"

class AlertPresenter;
class AppNavigationState;
class ImageModel;
class ModelContext;
class UserDefaults;
struct AppCommandRequest;

class ImageLibraryController : public QObject
{
    Q_OBJECT

public:
    ImageLibraryController(ModelContext &context, AppNavigationState &navigation, UserDefaults &defaults,
                           AlertPresenter &alerts, DraftFlagBinding draftFlag, QObject *parent = nullptr);
    ~ImageLibraryController() override;

    ModelContext &context() const { return m_context; }
    AppNavigationState &navigation() const { return m_navigation; }
    AlertPresenter &alerts() const { return m_alerts; }

    // Every image, in the library's order.
    const QList<ImageModel *> &images() const { return m_images; }
    // The keys of every image's title and file name, rebuilt when the store changes.
    const MasterImageKeyIndex &keyIndex() const { return m_keyIndex; }

    const QString &searchText() const { return m_searchText; }
    // A selected image that the new search hides gives way to the first listed image, or to none,
    // unless the library is locked: the detail shows a listed image or nothing.
    void setSearchText(const QString &text);
    // The images whose title contains the trimmed search text, ignoring case only (an "e" does not
    // find an "é"); every image for a blank search.
    QList<ImageModel *> filteredImages() const;

    const std::optional<QString> &selectedImageID() const { return m_selectedImageID; }
    // Selects an image (or nothing). A change lowers the unsaved-notes flag, stores a chosen
    // identifier as the last selected image and republishes whether an image is current. An image
    // that the search hides clears the search, so that the list shows the image the detail does.
    void setSelectedImageID(const std::optional<QString> &id);
    // The selected image among all images, or the first listed image when nothing is selected.
    ImageModel *selectedImage() const;
    ImageModel *imageWithID(const QString &id) const;

    bool isCreating() const { return m_isCreating; }
    bool selectedImageHasUnsavedChanges() const { return m_selectedImageHasUnsavedChanges; }
    void setSelectedImageHasUnsavedChanges(bool unsaved);
    bool isLocked() const { return m_isCreating || m_selectedImageHasUnsavedChanges; }

    // "New": opens the create editor unless the library is locked.
    void beginCreating();
    // The editor's "Cancel".
    void cancelCreating();

    // The rename sheet's image while it is shown.
    ImageModel *imageBeingRenamed() const { return m_imageBeingRenamed; }
    void requestRename(ImageModel *image);
    void finishRename();

    // The image whose deletion waits for confirmation.
    ImageModel *imageDeletionRequest() const { return m_imageDeletionRequest; }
    void requestDeletion(ImageModel *image);
    void cancelDeletion();
    // Deletes the requested image and clears the request; false when nothing was deleted.
    bool confirmDeletion();
    // "Delete “T”?", or "Delete Image?" while no deletion is requested.
    QString deletionTitle() const;
    static QString deletionMessage(const ImageModel *image);
    // "1 entry", "0 entries", "2 entries".
    static QString entryCountText(qint64 count);

    // Stores a new image and, when stored, selects it (when the search lists it; otherwise the
    // search stays, and so does a listed selection, else the first listed image or none) and
    // closes the editor. On failure the store is rolled back, the editor stays open and an alert
    // says why. True when stored.
    bool createImage(const QString &title, const QString &notes, const QString &originalFilename,
                     const std::optional<QByteArray> &thumbnailData);
    // As createImage, but the editor stays open for the next image.
    bool createImageAndAddAnother(const QString &title, const QString &notes, const QString &originalFilename,
                                  const std::optional<QByteArray> &thumbnailData);
    // Deletes the image and its entries in one save, then selects the first image the search lists
    // (every image without one), or none; the search stays. On failure the store is rolled back,
    // the selection stays and an alert says why. True when deleted.
    bool deleteImage(ImageModel *image);

    // What the section does each time it is shown: the requested image, the remembered
    // selection, the published flags and any pending command.
    void show();
    // The section was hidden: until showAgain() it leaves the menu commands and the requested
    // image alone and only notes that the records changed. It is hidden only while not locked.
    void hide();
    // The section is shown again: it reads the images again if the records changed meanwhile,
    // starts as a new section does (no search, no selection, no sheet or confirmation), then
    // shows (show()). Emits storeChanged() first when the records had changed, changed() last.
    void showAgain();
    bool isHidden() const { return m_hidden; }
    // Selects the image another section asked for and clears the request; a request for an
    // identifier that no image has stays.
    void applyRequestedImage();
    // With nothing selected: the last selected image when it still exists and the search lists
    // it, else the first listed image, else none.
    void restoreSelection();
    // After the images changed: keeps a selection that still exists, else as restoreSelection.
    void repairSelection();
    // Performs an Image menu command when it can; otherwise the request stays pending.
    void handleCommandRequest(const AppCommandRequest &request);

Q_SIGNALS:
    // The records changed (emitted before changed()).
    void storeChanged();
    // The list, the selection, the lock or the editor changed.
    void changed();
    // The rename sheet or the delete confirmation is to be shown.
    void renameRequested();
    void deletionRequested();

private:
    void reloadImages();
    void publishSelection();
    // Moves a selection that the search hides to the first listed image, or to none, unless
    // locked; true when it moved (changed() was emitted).
    bool followListedImages();
    void publishLock();
    std::optional<QString> rememberedOrFirstImageID() const;
    // The image of that identifier when the search lists it, else the first listed image, else none.
    std::optional<QString> listedOrFirstListedImageID(const std::optional<QString> &id) const;
    bool insertImage(const QString &title, const QString &notes, const QString &originalFilename,
                     const std::optional<QByteArray> &thumbnailData);

    ModelContext &m_context;
    AppNavigationState &m_navigation;
    UserDefaults &m_defaults;
    AlertPresenter &m_alerts;
    DraftFlagBinding m_draftFlag;

    QList<ImageModel *> m_images;
    // The titles as the search compares them (composed, case-folded), in the order of m_images.
    QStringList m_foldedTitles;
    MasterImageKeyIndex m_keyIndex;
    QString m_searchText;
    std::optional<QString> m_selectedImageID;
    bool m_isCreating = false;
    bool m_selectedImageHasUnsavedChanges = false;
    ImageModel *m_imageBeingRenamed = nullptr;
    ImageModel *m_imageDeletionRequest = nullptr;
    bool m_hidden = false;
    bool m_storeChangedWhileHidden = false;
};
