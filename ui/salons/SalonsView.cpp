#include "salons/SalonsView.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "models/SalonModel.h"
#include "platform/AccessLetters.h"
#include "platform/AlertPresenter.h"
#include "platform/ContentUnavailableView.h"
#include "platform/CurrentRowSelection.h"
#include "platform/ElidedText.h"
#include "platform/LocalDates.h"
#include "platform/ScrollPositions.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "platform/TourMarkers.h"
#include "salons/SalonDetailView.h"
#include "salons/SalonEntriesTableView.h"
#include "salons/SalonListDelegate.h"
#include "salons/SalonNameHeader.h"
#include "store/ModelContainer.h"
#include "workspaces/salons/SalonListStatus.h"
#include "workspaces/salons/SalonsSection.h"

namespace {

QColor statusColor(SalonListStatus status, const QPalette &palette)
{
    switch (status) {
    case SalonListStatus::open:
        return QColor(52, 168, 83);
    case SalonListStatus::closingSoon:
        return QColor(240, 140, 0);
    case SalonListStatus::awaitingResults:
        return QColor(217, 48, 37);
    case SalonListStatus::resultsEntered:
        return QColor(26, 115, 232);
    case SalonListStatus::noEntries:
    case SalonListStatus::closingDateUnknown:
        break;
    }
    return TextStyles::color(TextColor::secondary, palette);
}

QString rowDetail(const SalonModel &salon, const QString &closingDayText)
{
    if (salon.countryValue().isEmpty())
        return closingDayText;
    return closingDayText + QStringLiteral("   ") + salon.countryValue();
}

// A key press that a list forwards for deletion.
class SalonListWidget : public QListWidget
{
public:
    std::function<void()> onDelete;
    std::function<void()> onRename;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && onDelete) {
            onDelete();
            return;
        }
        // F2 renames the selected salon, as it renames a file in a file manager's list.
        if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier && onRename) {
            onRename();
            return;
        }
        QListWidget::keyPressEvent(event);
    }
};

QToolButton *actionButton(const QString &symbol, const QString &caption, const QString &help, const QString &accessible)
{
    auto *button = new QToolButton;
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(SymbolIcons::icon(symbol, button->palette().color(QPalette::ButtonText)));
    button->setIconSize(QSize(16, 16));
    button->setText(caption);
    button->setFont(TextStyles::font(TextStyle::caption));
    button->setToolTip(help);
    button->setAccessibleName(accessible);
    button->setMinimumHeight(40);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

// One row of the list: a salon, whose row is worked out when the list first shows it after a
// fill, not for every one of thousands of salons at each fill. The item follows the salon without
// keeping it: a salon deleted before the list is filled again shows as an empty row.
class SalonsView::ListItem : public QListWidgetItem
{
public:
    ListItem(const SalonsView &view, SalonModel &salon) : m_view(view), m_salon(salon.weak_from_this()) {}

    QVariant data(int role) const override
    {
        const std::shared_ptr<SalonModel> salon = m_salon.lock();
        if (!salon)
            return QListWidgetItem::data(role);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return salon->name();
        case SalonListDelegate::idRole:
            return salon->id();
        case Qt::ToolTipRole:
            return row(*salon).toolTip;
        case SalonListDelegate::detailRole:
            return row(*salon).detail;
        case SalonListDelegate::symbolRole:
            return row(*salon).symbol;
        case SalonListDelegate::colorRole:
            return row(*salon).color;
        default:
            return QListWidgetItem::data(role);
        }
    }

private:
    const ListRow &row(const SalonModel &salon) const
    {
        if (m_generation != m_view.m_rowGeneration) {
            m_row = m_view.listRow(salon);
            m_generation = m_view.m_rowGeneration;
        }
        return m_row;
    }

    const SalonsView &m_view;
    const std::weak_ptr<SalonModel> m_salon;
    mutable ListRow m_row;
    mutable quint64 m_generation = 0;
};

