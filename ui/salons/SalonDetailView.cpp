/*
 * Builds the detail pane for one salon, either an existing salon that is viewed and edited or a
 * draft being created, and routes user actions to a SalonDetailState that holds the working copy,
 * the mode and the selected entries. build assembles a splitter with two scrolling columns. The
 * main column holds the name header, the duplicate-name warning, the details form, a create/cancel
 * row when creating, and the entries section. The inspector holds the statistics. Most edits end
 * in workingCopyChanged, which checks save eligibility against every salon in the store and
 * refreshes the header, warning, form and statistics, and in refreshEntries, which reloads the
 * entries list. Store and navigation changes arrive through two kept connections that retire cuts.
 */
#include "salons/SalonDetailView.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTextEdit>
#include <QVBoxLayout>

#include "models/EntryModel.h"
#include "platform/AccessLetters.h"
#include "platform/AlertPresenter.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "salons/InspectorSplitter.h"
#include "salons/SalonDetailsForm.h"
#include "salons/SalonEntriesSection.h"
#include "salons/SalonEntriesTableView.h"
#include "salons/SalonEntryEditorView.h"
#include "salons/SalonNameHeader.h"
#include "salons/SalonResultsEditorView.h"
#include "salons/SalonStatisticsPanel.h"
#include "store/ModelContainer.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/salons/SalonsSection.h"

namespace {

QScrollArea *scrolling(QWidget *content)
{
    auto *area = new QScrollArea;
    // A resizable widget stretches the content to the area's width, so children that wrap know the
    // width they have.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    return area;
}

// Space and Ctrl+E belong to the text a field is editing.
bool editsText(const QWidget *widget)
{
    // An editable combo box counts and a read-only one does not. keyPressEvent treats Space and
    // Ctrl+E as shortcuts only when this is false for the focused widget.
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
        || qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
        || (qobject_cast<const QComboBox *>(widget) && static_cast<const QComboBox *>(widget)->isEditable());
}

} // namespace

SalonDetailView::SalonDetailView(const AppServices &services, SalonsSection &section, SalonModel &salon, QWidget *parent)
    : QWidget(parent), m_services(services), m_section(section),
      m_state(std::make_unique<SalonDetailState>(section.context(), salon))
{
    // The two constructors differ only in what SalonDetailState is built from. build reads the
    // mode from the state afterwards.
    build();
}

SalonDetailView::SalonDetailView(const AppServices &services, SalonsSection &section, SalonDraft &draft, QWidget *parent)
    : QWidget(parent), m_services(services), m_section(section),
      m_state(std::make_unique<SalonDetailState>(section.context(), draft))
{
    build();
}

SalonDetailView::~SalonDetailView() = default;

void SalonDetailView::build()
{
    setObjectName(QStringLiteral("salonDetail"));
    setMinimumWidth(860);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new InspectorSplitter(*m_services.defaults);
    m_splitter->addWidget(makeMainColumn());
    m_splitter->addWidget(makeInspector());
    // All extra width goes to the main column. The inspector keeps the width that applyStoredWidth
    // fixes.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    // Called only after both columns are added, because applyStoredWidth does nothing with fewer
    // than two widgets.
    m_splitter->applyStoredWidth();
    layout->addWidget(m_splitter);

    // The connection handles are kept so that retire can disconnect exactly these two.
    m_storeConnection = connect(&m_section.context(), &ModelContext::didChange, this, &SalonDetailView::storeChanged);
    m_navigationConnection = connect(m_services.navigation, &AppNavigationState::requestedSalonEntryIDChanged, this, [this] {
        // The state takes the requested entry first, then the table re-reads the selection from
        // the state.
        m_state->applyRequestedSalonEntry(*m_services.navigation);
        m_entries->refreshSelection();
    });
    // Ctrl+S saves a salon's changes, as the Save button does and as it does in an image's detail;
    // a date field being typed has ended its typing first.
    auto *save = new QShortcut(QKeySequence::Save, this);
    // Fires only while focus is inside this view, so other open details do not receive the save.
    save->setContext(Qt::WidgetWithChildrenShortcut);
    connect(save, &QShortcut::activated, this, [this] {
        // A draft ignores Ctrl+S, and so does a salon with nothing unsaved.
        if (m_state->mode() == SalonDetailMode::viewing && m_state->hasUnsavedChanges())
            saveChanges();
    });
    // Brings the header, warning, form and entries in line with the state before the first edit.
    workingCopyChanged();
    refreshEntries();
}

