#pragma once

// One section of a grouped settings form: an optional header above, its rows on a rounded
// panel, and an optional footer below in the caption style.

#include <QWidget>

class QFormLayout;
class QLabel;

class SettingsSection : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsSection(const QString &header, const QString &footer = {}, QWidget *parent = nullptr);

    QFormLayout *rows() const { return m_rows; }

    // A labelled row: the label on the leading side, the control stretched on the trailing side.
    void addRow(const QString &label, QWidget *control);
    // A row that spans the panel.
    void addWideRow(QWidget *content);
    // A caption text in the secondary colour that wraps to show every line.
    QLabel *addCaption(const QString &text);
    // A thin line between groups of rows.
    void addDivider();

    void setFooter(const QString &footer);

private:
    QFormLayout *m_rows = nullptr;
    QLabel *m_footer = nullptr;
};