SalonsView::SalonsView(const AppServices &services, DraftFlagBinding draftFlag, QWidget *parent)
    : QSplitter(Qt::Horizontal, parent), m_services(services), m_alerts(*services.alerts)
{
    setObjectName(QStringLiteral("salonsWorkspace"));
    setChildrenCollapsible(false);
    m_section = new SalonsSection(services.container->mainContext(), *services.navigation, *services.defaults,
                                  std::move(draftFlag), this);
    addWidget(makeSidebar());
    m_detailHost = new QWidget;
    m_detailLayout = new QVBoxLayout(m_detailHost);
    m_detailLayout->setContentsMargins(0, 0, 0, 0);
    addWidget(m_detailHost);
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    setSizes({240, 1160});

    connect(m_section, &SalonsSection::changed, this, &SalonsView::refreshSidebar);
    connect(m_section, &SalonsSection::detailChanged, this, &SalonsView::rebuildDetail);
    connect(m_section, &SalonsSection::deletionRequested, this, &SalonsView::confirmDeletion);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && (now == m_list || qobject_cast<SalonEntriesTableView *>(now)) && isAncestorOf(now))
            m_workingPlace = now;
    });
    connect(&services.container->mainContext(), &ModelContext::didChange, this,
            [this] { m_detailBuiltBeforeAppearing = false; });
    // refreshSidebar fills the list.
    refreshSidebar();
    rebuildDetail();
    m_unsavedWork = UnsavedWorkRegistry::Registration(services.unsavedWork, *this,
                                                      UnsavedWorkScope::section(AppSection::salons));
}

SalonsView::~SalonsView()
{
    // The items work out their rows from this view's members, which go before the list does; the
    // emptied list's change of selection is no choice of the user's.
    disconnect(m_list, nullptr, this, nullptr);
    m_list->clear();
}

QWidget *SalonsView::makeSidebar()
{
    auto *sidebar = new QWidget;
    sidebar->setObjectName(QStringLiteral("salonSidebar"));
    sidebar->setMinimumWidth(210);
    sidebar->setMaximumWidth(300);
    auto *layout = new QVBoxLayout(sidebar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *headerRow = new QWidget;
    auto *headerLayout = new QHBoxLayout(headerRow);
    headerLayout->setContentsMargins(12, 10, 12, 10);
    m_header = TextStyles::label(QStringLiteral("Salons"), TextStyle::headline);
    m_header->setGraphicsEffect(new QGraphicsOpacityEffect(m_header));
    headerLayout->addWidget(m_header);
    headerLayout->addStretch(1);
    layout->addWidget(headerRow);
    layout->addWidget(TextStyles::divider());

    auto *list = new SalonListWidget;
    list->onDelete = [this] {
        if (auto request = m_section->requestDeletionOfSelectedSalon())
            confirmDeletion(*request);
    };
    list->onRename = [this] {
        if (m_detail && m_detail->nameHeader()->nameRow())
            m_detail->nameHeader()->beginEditingName();
    };
    m_list = list;
    m_list->setObjectName(QStringLiteral("salonList"));
    m_list->setItemDelegate(new SalonListDelegate(m_list));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setUniformItemSizes(true);
    // The rows take the list's width: a vertical scroll bar never calls up a sideways one.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setProperty(TourMarkers::cutPlace, TourMarkers::salonInSidebar());
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // A locked list is drawn faint by its rows (SalonListDelegate) over its own opaque background:
    // an opacity effect on a scrolling list leaves the pixels that were under it showing through.
    CurrentRowSelection::install(m_list);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &SalonsView::listSelectionChanged);
    connect(m_list, &QWidget::customContextMenuRequested, this, &SalonsView::showListContextMenu);
    TourMarkers::declareKeys(m_list, TourMarkers::Pointer::contextMenu, QKeySequence(Qt::Key_Menu));
    layout->addWidget(m_list, 1);
    layout->addWidget(TextStyles::divider());

    auto *actions = new QWidget;
    auto *actionsLayout = new QVBoxLayout(actions);
    actionsLayout->setContentsMargins(10, 9, 10, 9);
    actionsLayout->setSpacing(7);
    actionsLayout->addWidget(
        TextStyles::label(QStringLiteral("Salon Actions"), TextStyle::caption, TextColor::secondary, QFont::DemiBold));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    m_new = actionButton(QStringLiteral("plus"), QStringLiteral("New"), QStringLiteral("Create a blank salon"),
                         QStringLiteral("New Salon"));
    m_duplicate = actionButton(QStringLiteral("doc.on.doc"), QStringLiteral("Duplicate"),
                               QStringLiteral("Create a new salon using the selected salon and its entries"),
                               QStringLiteral("Duplicate Current Salon"));
    m_delete = actionButton(QStringLiteral("trash"), QStringLiteral("Delete"), QStringLiteral("Delete the selected salon"),
                            QStringLiteral("Delete Salon"));
    m_new->setObjectName(QStringLiteral("newSalonButton"));
    m_duplicate->setObjectName(QStringLiteral("duplicateSalonButton"));
    m_delete->setObjectName(QStringLiteral("deleteSalonButton"));
    for (QToolButton *button : {m_new, m_duplicate, m_delete})
        buttons->addWidget(button);
    actionsLayout->addLayout(buttons);
    layout->addWidget(actions);

    connect(m_new, &QToolButton::clicked, m_section, &SalonsSection::makeNewSalonDraft);
    connect(m_duplicate, &QToolButton::clicked, m_section, &SalonsSection::makeDuplicateSalonDraft);
    connect(m_delete, &QToolButton::clicked, this, [this] {
        if (auto request = m_section->requestDeletionOfSelectedSalon())
            confirmDeletion(*request);
    });
    return sidebar;
}

