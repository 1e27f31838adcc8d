/*
 * Implements the shared navigation state: raw texts and fixed case lists for the enums, plain
 * setters that each store one property and emit its signal, and guarded operations that change
 * several properties at once. Each guarded operation first passes through mayShow, which refuses
 * during a reset, has the installed section ending guard settle the section being left, and then
 * checks the lock. Only after that does it assign, and it sets the shown section last. The reset
 * routine bypasses mayShow and clears the state directly.
 */
#include "workspaces/AppNavigationState.h"

QString rawValue(AppSection section)
{
    switch (section) {
    case AppSection::salons: return QStringLiteral("Salons");
    case AppSection::images: return QStringLiteral("Images");
    case AppSection::distinctions: return QStringLiteral("Distinctions");
    }
    // Reached only for a value outside the enumerators, such as an integer cast into the enum;
    // that value gives an empty string.
    return {};
}

QString rawValue(AppDistinctionSection section)
{
    switch (section) {
    case AppDistinctionSection::fiap: return QStringLiteral("FIAP");
    case AppDistinctionSection::psa: return QStringLiteral("PSA");
    case AppDistinctionSection::iaap: return QStringLiteral("IAAP");
    case AppDistinctionSection::gpu: return QStringLiteral("GPU");
    case AppDistinctionSection::bpe: return QStringLiteral("BPE");
    case AppDistinctionSection::ukicpg: return QStringLiteral("UKICPG");
    }
    return {};
}

QString rawValue(AppDistinctionsWorkspace workspace)
{
    switch (workspace) {
    case AppDistinctionsWorkspace::progress: return QStringLiteral("Progress");
    case AppDistinctionsWorkspace::leagueTables: return QStringLiteral("League Tables");
    }
    return {};
}

// Each list is built once, on the first call, and lives until the program ends, so a caller may
// keep the returned reference; the order is the enum's declaration order.
template <> const QList<AppSection> &allCases<AppSection>()
{
    static const QList<AppSection> cases{AppSection::salons, AppSection::images, AppSection::distinctions};
    return cases;
}

template <> const QList<AppCommand> &allCases<AppCommand>()
{
    static const QList<AppCommand> cases{AppCommand::newSalon,    AppCommand::duplicateSalon,
                                         AppCommand::deleteSalon, AppCommand::newImage,
                                         AppCommand::renameImage, AppCommand::deleteImage};
    return cases;
}

template <> const QList<AppDistinctionSection> &allCases<AppDistinctionSection>()
{
    static const QList<AppDistinctionSection> cases{
        AppDistinctionSection::fiap, AppDistinctionSection::psa, AppDistinctionSection::iaap,
        AppDistinctionSection::gpu,  AppDistinctionSection::bpe, AppDistinctionSection::ukicpg};
    return cases;
}

template <> const QList<AppDistinctionsWorkspace> &allCases<AppDistinctionsWorkspace>()
{
    static const QList<AppDistinctionsWorkspace> cases{AppDistinctionsWorkspace::progress,
                                                       AppDistinctionsWorkspace::leagueTables};
    return cases;
}

AppCommandRequest AppCommandRequest::make(AppCommand command)
{
    // Each call takes a new random identifier, which lets completeCommand tell this request from a
    // later one for the same command.
    return AppCommandRequest{QUuid::createUuid(), command};
}

AppNavigationState::AppNavigationState(QObject *parent) : QObject(parent)
{
    // One signal for readers of several properties, after each property's own signal.
    for (auto signal :
         {&AppNavigationState::selectedSectionChanged, &AppNavigationState::requestedSalonIDChanged,
          &AppNavigationState::requestedSalonEntryIDChanged, &AppNavigationState::requestedImageIDChanged,
          &AppNavigationState::commandRequestChanged, &AppNavigationState::isEditingSalonDraftChanged,
          &AppNavigationState::isEditingImageDraftChanged, &AppNavigationState::hasSelectedSalonChanged,
          &AppNavigationState::hasSelectedImageChanged, &AppNavigationState::isDatabaseResetInProgressChanged,
          &AppNavigationState::currentDistinctionSectionChanged,
          &AppNavigationState::currentDistinctionsWorkspaceChanged,
          &AppNavigationState::requestedDistinctionSectionChanged,
          &AppNavigationState::requestedDistinctionsWorkspaceChanged}) {
        // Because this connection is made in the constructor, it is the first receiver of each
        // property signal: changed() and its receivers run inside that emission, before receivers
        // that connected to the property signal later.
        connect(this, signal, this, &AppNavigationState::changed);
    }
}

