/*
 * Builds the evidence step from one FIAPApplicationEvidenceReview: a header, a row of metric
 * tiles, a scrolled list of per-work sections, and a footer with the requirement status and the
 * Cancel, Back and Continue buttons. The works are held in m_works from construction. Sections are
 * created lazily, in m_works order, by buildVisibleSections, which runs on show, on resize and on
 * every change of the vertical scroll bar's value or range. Expansion state lives in the review,
 * so a section's toggle goes through the review and is then read back from it. The buttons only
 * emit signals for the owner to act on.
 */
#include "distinctions/fiap/FIAPEvidenceStepView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "distinctions/fiap/FIAPApplicationEvidenceWorkSection.h"
#include "distinctions/fiap/FIAPMetricTile.h"
#include "platform/TextStyle.h"

// m_works is a snapshot of the review's works at construction; sections index into it by position,
// so it must not change afterwards.
FIAPEvidenceStepView::FIAPEvidenceStepView(FIAPApplicationEvidenceReview &review, QWidget *parent)
    : QWidget(parent), m_review(review), m_works(review.evidenceWorks())
{
    setObjectName(QStringLiteral("fiapEvidenceStep"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    auto *header = new QVBoxLayout;
    header->setSpacing(5);
    header->addWidget(TextStyles::label(QStringLiteral("FIAP Application Evidence"), TextStyle::title2, TextColor::primary,
                                        QFont::DemiBold));
    header->addWidget(TextStyles::label(review.evidenceSubtitle(), TextStyle::subheadline, TextColor::secondary));
    header->addWidget(TextStyles::label(rawValue(review.targetDistinction()), TextStyle::headline));
    layout->addLayout(header);

    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(18);
    // Stretch 1 on every tile makes the tiles share the row width equally.
    for (const FIAPApplicationEvidenceReview::Tile &tile : review.evidenceTiles())
        tiles->addWidget(new FIAPMetricTile(tile.value, tile.caption, this), 1);
    layout->addLayout(tiles);
    layout->addWidget(TextStyles::divider());

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("evidenceScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Matches the 420 floor buildVisibleSections uses for the viewport height.
    m_scroll->setMinimumHeight(420);
    m_list = new QWidget;
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 8, 0);
    m_listLayout->setSpacing(0);
    // The stretch stays the last item, and buildSection inserts before it, so the sections stay
    // packed at the top when they are shorter than the viewport.
    m_listLayout->addStretch(1);
    m_scroll->setWidget(m_list);
    layout->addWidget(m_scroll, 1);
    // Both signals are needed: scrolling reveals more of the list, and a range change follows the
    // list growing or the viewport resizing.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &FIAPEvidenceStepView::buildVisibleSections);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &FIAPEvidenceStepView::buildVisibleSections);
    layout->addWidget(TextStyles::divider());

    auto *footer = new QHBoxLayout;
    auto *status = new QVBoxLayout;
    status->setSpacing(4);
    // Read once, so the headline, detail and Continue's enabled state reflect the requirement as
    // it stood when the step was built.
    const bool met = review.isEvidenceRequirementMet();
    m_statusHeadline = TextStyles::label(met ? QStringLiteral("Evidence requirements satisfied")
                                             : QStringLiteral("Evidence requires attention"),
                                         TextStyle::headline);
    m_statusDetail = TextStyles::label(met ? review.requirementSummaryText() : review.requirementShortfallText(),
                                       TextStyle::subheadline, TextColor::secondary);
    status->addWidget(m_statusHeadline);
    status->addWidget(m_statusDetail);
    footer->addLayout(status, 1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setAutoDefault(false);
    m_back = new QPushButton(QStringLiteral("Back"), this);
    m_back->setAutoDefault(false);
    m_continue = new QPushButton(QStringLiteral("Continue"), this);
    // Continue is the dialog default; the others have autoDefault off, so Return never presses
    // Cancel or Back just because they have focus.
    m_continue->setDefault(true);
    m_continue->setEnabled(met);
    for (QPushButton *button : {m_cancel, m_back, m_continue})
        footer->addWidget(button, 0, Qt::AlignTop);
    layout->addLayout(footer);
    connect(m_cancel, &QPushButton::clicked, this, &FIAPEvidenceStepView::cancelRequested);
    connect(m_back, &QPushButton::clicked, this, &FIAPEvidenceStepView::backRequested);
    // Re-checks the review at click time, so continueRequested is only emitted while the
    // requirement is met.
    connect(m_continue, &QPushButton::clicked, this, [this] {
        if (m_review.isEvidenceRequirementMet())
            Q_EMIT continueRequested();
    });
}

void FIAPEvidenceStepView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    buildVisibleSections();
}

void FIAPEvidenceStepView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    buildVisibleSections();
}

void FIAPEvidenceStepView::buildVisibleSections()
{
    // Activating the layout and adding sections changes the scroll range, which emits rangeChanged
    // and calls back in here; the flag makes that nested call return at once.
    if (m_building)
        return;
    m_building = true;
    // Before layout the viewport can be 0 high, so at least 420 is assumed; that still builds a
    // first screenful.
    const int viewport = std::max(m_scroll->viewport()->height(), 420);
    while (m_sections.size() < m_works.size()) {
        // Forces the layout to take in sections just added, so the size hint below includes them.
        m_listLayout->activate();
        const int built = m_listLayout->sizeHint().height();
        // Stops once the list reaches past the scroll position plus two viewports. Example: value
        // 300, viewport 420, so building stops once the list is taller than 1140.
        if (built > m_scroll->verticalScrollBar()->value() + 2 * viewport)
            break;
        // Builds in batches of up to eight between measurements, so the list can overshoot the
        // target by up to seven sections; it never goes past the last work.
        for (int i = 0; i < 8 && m_sections.size() < m_works.size(); ++i)
            buildSection();
    }
    m_building = false;
}

void FIAPEvidenceStepView::buildSection()
{
    // The number of sections built is the index of the next work, so each work gets exactly one
    // section, in order.
    const FIAPApplicationEvidenceWork &work = m_works[m_sections.size()];
    auto *section = new FIAPApplicationEvidenceWorkSection(work, m_review.expandedWorkIDs().contains(work.id), m_list);
    const QString id = work.id;
    // Toggles in the review and then reads the state back, so the section always shows what the
    // review holds; the lambda keeps its own copy of the id.
    connect(section, &FIAPApplicationEvidenceWorkSection::toggleExpanded, this, [this, section, id] {
        m_review.toggleWorkExpansion(id);
        section->setExpanded(m_review.expandedWorkIDs().contains(id));
    });
    // Before the stretch at the end: each section followed by its divider.
    const int at = m_listLayout->count() - 1;
    // Example: with only the stretch in the layout, count is 1, so the section goes to 0, its
    // divider to 1, and the stretch moves to 2.
    m_listLayout->insertWidget(at, section);
    m_listLayout->insertWidget(at + 1, TextStyles::divider());
    // This append advances the index buildSection uses and the count the build loop checks.
    m_sections.append(section);
}
