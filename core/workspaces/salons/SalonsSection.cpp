#include "workspaces/salons/SalonsSection.h"

#include <QGuiApplication>

#include "models/SalonModel.h"
#include "platform/StableSort.h"
#include "platform/TextServices.h"
#include "platform/UserDefaults.h"
#include "settings/SalonsSettings.h"
#include "store/ModelContext.h"
#include "workspaces/AppNavigationState.h"

#include <vector>

QList<SalonModel *> salonListOrder(const QList<SalonModel *> &salons)
{
    // Undated salons first, then by closing moment (a date that is no valid moment before every
    // valid one, as QDateTime orders them). Each salon's moment is read once, not at each of the
    // thousands of comparisons; names decide only between salons that close at the same moment
    // (or are both undated): only those are collated, with the comparison the collation keys
    // stand for, rather than a key made for every salon.
    struct Listed {
        SalonModel *salon;
        int dated; // 0 undated, 1 a date that is not valid, 2 a valid date
        qint64 moment;
    };
    std::vector<Listed> listed;
    listed.reserve(std::size_t(salons.size()));
    for (SalonModel *salon : salons) {
        const auto &date = salon->closingDate();
        listed.push_back({salon, !date ? 0 : date->isValid() ? 2 : 1, date && date->isValid() ? date->toMSecsSinceEpoch() : 0});
    }
    stableSortInPlace(listed, [](const Listed &a, const Listed &b) {
        if (a.dated != b.dated)
            return a.dated < b.dated;
        if (a.moment != b.moment)
            return a.moment < b.moment;
        return TextServices::localizedCaseInsensitiveCompare(a.salon->name(), b.salon->name()) < 0;
    });
    QList<SalonModel *> ordered;
    ordered.reserve(salons.size());
    for (const Listed &item : listed)
        ordered.append(item.salon);
    return ordered;
}

SalonsSection::SalonsSection(ModelContext &context, AppNavigationState &navigation, UserDefaults &defaults,
                             DraftFlagBinding draftFlag, QObject *parent)
    : QObject(parent), m_context(context), m_navigation(navigation), m_defaults(defaults),
      m_draftFlag(std::move(draftFlag)), m_now([] { return QDateTime::currentDateTimeUtc(); })
{
    m_displayed = salonListOrder(m_context.fetchSalons());
    // Connected as the section is made, before any detail that reads the entry column widths:
    // a detail refreshing after a save or a rollback gets widths of the records as they are now.
    connect(&m_context, &ModelContext::didChange, this, [this] {
        m_savedEntryColumnWidths.reset();
        if (m_hidden)
            m_storeChangedWhileHidden = true;
        else
            refresh();
    });
    connect(&m_navigation, &AppNavigationState::commandRequestChanged, this, [this] {
        if (!m_hidden && m_navigation.commandRequest())
            handleCommandRequest(*m_navigation.commandRequest());
    });
    connect(&m_navigation, &AppNavigationState::requestedSalonIDChanged, this, [this] {
        if (!m_hidden)
            applyRequestedSalon();
    });
}

void SalonsSection::hide()
{
    m_hidden = true;
}

void SalonsSection::setTextMeasurer(RecordTableTextMeasurer measure)
{
    m_measure = std::move(measure);
    m_savedEntryColumnWidths.reset();
}

SalonEntryColumnWidths SalonsSection::entryColumnWidths()
{
    // Fitting passes over every entry of the store (milliseconds at a large career), and a detail
    // is made at every selection and every showing of the section. The saved records change only
    // by a save or a rollback, which clear the widths kept; a pending change may alter any entry
    // at any moment, so the records are then measured each time.
    if (m_context.hasChanges())
        return SalonEntryColumnWidths::fitted(m_context, m_measure);
    const QFont font = QGuiApplication::font();
    if (!m_savedEntryColumnWidths || m_savedEntryColumnWidths->first != font)
        m_savedEntryColumnWidths.emplace(font, SalonEntryColumnWidths::fitted(m_context, m_measure));
    return m_savedEntryColumnWidths->second;
}

