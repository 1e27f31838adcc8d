#pragma once

// The rules of the rename sheet: a master image gets a new title unless another image already has
// it, compared on the trimmed text ignoring case and accents. The image itself is never its own
// duplicate, so changing only the case or the accents of its title is allowed.

#include <QString>

#include "workspaces/images/MasterImageKeyIndex.h"

class AlertPresenter;
class ImageModel;
class ModelContext;

class RenameMasterImageForm
{
public:
    // The proposed title starts as the image's current title.
    RenameMasterImageForm(ImageModel &image, MasterImageKeyIndex index);

    ImageModel &image() const { return m_image; }
    const QString &proposedTitle() const { return m_proposedTitle; }
    void setProposedTitle(const QString &title) { m_proposedTitle = title; }

    // Another image's title has the key of the proposed title (false for a blank proposal).
    bool isDuplicateTitle() const;
    // The trimmed proposal is not empty, differs from the current title and is no duplicate.
    bool canRename() const;

    // The trimmed proposal is not blank and is not the image's title as stored.
    bool hasUnsavedChanges() const;
    // "the new title of the image “Dawn”", after the title as stored.
    QString unsavedChangesSubject() const;

    // Stores the trimmed proposal as the title. On a failed save the store is rolled back (the
    // title returns to its saved value), the proposal stays and an alert titled "Image Not
    // Renamed" gives the store's reason. True when stored; nothing is done when !canRename().
    bool rename(ModelContext &context, AlertPresenter &alerts);

    static const QString duplicateWarning;

private:
    ImageModel &m_image;
    MasterImageKeyIndex m_index;
    QString m_proposedTitle;
};
