#pragma once

// The FIAP column of the Progress workspace: the header with "Prepare FIAP Application…", the
// dashboard card (standing, application status, next target, three meters, the application work
// row and the record counts row when they apply) and the FIAP records review below it. Its figures
// are computed once when it is made; the Distinctions window makes a new card whenever the records
// or the FIAP award settings change and hands it the old card's view state. It writes settings
// only through the award details editor.

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "distinctions/fiap/FIAPAwardDetailsEditor.h"
#include "workspaces/distinctions/fiap/FIAPProgressCardFigures.h"
#include "workspaces/distinctions/fiap/FIAPProgressCardModel.h"

class DashboardCard;
class FIAPEmbeddedRecordsReview;
class FIAPSummaryColumn;
class PatronProgressHeader;
class QPushButton;
class SceneStorage;

class UnsavedWorkRegistry;

class FIAPProgressCardView : public QWidget
{
    Q_OBJECT

public:
    FIAPProgressCardView(QList<EntryModel *> entries, FIAPProgressCardModel::PresentPreflight presentPreflight,
                         SceneStorage &scenes, AppNavigationState &navigation, UserDefaults &defaults,
                         const QDateTime &now = QDateTime::currentDateTimeUtc(), QWidget *parent = nullptr,
                         const FIAPTargetEvaluation *evaluated = nullptr);

    const FIAPProgressCardFigures &figures() const { return m_figures; }
    PatronProgressHeader *header() const { return m_header; }
    DashboardCard *dashboardCard() const { return m_card; }
    FIAPEmbeddedRecordsReview *recordsReview() const { return m_review; }
    QPushButton *awardButton() const { return m_awardButton; }
    FIAPAwardDetailsEditor *awardEditor() const { return m_editor; }
    // What the user set up in the card that is not stored: the review's tab and the open award
    // details editor. A card rebuilt for a refresh continues from the old card's view state.
    struct ViewState {
        FIAPEmbeddedReviewTab reviewTab = FIAPEmbeddedReviewTab::eligible;
        QPointer<FIAPAwardDetailsEditor> awardEditor;
    };
    ViewState viewState() const;
    void continueFrom(const ViewState &state);

    // The registry the award details editor's unsaved changes go to while it is open.
    void setUnsavedWorkRegistry(UnsavedWorkRegistry *registry) { m_unsavedWork = registry; }

    // "Prepare FIAP Application…": hands a fresh presentation to the Distinctions window.
    void preparePreflight();
    // "Record FIAP Award…" / "Edit…": opens the award details editor over the window.
    void editAwardDetails();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The dashboard card as high as its content needs at its width, 285 at least.
    void fitDashboardHeight();
    QWidget *makeSummaryRow();
    QWidget *makeMetricsRow();
    QWidget *makeWorkRow();
    QWidget *makeCountsRow();
    void adoptAwardEditor(FIAPAwardDetailsEditor *editor);

    FIAPProgressCardModel m_model;
    UserDefaults &m_defaults;
    FIAPProgressCardFigures m_figures;
    PatronProgressHeader *m_header = nullptr;
    DashboardCard *m_card = nullptr;
    FIAPEmbeddedRecordsReview *m_review = nullptr;
    QPushButton *m_awardButton = nullptr;
    QPointer<FIAPAwardDetailsEditor> m_editor;
    UnsavedWorkRegistry *m_unsavedWork = nullptr;
};
