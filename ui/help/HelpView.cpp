/*
 * Ties the Help window's widgets to a HelpViewState. A search edit updates the state's search
 * text; refreshList then rebuilds the sidebar rows from the filtered topics, and refreshPage shows
 * the state's displayed topic. A row the user chooses is mapped back to a topic through
 * m_listedTopics, the topics as last listed. The selected row is always re-derived from the state,
 * and the page is rebuilt only when the displayed topic changes.
 */
#include "help/HelpView.h"

#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "help/HelpPageView.h"
#include "help/HelpSearchField.h"
#include "help/HelpSidebarList.h"
#include "platform/ContentUnavailableView.h"
#include "workspaces/help/HelpPages.h"

HelpView::HelpView(QWidget *parent)
    : QWidget(parent), m_splitter(new QSplitter(Qt::Horizontal)), m_search(new HelpSearchField),
      m_sidebarStack(new QStackedWidget), m_list(new HelpSidebarList),
      m_noResults(new ContentUnavailableView(QStringLiteral("No Help Topics"), QStringLiteral("magnifyingglass"),
                                             QStringLiteral("Try another word or phrase."))),
      m_page(new HelpPageView(pageMaximumWidth))
{
    setObjectName(QStringLiteral("helpView"));
    setMinimumSize(820, 580);

    auto *sidebar = new QWidget;
    sidebar->setObjectName(QStringLiteral("helpSidebar"));
    sidebar->setMinimumWidth(sidebarMinimumWidth);
    sidebar->setMaximumWidth(sidebarMaximumWidth);
    auto *sidebarLayout = new QVBoxLayout(sidebar);
    sidebarLayout->setContentsMargins(0, 0, 0, 0);
    sidebarLayout->setSpacing(8);
    sidebarLayout->addWidget(m_search);
    m_noResults->setObjectName(QStringLiteral("noHelpTopics"));
    // The stack shows either the list or the no-results view; refreshList picks one after each
    // rebuild.
    m_sidebarStack->addWidget(m_list);
    m_sidebarStack->addWidget(m_noResults);
    m_sidebarStack->setContentsMargins(6, 0, 6, 6);
    sidebarLayout->addWidget(m_sidebarStack, 1);

    // Neither pane can be dragged shut, and the sidebar also keeps its 230 to 310 width limits.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(sidebar);
    m_splitter->addWidget(m_page);
    // On resize all extra width goes to the page. The first split gives the sidebar 255 and the
    // page the remaining 705 of a 960 total.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({sidebarInitialWidth, 960 - sidebarInitialWidth});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    connect(m_search, &HelpSearchField::textChanged, this, &HelpView::searchTextChanged);
    connect(m_list, &HelpSidebarList::rowChosen, this, &HelpView::rowChosen);

    // m_shownTopic starts empty, so this first refreshPage always builds a page.
    refreshList();
    refreshPage();
}

void HelpView::searchTextChanged(const QString &text)
{
    m_state.setSearchText(text);
    refreshList();
    refreshPage();
}

void HelpView::rowChosen(std::optional<int> row)
{
    // QList::value gives a default-constructed topic for an index out of range rather than
    // failing.
    m_state.select(row ? std::optional<HelpTopic>(m_listedTopics.value(*row)) : std::nullopt);
    refreshPage();
}

void HelpView::refreshList()
{
    m_listedTopics = m_state.filteredTopics();
    QList<HelpSidebarList::Row> rows;
    std::optional<int> selected;
    // A selected topic that the filter removes gets no row, so the list then shows no selection.
    for (HelpTopic topic : m_listedTopics) {
        if (m_state.selectedTopic() == topic)
            selected = int(rows.size());
        rows.append({rawValue(topic), HelpTopics::symbol(topic)});
    }
    m_list->setRows(rows, selected);
    // The cast gives both branches of the conditional the same type.
    m_sidebarStack->setCurrentWidget(m_listedTopics.isEmpty() ? static_cast<QWidget *>(m_noResults) : m_list);
}

void HelpView::refreshPage()
{
    const HelpTopic topic = m_state.displayedTopic();
    // An unchanged topic keeps the page's widgets and its scroll position, for example when a
    // search edit leaves the same topic displayed.
    if (m_shownTopic == topic)
        return;
    m_shownTopic = topic;
    HelpPageError error;
    const std::optional<HelpPage> page = HelpPages::helpPage(topic, &error);
    m_page->showPage(page, error);
}
