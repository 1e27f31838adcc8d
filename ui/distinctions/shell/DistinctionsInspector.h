#pragma once

// The Career Overview inspector: seven career counts, the success rate and the honours reached
// with the six federations, from the summary the window shares with the sidebar.

#include <QHash>
#include <QWidget>

class QLabel;
class QVBoxLayout;
struct DistinctionsSummary;

class DistinctionsInspector : public QWidget
{
    Q_OBJECT

public:
    explicit DistinctionsInspector(QWidget *parent = nullptr);

    void setSummary(const DistinctionsSummary &summary);

    // The value shown on a Career Overview row ("Entries") or under an honour ("PSA").
    QString metricText(const QString &title) const;
    QString honourText(const QString &name) const;
    QString successRateText() const;

private:
    QHash<QString, QLabel *> m_metrics;
    QHash<QString, QLabel *> m_honours;
    QLabel *m_rate = nullptr;
};
