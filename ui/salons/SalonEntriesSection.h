#pragma once

// The entries section of the salon detail: its title, the Enter Results, Go to Image, Edit Entry
// and Add Entry buttons of a stored salon, and the entries table or an empty state.

#include <QWidget>

class ContentUnavailableView;
class QLabel;
class QPushButton;
class QStackedWidget;
class SalonDetailState;
class SalonEntriesTableView;
class SalonsSection;
class UserDefaults;

class SalonEntriesSection : public QWidget
{
    Q_OBJECT

public:
    SalonEntriesSection(SalonDetailState &state, UserDefaults &defaults, QWidget *parent = nullptr);

    // Rows, sort, selection, widths and buttons from the state, the stored sort and the section's
    // fitted widths of every entry.
    void refresh(SalonsSection &section);
    // Only the selection and the buttons.
    void refreshSelection();

    SalonEntriesTableView *table() const { return m_table; }
    QPushButton *enterResultsButton() const { return m_enterResults; }
    QPushButton *goToImageButton() const { return m_goToImage; }
    QPushButton *editEntryButton() const { return m_editEntry; }
    QPushButton *addEntryButton() const { return m_addEntry; }
    ContentUnavailableView *emptyState() const { return m_empty; }

Q_SIGNALS:
    void enterResultsRequested();
    void goToImageRequested();
    void editEntryRequested();
    void addEntryRequested();
    // The sort preference changed.
    void sortChanged();
    void entrySelected(const QString &entryID);
    void entryDoubleClicked(const QString &entryID);
    void contextMenuRequestedForEntry(const QString &entryID, const QPoint &globalPosition);
    void deletePressed();
    void spacePressed();

private:
    SalonDetailState &m_state;
    UserDefaults &m_defaults;
    QPushButton *m_enterResults = nullptr;
    QPushButton *m_goToImage = nullptr;
    QPushButton *m_editEntry = nullptr;
    QPushButton *m_addEntry = nullptr;
    QStackedWidget *m_body = nullptr;
    ContentUnavailableView *m_empty = nullptr;
    SalonEntriesTableView *m_table = nullptr;
};
