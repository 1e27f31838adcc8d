/*
 * Shows FIAP records in a card with three tabs: eligible, validation and excluded. Each tab has a
 * page in a stacked layout, added in that order and chosen by int(tab). m_model is built once from
 * the records and audit, and each page is built once in the constructor. A page with no data gets
 * an empty-state view, and its list and detail pointers then stay null, which refresh() and
 * isShowingChooseImage check. The selected image for each list is kept in SceneStorage. A click
 * writes the selection and calls refresh(), which reads it back, highlights the row and fills the
 * detail table. Double-clicks open an image or salon through AppNavigationState.
 */
#include "distinctions/fiap/FIAPEmbeddedRecordsReview.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "distinctions/shared/DistinctionsStyle.h"
#include "distinctions/browsers/HistoryTable.h"
#include "distinctions/browsers/ImageRowListView.h"
#include "distinctions/shared/RoundedPanel.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/ContentUnavailableView.h"
#include "platform/PreferredWidthPane.h"
#include "platform/SceneStorage.h"
#include "platform/TextStyle.h"
#include "platform/TourMarkers.h"
#include "settings/DistinctionsSettings.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/distinctions/browsers/RecordsBrowserMember.h"

namespace {

// Returns the image of the first record's entry, or null when the list is empty or that entry is
// null. It gives the list row its thumbnail.
const ImageModel *imageOfFirst(const QList<FIAPResultRecord> &records)
{
    return records.isEmpty() || !records.front().entry ? nullptr : records.front().entry->image();
}

// Same rule as the overload above, for excluded records.
const ImageModel *imageOfFirst(const QList<FIAPExcludedRecord> &records)
{
    return records.isEmpty() || !records.front().entry ? nullptr : records.front().entry->image();
}

// An image list in its panel: heading, list, hint; 270 wide when the row has room, 230 at least.
PreferredWidthPane *listPane(ImageRowListView *list, QWidget *parent)
{
    // Starts with a preferred width of 270, capped at 320. fitListPane later replaces the
    // preferred width with the width the list measures for its titles.
    auto *pane = new PreferredWidthPane(270, parent);
    pane->setMinimumWidth(230);
    pane->setMaximumWidth(320);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(TextStyles::label(QStringLiteral("Images"), TextStyle::caption, TextColor::secondary, QFont::DemiBold));
    RoundedPanel *surface = RoundedPanel::surface(8, 1.0, pane);
    auto *surfaceLayout = new QVBoxLayout(surface);
    surfaceLayout->setContentsMargins(4, 4, 4, 4);
    // The list is reparented into the rounded surface, so it lives inside the pane that is
    // returned.
    list->setParent(surface);
    surfaceLayout->addWidget(list);
    layout->addWidget(surface, 1);
    layout->addWidget(TextStyles::label(imageListHint(), TextStyle::caption, TextColor::secondary));
    return pane;
}

// A thin vertical rule between the image list and the detail area, drawn in the palette's Mid
// colour.
QFrame *verticalDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

} // namespace

