#pragma once

// The one shared navigation and command state of the main window.
//
// It carries, between parts of the application that never call each other directly: the section
// the main window shows, the pending menu command, the edit and selection flags that the
// workspaces publish back, the database-reset flag, and one-shot cross-navigation requests.
// Every property has its own change signal, emitted on every assignment (also when the value is
// unchanged); an operation that assigns several properties emits one signal per assignment, in
// the order of the assignments. Everything belongs to the main thread.
//
// Sections end with the edits open in them: the one shown ends when another is shown, and all of
// them when a new database is started. Every operation that shows another section first has the
// section ending guard settle the unsaved edits of the section it leaves (the main window's
// content installs it), and does nothing when the user keeps them.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

#include "backup/DatabaseResetNavigation.h"
#include "models/RawValueEnum.h"

// The three sections of the main window, in picker and View-menu order.
enum class AppSection { salons, images, distinctions };

// The commands that the menus post for the Salons and Images workspaces. The first three belong
// to the Salons workspace, the last three to the Images workspace.
enum class AppCommand { newSalon, duplicateSalon, deleteSalon, newImage, renameImage, deleteImage };

// The federations of the Distinctions section, in Distinctions-menu order.
enum class AppDistinctionSection { fiap, psa, iaap, gpu, bpe, ukicpg };

// The workspaces of the Distinctions section.
enum class AppDistinctionsWorkspace { progress, leagueTables };

QString rawValue(AppSection section);
QString rawValue(AppDistinctionSection section);
QString rawValue(AppDistinctionsWorkspace workspace);

template <> const QList<AppSection> &allCases<AppSection>();
template <> const QList<AppCommand> &allCases<AppCommand>();
template <> const QList<AppDistinctionSection> &allCases<AppDistinctionSection>();
template <> const QList<AppDistinctionsWorkspace> &allCases<AppDistinctionsWorkspace>();

// One posted command. Every request gets a fresh identifier, so posting the same command twice
// gives two different requests.
struct AppCommandRequest {
    QUuid id;
    AppCommand command;

    static AppCommandRequest make(AppCommand command);
    friend bool operator==(const AppCommandRequest &, const AppCommandRequest &) = default;
};

class AppNavigationState : public QObject, public DatabaseResetNavigation
{
    Q_OBJECT

public:
    explicit AppNavigationState(QObject *parent = nullptr);

    AppSection selectedSection() const { return m_selectedSection; }
    const std::optional<QString> &requestedSalonID() const { return m_requestedSalonID; }
    const std::optional<QString> &requestedSalonEntryID() const { return m_requestedSalonEntryID; }
    const std::optional<QString> &requestedImageID() const { return m_requestedImageID; }
    const std::optional<AppCommandRequest> &commandRequest() const { return m_commandRequest; }
    bool isEditingSalonDraft() const { return m_isEditingSalonDraft; }
    bool isEditingImageDraft() const { return m_isEditingImageDraft; }
    bool hasSelectedSalon() const { return m_hasSelectedSalon; }
    bool hasSelectedImage() const { return m_hasSelectedImage; }
    bool isDatabaseResetInProgress() const { return m_isDatabaseResetInProgress; }
    AppDistinctionSection currentDistinctionSection() const { return m_currentDistinctionSection; }
    AppDistinctionsWorkspace currentDistinctionsWorkspace() const { return m_currentDistinctionsWorkspace; }
    const std::optional<AppDistinctionSection> &requestedDistinctionSection() const
    {
        return m_requestedDistinctionSection;
    }
    const std::optional<AppDistinctionsWorkspace> &requestedDistinctionsWorkspace() const
    {
        return m_requestedDistinctionsWorkspace;
    }

    void setSelectedSection(AppSection section);
    void setRequestedSalonID(const std::optional<QString> &id);
    void setRequestedSalonEntryID(const std::optional<QString> &id);
    void setRequestedImageID(const std::optional<QString> &id);
    void setCommandRequest(const std::optional<AppCommandRequest> &request);
    void setIsEditingSalonDraft(bool editing);
    void setIsEditingImageDraft(bool editing);
    void setHasSelectedSalon(bool selected);
    void setHasSelectedImage(bool selected);
    void setIsDatabaseResetInProgress(bool inProgress);
    void setCurrentDistinctionSection(AppDistinctionSection section);
    void setCurrentDistinctionsWorkspace(AppDistinctionsWorkspace workspace);
    void setRequestedDistinctionSection(const std::optional<AppDistinctionSection> &section);
    void setRequestedDistinctionsWorkspace(const std::optional<AppDistinctionsWorkspace> &workspace);