SalonsView::ListRow SalonsView::listRow(const SalonModel &salon) const
{
    // The closing date in local time, converted once for the badge and the detail line; many
    // salons close on the same day, and each day is written out once per fill.
    const std::optional<QDate> closingDay =
        salon.closingDate() ? std::optional(LocalDates::localDate(*salon.closingDate())) : std::nullopt;
    QString dayText = QStringLiteral("No closing date");
    if (closingDay) {
        auto text = m_dayTexts.constFind(*closingDay);
        if (text == m_dayTexts.cend())
            text = m_dayTexts.insert(*closingDay, QLocale().toString(*closingDay, QLocale::ShortFormat));
        dayText = *text;
    }
    const SalonListStatus status = salonListStatus(salon, closingDay, m_rowsDay);
    return {.detail = rowDetail(salon, dayText),
            .symbol = salonListStatusSymbol(status),
            .color = statusColor(status, palette()),
            .toolTip = salonListStatusLabel(status)};
}

void SalonsView::fillList()
{
    // Every row is worked out again, for today, when the list next shows it.
    ++m_rowGeneration;
    m_rowsDay = QDate::currentDate();
    m_dayTexts.clear();
    LocalDates::refreshTimeZone();
    // The items are made again only when the salons listed change: a change of selection, or of
    // what a row shows, keeps them.
    const QList<SalonModel *> &salons = m_section->displayedSalons();
    bool same = m_list->count() == salons.size() && m_listed.size() == std::size_t(salons.size());
    for (qsizetype row = 0; same && row < salons.size(); ++row)
        same = m_listed[std::size_t(row)].lock().get() == salons.at(row);
    if (same) {
        m_list->viewport()->update();
        return;
    }
    m_fillingList = true;
    // The list is filled anew where the user left it.
    const int scrolled = ScrollPositions::intendedValue(*m_list->verticalScrollBar());
    m_list->clear();
    m_listed.clear();
    m_listed.reserve(std::size_t(salons.size()));
    for (SalonModel *salon : salons) {
        m_list->addItem(new ListItem(*this, *salon));
        m_listed.push_back(salon->weak_from_this());
    }
    ScrollPositions::restoreValue(*m_list->verticalScrollBar(), scrolled);
    m_fillingList = false;
}

