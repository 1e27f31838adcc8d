#pragma once

// The content of the Help window: a split view whose sidebar lists the help topics under a
// search field, and whose detail shows the selected topic's page (Welcome while none is). It
// reads no records and stores nothing.

#include <QWidget>
#include <optional>

#include "workspaces/help/HelpViewState.h"

class ContentUnavailableView;
class HelpPageView;
class HelpSearchField;
class HelpSidebarList;
class QSplitter;
class QStackedWidget;

class HelpView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int sidebarMinimumWidth = 230;
    static constexpr int sidebarMaximumWidth = 310;
    static constexpr int sidebarInitialWidth = 255;
    static constexpr int pageMaximumWidth = 760;

    explicit HelpView(QWidget *parent = nullptr);

    const HelpViewState &state() const { return m_state; }
    HelpSearchField *searchField() const { return m_search; }
    HelpSidebarList *topicList() const { return m_list; }
    ContentUnavailableView *noResultsView() const { return m_noResults; }
    HelpPageView *pageView() const { return m_page; }
    QSplitter *splitter() const { return m_splitter; }
    // The topic whose page is shown.
    std::optional<HelpTopic> shownTopic() const { return m_shownTopic; }

private:
    void searchTextChanged(const QString &text);
    void rowChosen(std::optional<int> row);
    void refreshList();
    void refreshPage();

    HelpViewState m_state;
    QList<HelpTopic> m_listedTopics;
    std::optional<HelpTopic> m_shownTopic;
    QSplitter *m_splitter;
    HelpSearchField *m_search;
    QStackedWidget *m_sidebarStack;
    HelpSidebarList *m_list;
    ContentUnavailableView *m_noResults;
    HelpPageView *m_page;
};