FIAPEmbeddedRecordsReview::FIAPEmbeddedRecordsReview(const QList<FIAPResultRecord> &statusRecords, const FIAPAudit &audit,
                                                     SceneStorage &scenes, AppNavigationState &navigation, QWidget *parent,
                                                     FIAPEmbeddedReviewTab tab)
    : QWidget(parent), m_model(statusRecords, audit), m_scenes(scenes), m_navigation(navigation), m_tab(tab)
{
    setObjectName(QStringLiteral("fiapRecordsReview"));
    setMinimumHeight(330);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    RoundedPanel *panel = RoundedPanel::quaternary(12, 0.22, this);
    outer->addWidget(panel);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);

    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(3);
    titles->addWidget(TextStyles::label(QStringLiteral("FIAP Records"), TextStyle::headline));
    titles->addWidget(TextStyles::label(m_model.summaryText(), TextStyle::caption, TextColor::secondary));
    header->addLayout(titles, 1);
    auto *segments = new QWidget(panel);
    segments->setAccessibleName(QStringLiteral("FIAP record category"));
    // The 390-pixel strip is split equally among the tab buttons, since each is added with stretch
    // 1.
    segments->setFixedWidth(390);
    auto *segmentLayout = new QHBoxLayout(segments);
    segmentLayout->setContentsMargins(0, 0, 0, 0);
    segmentLayout->setSpacing(0);
    // A QButtonGroup is exclusive by default, so checking one tab unchecks the others. Each
    // button's id is int(tab), which lets idClicked map straight back to the tab.
    m_tabs = new QButtonGroup(this);
    for (FIAPEmbeddedReviewTab tab : allCases<FIAPEmbeddedReviewTab>()) {
        auto *button = new QPushButton(m_model.tabLabel(tab), segments);
        button->setCheckable(true);
        m_tabs->addButton(button, int(tab));
        segmentLayout->addWidget(button, 1);
    }
    header->addWidget(segments);
    layout->addLayout(header);
    layout->addWidget(TextStyles::divider());
    connect(m_tabs, &QButtonGroup::idClicked, this, [this](int id) { selectTab(static_cast<FIAPEmbeddedReviewTab>(id)); });

    auto *pagesHost = new QWidget(panel);
    m_pages = new QStackedLayout(pagesHost);

    // Eligible.
    auto *eligiblePage = new QWidget(pagesHost);
    // With no eligible groups, only the empty-state view is built; m_eligibleList,
    // m_eligibleDetail and the related labels stay null.
    if (m_model.listedEligibleGroups().isEmpty()) {
        auto *empty = new QVBoxLayout(eligiblePage);
        empty->addWidget(new ContentUnavailableView(QStringLiteral("No Eligible FIAP Records"), QStringLiteral("checkmark.circle"),
                                                    QStringLiteral("Accepted entries from FIAP-patronised salons will appear here."),
                                                    eligiblePage));
    } else {
        auto *row = new QHBoxLayout(eligiblePage);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        m_eligibleList = new ImageRowListView(QStringLiteral("Records"), false, 6);
        m_eligiblePane = listPane(m_eligibleList, eligiblePage);
        row->addWidget(m_eligiblePane, 0);
        row->addWidget(verticalDivider(eligiblePage));
        auto *detailHost = new PreferredWidthPane(std::nullopt, eligiblePage);
        m_eligibleDetail = new QStackedLayout(detailHost);
        // Index 0 of the detail stack is the "Choose an Image" placeholder and index 1 is the
        // history. refresh() switches to 1 only when a group is shown, and isShowingChooseImage
        // tests for 0.
        m_eligibleDetail->addWidget(new ContentUnavailableView(QStringLiteral("Choose an Image"), QStringLiteral("photo"),
                                                               QStringLiteral("Select an image to review its FIAP salon history."),
                                                               detailHost));
        auto *history = new QWidget(detailHost);
        auto *historyLayout = new QVBoxLayout(history);
        historyLayout->setContentsMargins(0, 0, 0, 0);
        historyLayout->setSpacing(2);
        m_eligibleTitle = TextStyles::label(QString(), TextStyle::headline);
        m_eligibleCount = TextStyles::label(QString(), TextStyle::caption, TextColor::secondary);
        historyLayout->addWidget(m_eligibleTitle);
        historyLayout->addWidget(m_eligibleCount);
        historyLayout->addSpacing(6);
        HistoryTable::Style style;
        style.headerHorizontalPadding = 10;
        style.headerVerticalPadding = 7;
        style.rowHorizontalPadding = 10;
        style.rowVerticalPadding = 6;
        style.dividerAfterLast = true;
        m_eligibleHistory = new HistoryTable({{QStringLiteral("Salon"), true, 0, false, TourMarkers::salonInTable()},
                                              {QStringLiteral("Country")},
                                              {QStringLiteral("Date")},
                                              {QStringLiteral("Status")},
                                              {QStringLiteral("FIAP Ref.")}},
                                             style, history);
        historyLayout->addWidget(m_eligibleHistory, 1);
        m_eligibleDetail->addWidget(history);
        row->addWidget(detailHost, 1);
        QList<ImageRow> rows;
        for (const FIAPImageRecordGroup &group : m_model.listedEligibleGroups()) {
            const QStringList details = FIAPRecordsReview::eligibleRowDetails(group);
            // Assumes eligibleRowDetails returns at least two strings, used as the row's two text
            // lines. The count shown is the number of records in the group.
            rows.append(ImageRow{group.id, details[0], details[1], group.records.size(), imageOfFirst(group.records)});
        }
        m_eligibleList->setRows(rows, std::nullopt);
        // Reading the stored selections first keeps the excluded selection while the eligible one
        // is replaced. refresh() then reads back what was just stored.
        connect(m_eligibleList, &ImageRowListView::rowClicked, this, [this](const QString &id) {
            FIAPRecordsReviewModel::Selections selections = storedSelections();
            selections.eligibleImageID = id;
            store(selections);
            refresh();
        });
        connect(m_eligibleList, &ImageRowListView::rowDoubleClicked, this, &FIAPEmbeddedRecordsReview::openImage);
        // Row indexes map straight into m_shownEligible->records, because refresh() fills the
        // table from those records in order. The guard drops clicks when no group is shown or the
        // index is out of range.
        const auto openEligibleRow = [this](int row) {
            if (m_shownEligible && row >= 0 && row < m_shownEligible->records.size())
                openSalonOf(m_shownEligible->records.at(row).entry);
        };
        // Unlike the excluded table, a double-click on any column of the eligible history opens
        // the salon, as does the context action.
        connect(m_eligibleHistory, &HistoryTable::rowDoubleClicked, this, [openEligibleRow](int row, int) { openEligibleRow(row); });
        m_eligibleHistory->setRowContextAction(QStringLiteral("Show in Salon"), QStringLiteral("arrow.right.circle"));
        connect(m_eligibleHistory, &HistoryTable::rowContextActionTriggered, this, openEligibleRow);
    }
    m_pages->addWidget(eligiblePage);

    // Validation.
    auto *validationPage = new QWidget(pagesHost);
    auto *validationLayout = new QVBoxLayout(validationPage);
    validationLayout->setContentsMargins(0, 0, 0, 0);
    if (m_model.validationMessages().isEmpty()) {
        validationLayout->addWidget(new ContentUnavailableView(
            QStringLiteral("No Validation Issues"), QStringLiteral("checkmark.circle"),
            QStringLiteral("The FIAP records currently pass the configured validation checks."), validationPage));
    } else {
        m_validation = new HistoryTable({{QStringLiteral("Image"), true, 160},
                                         {QStringLiteral("Severity")},
                                         {QStringLiteral("Message"), true, 280}},
                                        HistoryTable::Style{}, validationPage);
        // Rows and captions are appended together, one each per message, so index i of both
        // belongs to message i. The double-click handler below maps a row back into
        // validationMessages the same way.
        QList<QStringList> rows;
        QStringList captions;
        for (const FIAPValidationMessage &message : m_model.validationMessages()) {
            QStringList cells = FIAPRecordsReview::validationCells(message);
            // The first detail is the caption line under the message.
            captions.append(cells.takeLast());
            rows.append(cells);
        }
        m_validation->setRows(rows, QStringLiteral("Double-click to open this image"), captions);
        m_validation->setHelpColumn(0);
        // Only a double-click on the Image column opens the image; the row index is bounds-checked
        // against the model's messages.
        connect(m_validation, &HistoryTable::rowDoubleClicked, this, [this](int row, int column) {
            if (column == 0 && row >= 0 && row < m_model.validationMessages().size())
                openImage(m_model.validationMessages().at(row).imageID);
        });
        validationLayout->addWidget(m_validation);
    }
    m_pages->addWidget(validationPage);

    // Excluded.
    auto *excludedPage = new QWidget(pagesHost);
    // With no excluded groups, only the empty-state view is built, and the excluded pointers stay
    // null.
    if (m_model.listedExcludedGroups().isEmpty()) {
        auto *empty = new QVBoxLayout(excludedPage);
        empty->addWidget(new ContentUnavailableView(QStringLiteral("No Excluded Records"), QStringLiteral("checkmark.circle"),
                                                    QStringLiteral("Every record currently satisfies the FIAP eligibility checks."),
                                                    excludedPage));
    } else {
        auto *row = new QHBoxLayout(excludedPage);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        m_excludedList = new ImageRowListView(QStringLiteral("Records"), false, 6);
        m_excludedPane = listPane(m_excludedList, excludedPage);
        row->addWidget(m_excludedPane, 0);
        row->addWidget(verticalDivider(excludedPage));
        auto *detailHost = new PreferredWidthPane(std::nullopt, excludedPage);
        m_excludedDetail = new QStackedLayout(detailHost);
        m_excludedDetail->addWidget(new ContentUnavailableView(QStringLiteral("Choose an Image"), QStringLiteral("photo"),
                                                               QStringLiteral("Select an image to review why its records were excluded."),
                                                               detailHost));
        auto *history = new QWidget(detailHost);
        auto *historyLayout = new QVBoxLayout(history);
        historyLayout->setContentsMargins(0, 0, 0, 0);
        historyLayout->setSpacing(2);
        m_excludedTitle = TextStyles::label(QString(), TextStyle::headline);
        m_excludedCount = TextStyles::label(QString(), TextStyle::caption, TextColor::secondary);
        historyLayout->addWidget(m_excludedTitle);
        historyLayout->addWidget(m_excludedCount);
        historyLayout->addSpacing(6);
        m_excludedHistory = new HistoryTable({{QStringLiteral("Salon"), true, 180, false, TourMarkers::salonInTable()},
                                              {QStringLiteral("Date")},
                                              {QStringLiteral("Status")},
                                              {QStringLiteral("Reason")}},
                                             HistoryTable::Style{}, history);
        historyLayout->addWidget(m_excludedHistory, 1);
        m_excludedDetail->addWidget(history);
        row->addWidget(detailHost, 1);
        QList<ImageRow> rows;
        for (const FIAPExcludedImageGroup &group : m_model.listedExcludedGroups()) {
            const QStringList details = FIAPRecordsReview::excludedRowDetails(group);
            rows.append(ImageRow{group.id, details[0], details[1], group.records.size(), imageOfFirst(group.records)});
        }
        m_excludedList->setRows(rows, std::nullopt);
        // Replaces only the excluded selection, keeping the eligible one, then refreshes to show
        // the new history.
        connect(m_excludedList, &ImageRowListView::rowClicked, this, [this](const QString &id) {
            FIAPRecordsReviewModel::Selections selections = storedSelections();
            selections.excludedImageID = id;
            store(selections);
            refresh();
        });
        connect(m_excludedList, &ImageRowListView::rowDoubleClicked, this, [this](const QString &id) {
            // The group's records in their order, as its history shows them.
            const FIAPExcludedImageGroup *group = m_model.shownExcludedGroup(id);
            if (!group)
                return;
            // When none of the group's records links to an image, the double-click does nothing.
            if (const std::optional<QString> imageID = FIAPRecordsReview::firstLinkedImageID(group->records))
                openImage(*imageID);
        });
        // Only the Salon cell opens the salon, and only it says so.
        m_excludedHistory->setHelpColumn(0);
        connect(m_excludedHistory, &HistoryTable::rowDoubleClicked, this, [this](int row, int column) {
            if (column == 0 && m_shownExcluded && row >= 0 && row < m_shownExcluded->records.size())
                openSalonOf(m_shownExcluded->records.at(row).entry);
        });
    }
    m_pages->addWidget(excludedPage);
    layout->addWidget(pagesHost, 1);
    // The starting tab's button is checked before the first refresh(), so the segments and the
    // page agree from the start.
    m_tabs->button(int(m_tab))->setChecked(true);
    refresh();
}

