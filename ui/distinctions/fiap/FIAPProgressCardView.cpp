/*
 * Builds the FIAP column of the Progress workspace: a PatronProgressHeader whose action calls
 * preparePreflight, a DashboardCard holding the summary row, the metrics row and the optional work
 * and counts rows, and a FIAPEmbeddedRecordsReview below. The figures come from the model once, at
 * construction, and are turned into widgets once; nothing here recomputes them. The review's tab
 * is mirrored into the model through selectedTabChanged. viewState and continueFrom carry that tab
 * and the open award editor over to a rebuilt card. The award editor is parented to the window,
 * and adoptAwardEditor keeps the model's editing flag in step with it.
 */
#include "distinctions/fiap/FIAPProgressCardView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "distinctions/shared/DashboardCard.h"
#include "distinctions/fiap/FIAPAwardDetailsEditor.h"
#include "distinctions/fiap/FIAPColors.h"
#include "distinctions/fiap/FIAPDashboardMetricView.h"
#include "distinctions/fiap/FIAPEmbeddedRecordsReview.h"
#include "distinctions/fiap/FIAPSummaryColumn.h"
#include "distinctions/shared/PatronProgressHeader.h"
#include "platform/SheetUnsavedWork.h"
#include "platform/ShrinkingLabel.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "platform/UserDefaults.h"

namespace {

// The floor for the card's height, both when the card is created and in fitDashboardHeight.
constexpr int cardMinimumHeight = 285;

QLabel *symbolLabel(const QString &name, const QColor &color, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // The symbol is a square as high as the font's ascent, so it lines up with the caption text
    // beside it.
    const int side = QFontMetrics(font).ascent();
    label->setPixmap(SymbolIcons::pixmap(name, QSize(side, side), color));
    return label;
}

ShrinkingLabel *valueLabel(const QString &text, Qt::Alignment alignment)
{
    auto *label = new ShrinkingLabel(text, TextStyles::font(TextStyle::title3, QFont::DemiBold), 0.78, alignment);
    // One line 26 high; a value too long for its column even at its least scale wraps.
    label->setMinimumHeight(26);
    label->setWrapsWhenTooLong(true);
    return label;
}

} // namespace

