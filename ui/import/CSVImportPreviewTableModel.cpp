/*
 * Serves the preview table from a preview state that it reads but never changes. Each call to data
 * looks up the line's effective row and answers by column and role, and rowCount follows the
 * state's current count. Only picker cells are editable. An edit reaches setData, which hands the
 * field, the line and the option index to the choose callback. The model emits nothing then, so
 * views change only when refresh announces every cell.
 */
#include "import/CSVImportPreviewTableModel.h"

#include <QApplication>
#include <QFontDatabase>

#include "platform/ElidedText.h"
#include "platform/TextStyle.h"
#include "platform/TourMarkers.h"

CSVImportPreviewTableModel::CSVImportPreviewTableModel(const CSVImportPreviewState &state,
                                                       std::function<void(CSVPreviewField, qsizetype, int)> choose,
                                                       QObject *parent)
    : QAbstractTableModel(parent), m_state(state), m_choose(std::move(choose))
{
}

int CSVImportPreviewTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: any valid parent has no children, so views stop at one level.
    return parent.isValid() ? 0 : int(m_state.rowCount());
}

int CSVImportPreviewTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QString CSVImportPreviewTableModel::columnTitle(int column)
{
    switch (column) {
    case row: return QStringLiteral("Row");
    case image: return QStringLiteral("Image");
    case salon: return QStringLiteral("Salon");
    case closingDate: return QStringLiteral("Closing Date");
    case entryClass: return QStringLiteral("Entry Class");
    case status: return QStringLiteral("Status");
    case type: return QStringLiteral("Type");
    case psaPath: return QStringLiteral("PSA Path");
    case importStatus: return QStringLiteral("Import Status");
    case issue: return QStringLiteral("Issue / Note");
    default: return {};
    }
}

int CSVImportPreviewTableModel::minimumWidth(int column)
{
    // Indexed in Column order, so minimumWidth(issue) gives 220 and minimumWidth(columnCount_)
    // gives 0. This list must follow any change to the enum.
    static const int widths[] = {48, 150, 180, 96, 125, 135, 64, 100, 120, 220};
    return column >= 0 && column < columnCount_ ? widths[column] : 0;
}

std::optional<CSVPreviewField> CSVImportPreviewTableModel::field(int column)
{
    // Only four columns carry a field. Every other column gets nullopt, which data, flags and
    // setData read as not being a field cell.
    switch (column) {
    case entryClass: return CSVPreviewField::entryClass;
    case status: return CSVPreviewField::status;
    case type: return CSVPreviewField::imageType;
    case psaPath: return CSVPreviewField::psaPath;
    default: return std::nullopt;
    }
}


QVariant CSVImportPreviewTableModel::data(const QModelIndex &index, int role) const
{
    // Any row at or past the state's count yields an empty value instead of reaching effectiveRow.
    if (!index.isValid() || index.row() >= m_state.rowCount())
        return {};
    const qsizetype line = index.row();
    const CSVImportRow &effective = m_state.effectiveRow(line);
    const auto pickerField = field(index.column());
    const bool picker = pickerField && m_state.isPicker(*pickerField, line);

    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case row: return QString::number(m_state.analysedRow(line).sourceRow.rowNumber);
        case image: return CSVImportPreviewTexts::displayImageTitle(effective);
        case salon: return CSVImportPreviewTexts::displaySalonName(effective);
        case closingDate: return CSVImportPreviewTexts::displayClosingDate(effective);
        case importStatus: return rawValue(effective.state);
        case issue: return effective.issueSummary();
        default:
            if (!pickerField)
                return {};
            if (picker)
                return CSVImportPreviewState::pickerOptions(*pickerField).value(m_state.pickerIndex(*pickerField, line));
            return m_state.cellText(*pickerField, line);
        }
    case Qt::FontRole:
        if (index.column() == row) {
            QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            // The fixed-width system font gives every digit the same width. Its size is taken from
            // the application font so the row column matches the rest of the table.
            font.setPointSizeF(QApplication::font().pointSizeF());
            return font;
        }
        return {};
    case Qt::ForegroundRole:
        if (index.column() == issue)
            return TextStyles::color(effective.state == CSVImportState::needsReview ? TextColor::primary
                                                                                    : TextColor::secondary,
                                     QApplication::palette());
        return {};
    // The state's position in allCases order: the first case gives 0, and a state missing from the
    // list would give -1.
    case stateIndexRole: return int(allCases<CSVImportState>().indexOf(effective.state));
    case TourMarkers::cutPlaceRole:
        // Past its lines a salon's name, or the row's issues, end in "…" and show whole as a tooltip.
        if (index.column() == salon)
            return TourMarkers::salonInTable();
        if (index.column() == issue)
            return TourMarkers::issueInReview();
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == row)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case isPickerRole: return picker;
    case pickerOptionsRole:
        // Options are given for every field column, picker or not. The shown index is given only
        // for pickers.
        return pickerField ? QVariant(CSVImportPreviewState::pickerOptions(*pickerField)) : QVariant();
    case pickerIndexRole: return picker ? QVariant(m_state.pickerIndex(*pickerField, line)) : QVariant();
    default: return {};
    }
}

QVariant CSVImportPreviewTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return columnTitle(section);
    return {};
}

Qt::ItemFlags CSVImportPreviewTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const auto pickerField = field(index.column());
    // Only picker cells become editable, so a view opens an editor only there.
    if (index.isValid() && pickerField && m_state.isPicker(*pickerField, index.row()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool CSVImportPreviewTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const auto pickerField = field(index.column());
    // Repeats the checks in flags, so a write through another role or into a non-picker cell is
    // refused with false.
    if (role != pickerIndexRole || !index.isValid() || !pickerField || !m_state.isPicker(*pickerField, index.row()))
        return false;
    // The choice goes to the caller's callback. Nothing here emits dataChanged, so views stay
    // stale until refresh.
    m_choose(*pickerField, index.row(), value.toInt());
    return true;
}

void CSVImportPreviewTableModel::refresh()
{
    // With no rows, index(-1, …) would be invalid, so nothing is emitted. Otherwise one signal
    // covers every cell, from the top-left to the bottom-right.
    if (m_state.rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(int(m_state.rowCount()) - 1, columnCount_ - 1));
}
