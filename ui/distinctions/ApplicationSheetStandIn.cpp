/*
 * Builds a window-modal dialog from a title and text lines: the title as a headline, one body
 * label per line, a stretch, then a right-aligned row of buttons where "Cancel" rejects the dialog
 * and an optional action button follows it.
 */
#include "distinctions/ApplicationSheetStandIn.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/TextStyle.h"

ApplicationSheetStandIn::ApplicationSheetStandIn(const QString &title, const QStringList &lines,
                                                 std::optional<QString> actionTitle, std::function<void()> action,
                                                 QWidget *parent)
    : QDialog(parent), m_lines(lines)
{
    setObjectName(QStringLiteral("applicationSheet"));
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(460);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 22, 24, 20);
    layout->setSpacing(10);
    layout->addWidget(TextStyles::label(title, TextStyle::headline));
    for (const QString &line : lines)
        layout->addWidget(TextStyles::label(line, TextStyle::body));
    // The stretch pushes the buttons to the bottom when the dialog is taller than its text.
    layout->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel);
    // The action button is made only when both a title and a callable are given; otherwise
    // actionButton() returns null. A click only runs the action: this connection neither accepts
    // nor rejects the dialog.
    if (actionTitle && action) {
        m_action = new QPushButton(*actionTitle, this);
        m_action->setDefault(true);
        connect(m_action, &QPushButton::clicked, this, [action] { action(); });
        buttons->addWidget(m_action);
    }
    layout->addLayout(buttons);
}
