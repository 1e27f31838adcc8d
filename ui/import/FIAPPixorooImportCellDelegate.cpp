/*
 * Paints every cell of the import review table and turns clicks and keys on its drawn controls
 * into edits. Pickers are painted with paintCellPicker and the bulk checkbox through the view's
 * style. pickerRect and checkboxRect place them, and painting, clicks (editorEvent), keyboard
 * presses (pressControl) and the live editor's geometry all use those same rectangles. A live
 * QComboBox exists only between a click or press and the user's choice. In that time createEditor
 * fills it, setEditorData selects the current value, and setModelData writes the choice back
 * through the table model's roles. All row facts come from the FIAPPixorooImportPreviewState held
 * by the model.
 */
#include "import/FIAPPixorooImportCellDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTimer>

#include "import/CellPicker.h"
#include "import/FIAPPixorooImportTableModel.h"
#include "import/ImportStateBadge.h"
#include "import/PickerOption.h"
#include "platform/ControlCellTable.h"
#include "platform/ElidedText.h"
#include "platform/ItemViewKeys.h"
#include "platform/TextStyle.h"
#include "platform/TourMarkers.h"

using Column = FIAPPixorooImportPreviewState::Column;

namespace {

// The cell's content inset, shared with the view's column fitter so measured and drawn widths
// match.
constexpr int horizontalMargin = FIAPPixorooImportCellDelegate::horizontalMargin;
constexpr int verticalMargin = 4;
constexpr int controlSpacing = 4;

} // namespace

FIAPPixorooImportCellDelegate::FIAPPixorooImportCellDelegate(QAbstractItemView *view)
    : QStyledItemDelegate(view), m_view(view)
{
    // Temporary probe widgets report the style's real heights for a combo and a checkbox in this
    // view; they are destroyed when the constructor returns.
    QComboBox comboProbe(view);
    comboProbe.addItem(QStringLiteral("Open Colour"));
    m_controlHeight = comboProbe.sizeHint().height();
    QCheckBox checkProbe(QStringLiteral("Apply"), view);
    m_checkboxHeight = checkProbe.sizeHint().height();
}

int FIAPPixorooImportCellDelegate::rowHeight() const
{
    // Rows have one fixed height: e.g. a 16-pixel line spacing gives 48 for text, and controls of
    // 22 + 4 + 18 give 44, so the row is 48 + 8 = 56.
    const int textHeight = 3 * QFontMetrics(m_view->font()).lineSpacing();
    const int controlsHeight = m_controlHeight + controlSpacing + m_checkboxHeight;
    return std::max(textHeight, controlsHeight) + 2 * verticalMargin;
}

const FIAPPixorooImportPreviewState &FIAPPixorooImportCellDelegate::state(const QModelIndex &index) const
{
    // Assumes every index comes from a FIAPPixorooImportTableModel; the cast is not checked.
    return static_cast<const FIAPPixorooImportTableModel *>(index.model())->state();
}

QRect FIAPPixorooImportCellDelegate::pickerRect(const QModelIndex &index, const QRect &cell) const
{
    // Worked example: a 200×60 cell at the origin gives an inner area 188 wide and 52 high,
    // starting at (6, 4).
    const QRect inner = cell.adjusted(horizontalMargin, verticalMargin, -horizontalMargin, -verticalMargin);
    const Column column = Column(index.column());
    if (column == Column::entryClass || column == Column::result)
        return QRect(inner.left(), inner.top() + (inner.height() - m_controlHeight) / 2, inner.width(), m_controlHeight);
    if (column != Column::review)
        return {};
    const auto controls = state(index).reviewControls(index.row());
    if (!controls.hasImagePicker)
        return {};
    // In the review column, the picker and checkbox are centred as one stack. With heights of 22 +
    // 4 + 18 = 44 in a 52-high inner area, the picker's top is 4 + (52 − 44) / 2 = 8.
    const int stack = m_controlHeight + (controls.hasBulkCheckbox ? controlSpacing + m_checkboxHeight : 0);
    return QRect(inner.left(), inner.top() + (inner.height() - stack) / 2, inner.width(), m_controlHeight);
}

QRect FIAPPixorooImportCellDelegate::checkboxRect(const QModelIndex &index, const QRect &cell) const
{
    if (Column(index.column()) != Column::review)
        return {};
    const auto controls = state(index).reviewControls(index.row());
    if (!controls.hasBulkCheckbox)
        return {};
    const QRect inner = cell.adjusted(horizontalMargin, verticalMargin, -horizontalMargin, -verticalMargin);
    if (controls.hasImagePicker) {
        const QRect picker = pickerRect(index, cell);
        // The checkbox sits one spacing below the picker: bottom() is 8 + 22 − 1 = 29, so the
        // box's top is 29 + 1 + 4 = 34.
        return QRect(inner.left(), picker.bottom() + 1 + controlSpacing, inner.width(), m_checkboxHeight);
    }
    // With no picker above it, the box is centred on its own.
    return QRect(inner.left(), inner.top() + (inner.height() - m_checkboxHeight) / 2, inner.width(), m_checkboxHeight);
}