// The setters check no lock and call no guard, so this shows the section even while a draft is
// open; navigation that must respect the lock goes through selectSection and the open operations.
void AppNavigationState::setSelectedSection(AppSection section)
{
    m_selectedSection = section;
    Q_EMIT selectedSectionChanged();
}

void AppNavigationState::setRequestedSalonID(const std::optional<QString> &id)
{
    m_requestedSalonID = id;
    Q_EMIT requestedSalonIDChanged();
}

void AppNavigationState::setRequestedSalonEntryID(const std::optional<QString> &id)
{
    m_requestedSalonEntryID = id;
    Q_EMIT requestedSalonEntryIDChanged();
}

void AppNavigationState::setRequestedImageID(const std::optional<QString> &id)
{
    m_requestedImageID = id;
    Q_EMIT requestedImageIDChanged();
}

void AppNavigationState::setCommandRequest(const std::optional<AppCommandRequest> &request)
{
    m_commandRequest = request;
    Q_EMIT commandRequestChanged();
}

void AppNavigationState::setIsEditingSalonDraft(bool editing)
{
    m_isEditingSalonDraft = editing;
    Q_EMIT isEditingSalonDraftChanged();
}

void AppNavigationState::setIsEditingImageDraft(bool editing)
{
    m_isEditingImageDraft = editing;
    Q_EMIT isEditingImageDraftChanged();
}

void AppNavigationState::setHasSelectedSalon(bool selected)
{
    m_hasSelectedSalon = selected;
    Q_EMIT hasSelectedSalonChanged();
}

void AppNavigationState::setHasSelectedImage(bool selected)
{
    m_hasSelectedImage = selected;
    Q_EMIT hasSelectedImageChanged();
}

void AppNavigationState::setIsDatabaseResetInProgress(bool inProgress)
{
    m_isDatabaseResetInProgress = inProgress;
    Q_EMIT isDatabaseResetInProgressChanged();
}

void AppNavigationState::setCurrentDistinctionSection(AppDistinctionSection section)
{
    m_currentDistinctionSection = section;
    Q_EMIT currentDistinctionSectionChanged();
}

void AppNavigationState::setCurrentDistinctionsWorkspace(AppDistinctionsWorkspace workspace)
{
    m_currentDistinctionsWorkspace = workspace;
    Q_EMIT currentDistinctionsWorkspaceChanged();
}

void AppNavigationState::setRequestedDistinctionSection(const std::optional<AppDistinctionSection> &section)
{
    m_requestedDistinctionSection = section;
    Q_EMIT requestedDistinctionSectionChanged();
}

void AppNavigationState::setRequestedDistinctionsWorkspace(
    const std::optional<AppDistinctionsWorkspace> &workspace)
{
    m_requestedDistinctionsWorkspace = workspace;
    Q_EMIT requestedDistinctionsWorkspaceChanged();
}

bool AppNavigationState::isLocked() const
{
    return m_isEditingSalonDraft || m_isEditingImageDraft || m_isDatabaseResetInProgress;
}

void AppNavigationState::setSectionEndingGuard(const QObject *owner, SectionEndingGuard guard)
{
    // An empty guard from an owner that does not hold the slot changes nothing. An empty guard
    // from the current owner keeps that owner but stores nothing, so settling then answers true. A
    // non-empty guard from any owner replaces the current one.
    if (!guard && m_guardOwner != owner)
        return;
    m_guardOwner = owner;
    m_sectionEndingGuard = std::move(guard);
}

bool AppNavigationState::settleSectionsEnding(const QList<AppSection> &sections)
{
    // m_guardOwner is a QPointer, so it reads null once its owner is destroyed, and the stored
    // guard is then never called.
    if (!m_guardOwner || !m_sectionEndingGuard)
        return true;
    // The guard may be replaced while its alert is up.
    const SectionEndingGuard guard = m_sectionEndingGuard;
    return guard(sections);
}

