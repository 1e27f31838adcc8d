#include "CutTextReport.h"
#include "WidgetPath.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <QToolTip>

#include "platform/ApplicationStyle.h"
#include "platform/ElidedLabel.h"
#include "platform/ElidedText.h"
#include "platform/TourMarkers.h"
#include "platform/WrappingCheckBox.h"

namespace CutTextReport {
namespace {

// A pixel of slack: text metrics and layouts round differently.
constexpr int slack = 1;

// The place the widget or its nearest ancestor names for the texts it cuts on purpose.
QString placeOf(const QWidget *widget, const QWidget *root)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const QVariant place = w->property(TourMarkers::cutPlace); place.isValid())
            return place.toString();
        if (w == root)
            break;
    }
    return {};
}

QString pathOf(const QWidget *widget, const QWidget *root)
{
    QStringList parts = WidgetPath::parts(widget, root);
    // The few innermost names say where the text is; the rest is the same for every finding.
    while (parts.size() > 4)
        parts.removeFirst();
    return parts.join(QLatin1String(" > "));
}

QString plainText(const QString &text, Qt::TextFormat format)
{
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// Whether a pointer resting on the cell is told its whole text: the tooltip is asked for as a
// hover asks for it, so that one given by the view or its delegate counts as well as the model's.
bool showsWholeAsToolTip(const QAbstractItemView *view, const QRect &cell, const QString &text)
{
    QWidget *viewport = view->viewport();
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, cell.center(), viewport->mapToGlobal(cell.center()));
    QCoreApplication::sendEvent(viewport, &help);
    const QString tip = QToolTip::isVisible() ? plainText(QToolTip::text(), Qt::AutoText) : QString();
    QToolTip::hideText();
    return !tip.isEmpty() && tip.simplified().contains(text.simplified());
}

int widestLine(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The part of a rectangle of the widget that its ancestors up to the root leave in view. An
// ancestor that scrolls in a direction does not cut in that direction: the rest is a scroll away.
QRect inView(const QWidget *widget, QRect rect, const QWidget *root, bool clipX = true, bool clipY = true)
{
    const QWidget *w = widget;
    while (w && w != root) {
        const QWidget *parent = w->parentWidget();
        if (!parent)
            break;
        rect.translate(w->pos());
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget());
            area && area->viewport() == parent) {
            clipX &= area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
            clipY &= area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
        }
        const QRect bounds = parent->rect();
        if (clipX)
            rect.setLeft(std::max(rect.left(), bounds.left())),
                rect.setRight(std::min(rect.right(), bounds.right()));
        if (clipY)
            rect.setTop(std::max(rect.top(), bounds.top())),
                rect.setBottom(std::min(rect.bottom(), bounds.bottom()));
        if (rect.width() <= 0 || rect.height() <= 0)
            return {};
        w = parent;
    }
    return rect;
}

void add(QList<Finding> &findings, const QWidget *widget, const QWidget *root, const QString &text,
         int needed, int given, bool vertical, bool elided, const QString &place = {})
{
    if (needed <= given + slack)
        return;
    findings.append({pathOf(widget, root), text, needed, given, vertical, elided,
                     place.isEmpty() ? placeOf(widget, root) : place});
}

// The lines a text takes when it wraps at word boundaries at the width, in the font, as the
// style draws a wrapping cell (a word longer than the line stands out past it).
int wrappedLineCount(const QString &text, const QFont &font, int width)
{
    int lines = 0;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(1, width));
            ++lines;
        }
        layout.endLayout();
    }
    return std::max(1, lines);
}

void checkLabel(QList<Finding> &findings, const QLabel *label, const QWidget *root)
{
    const QString text = plainText(label->text(), label->textFormat()).trimmed();
    if (text.isEmpty())
        return;
    const QRect room = inView(label, label->contentsRect(), root);
    if (room.isEmpty())
        return;
    const int inset = 2 * label->margin() + std::max(0, label->indent());
    const QFontMetrics metrics = label->fontMetrics();
    // A label that carries its whole text as a tooltip is cut on purpose (it draws an ellipsis).
    const QString tip = label->toolTip();
    const bool elided = (text.contains(QChar(0x2026)) && tip.size() > text.size()) || tip == label->text();
    if (label->wordWrap()) {
        // The longest word cannot wrap; the lines must fit the label's height.
        int widestWord = 0;
        for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            widestWord = std::max(widestWord, metrics.horizontalAdvance(word));
        add(findings, label, root, text, widestWord, room.width() - inset, false, elided);
        const int needed = label->heightForWidth(label->width());
        add(findings, label, root, text, needed,
            room.height() + (label->height() - label->contentsRect().height()), true, elided);
        return;
    }
    add(findings, label, root, text, widestLine(metrics, text), room.width() - inset, false, elided);
}

