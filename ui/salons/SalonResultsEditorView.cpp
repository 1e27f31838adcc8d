/*
 * Builds the Enter Results sheet: a scrolling table with one row per draft result held by
 * SalonResultsEditor, with the progress panel beside it, and every edit going straight into the
 * editor. Rows are built lazily and strictly in draft order by buildRow, driven by
 * buildVisibleRows (on scrolling, resizing and showing) and by the event filter (keyboard focus
 * reaching a row). ListLayoutHold keeps the list's layouts from recomputing in the middle of a
 * batch. Each edit calls refreshProgress, which reads the counts back from the editor and enables
 * Done. finish writes through the editor and closes the sheet only on success.
 */
#include "salons/SalonResultsEditorView.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/AlertPresenter.h"
#include "platform/ElidingComboBox.h"
#include "platform/SheetUnsavedWork.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "salons/SalonStatisticsPanel.h"
#include "salons/ThumbnailPainting.h"
#include "workspaces/salons/SalonDetailState.h"
#include "workspaces/salons/SalonEntryTexts.h"
#include "workspaces/salons/SalonResultsEditor.h"

namespace {

// Rows sit in pages of this many: a new row lays out its own page and the list of pages, not
// every row built before it.
constexpr int rowsPerPage = 24;

// The draft index of a row's score field and status picker.
constexpr const char *rowProperty = "resultRow";

// Draws one entry's thumbnail at a fixed size. The entry pointer may be null, and paintThumbnail
// is then given no image.
class ThumbnailWidget : public QWidget
{
public:
    ThumbnailWidget(const EntryModel *entry, int width, int height) : m_entry(entry)
    {
        setFixedSize(width, height);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The photograph is read only when the row is drawn.
        QPainter painter(this);
        paintThumbnail(&painter, rect(), m_entry ? m_entry->image() : nullptr, palette());
    }

private:
    const EntryModel *m_entry;
};

// A column heading in the caption style. A width of zero or less leaves the heading free, so the
// Image heading can stretch while Score (90) and Status (m_statusWidth) match the fixed widths of
// the row cells below them.
QLabel *headerCell(const QString &text, int width)
{
    auto *label = TextStyles::label(text, TextStyle::caption, TextColor::secondary, QFont::DemiBold);
    label->setWordWrap(false);
    if (width > 0)
        label->setFixedWidth(width);
    return label;
}

} // namespace

// Each row is shown as it is built, and showing a widget lays out its parent's whole layout at
// once: the list's layouts are held off while a batch of rows is built, and lay them out on the
// next turn of the event loop together with the list's new size.
class SalonResultsEditorView::ListLayoutHold
{
public:
    // Disables each given layout. A null one, such as m_pageLayout before the first page exists,
    // is skipped.
    explicit ListLayoutHold(const QList<QLayout *> &layouts)
    {
        for (QLayout *layout : layouts) {
            if (layout)
                add(layout);
        }
    }
    // Re-enables every held layout when the batch's scope ends, including pages added during the
    // hold.
    ~ListLayoutHold()
    {
        for (QLayout *layout : std::as_const(m_layouts))
            layout->setEnabled(true);
    }
    // Not copyable: a copy would re-enable the same layouts at the end of its own scope, while the
    // original still means to hold them off.
    ListLayoutHold(const ListLayoutHold &) = delete;
    ListLayoutHold &operator=(const ListLayoutHold &) = delete;

    // A layout made while the hold lasts, held off too.
    void add(QLayout *layout)
    {
        layout->setEnabled(false);
        m_layouts.append(layout);
    }

private:
    QList<QLayout *> m_layouts;
};

