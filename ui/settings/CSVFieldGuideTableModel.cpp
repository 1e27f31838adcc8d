/*
 * Serves the CSV field guide as a flat, read-only table of four columns, with the fields copied
 * once from CSVFieldGuide::fields() at construction. Views get display text for every cell, a
 * medium-weight font for the field name, and the secondary text colour for the mapping note. They
 * also get the note again as that cell's tooltip.
 */
#include "settings/CSVFieldGuideTableModel.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

#include "platform/TextStyle.h"

CSVFieldGuideTableModel::CSVFieldGuideTableModel(QObject *parent)
    : QAbstractTableModel(parent), m_fields(CSVFieldGuide::fields())
{
}

int CSVFieldGuideTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent would be a cell; the table is flat, so cells have no rows of their own.
    return parent.isValid() ? 0 : static_cast<int>(m_fields.size());
}

int CSVFieldGuideTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns;
}

QVariant CSVFieldGuideTableModel::data(const QModelIndex &index, int role) const
{
    // Rows past the copied list get an empty QVariant, as do the roles and columns not handled
    // below.
    if (!index.isValid() || index.row() >= m_fields.size())
        return {};
    const CSVGuideField &field = m_fields.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Column::velorineField: return field.velorineField;
        case Column::requirement: return field.requirement;
        case Column::example: return field.example;
        case Column::mappingNote: return field.notes;
        default: return {};
        }
    case Qt::FontRole:
        if (index.column() == Column::velorineField) {
            // The font is built from the application font on each call, so it follows whatever the
            // application font is at that moment.
            QFont font = QApplication::font();
            font.setWeight(QFont::Medium);
            return font;
        }
        return {};
    case Qt::ForegroundRole:
        if (index.column() == Column::mappingNote) {
            // Only the note column is tinted; the other columns keep the view's default text
            // colour.
            return TextStyles::color(TextColor::secondary, QApplication::palette());
        }
        return {};
    // The tooltip repeats the full note, which a narrow column may cut short when it wraps.
    case Qt::ToolTipRole: return index.column() == Column::mappingNote ? QVariant(field.notes) : QVariant();
    default: return {};
    }
}

QVariant CSVFieldGuideTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers get a name; the vertical header and other roles get nothing.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Column::velorineField: return QStringLiteral("Velorine Field");
    case Column::requirement: return QStringLiteral("Requirement");
    case Column::example: return QStringLiteral("Example");
    case Column::mappingNote: return QStringLiteral("Mapping Note");
    default: return {};
    }
}
