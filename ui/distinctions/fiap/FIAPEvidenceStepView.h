#pragma once

// The evidence step of the FIAP evidence review sheet: the three headline figures, the target's
// qualifying results grouped by photograph, and whether the numerical requirement is met. The
// photograph sections are built as they scroll into view.

#include <QList>
#include <QWidget>

#include "workspaces/distinctions/fiap/FIAPApplicationEvidenceReview.h"

class FIAPApplicationEvidenceWorkSection;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

class FIAPEvidenceStepView : public QWidget
{
    Q_OBJECT

public:
    FIAPEvidenceStepView(FIAPApplicationEvidenceReview &review, QWidget *parent = nullptr);

    const QList<FIAPApplicationEvidenceWork> &works() const { return m_works; }
    // The sections built so far, in list order.
    const QList<FIAPApplicationEvidenceWorkSection *> &sections() const { return m_sections; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QLabel *statusHeadline() const { return m_statusHeadline; }
    QLabel *statusDetail() const { return m_statusDetail; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *backButton() const { return m_back; }
    QPushButton *continueButton() const { return m_continue; }

    // Builds sections until the visible part of the list and one more screen are filled.
    void buildVisibleSections();

Q_SIGNALS:
    void cancelRequested();
    void backRequested();
    void continueRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildSection();

    FIAPApplicationEvidenceReview &m_review;
    QList<FIAPApplicationEvidenceWork> m_works;
    QList<FIAPApplicationEvidenceWorkSection *> m_sections;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QLabel *m_statusHeadline = nullptr;
    QLabel *m_statusDetail = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_continue = nullptr;
    bool m_building = false;
};
