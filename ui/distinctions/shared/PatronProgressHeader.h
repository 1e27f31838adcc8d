#pragma once

// The header of a federation's progress: the title over the subtitle and, only when every one of
// its five action values is given, a square button with a tinted symbol and a short label.

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QToolButton;

class PatronProgressHeader : public QWidget
{
    Q_OBJECT

public:
    struct Action {
        std::optional<QString> title;
        std::optional<QString> label;
        std::optional<QString> systemImage;
        std::optional<QColor> tint;
        std::function<void()> action;
    };

    PatronProgressHeader(const QString &title, const QString &subtitle, const Action &action = {},
                         QWidget *parent = nullptr);

    // The action button; null when the header shows the titles alone.
    QToolButton *actionButton() const { return m_button; }

private:
    QToolButton *m_button = nullptr;
};
