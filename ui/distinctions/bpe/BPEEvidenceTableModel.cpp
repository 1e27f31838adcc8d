/*
 * Exposes the evidence rows as a flat, four-column, read-only table that holds its own copy of the
 * list. Columns map to exhibition, year, section and acceptance count. Display and tooltip text
 * come from the same field, and the count is right-aligned.
 */
#include "distinctions/bpe/BPEEvidenceTableModel.h"
#include "platform/TextStyle.h"

BPEEvidenceTableModel::BPEEvidenceTableModel(QList<BPECrownApplicationEvidenceRow> rows, QObject *parent)
    : QAbstractTableModel(parent), m_rows(std::move(rows))
{
}

int BPEEvidenceTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: any valid parent index reports zero rows and zero columns.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int BPEEvidenceTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant BPEEvidenceTableModel::data(const QModelIndex &index, int role) const
{
    // Rows past the end give an empty variant instead of reaching at().
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const BPECrownApplicationEvidenceRow &row = m_rows.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        // Any column past 2 falls through to the acceptance count; for example, column 3 of a row
        // with 12 acceptances shows "12".
        const QString text = index.column() == 0   ? row.exhibition
                             : index.column() == 1 ? row.year
                             : index.column() == 2 ? row.section
                                                   : QString::number(row.acceptances);
        // The tooltip carries the full text, so an exhibition name cut short by the table's
        // elision can still be read whole.
        return role == Qt::ToolTipRole ? TextStyles::toolTip(text) : text;
    }
    if (role == Qt::TextAlignmentRole && index.column() == 3)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant BPEEvidenceTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char *titles[] = {"Exhibition", "Year", "Section", "Acceptances"};
    // Sections outside 0 to 3 give an empty variant instead of indexing past the array.
    return section >= 0 && section < 4 ? QString::fromLatin1(titles[section]) : QVariant();
}
