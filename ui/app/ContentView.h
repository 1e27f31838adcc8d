#pragma once

// The main window's content: the "Section" picker at the top and, below it, the workspace of the
// selected section, or the "Starting New Database" placeholder while a reset runs. It has no
// state of its own: everything comes from the navigation state.

#include <QWidget>

#include "app/AppServices.h"

class QAbstractButton;
class QButtonGroup;
class QVBoxLayout;
class QWidget;

class ContentView : public QWidget
{
    Q_OBJECT

public:
    explicit ContentView(const AppServices &services, QWidget *parent = nullptr);
    // Stops listening before the workspace goes: a workspace closing with a draft open lowers its
    // draft flag, which must not reach a half-destroyed view.
    ~ContentView() override;

    // The picker's segment buttons, in section order (for tests and the screenshot tour).
    QList<QAbstractButton *> sectionButtons() const;
    QWidget *sectionPicker() const { return m_picker; }
    QWidget *currentContent() const { return m_content; }

private:
    enum class Shown { none, salons, images, distinctions, resetting };

    void refresh();
    Shown wanted() const;
    QWidget *build(Shown shown);

    AppServices m_services;
    QWidget *m_picker;
    QButtonGroup *m_segments;
    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
    Shown m_shown = Shown::none;
};