// m_model is declared before m_figures and so is built first; that order matters because m_figures
// is computed from m_model. evaluated may be null.
FIAPProgressCardView::FIAPProgressCardView(QList<EntryModel *> entries,
                                           FIAPProgressCardModel::PresentPreflight presentPreflight, SceneStorage &scenes,
                                           AppNavigationState &navigation, UserDefaults &defaults, const QDateTime &now,
                                           QWidget *parent, const FIAPTargetEvaluation *evaluated)
    : QWidget(parent), m_model(std::move(entries), std::move(presentPreflight), navigation, defaults), m_defaults(defaults),
      m_figures(m_model.figures(now, evaluated))
{
    setObjectName(QStringLiteral("fiapProgressCard"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);

    m_header = new PatronProgressHeader(QStringLiteral("FIAP Progress"),
                                        QStringLiteral("Application-eligible progress and FIAP record validation."),
                                        {QStringLiteral("Prepare FIAP Application\u2026"), QStringLiteral("Prepare\nApplication"),
                                         QStringLiteral("doc.text.fill"), FIAPColors::blue(), [this] { preparePreflight(); }},
                                        this);
    m_header->setMinimumHeight(62);
    layout->addWidget(m_header);

    auto *column = new QVBoxLayout;
    column->setSpacing(14);
    auto *content = new QWidget;
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    stack->addWidget(makeSummaryRow());
    stack->addWidget(TextStyles::divider());
    stack->addWidget(makeMetricsRow());
    // The work row and the counts row each appear, with a divider before them, only when the
    // figures provide them.
    if (m_figures.workRow) {
        stack->addWidget(TextStyles::divider());
        stack->addWidget(makeWorkRow());
    }
    if (m_figures.countsRow) {
        stack->addWidget(TextStyles::divider());
        stack->addWidget(makeCountsRow());
    }
    m_card = new DashboardCard(QStringLiteral("FIAP"), QStringLiteral("globe.europe.africa.fill"), cardMinimumHeight,
                               std::nullopt, {}, content, this);
    // The card is at least 285 high and grows when both optional rows or wrapped values need more.
    fitDashboardHeight();
    column->addWidget(m_card);

    // The review starts on the tab the model remembers, and every later tab change is written back
    // to the model.
    m_review = new FIAPEmbeddedRecordsReview(m_figures.status.records, m_figures.audit, scenes, navigation, this,
                                             m_model.selectedReviewTab());
    connect(m_review, &FIAPEmbeddedRecordsReview::selectedTabChanged, this,
            [this](FIAPEmbeddedReviewTab tab) { m_model.setSelectedReviewTab(tab); });
    // Stretch 1 gives the review all the height left below the card.
    column->addWidget(m_review, 1);
    layout->addLayout(column, 1);
}

QWidget *FIAPProgressCardView::makeSummaryRow()
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("fiapSummaryRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);

    auto *awarded = new QWidget;
    auto *awardedLine = new QHBoxLayout(awarded);
    awardedLine->setContentsMargins(0, 0, 0, 0);
    awardedLine->setSpacing(8);
    ShrinkingLabel *awardedValue = valueLabel(m_figures.awardedDistinctionText, Qt::AlignLeft);
    // Fixed height with a minimum width of 0 lets the awarded value narrow and wrap instead of
    // pushing the button out; the trailing stretch keeps value and button together at the left.
    awardedValue->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    awardedValue->setWrapsWhenTooLong(true);
    awardedValue->setMinimumWidth(0);
    awardedLine->addWidget(awardedValue, 0);
    m_awardButton = new QPushButton(m_figures.awardButtonTitle, awarded);
    m_awardButton->setObjectName(QStringLiteral("fiapAwardButton"));
    connect(m_awardButton, &QPushButton::clicked, this, &FIAPProgressCardView::editAwardDetails);
    awardedLine->addWidget(m_awardButton, 0);
    awardedLine->addStretch(1);
    awarded->setMinimumHeight(26);
    // Three columns with stretch 1 share the row equally; the last is right-aligned so the row
    // ends flush with the card edge.
    layout->addWidget(new FIAPSummaryColumn(QStringLiteral("Awarded distinction"), m_figures.awardedDistinctionDetailText,
                                            Qt::AlignLeft, awarded),
                      1);
    layout->addWidget(new FIAPSummaryColumn(QStringLiteral("Application status"), m_figures.applicationStatusDetailText,
                                            Qt::AlignLeft, valueLabel(m_figures.applicationStatusText, Qt::AlignLeft)),
                      1);
    layout->addWidget(new FIAPSummaryColumn(QStringLiteral("Next progression target"), m_figures.nextTargetDetailText,
                                            Qt::AlignRight, valueLabel(m_figures.nextTargetText, Qt::AlignRight)),
                      1);
    row->setMinimumHeight(62);
    return row;
}

QWidget *FIAPProgressCardView::makeMetricsRow()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    for (const FIAPDashboardMetric &metric : m_figures.metrics)
        layout->addWidget(new FIAPDashboardMetricView(metric), 0, Qt::AlignTop);
    layout->addStretch(1);
    row->setMinimumHeight(66);
    return row;
}

