/*
 * Builds check lines and stacks them into titled sections. Each row reads its status from the
 * check once, at construction, and keeps a copy for check(). preflightCheckSection creates one row
 * per check in list order under a heading.
 */
#include "distinctions/shared/FIAPPreflightCheckRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "distinctions/shared/DistinctionsStyle.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

FIAPPreflightCheckRow::FIAPPreflightCheckRow(const FIAPPreflightCheck &check, QWidget *parent)
    : QWidget(parent)
    , m_check(check)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    const QFont messageFont = TextStyles::font(TextStyle::subheadline);
    // The symbol is as tall as one message line, so it sits level with the first line.
    const int symbolSize = QFontMetrics(messageFont).height();
    // Only a pass gets the check mark; any other status gets the triangle.
    const bool passed = check.status == FIAPPreflightCheckStatus::pass;
    auto *symbol = new QLabel;
    symbol->setObjectName(QStringLiteral("checkSymbol"));
    // The name is stored as a property and read back for the pixmap, so the property always names
    // the symbol drawn.
    symbol->setProperty("symbolName", passed ? QStringLiteral("checkmark.circle.fill")
                                             : QStringLiteral("exclamationmark.triangle.fill"));
    symbol->setPixmap(SymbolIcons::pixmap(symbol->property("symbolName").toString(), QSize(symbolSize, symbolSize),
                                          passed ? DistinctionsStyle::green() : DistinctionsStyle::orange()));
    // A fixed 18-point column makes the texts of every row start at the same x, whatever the
    // symbol's width.
    symbol->setFixedWidth(18);
    symbol->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Top alignment keeps the symbol beside the first line when the message wraps.
    row->addWidget(symbol, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    auto *message = TextStyles::label(check.message, TextStyle::subheadline);
    message->setObjectName(QStringLiteral("checkMessage"));
    // With plain text, markup-like characters in a message show literally.
    message->setTextFormat(Qt::PlainText);
    texts->addWidget(message);
    // No detail label is created when there is no detail, so such rows have no empty gap.
    if (check.detail) {
        auto *detail = TextStyles::label(*check.detail, TextStyle::caption, TextColor::secondary);
        detail->setObjectName(QStringLiteral("checkDetail"));
        detail->setTextFormat(Qt::PlainText);
        texts->addWidget(detail);
    }
    row->addLayout(texts, 1);
}

QWidget *preflightCheckSection(const QString &title, const QList<FIAPPreflightCheck> &checks, QWidget *parent)
{
    auto *section = new QWidget(parent);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *heading = TextStyles::label(title, TextStyle::headline);
    heading->setObjectName(QStringLiteral("checkSectionTitle"));
    heading->setTextFormat(Qt::PlainText);
    column->addWidget(heading);

    auto *rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(7);
    for (const FIAPPreflightCheck &check : checks)
        rows->addWidget(new FIAPPreflightCheckRow(check));
    column->addLayout(rows);
    return section;
}