bool FIAPPixorooImportCellDelegate::hasPicker(const QModelIndex &index) const
{
    // A picker counts only when the model marks the cell editable; the checkbox test below has no
    // such condition.
    if (!index.flags().testFlag(Qt::ItemIsEditable))
        return false;
    const Column column = Column(index.column());
    return column == Column::entryClass || column == Column::result
        || (column == Column::review && state(index).reviewControls(index.row()).hasImagePicker);
}

bool FIAPPixorooImportCellDelegate::hasCheckbox(const QModelIndex &index) const
{
    return Column(index.column()) == Column::review && state(index).reviewControls(index.row()).hasBulkCheckbox;
}

int FIAPPixorooImportCellDelegate::controlCount(const QModelIndex &index) const
{
    return (hasPicker(index) ? 1 : 0) + (hasCheckbox(index) ? 1 : 0);
}

void FIAPPixorooImportCellDelegate::pressControl(const QModelIndex &index, int part)
{
    // Part 0 is the picker when the cell has one. Any other part, or part 0 of a cell without a
    // picker, toggles the checkbox, matching the order controlCount counts in.
    if (part == 0 && hasPicker(index))
        m_view->edit(index);
    else if (hasCheckbox(index))
        toggleCheckbox(m_view->model(), index);
}

void FIAPPixorooImportCellDelegate::toggleCheckbox(QAbstractItemModel *model, const QModelIndex &index) const
{
    // The toggle reads the current value from the preview state, not from the painted box, and
    // writes its opposite through the model.
    const bool on = state(index).reviewControls(index.row()).isBulkOn;
    model->setData(index, !on, FIAPPixorooImportTableModel::BulkEntryClassRole);
}

void FIAPPixorooImportCellDelegate::paintText(QPainter *painter, const QRect &rect, const QString &text,
                                              const QColor &colour, int maximumLines, const QFont &font) const
{
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    // Lines are laid out at the rect's width until the text runs out or maximumLines is reached.
    for (int count = 0; count < maximumLines; ++count) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(rect.width());
        lines.append(text.mid(line.textStart(), line.textLength()));
        // When the last allowed line does not end the text, it is replaced by everything from its
        // start, cut with "…" to the width. With 2 lines allowed and text wrapping to 3, the
        // second line shows as much of the rest as fits.
        if (count == maximumLines - 1 && line.textStart() + line.textLength() < text.size())
            lines.last() =
                ElidedText::elide(metrics, text.mid(line.textStart()), Qt::ElideRight, rect.width());
    }
    layout.endLayout();
    const int height = int(lines.size()) * metrics.lineSpacing();
    // The block of lines is centred vertically in the rect, and each line is trimmed of the spaces
    // left at a wrap.
    int y = rect.top() + (rect.height() - height) / 2;
    painter->save();
    painter->setFont(font);
    painter->setPen(colour);
    for (const QString &line : std::as_const(lines)) {
        painter->drawText(QRect(rect.left(), y, rect.width(), metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                          line.trimmed());
        y += metrics.lineSpacing();
    }
    painter->restore();
}

void FIAPPixorooImportCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // The text is cleared so the style paints only the row's background and alternation; this
    // delegate draws the content.
    background.text.clear();
    QStyle *style = m_view->style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, m_view);

    const FIAPPixorooImportPreviewState &preview = state(index);
    const int row = index.row();
    const Column column = Column(index.column());
    const QRect inner = option.rect.adjusted(horizontalMargin, verticalMargin, -horizontalMargin, -verticalMargin);
    const QColor primary = TextStyles::color(TextColor::primary, option.palette);
    const QColor secondary = TextStyles::color(TextColor::secondary, option.palette);

    const auto drawPicker = [&](const QRect &rect, const QString &text) {
        paintCellPicker(*painter, rect, text, m_view);
    };

    switch (column) {
    case Column::entryClass:
    case Column::result:
        // An entry class or result cell without a picker breaks out of the switch and is painted
        // as plain text below.
        if ((column == Column::entryClass && preview.hasEntryClassPicker(row))
            || (column == Column::result && preview.hasResultPicker(row))) {
            drawPicker(pickerRect(index, option.rect), preview.cellText(row, column));
            if (ControlCellTable::isKeyboardOn(option, index, 0))
                drawCurrentRowFrame(painter, option, pickerRect(index, option.rect), 4);
            return;
        }
        break;
    case Column::status:
        paintImportStateBadge(*painter, inner, preview.stateIndex(row), option.palette, option.font);
        return;
    case Column::review: {
        const auto controls = preview.reviewControls(row);
        if (controls.hasImagePicker) {
            // Shows the title of the option at selectedImageOption, so that index must lie within
            // imageOptions.
            drawPicker(pickerRect(index, option.rect), controls.imageOptions[controls.selectedImageOption].title);
            if (ControlCellTable::isKeyboardOn(option, index, 0))
                drawCurrentRowFrame(painter, option, pickerRect(index, option.rect), 4);
        }
        if (controls.hasBulkCheckbox) {
            QStyleOptionButton box;
            box.initFrom(m_view);
            box.rect = checkboxRect(index, option.rect);
            box.text =
                ElidedText::elide(QFontMetrics(option.font), controls.bulkTitle, Qt::ElideRight,
                                  box.rect.width() - style->pixelMetric(QStyle::PM_IndicatorWidth) - 8);
            box.state |= QStyle::State_Enabled | (controls.isBulkOn ? QStyle::State_On : QStyle::State_Off);
            box.state &= ~QStyle::State_HasFocus;
            style->drawControl(QStyle::CE_CheckBox, &box, painter, m_view);
            // The box is keyboard part 1 when a picker comes before it and part 0 when it stands
            // alone.
            if (ControlCellTable::isKeyboardOn(option, index, controls.hasImagePicker ? 1 : 0))
                drawCurrentRowFrame(painter, option, box.rect, 4);
        }
        if (controls.showsManualReviewText)
            paintText(painter, inner, FIAPPixorooImportPreviewState::manualReviewText(), secondary, 2, option.font);
        return;
    }
    default: break;
    }
    // Only the issue/note column can use the secondary colour, and only for rows the state does
    // not mark as primary.
    const QColor colour = column == Column::issueNote && !preview.isIssueNotePrimary(row) ? secondary : primary;
    const ElidedText::Place place(index.data(TourMarkers::cutPlaceRole).toString());
    paintText(painter, inner, preview.cellText(row, column), colour, FIAPPixorooImportPreviewState::maximumLines(column),
              option.font);
}

QSize FIAPPixorooImportCellDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // The width is the column's fixed ideal, whatever the text; the height is the fixed row
    // height.
    return {FIAPPixorooImportPreviewState::idealColumnWidth(Column(index.column())), rowHeight()};
}

QWidget *FIAPPixorooImportCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                                     const QModelIndex &index) const
{
    const FIAPPixorooImportPreviewState &preview = state(index);
    const Column column = Column(index.column());
    auto *picker = new QComboBox(parent);
    if (column == Column::entryClass) {
        // Entry class and result pickers get their options from helpers. The review picker is
        // filled with the image option titles in order, so its row index equals the option index
        // that setModelData stores.
        for (EntryClass entryClass : allCases<EntryClass>())
            entryClassPickerOption(picker, entryClass);
    } else if (column == Column::result) {
        for (EntryStatus status : resultPickerOrder())
            entryStatusPickerOption(picker, status);
    } else {
        for (const auto &option : preview.reviewControls(index.row()).imageOptions)
            picker->addItem(option.title);
    }
    // The delegate's signals are emitted from inside the const method, through a non-const pointer
    // to itself.
    auto *self = const_cast<FIAPPixorooImportCellDelegate *>(this);
    // The choice is stored when a row is activated, also when it is the row already shown.
    connect(picker, &QComboBox::activated, picker, [self, picker] {
        Q_EMIT self->commitData(picker);
        Q_EMIT self->closeEditor(picker);
    });
    // Opening the list waits for the event loop, so the view has already placed the editor with
    // updateEditorGeometry and shown it.
    QTimer::singleShot(0, picker, [picker] { picker->showPopup(); });
    return picker;
}

void FIAPPixorooImportCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *picker = static_cast<QComboBox *>(editor);
    const FIAPPixorooImportPreviewState &preview = state(index);
    switch (Column(index.column())) {
    case Column::entryClass: selectPickerValue(picker, std::optional(preview.entryClassSelection(index.row()))); break;
    case Column::result: selectPickerValue(picker, std::optional(preview.resultSelection(index.row()))); break;
    // Any column other than entry class and result is treated as the review column here.
    default: picker->setCurrentIndex(int(preview.reviewControls(index.row()).selectedImageOption)); break;
    }
}

void FIAPPixorooImportCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                                 const QModelIndex &index) const
{
    auto *picker = static_cast<QComboBox *>(editor);
    // The review column stores the chosen row number through ImageOptionRole. The other pickers
    // store the chosen item's data, and only when a row is selected.
    if (Column(index.column()) == Column::review)
        model->setData(index, picker->currentIndex(), FIAPPixorooImportTableModel::ImageOptionRole);
    else if (picker->currentIndex() >= 0)
        model->setData(index, picker->currentData(), Qt::EditRole);
}

void FIAPPixorooImportCellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                         const QModelIndex &index) const
{
    // The live editor covers exactly the drawn picker, so it replaces the painting in place.
    editor->setGeometry(pickerRect(index, option.rect));
}

bool FIAPPixorooImportCellDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                                const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Only a mouse release acts on the drawn controls; presses and other events keep the base
    // behaviour.
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QPoint position = mouse->position().toPoint();
    // A click inside the picker opens the live editor, and returning true keeps the view from
    // handling the click again.
    if (index.flags().testFlag(Qt::ItemIsEditable) && pickerRect(index, option.rect).contains(position)) {
        m_view->edit(index);
        return true;
    }
    // The checkbox toggles without any editable-flag check; a click outside both controls returns
    // false, so the view handles it as usual.
    if (checkboxRect(index, option.rect).contains(position)) {
        toggleCheckbox(model, index);
        return true;
    }
    return false;
}
