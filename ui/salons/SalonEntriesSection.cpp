/*
 * Builds the entries section: a title row, four action buttons only when a stored salon is viewed,
 * and a stacked body showing an empty state or the entries table. The buttons' clicks and the
 * table's signals are passed on as the section's own signals. A heading click toggles the stored
 * sort in UserDefaults and emits sortChanged. refresh reads the rows, selection and button
 * enabling from the SalonDetailState and the sort from the defaults.
 */
#include "salons/SalonEntriesSection.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "platform/ContentUnavailableView.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "platform/UserDefaults.h"
#include "salons/SalonEntriesHeaderView.h"
#include "salons/SalonEntriesTableModel.h"
#include "salons/SalonEntriesTableView.h"
#include "workspaces/salons/SalonDetailState.h"
#include "workspaces/salons/SalonEntrySortColumn.h"
#include "workspaces/salons/SalonsSection.h"

namespace {

// The icon is tinted with the palette's button text colour. Auto default is off so Return in a
// field does not press the button, and it takes focus only by Tab, so clicking it leaves focus
// where it was.
QPushButton *headerButton(const QString &symbol, const QString &title, const QString &objectName)
{
    auto *button =
        new QPushButton(SymbolIcons::icon(symbol, QApplication::palette().color(QPalette::ButtonText)), title);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

SalonEntriesSection::SalonEntriesSection(SalonDetailState &state, UserDefaults &defaults, QWidget *parent)
    : QWidget(parent), m_state(state), m_defaults(defaults)
{
    const bool creating = state.mode() == SalonDetailMode::creating;
    // The draft counts as copied only when the state names a source salon.
    const bool copied = creating && state.sourceSalonName().has_value();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto *header = new QHBoxLayout;
    auto *title = TextStyles::label(copied ? QStringLiteral("Copied Salon Entries") : QStringLiteral("Salon Entries"),
                                    TextStyle::headline);
    title->setWordWrap(false);
    header->addWidget(title);
    if (copied) {
        auto *subtitle = TextStyles::label(QStringLiteral("Remove any that are not required."), TextStyle::caption,
                                           TextColor::secondary);
        subtitle->setWordWrap(false);
        header->addWidget(subtitle);
    }
    header->addStretch(1);
    // While creating, no buttons are made and their pointers stay null; refreshSelection checks
    // for this.
    if (!creating) {
        m_enterResults = headerButton(QStringLiteral("list.bullet.clipboard"), QStringLiteral("Enter Results"),
                                      QStringLiteral("enterResultsButton"));
        m_goToImage = headerButton(QStringLiteral("photo"), QStringLiteral("Go to Image"), QStringLiteral("goToImageButton"));
        m_editEntry = headerButton(QStringLiteral("pencil"), QStringLiteral("Edit Entry"), QStringLiteral("editEntryButton"));
        m_editEntry->setToolTip(QStringLiteral("Edit this salon submission, not the master image"));
        m_addEntry = headerButton(QStringLiteral("plus"), QStringLiteral("Add Entry"), QStringLiteral("addEntryButton"));
        for (QPushButton *button : {m_enterResults, m_goToImage, m_editEntry, m_addEntry})
            header->addWidget(button);
        connect(m_enterResults, &QPushButton::clicked, this, &SalonEntriesSection::enterResultsRequested);
        connect(m_goToImage, &QPushButton::clicked, this, &SalonEntriesSection::goToImageRequested);
        connect(m_editEntry, &QPushButton::clicked, this, &SalonEntriesSection::editEntryRequested);
        connect(m_addEntry, &QPushButton::clicked, this, &SalonEntriesSection::addEntryRequested);
    }
    layout->addLayout(header);

    m_body = new QStackedWidget;
    // The empty state's text depends on whether a draft is created, copied or not, or a stored
    // salon is viewed.
    if (creating)
        m_empty = new ContentUnavailableView(QStringLiteral("No Entries Yet"), QStringLiteral("photo.on.rectangle.angled"),
                                             copied ? QStringLiteral("The source salon had no entries to copy.")
                                                    : QStringLiteral("Create the salon first. You can then add images "
                                                                     "and record their results here."));
    else
        m_empty = new ContentUnavailableView(QStringLiteral("No Entries"), QStringLiteral("photo.on.rectangle"),
                                             QStringLiteral("Add an image from the Images database."));
    m_empty->setObjectName(QStringLiteral("entriesEmptyState"));
    // refresh uses this height as the body's minimum while the empty state is shown: 405 while
    // creating, 180 otherwise.
    m_empty->setMinimumHeight(creating ? 405 : 180);
    m_table = new SalonEntriesTableView;
    m_body->addWidget(m_empty);
    m_body->addWidget(m_table);
    layout->addWidget(m_body, 1);

    connect(m_table->entriesHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // A heading's section index is turned into a sort column through allCases, the same order
        // the model uses for its columns.
        toggleSort(m_defaults, allCases<SalonEntrySortColumn>().at(section));
        Q_EMIT sortChanged();
    });
    connect(m_table, &SalonEntriesTableView::entrySelected, this, &SalonEntriesSection::entrySelected);
    connect(m_table, &SalonEntriesTableView::entryDoubleClicked, this, &SalonEntriesSection::entryDoubleClicked);
    connect(m_table, &SalonEntriesTableView::contextMenuRequestedForEntry, this,
            &SalonEntriesSection::contextMenuRequestedForEntry);
    connect(m_table, &SalonEntriesTableView::deletePressed, this, &SalonEntriesSection::deletePressed);
    connect(m_table, &SalonEntriesTableView::spacePressed, this, &SalonEntriesSection::spacePressed);
}

void SalonEntriesSection::refresh(SalonsSection &section)
{
    const bool empty = m_state.entryCount() == 0;
    // The cast gives both branches the same pointer type.
    m_body->setCurrentWidget(empty ? static_cast<QWidget *>(m_empty) : m_table);
    // The table is given a minimum of 220 pixels.
    m_body->setMinimumHeight(empty ? m_empty->minimumHeight() : 220);
    // Rows go to the model only when there are entries; with none, the table is hidden and left as
    // it was.
    if (!empty) {
        const SalonEntrySortColumn column = currentSortColumn(m_defaults);
        m_table->entriesModel()->setRows(m_state.rows(), column, currentSortAscending(m_defaults));
        // The header takes the column's position in allCases as its section.
        m_table->entriesHeader()->setSortIndicatorColumn(static_cast<int>(allCases<SalonEntrySortColumn>().indexOf(column)),
                                                         currentSortAscending(m_defaults));
        m_table->setColumnWidths(section.entryColumnWidths());
    }
    // The selection is shown even when there are no entries.
    refreshSelection();
}

void SalonEntriesSection::refreshSelection()
{
    m_table->showSelection(m_state.selectedEntryIDs());
    // A null button means the salon is being created and there are no buttons to enable.
    if (!m_enterResults)
        return;
    m_enterResults->setEnabled(m_state.canEnterResults());
    m_goToImage->setEnabled(m_state.canGoToImage());
    m_editEntry->setEnabled(m_state.canEditEntry());
}