// The editor is made first, in the member initialisers. The status texts and their width are
// worked out before the layout because makeTable's header and every row picker use them.
SalonResultsEditorView::SalonResultsEditorView(const AppServices &services, SalonDetailState &detail, QWidget *parent)
    : QDialog(parent), m_services(services),
      m_editor(std::make_unique<SalonResultsEditor>(detail.context(), detail.session()->salon(), detail.fields(),
                                                    *services.defaults))
{
    // Closing the sheet, including by accept or reject, deletes it. Window modality blocks the
    // window the sheet belongs to, not the whole application.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setObjectName(QStringLiteral("salonResultsEditor"));
    // The picker items follow allowedStatuses order, and buildRow relies on that order to turn a
    // chosen index back into a status.
    for (EntryStatus allowed : m_editor->allowedStatuses())
        m_statusTexts.append(rawValue(allowed));
    {
        // Every result shows whole in the pickers, whatever the font.
        const QComboBox probe;
        // The width stays 170 unless some status text needs more. The probe is only measured
        // against and goes out of scope at the closing brace.
        for (const QString &text : std::as_const(m_statusTexts))
            m_statusWidth = std::max(m_statusWidth, comboBoxWidthFor(probe, text));
    }
    m_salonName = detail.session()->salon().name();
    // Registered for as long as the sheet is open, so pending results are reported through
    // hasUnsavedChanges and saved or dropped by the overrides at the end of this file.
    SheetUnsavedWork::registerWhileOpen(*this, *this, services.unsavedWork,
                                        UnsavedWorkScope::section(AppSection::salons));
    setWindowTitle(TextStyles::windowTitle(QStringLiteral("Enter Results \u2014 ") + detail.session()->salon().name()));
    setMinimumSize(920, 440);
    resize(1000, 580);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(16, 10, 16, 10);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cancelResultsButton"));
    // Neither button can become the dialog's default, so Return typed in a score field presses
    // neither Cancel nor Done.
    cancel->setAutoDefault(false);
    m_done = new QPushButton(QStringLiteral("Done"));
    m_done->setObjectName(QStringLiteral("doneResultsButton"));
    m_done->setAutoDefault(false);
    toolbar->addWidget(cancel);
    toolbar->addStretch(1);
    toolbar->addWidget(m_done);
    layout->addLayout(toolbar);
    layout->addWidget(TextStyles::divider());
    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(makeTable(), 1);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    body->addWidget(line);
    body->addWidget(makeProgressPanel());
    layout->addLayout(body, 1);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_done, &QPushButton::clicked, this, &SalonResultsEditorView::finish);
    // The first screen of rows is built before the sheet is shown; showEvent and resizeEvent build
    // more once the viewport has its real height.
    buildVisibleRows();
    refreshProgress();
}

SalonResultsEditorView::~SalonResultsEditorView() = default;

QWidget *SalonResultsEditorView::makeTable()
{
    auto *table = new QWidget;
    table->setMinimumWidth(650);
    auto *layout = new QVBoxLayout(table);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 8, 16, 8);
    header->setSpacing(12);
    auto *imageHeading = headerCell(QStringLiteral("Image"), 0);
    imageHeading->setMinimumWidth(260);
    header->addWidget(imageHeading, 1);
    header->addWidget(headerCell(QStringLiteral("Score"), 90));
    header->addWidget(headerCell(QStringLiteral("Status"), m_statusWidth));
    layout->addLayout(header);
    layout->addWidget(TextStyles::divider());

    m_rows = new QWidget;
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    // The trailing stretch keeps short lists at the top. Pages are inserted before it, so it
    // always stays last.
    m_rowsLayout->addStretch(1);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("resultsScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidget(m_rows);
    layout->addWidget(m_scroll, 1);
    // Scrolling down asks for more rows, and so does a range change as the list grows or the
    // viewport is resized.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &SalonResultsEditorView::buildVisibleRows);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &SalonResultsEditorView::buildVisibleRows);
    return table;
}

void SalonResultsEditorView::buildVisibleRows()
{
    // m_building stops re-entry, because showing rows inside the loop can change the scroll bar's
    // range, and that signal calls back here.
    if (m_building || !m_scroll)
        return;
    m_building = true;
    // Before the sheet is first laid out its viewport has no size of its own: its ideal size counts.
    const int viewport = std::max(m_scroll->viewport()->height(), 580);
    const qsizetype count = m_editor->drafts().size();
    // The built height is summed row by row: asking the list's layout would lay out every row
    // built so far each time, which made scrolling through a long salon slower at every screen.
    {
        ListLayoutHold hold({m_rowsLayout, m_pageLayout});
        // Builds while the summed height reaches no further than two viewports below the top of
        // the view. With the scroll at 0, a 580-pixel viewport and, say, 50-pixel rows, building
        // stops at 24 rows (1200 > 1160). Scrolling to 300 raises the limit to 1460, which means
        // 30 rows.
        while (m_scoreFields.size() < count
               && m_builtHeight <= m_scroll->verticalScrollBar()->value() + 2 * viewport)
            buildRow(hold);
    }
    m_building = false;
}

void SalonResultsEditorView::buildRowsThrough(qsizetype index)
{
    // The index is clamped to the last draft, so a request one past the final row, as the event
    // filter makes, builds nothing extra. With no drafts, last is -1 and the loop never runs.
    const qsizetype last = std::min<qsizetype>(index, m_editor->drafts().size() - 1);
    ListLayoutHold hold({m_rowsLayout, m_pageLayout});
    while (m_scoreFields.size() <= last)
        buildRow(hold);
}