void SalonsSection::showAgain()
{
    m_hidden = false;
    if (m_storeChangedWhileHidden) {
        m_storeChangedWhileHidden = false;
        m_displayed = salonListOrder(m_context.fetchSalons());
    }
    // The selection is not stored as it is cleared: the last selected salon stays remembered.
    m_selectedSalonID.reset();
    handleAppear();
}

SalonModel *SalonsSection::selectedSalon() const
{
    if (m_selectedSalonID) {
        for (SalonModel *salon : m_displayed) {
            if (salon->id() == *m_selectedSalonID)
                return salon;
        }
        return nullptr;
    }
    return m_displayed.isEmpty() ? nullptr : m_displayed.first();
}

bool SalonsSection::listsSalon(const QString &id) const
{
    for (const SalonModel *salon : m_displayed) {
        if (salon->id() == id)
            return true;
    }
    return false;
}

void SalonsSection::refresh()
{
    QList<SalonModel *> salons = salonListOrder(m_context.fetchSalons());
    QStringList before;
    for (const SalonModel *salon : m_displayed)
        before.append(salon->id());
    m_displayed = std::move(salons);
    QStringList after;
    for (const SalonModel *salon : m_displayed)
        after.append(salon->id());
    if (before != after) {
        repairSelection();
        publishHasSelectedSalon();
    }
    Q_EMIT changed();
}

void SalonsSection::updateEditingFlag()
{
    m_draftFlag.setValue(isEditOpen());
}

void SalonsSection::publishHasSelectedSalon()
{
    m_navigation.setHasSelectedSalon(selectedSalon() != nullptr);
}

void SalonsSection::setSelection(const std::optional<QString> &id)
{
    if (id == m_selectedSalonID)
        return;
    m_selectedSalonID = id;
    if (id)
        SalonsSettings::lastSelectedSalonID.write(m_defaults, *id);
    publishHasSelectedSalon();
    Q_EMIT detailChanged();
    Q_EMIT changed();
}

void SalonsSection::select(const std::optional<QString> &salonID)
{
    if (isEditOpen())
        return;
    setSelection(salonID);
}

void SalonsSection::setSelectedSalonHasUnsavedChanges(bool unsaved)
{
    if (m_selectedSalonHasUnsavedChanges == unsaved)
        return;
    m_selectedSalonHasUnsavedChanges = unsaved;
    updateEditingFlag();
    Q_EMIT changed();
}

void SalonsSection::handleAppear()
{
    updateEditingFlag();
    applyRequestedSalon();
    restoreLastSelectedSalon();
    selectFirstSalonIfNeeded();
    publishHasSelectedSalon();
    if (m_navigation.commandRequest())
        handleCommandRequest(*m_navigation.commandRequest());
}

void SalonsSection::applyRequestedSalon()
{
    if (isEditOpen())
        return;
    const auto &requested = m_navigation.requestedSalonID();
    if (!requested)
        return;
    if (listsSalon(*requested))
        setSelection(*requested);
}

void SalonsSection::restoreLastSelectedSalon()
{
    if (m_selectedSalonID || m_navigation.requestedSalonID())
        return;
    const QString last = SalonsSettings::lastSelectedSalonID.read(m_defaults);
    if (!last.isEmpty() && listsSalon(last))
        setSelection(last);
}

void SalonsSection::selectFirstSalonIfNeeded()
{
    if (!m_selectedSalonID && !m_displayed.isEmpty())
        setSelection(m_displayed.first()->id());
}

void SalonsSection::repairSelection()
{
    if (m_selectedSalonID && listsSalon(*m_selectedSalonID))
        return;
    const QString last = SalonsSettings::lastSelectedSalonID.read(m_defaults);
    if (!last.isEmpty() && listsSalon(last)) {
        setSelection(last);
        return;
    }
    setSelection(m_displayed.isEmpty() ? std::nullopt : std::optional<QString>(m_displayed.first()->id()));
}

