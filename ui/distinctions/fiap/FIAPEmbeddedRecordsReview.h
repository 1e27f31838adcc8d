#pragma once

// The FIAP records review of the FIAP card: the Eligible, Validation and Excluded tabs with their
// counts, the two image lists beside their salon histories, and the validation table. The two
// selections live in the window's scene storage; they are written by a click in a list and by the
// reconciliation that runs when the review is shown and when the tab changes. The tab shown belongs
// to the card: the review starts on the tab it is given and reports each change.

#include <QWidget>

#include "workspaces/distinctions/fiap/FIAPRecordsReviewModel.h"

class AppNavigationState;
class HistoryTable;
class ImageRowListView;
class PreferredWidthPane;
class QButtonGroup;
class QLabel;
class QStackedLayout;
class SceneStorage;

class FIAPEmbeddedRecordsReview : public QWidget
{
    Q_OBJECT

public:
    FIAPEmbeddedRecordsReview(const QList<FIAPResultRecord> &statusRecords, const FIAPAudit &audit, SceneStorage &scenes,
                              AppNavigationState &navigation, QWidget *parent = nullptr,
                              FIAPEmbeddedReviewTab tab = FIAPEmbeddedReviewTab::eligible);

    const FIAPRecordsReviewModel &model() const { return m_model; }
    FIAPEmbeddedReviewTab selectedTab() const { return m_tab; }
    // The user's choice of tab: a change reconciles the selections and is reported.
    void selectTab(FIAPEmbeddedReviewTab tab);
    void reconcileSelections();
    // For a review rebuilt in place of one already on screen: the same review to the user, on the
    // tab it showed, so neither that tab nor its coming on screen reconciles the selections.
    void continueShownReview(FIAPEmbeddedReviewTab tab);

    QString summaryText() const;
    QString tabLabel(FIAPEmbeddedReviewTab tab) const;
    ImageRowListView *eligibleList() const { return m_eligibleList; }
    ImageRowListView *excludedList() const { return m_excludedList; }
    HistoryTable *eligibleHistory() const { return m_eligibleHistory; }
    HistoryTable *excludedHistory() const { return m_excludedHistory; }
    HistoryTable *validationTable() const { return m_validation; }
    // Whether a tab shows its "Choose an Image" placeholder in place of a history.
    bool isShowingChooseImage(FIAPEmbeddedReviewTab tab) const;

Q_SIGNALS:
    void selectedTabChanged(FIAPEmbeddedReviewTab tab);

protected:
    void showEvent(QShowEvent *event) override;

private:
    FIAPRecordsReviewModel::Selections storedSelections() const;
    void store(const FIAPRecordsReviewModel::Selections &selections);
    void refresh();
    // Sets the preferred width of the tab's image list pane, once.
    void fitListPane(FIAPEmbeddedReviewTab tab);
    void openImage(const QString &imageID);
    void openSalonOf(const EntryModel *entry);

    FIAPRecordsReviewModel m_model;
    SceneStorage &m_scenes;
    AppNavigationState &m_navigation;
    FIAPEmbeddedReviewTab m_tab = FIAPEmbeddedReviewTab::eligible;
    bool m_reconcileWhenShown = true;

    QButtonGroup *m_tabs = nullptr;
    QStackedLayout *m_pages = nullptr;
    QStackedLayout *m_eligibleDetail = nullptr;
    QStackedLayout *m_excludedDetail = nullptr;
    ImageRowListView *m_eligibleList = nullptr;
    ImageRowListView *m_excludedList = nullptr;
    PreferredWidthPane *m_eligiblePane = nullptr;
    PreferredWidthPane *m_excludedPane = nullptr;
    bool m_eligiblePaneFitted = false;
    bool m_excludedPaneFitted = false;
    QLabel *m_eligibleTitle = nullptr;
    QLabel *m_eligibleCount = nullptr;
    QLabel *m_excludedTitle = nullptr;
    QLabel *m_excludedCount = nullptr;
    HistoryTable *m_eligibleHistory = nullptr;
    HistoryTable *m_excludedHistory = nullptr;
    HistoryTable *m_validation = nullptr;
    const FIAPImageRecordGroup *m_shownEligible = nullptr;
    const FIAPExcludedImageGroup *m_shownExcluded = nullptr;
};