void SalonResultsEditorView::buildRow(ListLayoutHold &hold)
{
    // Rows are only ever appended: the next row's index is the number already built. This keeps
    // m_scoreFields, m_statusPickers and m_hints aligned with the drafts by index.
    const qsizetype index = m_scoreFields.size();
    const SalonResultDraft &draft = m_editor->drafts().at(index);
    auto *row = new QWidget;
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(16, 8, 16, 8);
    rowLayout->setSpacing(12);

    auto *imageCell = new QWidget;
    imageCell->setMinimumWidth(260);
    auto *imageLayout = new QHBoxLayout(imageCell);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    imageLayout->setSpacing(10);
    imageLayout->addWidget(new ThumbnailWidget(draft.entry, 42, 38));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    // A draft whose entry has no image is titled "Missing image". The title is plain text, so any
    // markup in an image title is shown literally.
    auto *title = new QLabel(draft.entry->image() ? draft.entry->image()->title() : QStringLiteral("Missing image"));
    title->setTextFormat(Qt::PlainText);
    titles->addWidget(title);
    auto *entryClass = TextStyles::label(rawValue(draft.entry->entryClass()), TextStyle::caption, TextColor::secondary);
    entryClass->setWordWrap(false);
    titles->addWidget(entryClass);
    imageLayout->addLayout(titles, 1);
    rowLayout->addWidget(imageCell, 1);

    auto *scoreCell = new QWidget;
    scoreCell->setFixedWidth(90);
    auto *scoreLayout = new QVBoxLayout(scoreCell);
    scoreLayout->setContentsMargins(0, 0, 0, 0);
    scoreLayout->setSpacing(3);
    auto *score = new QLineEdit(draft.scoreText);
    score->setPlaceholderText(QStringLiteral("\u2014"));
    score->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *hint = new QLabel(QStringLiteral("Whole number"));
    hint->setFont(TextStyles::font(TextStyle::caption));
    // Red through the palette: a style sheet on every row would give each its own style.
    QPalette hintPalette = hint->palette();
    hintPalette.setColor(QPalette::WindowText, QColor(0xd9, 0x30, 0x25));
    hint->setPalette(hintPalette);
    // The "Whole number" hint is visible only while the text fails isValidScoreText, here and
    // after every edit.
    hint->setVisible(!isValidScoreText(draft.scoreText));
    scoreLayout->addWidget(score);
    scoreLayout->addWidget(hint);
    rowLayout->addWidget(scoreCell, 0, Qt::AlignTop);

    auto *status = new QComboBox;
    status->setFixedWidth(m_statusWidth);
    status->setAccessibleName(QStringLiteral("Status"));
    // The results in one insertion; an item's index is its place among the allowed results.
    status->addItems(m_statusTexts);
    // A status that is not among the allowed ones gives index -1, which leaves the picker with no
    // current item.
    status->setCurrentIndex(int(m_editor->allowedStatuses().indexOf(draft.status)));
    rowLayout->addWidget(status, 0, Qt::AlignTop);

    // The lambdas capture the row's index, which stays valid because rows are never removed or
    // reordered. textEdited fires only for typing, not for text set in code, so building a row
    // writes nothing back to the editor.
    connect(score, &QLineEdit::textEdited, this, [this, index, hint](const QString &text) {
        m_editor->setScoreText(index, text);
        hint->setVisible(!isValidScoreText(text));
        refreshProgress();
    });
    // activated fires only on a user's choice. The item index maps back through allowedStatuses
    // because the items were added in that order.
    connect(status, &QComboBox::activated, this, [this, index](int choice) {
        m_editor->setStatus(index, m_editor->allowedStatuses().at(choice));
        refreshProgress();
    });
    // A row that takes the keyboard makes sure the next one exists, so Tab and Shift-Tab walk the
    // rows in table order even past the ones built so far.
    score->installEventFilter(this);
    status->installEventFilter(this);
    // The row index that the event filter reads to know which row took focus.
    score->setProperty(rowProperty, QVariant::fromValue(index));
    status->setProperty(rowProperty, QVariant::fromValue(index));

    // Each row followed by its divider, on the last page; a new page goes before the stretch at
    // the end of the list.
    if (!m_pageLayout || m_pageLayout->count() >= 2 * rowsPerPage) {
        auto *page = new QWidget;
        m_pageLayout = new QVBoxLayout(page);
        m_pageLayout->setContentsMargins(0, 0, 0, 0);
        m_pageLayout->setSpacing(0);
        // The new page's layout is held off with the others until the batch ends.
        hold.add(m_pageLayout);
        // Inserted at count() - 1, just before the stretch. For the first page count is 1 (only
        // the stretch), so the page goes to index 0; for the second page it goes to index 1.
        m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, page);
        page->show();
    }
    auto *divider = TextStyles::divider();
    m_pageLayout->addWidget(row);
    m_pageLayout->addWidget(divider);
    // Shown now rather than with the next turn of the event loop, so that the list's height counts
    // them at once.
    row->show();
    divider->show();
    // Summed from size hints, which matches the layouts' zero spacing. buildVisibleRows compares
    // this total with the scroll position.
    m_builtHeight += row->sizeHint().height() + divider->sizeHint().height();
    // The tab chain runs from the previous row's picker to this row's score field, then to its
    // picker, so Tab moves row by row.
    if (!m_statusPickers.isEmpty())
        QWidget::setTabOrder(m_statusPickers.last(), score);
    QWidget::setTabOrder(score, status);
    m_scoreFields.append(score);
    m_statusPickers.append(status);
    m_hints.append(hint);
}