void checkButton(QList<Finding> &findings, QAbstractButton *button, const QWidget *root)
{
    const QString text = QString(button->text()).remove(QLatin1Char('&')).trimmed();
    if (text.isEmpty())
        return;
    const QFontMetrics metrics = button->fontMetrics();
    int needed = widestLine(metrics, text);
    QRect contents = button->rect();
    // A check box whose title wraps needs the height of its lines at its width.
    if (const auto *wrapping = qobject_cast<const WrappingCheckBox *>(button)) {
        const QRect room = inView(button, contents, root);
        if (!room.isEmpty())
            add(findings, button, root, text, wrapping->heightForWidth(button->width()), room.height(), true, false);
        return;
    }
    // Only the standard buttons draw their text the way the style measures it; a button that
    // draws itself cuts its text through ElidedText, where the capture records it.
    const QString className = QString::fromLatin1(button->metaObject()->className());
    bool standard = false;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    if (className == QLatin1String("QPushButton")) {
        standard = true;
        contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    } else if (className == QLatin1String("QCheckBox")) {
        standard = true;
        contents = button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
    } else if (className == QLatin1String("QRadioButton")) {
        standard = true;
        contents = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
    } else if (className == QLatin1String("QToolButton")) {
        standard = true;
        contents.adjust(3, 0, -3, 0);
    }
    if (!standard)
        return;
    if (!button->icon().isNull() && className != QLatin1String("QToolButton"))
        needed += button->iconSize().width() + 4;
    const QRect room = inView(button, contents, root);
    if (room.isEmpty())
        return;
    add(findings, button, root, text, needed, room.width(), false, false);
}

// A combo box draws its current text in its edit field: the application's style cuts it with an
// ellipsis and gives the whole text as its tooltip; another style clips it.
void checkComboBox(QList<Finding> &findings, const QComboBox *combo, const QWidget *root)
{
    if (combo->isEditable())
        return;
    const QString text = combo->currentText();
    if (text.isEmpty())
        return;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.currentText = text;
    option.currentIcon = combo->itemIcon(combo->currentIndex());
    option.iconSize = combo->iconSize();
    option.editable = false;
    option.frame = combo->hasFrame();
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const QRect room = inView(combo, field, root);
    if (room.isEmpty())
        return;
    int needed = combo->fontMetrics().horizontalAdvance(text);
    if (!option.currentIcon.isNull())
        needed += option.iconSize.width() + 4;
    // The style draws the text one pixel in from each side of the field.
    add(findings, combo, root, text, needed, room.width() - 2, false,
        qobject_cast<const ApplicationStyle *>(combo->style()) != nullptr);
}

void checkElidedLabel(QList<Finding> &findings, const ElidedLabel *label, const QWidget *root)
{
    const QRect room = inView(label, label->rect(), root);
    if (room.isEmpty() || label->text().isEmpty())
        return;
    add(findings, label, root, label->text(), label->fontMetrics().horizontalAdvance(label->text()),
        room.width(), false, true);
}

void checkTabs(QList<Finding> &findings, const QTabBar *tabs, const QWidget *root)
{
    const int space = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
    for (int i = 0; i < tabs->count(); ++i) {
        const QString text = QString(tabs->tabText(i)).remove(QLatin1Char('&'));
        const QRect room = inView(tabs, tabs->tabRect(i), root);
        if (text.isEmpty() || room.isEmpty())
            continue;
        int needed = tabs->fontMetrics().horizontalAdvance(text);
        if (!tabs->tabIcon(i).isNull())
            needed += tabs->iconSize().width() + 4;
        add(findings, tabs, root, text, needed, room.width() - space, false, false);
    }
}

void checkHeader(QList<Finding> &findings, const QHeaderView *header, const QWidget *root)
{
    const QAbstractItemModel *model = header->model();
    if (!model || header->isHidden())
        return;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        const QString text = model->headerData(section, header->orientation()).toString();
        const int position = header->sectionViewportPosition(section);
        const QRect rect = header->orientation() == Qt::Horizontal
                               ? QRect(position, 0, header->sectionSize(section), header->height())
                               : QRect(0, position, header->width(), header->sectionSize(section));
        // A header that scrolls with its table sideways is not cut by the table's edge.
        const auto *table = qobject_cast<const QAbstractScrollArea *>(header->parentWidget());
        const bool scrolls = header->orientation() == Qt::Horizontal && table &&
                             table->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        const QRect room =
            scrolls ? rect : inView(header->viewport(), rect.intersected(header->viewport()->rect()), root);
        if (text.isEmpty() || room.isEmpty())
            continue;
        // A header that highlights the sections of the selected cells draws their titles in bold.
        QFont font = header->font();
        if (const QItemSelectionModel *selection = header->selectionModel(); header->highlightSections() && selection) {
            const QModelIndex parent = header->rootIndex();
            font.setBold(header->orientation() == Qt::Horizontal ? selection->columnIntersectsSelection(section, parent)
                                                                 : selection->rowIntersectsSelection(section, parent));
        }
        add(findings, header, root, text, widestLine(QFontMetrics(font), text), room.width() - 2 * margin, false,
            false);
    }
}

