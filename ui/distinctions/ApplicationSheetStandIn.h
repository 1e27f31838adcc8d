#pragma once

// A stand-in for a review sheet until the sheet itself is built: a window-modal dialog that shows
// the values of its presentation, with the sheet's main action where it has one and "Cancel".

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>

class QPushButton;

class ApplicationSheetStandIn : public QDialog
{
    Q_OBJECT

public:
    ApplicationSheetStandIn(const QString &title, const QStringList &lines, std::optional<QString> actionTitle,
                            std::function<void()> action, QWidget *parent);

    QPushButton *actionButton() const { return m_action; }
    QPushButton *cancelButton() const { return m_cancel; }
    const QStringList &lines() const { return m_lines; }

private:
    QStringList m_lines;
    QPushButton *m_action = nullptr;
    QPushButton *m_cancel = nullptr;
};
