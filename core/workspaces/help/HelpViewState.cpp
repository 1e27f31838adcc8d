/*
 * Keeps the selection consistent with the search: select stores any choice as given, while
 * setSearchText moves a selection the new search hides.
 */
#include "workspaces/help/HelpViewState.h"

QList<HelpTopic> HelpViewState::filteredTopics() const
{
    return HelpTopics::filteredTopics(m_searchText);
}

HelpTopic HelpViewState::displayedTopic() const
{
    return m_selectedTopic.value_or(HelpTopic::welcome);
}

void HelpViewState::select(std::optional<HelpTopic> topic)
{
    m_selectedTopic = topic;
}

void HelpViewState::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    if (text.isEmpty() || !m_selectedTopic)
        return;
    const QList<HelpTopic> topics = filteredTopics();
    if (topics.contains(*m_selectedTopic))
        return;
    // Example: with Welcome selected, the search "fiap" leaves Welcome unmatched, so Distinctions,
    // the first match, becomes selected.
    m_selectedTopic = topics.isEmpty() ? std::nullopt : std::optional<HelpTopic>(topics.first());
}
