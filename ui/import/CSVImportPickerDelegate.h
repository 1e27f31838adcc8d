#pragma once

// Draws the field cells that are pickers as pop-up buttons and edits them with a combo box that
// stores the option chosen on activation. Other cells are drawn as plain text (file text is
// never read as markup), wrapped onto at most two lines, three in "Issue / Note"; a text cut
// short ends in an ellipsis and shows its full text as a tooltip.

#include <QStyledItemDelegate>

class CSVImportPickerDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The lines a text cell shows of text at a width: wrapped at word boundaries (inside a word
    // only when it is longer than a line), at most maxLines, the last one ending in an ellipsis
    // when text is left over.
    struct ShownLines {
        QStringList lines;
        bool isCut = false;
    };
    static ShownLines shownLines(const QString &text, const QFont &font, int width, int maxLines);
    static int maximumLines(int column);
    // The picker drawn over a picker cell, and its editor.
    static QRect pickerRect(const QRect &cell);

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

private:
    void paintText(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // The text rectangle of a cell, inside the style's margins.
    static QRect textRect(const QStyleOptionViewItem &option);
};
