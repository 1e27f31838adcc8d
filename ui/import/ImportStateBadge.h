#pragma once

// The status badge of an import review row, shared by the workbook and the CSV import: the
// state's symbol followed by its label, both in the state's style (primary for Ready, Matched and
// New, secondary for Duplicate - Skip and Needs Review). States are given by their index, 0 to 4.

#include <QWidget>

class QPainter;

// Draws the badge at the leading edge of rect, vertically centred (for table delegates).
void paintImportStateBadge(QPainter &painter, const QRect &rect, int stateIndex, const QPalette &palette,
                           const QFont &font);
// The room the badge needs in that font.
QSize importStateBadgeSize(int stateIndex, const QFont &font);

class ImportStateBadge : public QWidget
{
public:
    explicit ImportStateBadge(int stateIndex, QWidget *parent = nullptr);

    int stateIndex() const { return m_stateIndex; }
    void setStateIndex(int stateIndex);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_stateIndex;
};

// A new badge for the state index.
ImportStateBadge *importStateBadge(int stateIndex);