QWidget *SalonDetailView::makeMainColumn()
{
    const bool creating = m_state->mode() == SalonDetailMode::creating;
    // True only for a draft copied from another salon. It decides the group's title and tint here
    // and the inspector's title in makeInspector.
    const bool copied = creating && m_state->sourceSalonName().has_value();
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("salonMainColumn"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(20, 16, 24, 16);
    layout->setSpacing(10);

    m_header = new SalonNameHeader(creating);
    connect(m_header, &SalonNameHeader::nameEdited, this, [this](const QString &name) {
        // Name edits go straight into the state's fields, then everything that depends on the name
        // is re-evaluated.
        m_state->fields().name = name;
        workingCopyChanged();
    });
    connect(m_header, &SalonNameHeader::saveRequested, this, &SalonDetailView::saveChanges);
    connect(m_header, &SalonNameHeader::cancelRequested, this, &SalonDetailView::cancelChanges);
    layout->addWidget(m_header);

    m_duplicateWarning = new QLabel;
    m_duplicateWarning->setObjectName(QStringLiteral("duplicateNameWarning"));
    // Hidden or shown only by workingCopyChanged, from nameBlockedAsDuplicate.
    m_duplicateWarning->setText(QStringLiteral("A salon with this name already exists. Choose a different name."));
    m_duplicateWarning->setFont(TextStyles::font(TextStyle::caption));
    m_duplicateWarning->setStyleSheet(QStringLiteral("color: #d93025;"));
    layout->addWidget(m_duplicateWarning);

    m_detailsGroup = new QGroupBox(copied ? QStringLiteral("Salon Details \u2014 New Copy") : QStringLiteral("Salon Details"));
    m_detailsGroup->setObjectName(QStringLiteral("salonDetailsGroup"));
    if (copied)
        m_detailsGroup->setStyleSheet(QStringLiteral("QGroupBox#salonDetailsGroup { background: rgba(26, 115, 232, 15); "
                                                     "border: 1.5px solid rgba(26, 115, 232, 115); border-radius: 9px; "
                                                     "margin-top: 1.2em; padding: 8px; }"
                                                     "QGroupBox#salonDetailsGroup::title { subcontrol-origin: margin; "
                                                     "left: 10px; }"));
    auto *groupLayout = new QVBoxLayout(m_detailsGroup);
    m_form = new SalonDetailsForm(*m_state);
    connect(m_form, &SalonDetailsForm::edited, this, &SalonDetailView::workingCopyChanged);
    connect(m_form, &SalonDetailsForm::patronageRemovalRequested, this, &SalonDetailView::confirmPatronageRemoval);
    connect(m_form, &SalonDetailsForm::submitRequested, this, [this] {
        // Submitting the form creates the draft or saves the salon, depending on the mode.
        if (m_state->mode() == SalonDetailMode::creating)
            createSalon();
        else
            saveChanges();
    });
    groupLayout->addWidget(m_form);
    layout->addWidget(m_detailsGroup);

    // The Create and Cancel buttons exist only when creating, which is why workingCopyChanged
    // tests m_create before enabling it.
    if (creating) {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        row->addStretch(1);
        m_cancelDraft = new QPushButton(QStringLiteral("Cancel"));
        m_cancelDraft->setObjectName(QStringLiteral("cancelDraftButton"));
        m_create = new QPushButton(QStringLiteral("Create Salon"));
        m_create->setObjectName(QStringLiteral("createSalonButton"));
        // A default button responds to Return in a dialog-like context.
        m_create->setDefault(true);
        row->addWidget(m_cancelDraft);
        row->addWidget(m_create);
        connect(m_cancelDraft, &QPushButton::clicked, this, &SalonDetailView::cancelDraft);
        connect(m_create, &QPushButton::clicked, this, &SalonDetailView::createSalon);
        layout->addSpacing(2);
        layout->addLayout(row);
    }

    auto *entriesGroup = new QGroupBox;
    auto *entriesLayout = new QVBoxLayout(entriesGroup);
    m_entries = new SalonEntriesSection(*m_state, *m_services.defaults);
    entriesLayout->addWidget(m_entries);
    // Stretch factor 1 gives the entries all the vertical space left over.
    layout->addWidget(entriesGroup, 1);
    connect(m_entries, &SalonEntriesSection::enterResultsRequested, this, &SalonDetailView::enterResults);
    connect(m_entries, &SalonEntriesSection::goToImageRequested, this, &SalonDetailView::goToSelectedEntryImage);
    connect(m_entries, &SalonEntriesSection::editEntryRequested, this, &SalonDetailView::editSelectedEntry);
    connect(m_entries, &SalonEntriesSection::addEntryRequested, this, &SalonDetailView::addEntry);
    connect(m_entries, &SalonEntriesSection::sortChanged, this, &SalonDetailView::refreshEntries);
    connect(m_entries, &SalonEntriesSection::entrySelected, this, [this](const QString &id) {
        // The state holds the selection, and the table redraws it from there.
        m_state->selectEntry(id);
        m_entries->refreshSelection();
    });
    connect(m_entries, &SalonEntriesSection::entryDoubleClicked, this, [this](const QString &id) {
        m_state->selectEntry(id);
        m_entries->refreshSelection();
        // When creating, a double-click only selects; the image opens only when viewing.
        if (m_state->mode() == SalonDetailMode::viewing)
            m_state->openImage(*m_services.navigation, id);
    });
    connect(m_entries, &SalonEntriesSection::contextMenuRequestedForEntry, this, &SalonDetailView::showEntryMenu);
    connect(m_entries, &SalonEntriesSection::deletePressed, this, &SalonDetailView::deleteSelectedEntries);
    // Space in the table does the same as the Go to Image action.
    connect(m_entries, &SalonEntriesSection::spacePressed, this, &SalonDetailView::goToSelectedEntryImage);

    auto *area = scrolling(column);
    area->setMinimumWidth(560);
    return area;
}

QWidget *SalonDetailView::makeInspector()
{
    auto *inspector = new QWidget;
    inspector->setObjectName(QStringLiteral("salonInspector"));
    auto *layout = new QVBoxLayout(inspector);
    layout->setContentsMargins(18, 16, 24, 16);
    layout->setSpacing(14);
    layout->addWidget(TextStyles::label(QStringLiteral("Inspector"), TextStyle::headline, TextColor::secondary));
    // The same test as copied in makeMainColumn; an engaged optional reads as true.
    const bool copied = m_state->mode() == SalonDetailMode::creating && m_state->sourceSalonName();
    m_inspectorGroup = new QGroupBox(copied ? QStringLiteral("Copied Entries") : QStringLiteral("Statistics"));
    m_inspectorGroup->setObjectName(QStringLiteral("inspectorGroup"));
    auto *groupLayout = new QVBoxLayout(m_inspectorGroup);
    m_statistics = new SalonStatisticsPanel(*m_state);
    groupLayout->addWidget(m_statistics);
    layout->addWidget(m_inspectorGroup);
    layout->addStretch(1);
    return scrolling(inspector);
}

void SalonDetailView::handleAppear()
{
    // Runs the requested-entry step that the navigation signal also runs, then reports the unsaved
    // flag only for a stored salon, since a draft has no selected salon in the section.
    m_state->applyRequestedSalonEntry(*m_services.navigation);
    if (m_state->mode() == SalonDetailMode::viewing)
        m_section.setSelectedSalonHasUnsavedChanges(m_state->hasUnsavedChanges());
    m_entries->refreshSelection();
}

void SalonDetailView::retire()
{
    // After this, store and navigation changes no longer reach the view, and disabling it stops
    // input. The section can then drop it.
    disconnect(m_storeConnection);
    disconnect(m_navigationConnection);
    setEnabled(false);
}

void SalonDetailView::workingCopyChanged()
{
    // Fetched once and passed to both checks, so they judge the name against the same list.
    const QList<SalonModel *> all = m_section.context().fetchSalons();
    const bool canSave = m_state->canSaveOrCreate(all);
    m_header->update(m_state->fields().name, m_state->hasUnsavedChanges(), canSave);
    m_duplicateWarning->setVisible(m_state->nameBlockedAsDuplicate(all));
    if (m_create)
        m_create->setEnabled(canSave);
    m_form->refresh();
    m_statistics->refresh();
    // Only a stored salon reports unsaved changes to the section.
    if (m_state->mode() == SalonDetailMode::viewing)
        m_section.setSelectedSalonHasUnsavedChanges(m_state->hasUnsavedChanges());
}

void SalonDetailView::storeChanged()
{
    // The salon itself may be gone (deleted or rolled back); the section rebuilds the detail then.
    if (m_state->salon() && !m_section.context().fetchSalons().contains(m_state->salon()))
        return;
    refreshEntries();
    workingCopyChanged();
}

void SalonDetailView::refreshEntries()
{
    m_entries->refresh(m_section);
    m_statistics->refresh();
}

bool SalonDetailView::saveChanges()
{
    SalonEditSession *session = m_state->session();
    const QList<SalonModel *> all = m_section.context().fetchSalons();
    // Returns false and changes nothing when there is no edit session, nothing unsaved, or no
    // valid save.
    if (!session || !session->hasUnsavedChanges() || !session->canSave(all))
        return false;
    const std::optional<StoreError> error = session->saveChanges(all);
    // On failure the name stays in editing, so the user can correct it.
    if (error)
        m_services.alerts->showErrorAlert(QStringLiteral("Salon Changes Could Not Be Saved"), error->description());
    else
        m_header->endEditingName();
    // Runs on success and failure alike, so the header and unsaved flag show the outcome. Only
    // success signals viewingResumed.
    workingCopyChanged();
    if (!error)
        Q_EMIT viewingResumed();
    return !error;
}

void SalonDetailView::cancelChanges()
{
    SalonEditSession *session = m_state->session();
    if (!session)
        return;
    session->cancelChanges();
    m_header->endEditingName();
    // The header's field is set back to the reverted name, since the field holds what was typed.
    m_header->nameField()->setText(session->fields().name);
    workingCopyChanged();
    refreshEntries();
    Q_EMIT viewingResumed();
}

bool SalonDetailView::createSalon()
{
    // Returns false when there is no draft or the fields cannot be created, for example when the
    // name duplicates another salon.
    if (!m_state->draft() || !m_state->canSaveOrCreate(m_section.context().fetchSalons()))
        return false;
    clearReferencesOfDisabledPatronages(m_state->fields());
    // A created salon replaces this view: nothing of it is touched afterwards.
    if (auto error = m_section.createDraftSalon()) {
        // A failed creation leaves this view in place and reports false to saveUnsavedWork.
        m_services.alerts->showErrorAlert(QStringLiteral("Salon Could Not Be Created"), error->description());
        return false;
    }
    return true;
}

bool SalonDetailView::saveUnsavedWork(AlertPresenter &alerts)
{
    const bool creating = m_state->mode() == SalonDetailMode::creating;
    // A blocker is shown as a critical alert with its text, and the caller is told nothing was
    // saved. Its title depends on the mode. The alert goes through the alerts passed in, not
    // m_services.alerts.
    if (const auto blocker = m_state->saveBlocker(m_section.context().fetchSalons())) {
        alerts.showCriticalAlert(creating ? QStringLiteral("Salon Could Not Be Created")
                                          : QStringLiteral("Salon Changes Could Not Be Saved"),
                                 *blocker);
        return false;
    }
    // Returns the result of the creation or save, so a caller can stop when it failed.
    return creating ? createSalon() : saveChanges();
}

void SalonDetailView::discardUnsavedWork()
{
    // Discarding drops a draft entirely, or reverts a stored salon's edits.
    if (m_state->mode() == SalonDetailMode::creating)
        cancelDraft();
    else
        cancelChanges();
}

void SalonDetailView::cancelDraft()
{
    m_section.discardDraftSalon();
}

void SalonDetailView::enterResults()
{
    // Returns without opening a sheet when the state does not allow entering results.
    if (!m_state->canEnterResults())
        return;
    auto *sheet = new SalonResultsEditorView(m_services, *m_state, this);
    // The sheet is parented to this view. On save, the state learns which entries were written
    // before the lists are refreshed.
    connect(sheet, &SalonResultsEditorView::resultsSaved, this, [this](const QList<QString> &ids) {
        m_state->entriesWritten(QSet<QString>(ids.begin(), ids.end()));
        refreshEntries();
        workingCopyChanged();
    });
    sheet->open();
}

void SalonDetailView::goToSelectedEntryImage()
{
    if (!m_state->canGoToImage())
        return;
    // Takes the first id of the selected set, after canGoToImage has allowed going to an image.
    m_state->openImage(*m_services.navigation, *m_state->selectedEntryIDs().begin());
}

void SalonDetailView::editSelectedEntry()
{
    if (!m_state->canEditEntry())
        return;
    editEntry(*m_state->selectedEntryIDs().begin());
}

void SalonDetailView::editEntry(const QString &entryID)
{
    if (m_state->mode() != SalonDetailMode::viewing)
        return;
    // An unknown id yields no entry, and then no editor opens.
    if (EntryModel *entry = m_state->entryWithID(entryID))
        openEntryEditor(entry);
}

void SalonDetailView::addEntry()
{
    // A null entry opens the editor for a new entry.
    if (m_state->mode() == SalonDetailMode::viewing)
        openEntryEditor(nullptr);
}

void SalonDetailView::openEntryEditor(EntryModel *entry)
{
    auto *sheet = new SalonEntryEditorView(m_services, *m_state, entry, this);
    // editing is captured when the sheet opens, so only edits of existing entries lead to
    // resetDisallowedResults.
    connect(sheet, &SalonEntryEditorView::entrySaved, this, [this, editing = entry != nullptr](const QString &entryID) {
        m_state->entriesWritten({entryID});
        if (editing) {
            const ResetOutcome outcome = m_state->resetDisallowedResults();
            // A failed reset is reported, but the refresh below still runs.
            if (outcome.error)
                m_services.alerts->showErrorAlert(QStringLiteral("Results Could Not Be Reset"),
                                                  outcome.error->description());
        }
        refreshEntries();
        workingCopyChanged();
    });
    sheet->open();
}

void SalonDetailView::deleteSelectedEntries()
{
    requestEntryDeletion(m_state->selectedEntryIDs());
}

void SalonDetailView::requestEntryDeletion(const QSet<QString> &ids)
{
    const auto request = m_state->requestEntryDeletion(ids);
    // With no request from the state there is nothing to confirm.
    if (!request)
        return;
    AlertRequest alert;
    alert.style = AlertStyle::warning;
    alert.message = request->title();
    alert.informativeText = request->message();
    alert.buttons = {{QStringLiteral("Cancel"), AlertButton::Role::cancel},
                     {request->confirmButtonTitle(), AlertButton::Role::destructive}};
    // Buttons are indexed in order: Cancel is 0 and the destructive button is 1, so any answer
    // other than 1 cancels.
    if (m_services.alerts->runModal(alert) != 1)
        return;
    if (auto error = m_state->deleteEntries(request->entryIDs))
        m_services.alerts->showErrorAlert(QStringLiteral("Entries Could Not Be Deleted"), error->description());
    // Refreshes even after a failed delete, so the list shows what actually remains.
    refreshEntries();
    workingCopyChanged();
}

void SalonDetailView::confirmPatronageRemoval(const PatronageRemovalRequest &request)
{
    AlertRequest alert;
    alert.style = AlertStyle::warning;
    alert.message = request.title();
    alert.informativeText = request.message();
    alert.buttons = {{QStringLiteral("Cancel"), AlertButton::Role::cancel},
                     {QStringLiteral("Remove Patronage"), AlertButton::Role::destructive}};
    // Confirmation applies the removal. The refresh runs either way, so the form re-reads the
    // state.
    if (m_services.alerts->runModal(alert) == 1)
        m_state->confirmPatronageRemoval(request);
    refreshEntries();
    workingCopyChanged();
}

void SalonDetailView::showEntryMenu(const QString &entryID, const QPoint &globalPosition)
{
    const EntryContextMenuTargets targets = m_state->contextMenuTargets(entryID);
    QMenu menu(this);
    const QColor color = palette().color(QPalette::Text);
    QAction *goTo = nullptr;
    QAction *edit = nullptr;
    // Go to Image and Edit Entry appear only when the targets offer single-entry actions. Delete
    // always appears, with a title from the targets.
    if (targets.offersSingleEntryActions) {
        goTo = menu.addAction(SymbolIcons::icon(QStringLiteral("photo"), color), QStringLiteral("Go to Image"));
        edit = menu.addAction(SymbolIcons::icon(QStringLiteral("pencil"), color), QStringLiteral("Edit Entry"));
    }
    QAction *remove = menu.addAction(SymbolIcons::icon(QStringLiteral("trash"), color), targets.deleteTitle);
    AccessLetters::assign(&menu);
    QAction *chosen = menu.exec(globalPosition);
    // The single-entry actions use the first id in the target set, while delete uses the whole
    // set.
    const QString target = *targets.entryIDs.begin();
    // A dismissed menu returns null, and goTo and edit stay null when not added, so testing chosen
    // first keeps a null result from matching a null action.
    if (chosen && chosen == goTo)
        m_state->openImage(*m_services.navigation, target);
    else if (chosen && chosen == edit)
        editEntry(target);
    else if (chosen && chosen == remove)
        requestEntryDeletion(targets.entryIDs);
}

// Receives only keys that the focused child did not accept. A key handled here is left accepted,
// so it goes no further up.
void SalonDetailView::keyPressEvent(QKeyEvent *event)
{
    const QWidget *focus = focusWidget();
    const bool viewing = m_state->mode() == SalonDetailMode::viewing;
    if (event->key() == Qt::Key_Escape) {
        // Escape reverts a stored salon's unsaved edits or discards a draft. With nothing to
        // revert it is still swallowed here.
        if (viewing && m_state->hasUnsavedChanges())
            cancelChanges();
        else if (!viewing)
            cancelDraft();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return in the name field only ends editing the name.
        if (viewing && focus == m_header->nameField())
            return;
        // Return saves a stored salon only when it has unsaved changes, and always attempts to
        // create a draft.
        if (viewing && m_state->hasUnsavedChanges())
            saveChanges();
        else if (!viewing)
            createSalon();
        return;
    }
    // Space and Ctrl+E act on the selected entry only when viewing and when the focused widget is
    // not editing text, where those keys type or edit.
    if (!editsText(focus) && viewing) {
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
            goToSelectedEntryImage();
            return;
        }
        if (event->key() == Qt::Key_E && event->modifiers() == Qt::ControlModifier) {
            editSelectedEntry();
            return;
        }
    }
    // Every other key goes to QWidget, which ignores it, so it reaches the parent.
    QWidget::keyPressEvent(event);
}