bool AppNavigationState::mayShow(AppSection section)
{
    // This is checked before the guard so that no alert is raised while a reset runs.
    if (m_isDatabaseResetInProgress)
        return false;
    // The guard is asked only when another section would be shown. Showing the current one again,
    // as issue() without a section does, settles nothing.
    if (section != m_selectedSection && !settleSectionsEnding({m_selectedSection}))
        return false;
    // The lock is read after settling because the guard may lower the draft flags; a draft that
    // stays open, such as an empty one, still refuses.
    return !isLocked();
}

bool AppNavigationState::selectSection(AppSection section)
{
    if (!mayShow(section))
        return false;
    setSelectedSection(section);
    return true;
}

void AppNavigationState::issue(AppCommand command, std::optional<AppSection> section)
{
    // Without a section, the current one is checked, so only the reset and the lock can refuse.
    if (!mayShow(section.value_or(m_selectedSection)))
        return;
    if (section)
        setSelectedSection(*section);
    // This drops any pending request that was not completed; that request's later completeCommand
    // call then finds a different identifier and changes nothing.
    setCommandRequest(AppCommandRequest::make(command));
}

void AppNavigationState::completeCommand(const QUuid &requestID)
{
    if (m_commandRequest && m_commandRequest->id == requestID)
        setCommandRequest(std::nullopt);
}

void AppNavigationState::openDistinction(AppDistinctionSection section)
{
    if (!mayShow(AppSection::distinctions))
        return;
    // The federation and workspace are set and requested before the section, so receivers of
    // selectedSectionChanged already read the new values.
    setCurrentDistinctionSection(section);
    setCurrentDistinctionsWorkspace(AppDistinctionsWorkspace::progress);
    setRequestedDistinctionSection(section);
    setRequestedDistinctionsWorkspace(AppDistinctionsWorkspace::progress);
    setSelectedSection(AppSection::distinctions);
}

void AppNavigationState::openDistinctionsWorkspace(AppDistinctionsWorkspace workspace)
{
    if (!mayShow(AppSection::distinctions))
        return;
    // currentDistinctionSection keeps its value, and a requested federation left from an earlier
    // call stays as it was.
    setCurrentDistinctionsWorkspace(workspace);
    setRequestedDistinctionsWorkspace(workspace);
    setSelectedSection(AppSection::distinctions);
}

void AppNavigationState::openSalonEntry(const QString &salonID, const QString &entryID)
{
    if (!mayShow(AppSection::salons))
        return;
    // The salon and entry are requested before the section changes, so the Salons workspace finds
    // both when it is shown.
    setRequestedSalonID(salonID);
    setRequestedSalonEntryID(entryID);
    setSelectedSection(AppSection::salons);
}

bool AppNavigationState::openImage(const QString &imageID)
{
    // Unlike the other open operations, this reports a refusal, so the caller can tell whether the
    // image was opened.
    if (!mayShow(AppSection::images))
        return false;
    setRequestedImageID(imageID);
    setSelectedSection(AppSection::images);
    return true;
}

void AppNavigationState::beginDatabaseReset()
{
    // Clearing happens before the flag is raised, so guarded operations are already blocked when
    // receivers of the reset flag run.
    setDatabaseResetInProgress(true);
}

void AppNavigationState::endDatabaseReset()
{
    // The state is cleared again on the way out, which drops anything set while the reset ran.
    setDatabaseResetInProgress(false);
}

void AppNavigationState::setDatabaseResetInProgress(bool inProgress)
{
    // Requests, flags and the selection are cleared, and Salons is set without mayShow, before the
    // reset flag changes, so receivers of isDatabaseResetInProgressChanged see the cleared state.
    // This assigns twelve properties, each with its own signal and changed(). The current
    // federation and Distinctions workspace keep their values.
    setRequestedSalonID(std::nullopt);
    setRequestedSalonEntryID(std::nullopt);
    setRequestedImageID(std::nullopt);
    setRequestedDistinctionSection(std::nullopt);
    setRequestedDistinctionsWorkspace(std::nullopt);
    setCommandRequest(std::nullopt);
    setIsEditingSalonDraft(false);
    setIsEditingImageDraft(false);
    setHasSelectedSalon(false);
    setHasSelectedImage(false);
    setSelectedSection(AppSection::salons);
    setIsDatabaseResetInProgress(inProgress);
}
