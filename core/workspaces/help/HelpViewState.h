#pragma once

// The Help window's own state: the selected topic (none is a valid state) and the search text,
// with the rule that moves the selection when the search text changes. Nothing is stored.

#include <QList>
#include <QString>
#include <optional>

#include "workspaces/help/HelpTopic.h"

class HelpViewState
{
public:
    // Starts with "Welcome" selected and an empty search text.
    HelpViewState() = default;

    std::optional<HelpTopic> selectedTopic() const { return m_selectedTopic; }
    const QString &searchText() const { return m_searchText; }

    // The topics the sidebar lists for the current search text.
    QList<HelpTopic> filteredTopics() const;
    // The topic whose page the detail shows: the selected one, or "Welcome" while none is.
    HelpTopic displayedTopic() const;

    // The user chose a row, or cleared the selection.
    void select(std::optional<HelpTopic> topic);
    // The search field changed. An empty text or an empty selection leaves the selection alone;
    // a selected topic that no longer matches gives way to the first matching topic, or to none.
    void setSearchText(const QString &text);

private:
    std::optional<HelpTopic> m_selectedTopic = HelpTopic::welcome;
    QString m_searchText;
};