void SalonsView::refreshSidebar()
{
    fillList();
    m_fillingList = true;
    const auto &selected = m_section->selectedSalonID();
    QListWidgetItem *current = nullptr;
    if (selected) {
        // The list holds the salons in their order.
        const QList<SalonModel *> &salons = m_section->displayedSalons();
        for (qsizetype row = 0; row < salons.size() && !current; ++row) {
            if (salons.at(row)->id() == *selected)
                current = m_list->item(int(row));
        }
    }
    // Only the rows whose selection changes are touched: each change is a change of the list's
    // selection, and the list has thousands of rows.
    for (QListWidgetItem *item : m_list->selectedItems()) {
        if (item != current)
            item->setSelected(false);
    }
    if (current && !current->isSelected())
        current->setSelected(true);
    // The list may be kept from an earlier fill: its current row follows the selection too.
    if (m_list->currentItem() != current)
        m_list->setCurrentItem(current, QItemSelectionModel::NoUpdate);
    // A salon selected by other means than a click (a request from another section, a repaired
    // selection) is brought into view; the list otherwise stays where the user scrolled it.
    if (selected != m_shownSelectionID) {
        m_shownSelectionID = selected;
        if (current)
            m_list->scrollToItem(current, QAbstractItemView::EnsureVisible);
    }
    m_fillingList = false;
    const bool locked = m_section->isEditOpen();
    m_list->setEnabled(!locked);
    static_cast<QGraphicsOpacityEffect *>(m_header->graphicsEffect())->setOpacity(locked ? 0.5 : 1.0);
    m_new->setEnabled(m_section->canMakeNew());
    m_duplicate->setEnabled(m_section->canDuplicate());
    m_delete->setEnabled(m_section->canDelete());
    if (m_focusWorkingPlacePending && !locked) {
        m_focusWorkingPlacePending = false;
        focusWorkingPlace();
    }
}

void SalonsView::listSelectionChanged()
{
    if (m_fillingList)
        return;
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    m_section->select(selected.isEmpty()
                          ? std::nullopt
                          : std::optional<QString>(selected.first()->data(SalonListDelegate::idRole).toString()));
}

void SalonsView::showListContextMenu(const QPoint &position)
{
    QListWidgetItem *item = m_list->itemAt(position);
    if (!item || m_section->isEditOpen())
        return;
    const QString id = item->data(SalonListDelegate::idRole).toString();
    QMenu menu(this);
    QAction *remove = menu.addAction(SymbolIcons::icon(QStringLiteral("trash"), palette().color(QPalette::Text)),
                                     QStringLiteral("Delete Salon"));
    AccessLetters::assign(&menu);
    if (menu.exec(m_list->viewport()->mapToGlobal(position)) == remove) {
        if (auto request = m_section->requestSalonDeletion({id}))
            confirmDeletion(*request);
    }
}

void SalonsView::confirmDeletion(const SalonDeletionRequest &request)
{
    AlertRequest alert;
    alert.style = AlertStyle::warning;
    alert.message = request.title();
    alert.informativeText = request.message();
    alert.buttons = {{request.confirmButtonTitle(), AlertButton::Role::destructive},
                     {QStringLiteral("Cancel"), AlertButton::Role::cancel}};
    if (m_alerts.runModal(alert) != 0)
        return;
    if (auto error = m_section->deleteSalons(request.salonIDs))
        m_alerts.showErrorAlert(QStringLiteral("Salon Could Not Be Deleted"), error->description());
}

bool SalonsView::hasUnsavedChanges() const
{
    return m_detail && m_detail->state().holdsUnsavedWork();
}

QString SalonsView::unsavedChangesSubject() const
{
    return m_detail ? m_detail->state().unsavedWorkSubject() : QString();
}

bool SalonsView::saveUnsavedChanges(AlertPresenter &alerts)
{
    return !m_detail || m_detail->saveUnsavedWork(alerts);
}