// Reconciles and emits selectedTabChanged only when the tab actually changes; clicking the current
// tab just refreshes. On a change, reconcileSelections also refreshes, so the view refreshes
// twice.
void FIAPEmbeddedRecordsReview::selectTab(FIAPEmbeddedReviewTab tab)
{
    const bool changed = tab != m_tab;
    m_tab = tab;
    m_tabs->button(int(tab))->setChecked(true);
    if (changed) {
        reconcileSelections();
        Q_EMIT selectedTabChanged(tab);
    }
    refresh();
}

// Switches tabs without reconciling or emitting a signal. Clearing m_reconcileWhenShown makes the
// next showEvent skip reconciliation once; showEvent then sets the flag again.
void FIAPEmbeddedRecordsReview::continueShownReview(FIAPEmbeddedReviewTab tab)
{
    m_tab = tab;
    m_tabs->button(int(tab))->setChecked(true);
    m_reconcileWhenShown = false;
    refresh();
}

// The model adjusts the stored ids; they are written back only when something differs, to avoid
// needless writes to the storage.
void FIAPEmbeddedRecordsReview::reconcileSelections()
{
    const FIAPRecordsReviewModel::Selections stored = storedSelections();
    const FIAPRecordsReviewModel::Selections reconciled = m_model.reconcileSelections(stored);
    if (reconciled != stored)
        store(reconciled);
    refresh();
}

