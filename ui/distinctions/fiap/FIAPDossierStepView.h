#pragma once

// The dossier step of the FIAP evidence review sheet: the applicant's details, the address, the
// five photographs with their representative pickers, the Page C figures and the template's
// presence, read afresh from the settings and the stored map whenever they change, and whether the
// dossier can be generated now.

#include <QWidget>
#include <optional>

#include "documents/FIAPDossierTypes.h"
#include "workspaces/distinctions/fiap/FIAPDossierStep.h"

class FIAPApplicationEvidenceReview;
class FIAPDossierSubmissionWorkRow;
class QLabel;
class QPushButton;
class QVBoxLayout;
class UserDefaults;

class FIAPDossierStepView : public QWidget
{
    Q_OBJECT

public:
    FIAPDossierStepView(FIAPApplicationEvidenceReview &review, UserDefaults &defaults, bool hasOfficialWorkbookTemplate,
                        QWidget *parent = nullptr);

    const FIAPDossierStep &step() const { return m_step; }
    bool canGenerateDossier() const;
    QList<FIAPDossierSubmissionWorkRow *> workRows() const;
    QWidget *details() const { return m_details; }
    QLabel *statusHeadline() const { return m_statusHeadline; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *backButton() const { return m_back; }
    QPushButton *generateButton() const { return m_generate; }

    void setGenerationResult(const FIAPDossierGenerationResult &result);
    // Rebuilds the details and the status from the settings and the stored map.
    void refresh();

Q_SIGNALS:
    void cancelRequested();
    void backRequested();
    void generateRequested();

private:
    void addSection(const QString &title, QWidget *content);

    FIAPApplicationEvidenceReview &m_review;
    FIAPDossierStep m_step;
    bool m_hasTemplate;
    std::optional<FIAPDossierGenerationResult> m_result;
    QWidget *m_details = nullptr;
    QVBoxLayout *m_detailsLayout = nullptr;
    QLabel *m_statusHeadline = nullptr;
    QLabel *m_templateNote = nullptr;
    QWidget *m_generated = nullptr;
    QLabel *m_generatedPath = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_generate = nullptr;
    bool m_refreshQueued = false;
};