void SalonsView::discardUnsavedChanges()
{
    if (m_detail)
        m_detail->discardUnsavedWork();
}

bool SalonsView::keepsDetailBuiltBeforeAppearing() const
{
    if (!m_appearing || !m_detailBuiltBeforeAppearing || !m_detail || m_section->draft())
        return false;
    const SalonDetailState &state = m_detail->state();
    return state.mode() == SalonDetailMode::viewing && state.salon() == m_section->selectedSalon()
        && !state.hasUnsavedChanges() && state.selectedEntryIDs().isEmpty() && !m_detail->nameHeader()->isEditingName();
}

void SalonsView::rebuildDetail()
{
    // The detail built at construction shows the first listed salon; the first appearance then
    // selects a salon explicitly, most often that same one (the last one selected, or the first).
    // A detail nobody has touched yet would be built again exactly as it is, so it stays, and
    // hears of the appearance as a new one would.
    if (keepsDetailBuiltBeforeAppearing()) {
        m_detail->handleAppear();
        return;
    }
    // A draft created or cancelled ends in viewing.
    const bool draftEnded = m_detail && m_detail->state().mode() == SalonDetailMode::creating && !m_section->draft();
    removeDetail();
    if (SalonDraft *draft = m_section->mutableDraft()) {
        m_detail = new SalonDetailView(m_services, *m_section, *draft, m_detailHost);
        m_detailContent = m_detail;
    } else if (SalonModel *salon = m_section->selectedSalon()) {
        m_detail = new SalonDetailView(m_services, *m_section, *salon, m_detailHost);
        m_detailContent = m_detail;
        connect(m_detail, &SalonDetailView::viewingResumed, this, &SalonsView::focusWorkingPlace);
    } else {
        m_detailContent = new ContentUnavailableView(QStringLiteral("No Salon Selected"), QStringLiteral("building.2"),
                                                     QStringLiteral("Create a salon or select one from the list."),
                                                     m_detailHost);
        m_detailContent->setObjectName(QStringLiteral("noSalonSelected"));
    }
    m_detailLayout->addWidget(m_detailContent);
    m_detailBuiltBeforeAppearing = !m_appeared && m_detail;
    if (m_appeared && m_detail)
        m_detail->handleAppear();
    // The list is unlocked when the sidebar is refreshed, which the section asks for next.
    if (draftEnded)
        m_focusWorkingPlacePending = true;
}

void SalonsView::focusWorkingPlace()
{
    if (!isVisible())
        return;
    QWidget *place = m_workingPlace && m_workingPlace->isVisible() ? m_workingPlace.data() : m_list;
    place->setFocus(Qt::OtherFocusReason);
}

void SalonsView::removeDetail()
{
    m_detailBuiltBeforeAppearing = false;
    if (m_detail)
        m_detail->retire();
    if (m_detailContent) {
        m_detailLayout->removeWidget(m_detailContent);
        m_detailContent->hide();
        m_detailContent->deleteLater();
    }
    m_detailContent = nullptr;
    m_detail = nullptr;
}

void SalonsView::sectionHidden()
{
    m_section->hide();
    // A hidden section holds no detail: none of it answers the records meanwhile, and the salon
    // shown on return opens afresh.
    removeDetail();
}

void SalonsView::sectionShownAgain()
{
    // Selecting the salon makes its detail; with no salon listed, "No Salon Selected" is made here.
    m_section->showAgain();
    if (!m_detailContent)
        rebuildDetail();
    // The list stays where the user left it, the selected salon in view.
    refreshSidebar();
}

QWidget *SalonsView::mainList() const
{
    return m_list;
}

void SalonsView::showEvent(QShowEvent *event)
{
    QSplitter::showEvent(event);
    if (m_appeared)
        return;
    m_appeared = true;
    m_appearing = true;
    m_section->handleAppear();
    m_appearing = false;
    if (m_detail)
        m_detail->handleAppear();
}