QString FIAPEmbeddedRecordsReview::summaryText() const
{
    return m_model.summaryText();
}

QString FIAPEmbeddedRecordsReview::tabLabel(FIAPEmbeddedReviewTab tab) const
{
    // Returns the button's text, which was set from m_model.tabLabel when the buttons were built.
    return m_tabs->button(int(tab))->text();
}

// True only for the eligible or excluded tab, and only when that tab's detail stack exists and
// shows its placeholder. The validation tab and tabs built as empty states give false.
bool FIAPEmbeddedRecordsReview::isShowingChooseImage(FIAPEmbeddedReviewTab tab) const
{
    if (tab == FIAPEmbeddedReviewTab::eligible)
        return m_eligibleDetail && m_eligibleDetail->currentIndex() == 0;
    if (tab == FIAPEmbeddedReviewTab::excluded)
        return m_excludedDetail && m_excludedDetail->currentIndex() == 0;
    return false;
}

// A show reconciles whenever the flag is set, and every show leaves the flag set. Later shows
// therefore reconcile unless continueShownReview clears the flag first.
void FIAPEmbeddedRecordsReview::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_reconcileWhenShown)
        reconcileSelections();
    m_reconcileWhenShown = true;
}

// The eligible id comes first and the excluded id second, matching the order that store() writes
// them under the two settings names.
FIAPRecordsReviewModel::Selections FIAPEmbeddedRecordsReview::storedSelections() const
{
    return {m_scenes.optionalString(DistinctionsSettings::fiapSelectedEligibleImageID.name()),
            m_scenes.optionalString(DistinctionsSettings::fiapSelectedExcludedImageID.name())};
}

