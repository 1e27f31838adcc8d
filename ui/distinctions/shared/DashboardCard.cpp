/*
 * Builds a card as a vertical layout: a header row of symbol, one-line title, stretch and optional
 * button, then the content, which takes the extra height. The constructor fixes the height when
 * one is given, and paintEvent draws the rounded panel behind the children.
 */
#include "distinctions/shared/DashboardCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "distinctions/shared/DistinctionsStyle.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

DashboardCard::DashboardCard(const QString &title, const QString &systemImage, std::optional<int> minHeight,
                             std::optional<QString> actionTitle, std::function<void()> action, QWidget *content,
                             QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboardCard"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(14);

    auto *header = new QHBoxLayout;
    auto *symbol = new QLabel(this);
    // The symbol is as tall as a headline line, so it matches the title.
    const int side = QFontMetrics(TextStyles::font(TextStyle::headline)).height();
    symbol->setPixmap(SymbolIcons::pixmap(systemImage, QSize(side, side), palette().color(QPalette::WindowText)));
    header->addWidget(symbol);
    QLabel *heading = TextStyles::label(title, TextStyle::headline);
    heading->setWordWrap(false);
    header->addWidget(heading);
    header->addStretch(1);
    // The button exists only when both are given; otherwise m_button stays null for actionButton.
    if (actionTitle && action) {
        m_button = new QPushButton(*actionTitle, this);
        // The action is copied into the lambda, so it lives as long as the connection.
        connect(m_button, &QPushButton::clicked, this, [action] { action(); });
        header->addWidget(m_button);
    }
    layout->addLayout(header);
    if (content)
        layout->addWidget(content, 1);
    // The content has stretch 1 and this spacer 0, so spare height goes to the content when there
    // is any; without content the header stays at the top.
    layout->addStretch(0);
    // A fixed vertical policy plus setFixedHeight makes the height exact whatever the content;
    // Preferred lets the card follow its content.
    setSizePolicy(QSizePolicy::Expanding, minHeight ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    if (minHeight)
        setFixedHeight(*minHeight);
}

void DashboardCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DistinctionsStyle::paintRoundedPanel(painter, rect(), 12, DistinctionsStyle::quaternaryFill(palette(), 0.22),
                                         DistinctionsStyle::separator(palette()));
}
