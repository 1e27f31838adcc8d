#pragma once

// One photograph of the evidence step: a header that expands or collapses the section (chevron,
// thumbnail, title with the "Submission photograph" mark, counts, countries) and, while expanded,
// one row per qualifying record. The record rows are built the first time the section opens.

#include <QWidget>

#include "workspaces/distinctions/fiap/FIAPApplicationEvidenceWork.h"

class QAbstractButton;
class QLabel;

class FIAPApplicationEvidenceWorkSection : public QWidget
{
    Q_OBJECT

public:
    FIAPApplicationEvidenceWorkSection(FIAPApplicationEvidenceWork work, bool isExpanded, QWidget *parent = nullptr);

    const FIAPApplicationEvidenceWork &work() const { return m_work; }
    bool isExpanded() const { return m_isExpanded; }
    void setExpanded(bool expanded);
    QAbstractButton *headerButton() const { return m_header; }
    // The record rows shown; null until the section first opens.
    QWidget *recordsPanel() const { return m_records; }

Q_SIGNALS:
    // A click on the header.
    void toggleExpanded();

private:
    FIAPApplicationEvidenceWork m_work;
    bool m_isExpanded = false;
    QAbstractButton *m_header = nullptr;
    QLabel *m_chevron = nullptr;
    QWidget *m_records = nullptr;
};