bool SalonsSection::handleCommandRequest(const AppCommandRequest &request)
{
    if (m_navigation.selectedSection() != AppSection::salons)
        return false;
    bool acted = false;
    switch (request.command) {
    case AppCommand::newSalon:
        if (canMakeNew()) {
            makeNewSalonDraft();
            acted = true;
        }
        break;
    case AppCommand::duplicateSalon:
        if (canDuplicate()) {
            makeDuplicateSalonDraft();
            acted = true;
        }
        break;
    case AppCommand::deleteSalon:
        if (canDelete()) {
            // Completed before the confirmation is shown: asking is the command's action.
            m_navigation.completeCommand(request.id);
            if (const auto deletion = requestSalonDeletion({*m_selectedSalonID}))
                Q_EMIT deletionRequested(*deletion);
            return true;
        }
        break;
    case AppCommand::newImage:
    case AppCommand::renameImage:
    case AppCommand::deleteImage:
        break;
    }
    if (acted)
        m_navigation.completeCommand(request.id);
    return acted;
}

void SalonsSection::makeNewSalonDraft()
{
    m_selectedSalonHasUnsavedChanges = false;
    m_draft = SalonDraft::blank(m_now());
    updateEditingFlag();
    Q_EMIT detailChanged();
    Q_EMIT changed();
}

void SalonsSection::makeDuplicateSalonDraft()
{
    SalonModel *source = selectedSalon();
    if (!source)
        return;
    m_selectedSalonHasUnsavedChanges = false;
    m_draft = SalonDraft::duplicate(*source, m_now());
    updateEditingFlag();
    Q_EMIT detailChanged();
    Q_EMIT changed();
}

std::optional<StoreError> SalonsSection::createDraftSalon()
{
    if (!m_draft)
        return std::nullopt;
    const CreateSalonOutcome outcome = ::createDraftSalon(m_context, *m_draft);
    if (outcome.error)
        return outcome.error;
    m_draft.reset();
    m_displayed = salonListOrder(m_context.fetchSalons());
    m_selectedSalonID.reset();
    updateEditingFlag();
    setSelection(outcome.salon->id());
    publishHasSelectedSalon();
    Q_EMIT detailChanged();
    Q_EMIT changed();
    return std::nullopt;
}

void SalonsSection::discardDraftSalon()
{
    if (!m_draft)
        return;
    m_draft.reset();
    updateEditingFlag();
    repairSelection();
    publishHasSelectedSalon();
    Q_EMIT detailChanged();
    Q_EMIT changed();
}

std::optional<SalonDeletionRequest> SalonsSection::requestSalonDeletion(const QSet<QString> &ids) const
{
    return SalonDeletionRequest::make(ids, m_displayed);
}

std::optional<SalonDeletionRequest> SalonsSection::requestDeletionOfSelectedSalon() const
{
    if (!m_selectedSalonID)
        return std::nullopt;
    return requestSalonDeletion({*m_selectedSalonID});
}

std::optional<SalonDeletionRequest> SalonsSection::requestDeletion(const QList<qsizetype> &offsets) const
{
    QSet<QString> ids;
    for (qsizetype offset : offsets) {
        if (offset >= 0 && offset < m_displayed.size())
            ids.insert(m_displayed.at(offset)->id());
    }
    return requestSalonDeletion(ids);
}

std::optional<StoreError> SalonsSection::deleteSalons(const QSet<QString> &ids)
{
    const bool selectedGoes = m_selectedSalonID && ids.contains(*m_selectedSalonID);
    if (auto error = ::deleteSalons(m_context, ids, m_displayed))
        return error;
    if (selectedGoes)
        m_selectedSalonID.reset();
    m_displayed = salonListOrder(m_context.fetchSalons());
    repairSelection();
    publishHasSelectedSalon();
    Q_EMIT detailChanged();
    Q_EMIT changed();
    return std::nullopt;
}
