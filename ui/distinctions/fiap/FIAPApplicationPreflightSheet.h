#pragma once

// "FIAP Application Preflight": the applicant, eligibility and evidence checks of an application,
// the blocker count and, only when nothing blocks and a target exists, "Continue to Select
// Photographs…". The checks are made afresh whenever a stored setting changes while it is open;
// the presentation's values stay as they were when it opened.

#include <QDateTime>

#include "distinctions/fiap/FIAPWorkflowSheet.h"
#include "workspaces/distinctions/fiap/FIAPApplicationPreflightBuilder.h"

class QLabel;
class QPushButton;
class QVBoxLayout;
class UserDefaults;

class FIAPApplicationPreflightSheet : public FIAPWorkflowSheet
{
    Q_OBJECT

public:
    FIAPApplicationPreflightSheet(FIAPApplicationPreflightPresentation presentation, UserDefaults &defaults,
                                  std::function<void()> cancelWorkflow, QWidget *parent = nullptr);

    const FIAPApplicationPreflightPresentation &presentation() const { return m_presentation; }
    // The three lists as shown now.
    QList<QList<FIAPPreflightCheck>> checkGroups() const;
    qint64 blockerCount() const { return m_blockers; }
    QString summaryHeadline() const;
    QString summarySentence() const;
    // Hidden while Continue is not offered.
    QPushButton *continueButton() const { return m_continue; }
    QPushButton *cancelButton() const { return m_cancel; }

    // Rebuilds the sections, the summary and the footer from the current settings.
    void refresh();

Q_SIGNALS:
    // "Continue to Select Photographs…".
    void continueRequested();

private:
    FIAPApplicationPreflightPresentation m_presentation;
    UserDefaults &m_defaults;
    QList<QList<FIAPPreflightCheck>> m_groups;
    qint64 m_blockers = 0;
    QWidget *m_sections = nullptr;
    QVBoxLayout *m_sectionsLayout = nullptr;
    QLabel *m_headline = nullptr;
    QLabel *m_sentence = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_continue = nullptr;
};
