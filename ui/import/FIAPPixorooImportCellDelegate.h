#pragma once

// Draws and edits the cells of the workbook import's review table without a widget per row:
// pickers and the bulk checkbox are drawn as controls, and a live picker is created only when
// the user clicks one. A choice is stored when the user activates a picker row, the row already
// shown included.

#include <QStyledItemDelegate>

#include "workspaces/import/FIAPPixorooImportPreviewState.h"

class QAbstractItemView;

class FIAPPixorooImportCellDelegate : public QStyledItemDelegate
{
public:
    // The margin on each side of a cell's content.
    static constexpr int horizontalMargin = 6;

    explicit FIAPPixorooImportCellDelegate(QAbstractItemView *view);

    // The height of every table row: three lines of text or two stacked controls.
    int rowHeight() const;

    // Where the controls of a cell stand (for drawing, clicks and tests).
    QRect pickerRect(const QModelIndex &index, const QRect &cell) const;
    QRect checkboxRect(const QModelIndex &index, const QRect &cell) const;

    // The controls of a cell in the order the keyboard visits them: its picker, then its box.
    int controlCount(const QModelIndex &index) const;
    // Opens the picker or toggles the box that is control `part` of the cell.
    void pressControl(const QModelIndex &index, int part);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    const FIAPPixorooImportPreviewState &state(const QModelIndex &index) const;
    bool hasPicker(const QModelIndex &index) const;
    bool hasCheckbox(const QModelIndex &index) const;
    void toggleCheckbox(QAbstractItemModel *model, const QModelIndex &index) const;
    void paintText(QPainter *painter, const QRect &rect, const QString &text, const QColor &colour, int maximumLines,
                   const QFont &font) const;

    QAbstractItemView *m_view;
    int m_controlHeight;
    int m_checkboxHeight;
};