QWidget *FIAPProgressCardView::makeWorkRow()
{
    // Dereferences the optional row, so this must only be called when m_figures.workRow is set, as
    // the constructor ensures.
    const FIAPProgressCardFigures::WorkRow &work = *m_figures.workRow;
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("fiapWorkRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *left = new QVBoxLayout;
    left->setSpacing(3);
    QLabel *title = TextStyles::label(work.title, TextStyle::subheadline, TextColor::primary, QFont::DemiBold);
    title->setWordWrap(false);
    left->addWidget(title);
    auto *summary = new ShrinkingLabel(work.summary, TextStyles::font(TextStyle::caption), 0.85, Qt::AlignLeft);
    summary->setColor(TextStyles::color(TextColor::secondary, palette()));
    summary->setWrapsWhenTooLong(true);
    left->addWidget(summary);
    layout->addLayout(left, 1);
    QLabel *available = TextStyles::label(work.availableText, TextStyle::subheadline, TextColor::primary, QFont::DemiBold);
    available->setObjectName(QStringLiteral("fiapAvailableWorks"));
    available->setWordWrap(false);
    // The available-works figure turns green once the target count is reached.
    if (work.isReached) {
        QPalette green = available->palette();
        green.setColor(QPalette::WindowText, FIAPColors::green());
        available->setPalette(green);
    }
    layout->addWidget(available, 0, Qt::AlignTop);
    row->setMinimumHeight(42);
    return row;
}

QWidget *FIAPProgressCardView::makeCountsRow()
{
    const FIAPProgressCardFigures::CountsRow &counts = *m_figures.countsRow;
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("fiapCountsRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const QFont caption = TextStyles::font(TextStyle::caption);
    const QColor secondary = TextStyles::color(TextColor::secondary, palette());
    // Caption labels that never wrap, so the counts stay on one line.
    auto text = [](const QString &content) {
        QLabel *label = TextStyles::label(content, TextStyle::caption, TextColor::secondary);
        label->setWordWrap(false);
        return label;
    };
    layout->addWidget(symbolLabel(QStringLiteral("archivebox"), secondary, caption, row));
    layout->addWidget(text(counts.recordedText));
    layout->addWidget(text(QStringLiteral("\u00B7")));
    layout->addWidget(text(counts.eligibleText));
    // The excluded segment, made of a separator, an orange warning symbol and orange text, appears
    // only when there are excluded records to report.
    if (counts.excludedText) {
        layout->addWidget(text(QStringLiteral("\u00B7")));
        layout->addWidget(symbolLabel(QStringLiteral("exclamationmark.triangle"), FIAPColors::orange(), caption, row));
        QLabel *excluded = text(*counts.excludedText);
        QPalette orange = excluded->palette();
        orange.setColor(QPalette::WindowText, FIAPColors::orange());
        excluded->setPalette(orange);
        layout->addWidget(excluded);
    }
    layout->addStretch(1);
    return row;
}

void FIAPProgressCardView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Wrapped values need a different height at a new width, so the card is refitted on every
    // resize.
    fitDashboardHeight();
}

void FIAPProgressCardView::fitDashboardHeight()
{
    // The card can report width 0 before its first layout; the view's own width is used instead.
    const int width = m_card->width() > 0 ? m_card->width() : this->width();
    // Uses the height the content needs at that width when the card supports height-for-width,
    // otherwise its size hint.
    const int needed = m_card->hasHeightForWidth() && width > 0 ? m_card->heightForWidth(width) : m_card->sizeHint().height();
    const int least = m_card->layout() ? m_card->layout()->totalMinimumSize().height() : 0;
    // Example: needed 240 and least 260 give 285; needed 320 gives 320.
    const int height = std::max({cardMinimumHeight, needed, least});
    // The card is only touched when its fixed height would actually change.
    if (m_card->minimumHeight() != height || m_card->maximumHeight() != height)
        m_card->setFixedHeight(height);
}

void FIAPProgressCardView::preparePreflight()
{
    // The callback may be empty, in which case the button does nothing; otherwise it gets a
    // presentation built at each press from the figures computed at construction.
    if (const auto &present = m_model.presentPreflight())
        present(m_figures.preflightPresentation());
}

void FIAPProgressCardView::editAwardDetails()
{
    // A second press while the editor is open raises it instead of opening another one.
    if (m_editor) {
        m_editor->raise();
        return;
    }
    // The editor belongs to the window, not to the card nor to the section: saving makes the window
    // build a new card, which takes the editor over, and the settings it edits outlive a section
    // switch and a new database.
    auto *editor = new FIAPAwardDetailsEditor(m_defaults, QDateTime::currentDateTimeUtc(), window());
    // m_editor is a QPointer, so it reads null once the closed editor is deleted, and the next
    // press opens a new one.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    SheetUnsavedWork::registerWhileOpen(*editor, *editor, m_unsavedWork, UnsavedWorkScope::mainWindow());
    adoptAwardEditor(editor);
    // QDialog::open shows the editor window-modal and returns at once; the editor's finished
    // signal reports when it closes.
    editor->open();
}

void FIAPProgressCardView::adoptAwardEditor(FIAPAwardDetailsEditor *editor)
{
    // The model's editing flag is true while an editor is adopted. When the editor finishes, the
    // flag is cleared through a connection owned by this card, so a rebuilt card that adopts the
    // editor sets up its own connection.
    m_editor = editor;
    m_model.setIsEditingAwardDetails(editor != nullptr);
    if (editor)
        connect(editor, &QDialog::finished, this, [this] { m_model.setIsEditingAwardDetails(false); });
}

FIAPProgressCardView::ViewState FIAPProgressCardView::viewState() const
{
    // The editor pointer is null when no editor is open.
    return {m_model.selectedReviewTab(), m_editor};
}

void FIAPProgressCardView::continueFrom(const ViewState &state)
{
    // The tab is set in the model first; continueShownReview then keeps the review on that tab
    // without reconciling the selections again.
    m_model.setSelectedReviewTab(state.reviewTab);
    m_review->continueShownReview(state.reviewTab);
    // The old editor is taken over only if it still exists and is on screen; a deleted editor
    // reads as null through the QPointer.
    if (state.awardEditor && state.awardEditor->isVisible())
        adoptAwardEditor(state.awardEditor);
}
