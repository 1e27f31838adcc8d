/*
 * Builds a grid of count tiles from importSummaryTileRows, each a caption above a count in the
 * headline font. Caption and count labels are kept in two parallel lists in row-major order;
 * setCounts walks the tiles in that same order to update counts in place, and countLabel finds a
 * count by its caption's index.
 */
#include "import/ImportSummarySection.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/TextStyle.h"

namespace {

// Each tile box is at least this wide, in pixels.
constexpr int minimumTileWidth = 130;

// The desktop fonts draw their digits at one width already, so counts line up as they change.
QFont countFont()
{
    return TextStyles::font(TextStyle::headline);
}

} // namespace

ImportSummarySection::ImportSummarySection(const ImportSummaryCounts &counts, QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(18, 12, 18, 12);
    grid->setHorizontalSpacing(22);
    grid->setVerticalSpacing(8);
    // Grid row r, column c holds tile rows[r][c].
    const auto rows = importSummaryTileRows(counts);
    for (qsizetype row = 0; row < rows.size(); ++row) {
        for (qsizetype column = 0; column < rows[row].size(); ++column) {
            const ImportSummaryTile &tile = rows[row][column];
            auto *box = new QWidget;
            box->setMinimumWidth(minimumTileWidth);
            auto *stack = new QVBoxLayout(box);
            stack->setContentsMargins(0, 0, 0, 0);
            stack->setSpacing(2);
            auto *caption = TextStyles::label(tile.label, TextStyle::caption, TextColor::secondary);
            caption->setWordWrap(false);
            // Plain text, so a caption is shown literally and never read as rich text.
            caption->setTextFormat(Qt::PlainText);
            auto *count = new QLabel(tile.countText());
            count->setTextFormat(Qt::PlainText);
            count->setFont(countFont());
            stack->addWidget(caption);
            stack->addWidget(count);
            grid->addWidget(box, int(row), int(column), Qt::AlignLeft | Qt::AlignTop);
            // Appended in the order setCounts later walks the tiles, keeping index i of both lists
            // on one tile.
            m_captions.append(caption);
            m_counts.append(count);
        }
    }
    // The tiles keep their place at the leading edge; the space left over goes to the right.
    grid->setColumnStretch(4, 1);
}

void ImportSummarySection::setCounts(const ImportSummaryCounts &counts)
{
    // Relies on importSummaryTileRows giving as many tiles, in the same order, as at construction;
    // the index runs on across rows.
    qsizetype index = 0;
    for (const auto &row : importSummaryTileRows(counts)) {
        for (const ImportSummaryTile &tile : row)
            m_counts[index++]->setText(tile.countText());
    }
}

QLabel *ImportSummarySection::countLabel(const QString &caption) const
{
    // Exact text match; the first matching tile wins, and null comes back when no caption matches.
    for (qsizetype index = 0; index < m_captions.size(); ++index) {
        if (m_captions[index]->text() == caption)
            return m_counts[index];
    }
    return nullptr;
}

ImportSummarySection *summarySection(const ImportSummaryCounts &counts)
{
    return new ImportSummarySection(counts);
}
