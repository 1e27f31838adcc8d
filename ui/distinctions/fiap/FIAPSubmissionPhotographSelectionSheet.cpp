/*
 * Builds a fixed-size, window-modal sheet that lists each eligible work of the selection model as
 * a clickable row, under a header, a warning line and a count. All selection state lives in
 * m_selection. A click on a row toggles that image there, and refresh() then redraws every row,
 * the count, the warning and Continue from the stored selection. The first show reconciles the
 * stored selection with the eligible works and refreshes again. Continue emits continueRequested
 * only when the model allows it. Cancel goes through reject() to the workflow's cancel action,
 * while Back closes only this sheet.
 */
#include "distinctions/fiap/FIAPSubmissionPhotographSelectionSheet.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <utility>

#include "distinctions/fiap/FIAPColors.h"
#include "distinctions/fiap/FIAPSubmissionWorkRow.h"
#include "models/EntryModel.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

FIAPSubmissionPhotographSelectionSheet::FIAPSubmissionPhotographSelectionSheet(
    FIAPDistinction target, FIAPApplicationWorkRequirement workRequirement, FIAPStatus status, UserDefaults &defaults,
    std::function<void()> cancelWorkflow, QWidget *parent)
    : FIAPWorkflowSheet(std::move(cancelWorkflow), parent),
      m_selection(target, std::move(workRequirement), std::move(status), defaults)
{
    setObjectName(QStringLiteral("fiapSubmissionPhotographSelectionSheet"));
    setWindowTitle(QStringLiteral("Select FIAP Submission Photographs"));
    setFixedSize(720, 680);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(16);

    auto *header = new QVBoxLayout;
    header->setSpacing(5);
    header->addWidget(TextStyles::label(QStringLiteral("Select FIAP Submission Photographs"), TextStyle::title2,
                                        TextColor::primary, QFont::DemiBold));
    header->addWidget(TextStyles::label(m_selection.instructionText(), TextStyle::subheadline, TextColor::secondary));
    header->addWidget(TextStyles::label(rawValue(target), TextStyle::headline));
    header->addWidget(TextStyles::label(m_selection.requirementSentence(), TextStyle::caption, TextColor::secondary));
    layout->addLayout(header);

    m_warningRow = new QWidget(this);
    auto *warningLine = new QHBoxLayout(m_warningRow);
    warningLine->setContentsMargins(0, 0, 0, 0);
    warningLine->setSpacing(6);
    auto *warningSymbol = new QLabel(m_warningRow);
    // The symbol is as tall as the caption font's ascent so it matches the text. AlignTop keeps it
    // level with the first line when the warning wraps.
    const int side = QFontMetrics(TextStyles::font(TextStyle::caption)).ascent();
    warningSymbol->setPixmap(
        SymbolIcons::pixmap(QStringLiteral("exclamationmark.triangle.fill"), QSize(side, side), FIAPColors::orange()));
    warningLine->addWidget(warningSymbol, 0, Qt::AlignTop);
    m_warning = TextStyles::label(QString(), TextStyle::caption);
    QPalette orange = m_warning->palette();
    orange.setColor(QPalette::WindowText, FIAPColors::orange());
    m_warning->setPalette(orange);
    warningLine->addWidget(m_warning, 1);
    // Stays hidden until refresh() finds a removal warning.
    m_warningRow->hide();
    layout->addWidget(m_warningRow);

    auto *countRow = new QHBoxLayout;
    m_count = TextStyles::label(QString(), TextStyle::subheadline, TextColor::primary, QFont::DemiBold);
    m_count->setWordWrap(false);
    countRow->addWidget(m_count);
    countRow->addStretch(1);
    QLabel *available = TextStyles::label(m_selection.availableText(), TextStyle::caption, TextColor::secondary);
    available->setWordWrap(false);
    countRow->addWidget(available);
    layout->addLayout(countRow);
    layout->addWidget(TextStyles::divider());

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("selectionScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumHeight(360);
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // Maps an image ID to its image from the status records. Records without an entry are skipped,
    // and for a repeated ID the first record's image wins. A work with no matching record gets a
    // null image from value().
    QHash<QString, const ImageModel *> images;
    for (const FIAPResultRecord &record : m_selection.status().records) {
        if (record.entry && !images.contains(record.imageID))
            images.insert(record.imageID, record.entry->image());
    }
    for (const FIAPApplicationEligibleWork &work : m_selection.eligibleWorks()) {
        auto *row = new FIAPSubmissionWorkRow(work, images.value(work.imageID), list);
        // The ID is copied so the lambda does not hold on to the loop's reference.
        const QString imageID = work.imageID;
        // A click refreshes every row, not just this one, because a single toggle can reach or
        // leave the limit and so enable or disable the others.
        connect(row, &QAbstractButton::clicked, this, [this, imageID] {
            m_selection.toggleSelection(imageID);
            refresh();
        });
        m_rows.append(row);
        rows->addWidget(row);
        rows->addWidget(TextStyles::divider());
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);

    auto *footer = new QHBoxLayout;
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    // With autoDefault off, focus on Cancel or Back never takes Return away from Continue.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &FIAPWorkflowSheet::reject);
    footer->addWidget(m_cancel);
    footer->addStretch(1);
    m_back = new QPushButton(QStringLiteral("Back"), this);
    m_back->setAutoDefault(false);
    // closeSheet() closes this sheet alone, unlike Cancel, whose reject() ends the workflow.
    connect(m_back, &QPushButton::clicked, this, &FIAPWorkflowSheet::closeSheet);
    footer->addWidget(m_back);
    m_continue = new QPushButton(QStringLiteral("Continue"), this);
    m_continue->setDefault(true);
    connect(m_continue, &QPushButton::clicked, this, [this] {
        // Checked again so the signal fires only when the model allows continuing.
        if (m_selection.canContinue())
            Q_EMIT continueRequested();
    });
    footer->addWidget(m_continue);
    layout->addLayout(footer);
    // This first refresh sets the marks, count and Continue before the sheet is ever shown.
    refresh();
}

void FIAPSubmissionPhotographSelectionSheet::showEvent(QShowEvent *event)
{
    FIAPWorkflowSheet::showEvent(event);
    // Reconciliation runs on the first show only. Later shows keep the selection as it stands.
    if (!m_reconciled) {
        m_reconciled = true;
        m_selection.reconcileStoredSelection();
        refresh();
    }
}

void FIAPSubmissionPhotographSelectionSheet::refresh()
{
    const QStringList stored = m_selection.storedSelection();
    // The limit is computed once and passed to every row. At the limit, rows not in the stored
    // selection disable themselves.
    const bool limit = m_selection.isSelectionLimitReached();
    for (FIAPSubmissionWorkRow *row : m_rows)
        row->setSelection(stored.contains(row->work().imageID), limit);
    m_count->setText(m_selection.countText());
    m_continue->setEnabled(m_selection.canContinue());
    // The warning row is shown whenever the model returns a warning.
    if (const std::optional<QString> &warning = m_selection.removalWarning()) {
        m_warning->setText(*warning);
        m_warningRow->show();
    }
}
