#pragma once

// The content of the Quick Start window: a sidebar of the seven topics under the title
// "Quick Start", and the selected topic's page beside it (Getting Started while none is). It has
// no search, reads no records and stores nothing.

#include <QWidget>
#include <optional>

#include "workspaces/help/QuickStartTopic.h"

class HelpPageView;
class HelpSidebarList;
class QSplitter;

class QuickStartView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int sidebarMinimumWidth = 210;
    static constexpr int sidebarMaximumWidth = 270;
    static constexpr int sidebarInitialWidth = 230;
    static constexpr int pageMaximumWidth = 720;

    explicit QuickStartView(QWidget *parent = nullptr);

    std::optional<QuickStartTopic> selectedTopic() const { return m_selectedTopic; }
    HelpSidebarList *topicList() const { return m_list; }
    HelpPageView *pageView() const { return m_page; }
    QSplitter *splitter() const { return m_splitter; }
    std::optional<QuickStartTopic> shownTopic() const { return m_shownTopic; }

private:
    void refreshPage();

    std::optional<QuickStartTopic> m_selectedTopic = QuickStartTopic::gettingStarted;
    std::optional<QuickStartTopic> m_shownTopic;
    QSplitter *m_splitter;
    HelpSidebarList *m_list;
    HelpPageView *m_page;
};