    // Settles the unsaved edits of the sections given before they end: true when they may end
    // (nothing was unsaved, or the user saved or dropped it), false when the user kept them or a
    // save failed. Installed by the main window's content; it is asked only while its owner lives.
    // An empty guard removes the owner's own guard and leaves another owner's in place.
    using SectionEndingGuard = std::function<bool(const QList<AppSection> &ending)>;
    void setSectionEndingGuard(const QObject *owner, SectionEndingGuard guard);
    // Asks the guard about the sections given; true without a guard.
    bool settleSectionsEnding(const QList<AppSection> &sections);

    // True when a salon draft, an image draft or a database reset is open: the state is locked.
    bool isLocked() const;
    // The section picker and the View menu may change the section: the state is not locked.
    bool canChangeSection() const { return !isLocked(); }
    // A salon or image draft is open (a reset does not count).
    bool isDraftOpen() const { return m_isEditingSalonDraft || m_isEditingImageDraft; }

    // Every operation below that shows another section settles the section it leaves first (see
    // settleSectionsEnding); kept edits, or a lock that remains after settling (a draft with
    // nothing in it yet), leave every property as it was.

    // Shows the section (the picker and the View menu). True when it is shown.
    bool selectSection(AppSection section);
    // Posts a menu command: switches to the section when one is given, then replaces any pending
    // request with a new one. Does nothing at all while the state is locked.
    void issue(AppCommand command, std::optional<AppSection> section = std::nullopt);
    // Clears the pending request when its identifier is the given one; otherwise nothing changes
    // (a newer request stays pending).
    void completeCommand(const QUuid &requestID);
    // Opens a federation's Progress workspace in the Distinctions section. Nothing while locked.
    void openDistinction(AppDistinctionSection section);
    // Opens a workspace of the Distinctions section, leaving the federation as it is. Nothing
    // while locked.
    void openDistinctionsWorkspace(AppDistinctionsWorkspace workspace);
    // Opens a salon and one of its entries in the Salons section. Nothing while locked, so an
    // open draft is never replaced by a navigation.
    void openSalonEntry(const QString &salonID, const QString &entryID);
    // Opens a master image in the Images section. True when it is opened.
    bool openImage(const QString &imageID);

    // Clears every request, selection and edit flag, selects the Salons section and raises the
    // reset flag: the main window shows its reset placeholder and guarded operations do nothing.
    void beginDatabaseReset() override;
    // Clears everything again and lowers the reset flag.
    void endDatabaseReset() override;

Q_SIGNALS:
    void selectedSectionChanged();
    void requestedSalonIDChanged();
    void requestedSalonEntryIDChanged();
    void requestedImageIDChanged();
    void commandRequestChanged();
    void isEditingSalonDraftChanged();
    void isEditingImageDraftChanged();
    void hasSelectedSalonChanged();
    void hasSelectedImageChanged();
    void isDatabaseResetInProgressChanged();
    void currentDistinctionSectionChanged();
    void currentDistinctionsWorkspaceChanged();
    void requestedDistinctionSectionChanged();
    void requestedDistinctionsWorkspaceChanged();
    // Emitted after every property signal, so a reader of several properties (the menus, the
    // section picker) can refresh from one connection.
    void changed();

private:
    // The clearing routine shared by beginDatabaseReset() and endDatabaseReset().
    void setDatabaseResetInProgress(bool inProgress);
    // Whether an operation may show the section: no reset runs, the section left (if any) settled
    // its edits, and the state is not locked.
    bool mayShow(AppSection section);

    QPointer<const QObject> m_guardOwner;
    SectionEndingGuard m_sectionEndingGuard;

    AppSection m_selectedSection = AppSection::salons;
    std::optional<QString> m_requestedSalonID;
    std::optional<QString> m_requestedSalonEntryID;
    std::optional<QString> m_requestedImageID;
    std::optional<AppCommandRequest> m_commandRequest;
    bool m_isEditingSalonDraft = false;
    bool m_isEditingImageDraft = false;
    bool m_hasSelectedSalon = false;
    bool m_hasSelectedImage = false;
    bool m_isDatabaseResetInProgress = false;
    AppDistinctionSection m_currentDistinctionSection = AppDistinctionSection::fiap;
    AppDistinctionsWorkspace m_currentDistinctionsWorkspace = AppDistinctionsWorkspace::progress;
    std::optional<AppDistinctionSection> m_requestedDistinctionSection;
    std::optional<AppDistinctionsWorkspace> m_requestedDistinctionsWorkspace;
};
