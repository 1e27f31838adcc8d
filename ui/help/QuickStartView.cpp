/*
 * Builds the Quick Start window: a titled sidebar listing every QuickStartTopic in allCases order
 * beside a HelpPageView. A row's index is the topic's position in allCases, which maps a chosen
 * row back to its topic. m_selectedTopic holds the user's choice; refreshPage turns it into the
 * topic to display and rebuilds the page only when that topic changes.
 */
#include "help/QuickStartView.h"

#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

#include "help/HelpBlockWidgets.h"
#include "help/HelpPageView.h"
#include "help/HelpSidebarList.h"
#include "workspaces/help/HelpPages.h"

QuickStartView::QuickStartView(QWidget *parent)
    : QWidget(parent), m_splitter(new QSplitter(Qt::Horizontal)), m_list(new HelpSidebarList),
      m_page(new HelpPageView(pageMaximumWidth))
{
    setObjectName(QStringLiteral("quickStartView"));
    setMinimumSize(780, 540);

    auto *sidebar = new QWidget;
    sidebar->setObjectName(QStringLiteral("quickStartSidebar"));
    sidebar->setMinimumWidth(sidebarMinimumWidth);
    sidebar->setMaximumWidth(sidebarMaximumWidth);
    auto *sidebarLayout = new QVBoxLayout(sidebar);
    sidebarLayout->setContentsMargins(0, 0, 0, 0);
    sidebarLayout->setSpacing(6);
    QLabel *title = HelpBlockWidgets::plainLabel(QStringLiteral("Quick Start"), TextStyles::font(TextStyle::headline));
    title->setObjectName(QStringLiteral("sidebarTitle"));
    title->setContentsMargins(14, 12, 14, 0);
    sidebarLayout->addWidget(title);
    m_list->setContentsMargins(6, 0, 6, 6);
    sidebarLayout->addWidget(m_list, 1);

    QList<HelpSidebarList::Row> rows;
    for (QuickStartTopic topic : allCases<QuickStartTopic>())
        rows.append({rawValue(topic), QuickStartTopics::symbol(topic)});
    // Row 0 starts selected. setRows blocks the list's signals, so this does not reach rowChosen.
    m_list->setRows(rows, 0);

    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(sidebar);
    m_splitter->addWidget(m_page);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    // The first split gives the sidebar 230 and the page 690 of a 920 total; later extra width
    // goes to the page.
    m_splitter->setSizes({sidebarInitialWidth, 920 - sidebarInitialWidth});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    connect(m_list, &HelpSidebarList::rowChosen, this, [this](std::optional<int> row) {
        // A cleared selection becomes no topic, and displayedTopic then decides which page is
        // shown.
        m_selectedTopic = row ? std::optional<QuickStartTopic>(allCases<QuickStartTopic>().value(*row)) : std::nullopt;
        refreshPage();
    });
    // m_shownTopic starts empty, so this first call always builds a page.
    refreshPage();
}

void QuickStartView::refreshPage()
{
    const QuickStartTopic topic = QuickStartTopics::displayedTopic(m_selectedTopic);
    if (m_shownTopic == topic)
        return;
    m_shownTopic = topic;
    HelpPageError error;
    const std::optional<HelpPage> page = HelpPages::quickStartPage(topic, &error);
    m_page->showPage(page, error);
}
