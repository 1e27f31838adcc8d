#pragma once

// The main window's content: the "Section" picker at the top and, below it, the workspace of the
// selected section, or the "Starting New Database" placeholder while a reset runs. Which one shows
// comes from the navigation state alone.
//
// A section is made when it is first shown and then kept, hidden, while another one shows; shown
// again it starts afresh as a new section would (KeptSection), without making its lists and
// figures again unless the records changed. The Distinctions section's figures may be made before
// it is first shown (prepareDistinctionsSummary), and from then on again after each change of the
// records while the section is not shown. A database reset drops every section made over the old
// records, and those figures.
//
// The view is the navigation state's section ending guard: before a section is left, or every
// section ends for a new database, the edit sessions registered in those sections' scopes (the
// section's own form or draft, the sheets opened over it) are settled through the unsaved-work
// registry.

#include <QMap>
#include <QPointer>
#include <QWidget>

#include "app/AppServices.h"
#include "workspaces/AppNavigationState.h"

class DistinctionsSummaryAhead;
class QAbstractButton;
class QButtonGroup;
class QVBoxLayout;
class QWidget;

class ContentView : public QWidget
{
    Q_OBJECT

public:
    explicit ContentView(const AppServices &services, QWidget *parent = nullptr);
    // Stops listening, and guarding the sections, before the workspace goes: a workspace closing
    // with a draft open lowers its draft flag, which must not reach a half-destroyed view.
    ~ContentView() override;

    // The picker's segment buttons, in section order (for tests and the screenshot tour).
    QList<QAbstractButton *> sectionButtons() const;
    QWidget *sectionPicker() const { return m_picker; }
    QWidget *currentContent() const { return m_content; }
    // The sections made and kept hidden now (for tests).
    QList<QWidget *> keptSections() const;

    // Makes the Distinctions section's summary now, when the section was not made yet: its first
    // showing takes it, while it is still the summary of the records as they are then, instead of
    // running every federation's engine. The application asks for it once the start has read every
    // record, when the window waits for input.
    void prepareDistinctionsSummary();
    const DistinctionsSummaryAhead &distinctionsSummaryAhead() const { return *m_distinctionsAhead; }

private:
    enum class Shown { none, salons, images, distinctions, resetting };

    void refresh();
    // After a change of section, the focus goes to the main list of the section shown.
    void focusMainList();
    void updateDistinctionsAhead();
    Shown wanted() const;
    QWidget *build(Shown shown);
    // Whether the section leaving now may be kept: it exists and no edit of its own is open.
    bool keeps(Shown leaving) const;
    // Settles the unsaved edits of the edit sessions of the sections' scopes: true when they may end.
    bool settle(const QList<AppSection> &ending);
    void dropKeptSections();
    void drop(QWidget *content);

    AppServices m_services;
    QWidget *m_picker;
    QButtonGroup *m_segments;
    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
    Shown m_shown = Shown::none;
    QMap<Shown, QPointer<QWidget>> m_kept;
    DistinctionsSummaryAhead *m_distinctionsAhead;
    // Set once the start has asked for the Distinctions summary ahead.
    bool m_preparingDistinctionsAhead = false;
};