void checkCells(QList<Finding> &findings, const QAbstractItemView *view, const QWidget *root)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return;
    const QRect viewport = view->viewport()->rect();
    const bool scrollsSideways = view->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const int rows = std::min(model->rowCount(view->rootIndex()), 200);
    const int columns = model->columnCount(view->rootIndex());
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QModelIndex index = model->index(row, column, view->rootIndex());
            QRect rect = view->visualRect(index);
            if (rect.isEmpty() || !rect.intersects(viewport))
                continue;
            const QString text = index.data(Qt::DisplayRole).toString().trimmed();
            if (text.isEmpty())
                continue;
            if (!scrollsSideways)
                rect.setRight(std::min(rect.right(), viewport.right()));
            const QRect room = inView(view->viewport(), rect, root, !scrollsSideways);
            if (room.isEmpty())
                continue;
            QFont font = view->font();
            if (const QVariant cellFont = index.data(Qt::FontRole); cellFont.canConvert<QFont>())
                font = cellFont.value<QFont>();
            int needed = widestLine(QFontMetrics(font), text);
            int icon = 0;
            if (!index.data(Qt::DecorationRole).isNull())
                icon = view->iconSize().isValid() ? view->iconSize().width() + 4 : 20;
            // Whether the cut cell shows its whole text as a tooltip is asked once it is found cut.
            const qsizetype found = findings.size();
            const auto markElided = [&] {
                if (findings.size() == found)
                    return;
                const bool whole = showsWholeAsToolTip(view, rect.intersected(viewport), text);
                for (qsizetype i = found; i < findings.size(); ++i)
                    findings[i].elided = whole;
            };
            const QString place = index.data(TourMarkers::cutPlaceRole).toString();
            // A table that wraps its cells needs the lines of the text to fit the row's height.
            const auto *table = qobject_cast<const QTableView *>(view);
            if (table && table->wordWrap()) {
                // Its longest word cannot wrap; its lines are measured against the whole row's
                // height (a row the viewport shows in part is a scroll away from showing whole).
                const QFontMetrics metrics(font);
                int widestWord = 0;
                for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                    widestWord = std::max(widestWord, metrics.horizontalAdvance(word));
                add(findings, view, root, text, widestWord + icon, room.width() - margin, false, false, place);
                const int lines = wrappedLineCount(text, font, room.width() - margin - icon + 2 * slack);
                add(findings, view, root, text, lines * metrics.lineSpacing(), std::max(metrics.lineSpacing(), rect.height()),
                    true, false, place);
                markElided();
                continue;
            }
            add(findings, view, root, text, needed + icon, room.width() - margin, false, false, place);
            markElided();
        }
    }
}

} // namespace

QList<Finding> find(QWidget *root)
{
    QList<Finding> findings;
    if (!root)
        return findings;
    // Asking a cell for its tooltip shows one, and the next one asked for deletes it: the widgets
    // are held by guarded pointers.
    QList<QPointer<QWidget>> widgets{root};
    for (QWidget *child : root->findChildren<QWidget *>())
        widgets.append(child);
    for (const QPointer<QWidget> &guarded : std::as_const(widgets)) {
        QWidget *widget = guarded.data();
        if (!widget)
            continue;
        if (!widget->isVisibleTo(root) && widget != root)
            continue;
        // A tooltip stands over the window for a moment; it is not one of the window's texts.
        if (widget != root && widget->windowType() == Qt::ToolTip)
            continue;
        if (widget->width() <= 0 || widget->height() <= 0)
            continue;
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            checkLabel(findings, label, root);
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            checkButton(findings, button, root);
        else if (const auto *combo = qobject_cast<const QComboBox *>(widget))
            checkComboBox(findings, combo, root);
        else if (const auto *elided = qobject_cast<const ElidedLabel *>(widget))
            checkElidedLabel(findings, elided, root);
        else if (const auto *tabs = qobject_cast<const QTabBar *>(widget))
            checkTabs(findings, tabs, root);
        else if (const auto *header = qobject_cast<const QHeaderView *>(widget))
            checkHeader(findings, header, root);
        else if (const auto *view = qobject_cast<const QAbstractItemView *>(widget))
            checkCells(findings, view, root);
    }
    return findings;
}

QString describe(const Finding &finding)
{
    QString verdict = finding.elided ? QStringLiteral("elided") : QStringLiteral("cut");
    if (!finding.place.isEmpty())
        verdict += QStringLiteral(" (") + finding.place + QLatin1Char(')');
    QString text = finding.text;
    text.replace(QLatin1Char('\n'), QLatin1String(" / "));
    if (text.size() > 120)
        text = text.left(119) + QChar(0x2026);
    return QStringLiteral("%1  %2  needs %3 px %4, has %5: %6")
        .arg(verdict, finding.where)
        .arg(finding.needed)
        .arg(finding.vertical ? QStringLiteral("high") : QStringLiteral("wide"))
        .arg(finding.given)
        .arg(text);
}

} // namespace CutTextReport
