#pragma once

// The League Tables workspace: every master image ranked under a patronage filter, with the chosen
// image's figures and salon history. The filter and the selection live in the window's scene
// storage; the ranking is rebuilt when the records or the filter change, never while drawing.

#include <QList>
#include <QWidget>
#include <optional>

#include "workspaces/distinctions/league/ImageLeagueTable.h"

class AppNavigationState;
class ContentUnavailableView;
class EntryModel;
class FIAPLeagueHeroThumbnail;
class HistoryTable;
class ImageModel;
class ImageRowListView;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;
class QStackedLayout;
class SceneStorage;

class ImageLeagueTableView : public QWidget
{
    Q_OBJECT

public:
    ImageLeagueTableView(SceneStorage &scenes, AppNavigationState &navigation, QWidget *parent = nullptr);

    // The store's images and entries, in store order; rebuilds the ranking.
    void setRecords(QList<ImageModel *> images, QList<EntryModel *> entries);

    // Clears the stored selection, then keeps or replaces it by the top row (on a filter change).
    void selectFilter(LeaguePatronageFilter filter);
    // Stores the first row's id unless the stored one is ranked; clears it without rows.
    void synchronizeSelection();
    void openImage(const QString &imageID);

    const QList<ImageLeagueTableRow> &rows() const { return m_rows; }
    std::optional<QString> storedSelection() const;
    QString storedFilter() const;
    QString countsLine() const;
    ImageRowListView *ranking() const { return m_ranking; }
    HistoryTable *history() const { return m_history; }
    bool isShowingRankingPlaceholder() const;
    bool isShowingDetailPlaceholder() const;
    QAbstractButton *chip(LeaguePatronageFilter filter) const;
    QPushButton *goToImageButton() const { return m_goToImage; }
    QString detailTitle() const;
    QString detailSubtitle() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuildRanking();
    // The ranking column is 290 wide, wider when a caption needs more to show whole.
    void fitRankingColumn();
    void refreshSelection();
    void storeSelection(const std::optional<QString> &imageID);

    SceneStorage &m_scenes;
    AppNavigationState &m_navigation;
    QList<ImageModel *> m_images;
    QList<EntryModel *> m_entries;
    QList<ImageLeagueTableRow> m_rows;
    QList<EntryModel *> m_historyEntries;

    QButtonGroup *m_chips = nullptr;
    QLabel *m_counts = nullptr;
    QStackedLayout *m_rankingStack = nullptr;
    ImageRowListView *m_ranking = nullptr;
    QWidget *m_rankingColumn = nullptr;
    QStackedLayout *m_detailStack = nullptr;
    FIAPLeagueHeroThumbnail *m_hero = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QPushButton *m_goToImage = nullptr;
    QLabel *m_acceptances = nullptr;
    QLabel *m_awards = nullptr;
    QLabel *m_rate = nullptr;
    HistoryTable *m_history = nullptr;
    QString m_detailImageID;
};