bool SalonResultsEditorView::eventFilter(QObject *watched, QEvent *event)
{
    // Focus reaching any score field or picker builds through the row after it. Widgets without
    // the property give an invalid QVariant and are ignored. The event always goes on to the
    // normal handling.
    if (event->type() == QEvent::FocusIn) {
        const QVariant row = watched->property(rowProperty);
        if (row.isValid())
            buildRowsThrough(row.value<qsizetype>() + 1);
    }
    return QDialog::eventFilter(watched, event);
}

void SalonResultsEditorView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The viewport's real height may be greater than the 580 pixels assumed before layout, so more
    // rows may be needed.
    buildVisibleRows();
}

void SalonResultsEditorView::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // A taller sheet shows more of the list, so rows are built to fill it.
    buildVisibleRows();
}

QWidget *SalonResultsEditorView::makeProgressPanel()
{
    m_panel = new QWidget;
    m_panel->setFixedWidth(250);
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(14);
    layout->addWidget(TextStyles::label(QStringLiteral("Results Progress"), TextStyle::headline, TextColor::secondary));
    auto *group = new QGroupBox;
    auto *column = new QVBoxLayout(group);
    column->setSpacing(12);
    column->addSpacing(4);
    // The value labels are found later by their object names, which salonStatisticRow sets to each
    // title; refreshProgress reaches them through statisticValue.
    QLabel *value = nullptr;
    column->addWidget(salonStatisticRow(QStringLiteral("Entries"), QStringLiteral("photo.stack"), &value));
    column->addWidget(TextStyles::divider());
    column->addWidget(salonStatisticRow(QStringLiteral("Completed"), QStringLiteral("checkmark.circle"), &value));
    column->addWidget(salonStatisticRow(QStringLiteral("Remaining"), QStringLiteral("clock"), &value));
    column->addWidget(TextStyles::divider());
    column->addWidget(salonStatisticRow(QStringLiteral("Accepted"), QStringLiteral("checkmark"), &value));
    column->addWidget(salonStatisticRow(QStringLiteral("Rejected"), QStringLiteral("xmark"), &value));
    column->addWidget(salonStatisticRow(QStringLiteral("Awards"), QStringLiteral("trophy"), &value));
    column->addWidget(TextStyles::divider());
    m_progress = new QProgressBar;
    // A range of 0 to 1000 shows progress in tenths of a percent.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    column->addWidget(m_progress);
    auto *percentRow = new QHBoxLayout;
    m_percent = new QLabel;
    m_percent->setObjectName(QStringLiteral("completionPercent"));
    QFont digits = TextStyles::font(TextStyle::headline);
    m_percent->setFont(digits);
    percentRow->addWidget(m_percent);
    percentRow->addStretch(1);
    percentRow->addWidget(TextStyles::label(QStringLiteral("complete"), TextStyle::body, TextColor::secondary));
    column->addLayout(percentRow);
    m_noteTitle = TextStyles::label(QString(), TextStyle::caption, TextColor::secondary);
    m_noteTitle->setObjectName(QStringLiteral("completionNoteTitle"));
    m_noteText = TextStyles::label(QString(), TextStyle::body, TextColor::primary, QFont::DemiBold);
    m_noteText->setObjectName(QStringLiteral("completionNoteText"));
    // The next-pending title is capped at two lines plus two pixels, so a long title cannot push
    // the panel taller.
    m_noteText->setMaximumHeight(m_noteText->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(m_noteTitle);
    column->addWidget(m_noteText);
    // The finished note: the filled check mark beside the words, both in the headline font.
    m_allEntered = new QWidget;
    m_allEntered->setObjectName(QStringLiteral("allResultsEntered"));
    auto *finished = new QHBoxLayout(m_allEntered);
    finished->setContentsMargins(0, 0, 0, 0);
    finished->setSpacing(6);
    QLabel *words = TextStyles::label(QStringLiteral("All results entered"), TextStyle::headline);
    words->setWordWrap(false);
    // The symbol is as tall as the headline font's ascent, so it lines up with the capital letters
    // beside it.
    const int side = words->fontMetrics().ascent();
    m_allEnteredSymbol = new QLabel;
    m_allEnteredSymbol->setPixmap(SymbolIcons::pixmap(QStringLiteral("checkmark.circle.fill"), QSize(side, side),
                                                      TextStyles::color(TextColor::primary, m_allEntered->palette())));
    finished->addWidget(m_allEnteredSymbol);
    finished->addWidget(words, 1);
    column->addWidget(m_allEntered);
    layout->addWidget(group);
    layout->addStretch(1);
    return m_panel;
}

QLabel *SalonResultsEditorView::statisticValue(const QString &title) const
{
    // Finds a statistic's value label by its title, the object name salonStatisticRow gives it; an
    // unknown title returns null.
    return m_panel->findChild<QLabel *>(title);
}

void SalonResultsEditorView::refreshProgress()
{
    // Every figure is read afresh from the editor on each call; the panel keeps no counts of its
    // own.
    statisticValue(QStringLiteral("Entries"))->setText(QString::number(m_editor->entryCount()));
    statisticValue(QStringLiteral("Completed"))->setText(QString::number(m_editor->completedCount()));
    statisticValue(QStringLiteral("Remaining"))->setText(QString::number(m_editor->pendingCount()));
    statisticValue(QStringLiteral("Accepted"))->setText(QString::number(m_editor->acceptedCount()));
    statisticValue(QStringLiteral("Rejected"))->setText(QString::number(m_editor->rejectedCount()));
    statisticValue(QStringLiteral("Awards"))->setText(QString::number(m_editor->awardCount()));
    // The product is truncated: a completion fraction of 0.4567 becomes 456 out of 1000.
    m_progress->setValue(static_cast<int>(m_editor->completionFraction() * 1000));
    m_percent->setText(m_editor->completionText());
    const auto next = m_editor->nextPendingTitle();
    // An empty salon has no pending title, yet it shows neither the next-pending note nor "All
    // results entered".
    const bool allEntered = m_editor->entryCount() > 0 && !next;
    m_allEntered->setVisible(allEntered);
    // Without a pending title the note keeps its last text, but it is hidden just below.
    if (next) {
        m_noteTitle->setText(QStringLiteral("Next pending"));
        m_noteText->setText(*next);
    }
    m_noteTitle->setVisible(next.has_value());
    m_noteText->setVisible(next.has_value());
    // Done is enabled only when the editor reports that the results can be finished.
    m_done->setEnabled(m_editor->canFinish());
}

bool SalonResultsEditorView::finish()
{
    // Checked again here because finish is public and is also reached from saveUnsavedChanges.
    if (!m_editor->canFinish())
        return false;
    QList<QString> written;
    // done reports the entries it wrote in written, which resultsSaved passes on. On an error the
    // alert is shown and the sheet stays open with its edits.
    if (auto error = m_editor->done(&written)) {
        m_services.alerts->showErrorAlert(QStringLiteral("Results Could Not Be Saved"), error->description());
        return false;
    }
    // The signal goes out before accept, which closes the sheet and, with WA_DeleteOnClose,
    // deletes it.
    Q_EMIT resultsSaved(written);
    accept();
    return true;
}

bool SalonResultsEditorView::hasUnsavedChanges() const
{
    return m_editor->hasUnsavedChanges();
}

QString SalonResultsEditorView::unsavedChangesSubject() const
{
    // The name is trimmed and set in curly quotes: a name " Spring Open " gives: the results of
    // the salon “Spring Open”.
    return QStringLiteral("the results of the salon “") + m_salonName.trimmed() + QStringLiteral("”");
}

bool SalonResultsEditorView::saveUnsavedChanges(AlertPresenter &alerts)
{
    // The whole-number explanation goes through the alerts passed in, but a failure inside finish
    // is reported through the sheet's own alert service instead.
    if (!m_editor->canFinish()) {
        alerts.showCriticalAlert(QStringLiteral("Results Could Not Be Saved"),
                                 QStringLiteral("Every score must be a whole number."));
        return false;
    }
    return finish();
}

void SalonResultsEditorView::discardUnsavedChanges()
{
    // reject closes the sheet without writing anything, and the sheet then deletes itself.
    reject();
}
