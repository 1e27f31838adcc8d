/*
 * Builds the PSA section's card. A heading row, a divider and one row per star-path status from
 * the model are each laid out by tableRow, so the columns line up from row to row. When the model
 * reports a review warning, a divider and a warning line follow, with a triangle symbol tinted in
 * the warning colour. The table sits in a DashboardCard of fixed height, and under it a
 * RecordsBrowser bound to the model's qualifying entries fills the rest of the height through a
 * FlexibleHeightHost. Everything is built once in the constructor; afterwards the view keeps only
 * the browser and the warning label.
 */
#include "distinctions/psa/PSAProgressCardView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "distinctions/shared/DashboardCard.h"
#include "distinctions/shared/MetricBadge.h"
#include "distinctions/shared/FlexibleHeightHost.h"
#include "distinctions/shell/ProgressCardContext.h"
#include "distinctions/shared/ProgressColors.h"
#include "distinctions/shell/ProgressCards.h"
#include "distinctions/browsers/RecordsBrowser.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

namespace {

// One row of the table: the cells in columns of the table's widths, the last taking the rest.
QWidget *tableRow(const QList<QWidget *> &cells)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // The four widths are the slot widths of the first four cells; any later cell gets stretch 1
    // and takes what is left. With five cells the first four use 170+96+72+100 = 438 px plus four
    // 12 px gaps, and the fifth takes the rest of the width.
    const int widths[] = {PSAProgressCardView::pathWidth, PSAProgressCardView::acceptancesWidth,
                          PSAProgressCardView::titlesWidth, PSAProgressCardView::currentWidth};
    for (int i = 0; i < cells.size(); ++i) {
        QWidget *cell = cells.at(i);
        if (i < 4) {
            // Each fixed cell sits left-aligned in a slot of fixed width with a trailing stretch,
            // so a narrow badge or short label never pulls the next column out of line.
            auto *slot = new QWidget;
            slot->setFixedWidth(widths[i]);
            auto *slotLayout = new QHBoxLayout(slot);
            slotLayout->setContentsMargins(0, 0, 0, 0);
            slotLayout->addWidget(cell, 0, Qt::AlignLeft | Qt::AlignVCenter);
            slotLayout->addStretch(1);
            layout->addWidget(slot);
        } else {
            layout->addWidget(cell, 1, Qt::AlignVCenter);
        }
    }
    return row;
}

QLabel *cellText(const QString &text, TextStyle style, TextColor color, QFont::Weight weight)
{
    QLabel *label = TextStyles::label(text, style, color, weight);
    // With wrapping off, a fixed-width cell stays on one line; only the last column's label is
    // allowed to wrap.
    label->setWordWrap(false);
    return label;
}

} // namespace

PSAProgressCardView::PSAProgressCardView(const ProgressCardContext &context, QWidget *parent)
    : QWidget(parent), m_model(context.entries)
{
    setObjectName(QStringLiteral("progressCard"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    auto *table = new QWidget;
    auto *tableLayout = new QVBoxLayout(table);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->setSpacing(12);
    QList<QWidget *> headings;
    // The five headings match the five cells each data row passes to tableRow, so every heading
    // sits over its column.
    for (const char *heading : {"Star Path", "Acceptances", "Titles", "Current", "Next requirement"})
        headings.append(cellText(QString::fromUtf8(heading), TextStyle::caption, TextColor::secondary, QFont::DemiBold));
    tableLayout->addWidget(tableRow(headings));
    tableLayout->addWidget(TextStyles::divider());
    for (const PSAStarPathStatus &status : m_model.rows()) {
        // The last column takes what is left of the width; in a narrow window its text wraps.
        QLabel *progress = TextStyles::label(status.progressText(), TextStyle::subheadline, TextColor::secondary);
        progress->setObjectName(QStringLiteral("psaProgress"));
        QWidget *row = tableRow({cellText(displayName(status.path), TextStyle::subheadline, TextColor::primary, QFont::Medium),
                                 new MetricBadge(status.acceptances), new MetricBadge(status.uniqueTitles),
                                 cellText(title(status.currentStar), TextStyle::subheadline, TextColor::primary, QFont::DemiBold),
                                 progress});
        // Each row's object name ends in the path's raw value, which gives every path's row its
        // own name.
        row->setObjectName(QStringLiteral("psaRow.") + rawValue(status.path));
        tableLayout->addWidget(row);
    }
    if (const std::optional<QString> warning = m_model.reviewWarning()) {
        tableLayout->addWidget(TextStyles::divider());
        auto *line = new QWidget;
        auto *lineLayout = new QHBoxLayout(line);
        lineLayout->setContentsMargins(0, 0, 0, 0);
        lineLayout->setSpacing(6);
        auto *symbol = new QLabel;
        const QFont font = TextStyles::font(TextStyle::subheadline);
        // The symbol is as tall as a line of the subheadline font, so it matches the warning text
        // beside it.
        const int side = QFontMetrics(font).height();
        symbol->setPixmap(SymbolIcons::pixmap(QStringLiteral("exclamationmark.triangle"), QSize(side, side),
                                              ProgressColors::warningText()));
        lineLayout->addWidget(symbol);
        m_warning = cellText(*warning, TextStyle::subheadline, TextColor::primary, QFont::Normal);
        QPalette palette = m_warning->palette();
        // The palette's WindowText replaces the primary text colour the label was created with, so
        // the warning reads in the warning colour.
        palette.setColor(QPalette::WindowText, ProgressColors::warningText());
        m_warning->setPalette(palette);
        m_warning->setObjectName(QStringLiteral("psaReviewWarning"));
        lineLayout->addWidget(m_warning, 1);
        tableLayout->addWidget(line);
    }
    auto *card = new DashboardCard(QStringLiteral("PSA Star Ratings"), QStringLiteral("star.leadinghalf.filled"),
                                   std::nullopt, std::nullopt, {}, table);
    // The table keeps its full height; the records browser takes what is left of the card.
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(card);

    m_browser = new RecordsBrowser(RecordsBrowserKind::psa);
    // The browser lists only the model's qualifying entries; the context is passed on for the
    // binding.
    ProgressCards::bindRecordsBrowser(m_browser, m_model.qualifyingEntries(), context);
    layout->addWidget(new FlexibleHeightHost(m_browser), 1);
}