void FIAPEmbeddedRecordsReview::store(const FIAPRecordsReviewModel::Selections &selections)
{
    m_scenes.setOptionalString(DistinctionsSettings::fiapSelectedEligibleImageID.name(), selections.eligibleImageID);
    m_scenes.setOptionalString(DistinctionsSettings::fiapSelectedExcludedImageID.name(), selections.excludedImageID);
}

// Each list is fitted at most once, the first time refresh() runs with its tab current. For the
// validation tab, list is null, so the function returns before the bound flag is used.
void FIAPEmbeddedRecordsReview::fitListPane(FIAPEmbeddedReviewTab tab)
{
    const bool eligible = tab == FIAPEmbeddedReviewTab::eligible;
    ImageRowListView *list = eligible ? m_eligibleList : tab == FIAPEmbeddedReviewTab::excluded ? m_excludedList : nullptr;
    bool &fitted = eligible ? m_eligiblePaneFitted : m_excludedPaneFitted;
    if (!list || fitted)
        return;
    fitted = true;
    (eligible ? m_eligiblePane : m_excludedPane)->setPreferredWidth(list->preferredPaneWidth());
}

void FIAPEmbeddedRecordsReview::refresh()
{
    // A list's pane is fitted to its titles when its tab first shows: measuring every title of a
    // hidden list would only delay the card.
    fitListPane(m_tab);
    // Uses the tab's integer value as the page index, so the enum's values must follow the order
    // the pages were added: eligible, validation, excluded.
    m_pages->setCurrentIndex(int(m_tab));
    const FIAPRecordsReviewModel::Selections selections = storedSelections();
    if (m_eligibleList) {
        m_eligibleList->rowModel().setHighlightedID(selections.eligibleImageID);
        m_shownEligible = m_model.shownEligibleGroup(selections.eligibleImageID);
        // An id that matches no listed group gives a null group, which shows the placeholder.
        m_eligibleDetail->setCurrentIndex(m_shownEligible ? 1 : 0);
        QList<QStringList> rows;
        if (m_shownEligible) {
            m_eligibleTitle->setText(m_shownEligible->imageTitle);
            m_eligibleCount->setText(FIAPRecordsReview::eligibleHistoryCountText(m_shownEligible->records.size()));
            for (const FIAPResultRecord &record : m_shownEligible->records)
                rows.append(FIAPRecordsReview::eligibleHistoryCells(record));
        }
        // When nothing is shown, rows is empty, so the table is cleared rather than left with the
        // previous image's history.
        m_eligibleHistory->setRows(rows, historyRowHelp());
    }
    if (m_excludedList) {
        m_excludedList->rowModel().setHighlightedID(selections.excludedImageID);
        m_shownExcluded = m_model.shownExcludedGroup(selections.excludedImageID);
        m_excludedDetail->setCurrentIndex(m_shownExcluded ? 1 : 0);
        QList<QStringList> rows;
        if (m_shownExcluded) {
            m_excludedTitle->setText(m_shownExcluded->imageTitle);
            m_excludedCount->setText(FIAPRecordsReview::excludedHistoryCountText(m_shownExcluded->records.size()));
            for (const FIAPExcludedRecord &record : m_shownExcluded->records)
                rows.append(FIAPRecordsReview::excludedHistoryCells(record));
        }
        // Same rule as the eligible table: an empty row list clears any earlier history.
        m_excludedHistory->setRows(rows, historyRowHelp());
    }
}

void FIAPEmbeddedRecordsReview::openImage(const QString &imageID)
{
    m_navigation.openImage(imageID);
}

void FIAPEmbeddedRecordsReview::openSalonOf(const EntryModel *entry)
{
    // Opens the salon entry only when both the entry and its salon exist; otherwise it does
    // nothing.
    if (entry && entry->salon())
        m_navigation.openSalonEntry(entry->salon()->id(), entry->id());
}
