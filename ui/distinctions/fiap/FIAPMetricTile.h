#pragma once

// A figure of the FIAP evidence and dossier steps: the value in title-3 size over its caption,
// left-aligned, taking an equal share of its row.

#include <QString>
#include <QWidget>

class FIAPMetricTile : public QWidget
{
    Q_OBJECT

public:
    FIAPMetricTile(const QString &value, const QString &caption, QWidget *parent = nullptr);

    const QString &value() const { return m_value; }
    const QString &caption() const { return m_caption; }

private:
    QString m_value;
    QString m_caption;
};
