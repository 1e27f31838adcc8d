#pragma once

// One column of the FIAP card's summary row: the caption, the primary content and a second line.
// An absent second line keeps its height, so the three columns stay level.

#include <QString>
#include <QWidget>
#include <optional>

class QLabel;

class FIAPSummaryColumn : public QWidget
{
    Q_OBJECT

public:
    FIAPSummaryColumn(const QString &caption, const std::optional<QString> &secondary, Qt::Alignment alignment,
                      QWidget *primary, QWidget *parent = nullptr);

    // The second line as shown; empty when it holds the invisible placeholder.
    QString secondaryText() const;

private:
    QLabel *m_secondary = nullptr;
    bool m_hasSecondary = false;
};
