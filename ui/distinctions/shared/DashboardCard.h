#pragma once

// A titled panel of the federation cards: the symbol and title over the content, a header button
// only when both its title and its action are given, on the section's rounded panel. With a
// height it is exactly that high whatever its content; without, as high as its content.

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QPushButton;
class QVBoxLayout;

class DashboardCard : public QWidget
{
    Q_OBJECT

public:
    DashboardCard(const QString &title, const QString &systemImage, std::optional<int> minHeight,
                  std::optional<QString> actionTitle, std::function<void()> action, QWidget *content,
                  QWidget *parent = nullptr);

    // The header button; null when the card has none.
    QPushButton *actionButton() const { return m_button; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *m_button = nullptr;
};
