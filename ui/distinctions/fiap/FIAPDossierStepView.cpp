/*
 * Builds the dossier step: a fixed header, a scrolling details area, a status block and a footer
 * with Cancel, Back and Generate. The constructor builds the fixed parts once and then calls
 * refresh(). Each refresh() deletes every section in the details area and builds it again from the
 * FIAPDossierStep and the review, then recomputes readiness and the generated-result block. A
 * refresh follows setGenerationResult. It also follows any change to a settings key under
 * "settings.photographer.", deferred to the next event-loop turn and merged with other changes. A
 * representative pick in a work row is passed straight to the review.
 */
#include "distinctions/fiap/FIAPDossierStepView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "distinctions/fiap/FIAPColors.h"
#include "distinctions/fiap/FIAPDossierSubmissionWorkRow.h"
#include "distinctions/fiap/FIAPMetricTile.h"
#include "distinctions/shared/LabelledValueRow.h"
#include "platform/ElidedLabel.h"
#include "platform/ElidedText.h"
#include "platform/TextStyle.h"
#include "platform/UserDefaults.h"
#include "workspaces/distinctions/fiap/FIAPApplicationEvidenceReview.h"

namespace {

// Width of the label column in every labelled value row, so that the Application rows and the
// workbook row line up.
constexpr int labelWidth = 210;

// Returns a bare widget with a margin-free vertical layout. Callers add children through
// widget->layout(), and spacing is the gap between those children.
QWidget *column(int spacing)
{
    auto *widget = new QWidget;
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return widget;
}

} // namespace

// m_step is built from the same review and defaults. m_hasTemplate is fixed for the life of the
// view, so the template note and the workbook row's value never change after construction.
FIAPDossierStepView::FIAPDossierStepView(FIAPApplicationEvidenceReview &review, UserDefaults &defaults,
                                         bool hasOfficialWorkbookTemplate, QWidget *parent)
    : QWidget(parent), m_review(review), m_step(review, defaults), m_hasTemplate(hasOfficialWorkbookTemplate)
{
    setObjectName(QStringLiteral("fiapDossierStep"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto *header = new QVBoxLayout;
    header->setSpacing(5);
    header->addWidget(TextStyles::label(QStringLiteral("Prepare Official FIAP Dossier"), TextStyle::title2,
                                        TextColor::primary, QFont::DemiBold));
    header->addWidget(TextStyles::label(QStringLiteral("Review the information Velorine will use to prepare the official "
                                                       "FIAP application workbook."),
                                        TextStyle::subheadline, TextColor::secondary));
    layout->addLayout(header);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("dossierScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // m_details is the only part that refresh() tears down and rebuilds; the header, status and
    // footer built here stay in place.
    m_details = new QWidget;
    m_detailsLayout = new QVBoxLayout(m_details);
    // The 12-pixel right margin keeps the sections clear of the vertical scroll bar, which is
    // always shown.
    m_detailsLayout->setContentsMargins(0, 0, 12, 0);
    m_detailsLayout->setSpacing(16);
    scroll->setWidget(m_details);
    layout->addWidget(scroll, 1);
    layout->addWidget(TextStyles::divider());

    auto *status = new QVBoxLayout;
    status->setSpacing(4);
    m_statusHeadline = TextStyles::label(QString(), TextStyle::headline);
    status->addWidget(m_statusHeadline);
    m_templateNote = TextStyles::label(QStringLiteral("An official FIAP workbook template must be configured before Velorine "
                                                      "can generate the dossier."),
                                       TextStyle::subheadline, TextColor::secondary);
    // Set once here, because m_hasTemplate cannot change later.
    m_templateNote->setVisible(!m_hasTemplate);
    status->addWidget(m_templateNote);
    // Groups the success line, the output path and the manual-completion caption. It stays hidden
    // until setGenerationResult stores a result and refresh() shows it.
    m_generated = column(4);
    QLabel *done = TextStyles::label(QStringLiteral("FIAP dossier generated"), TextStyle::subheadline, TextColor::primary,
                                     QFont::DemiBold);
    QPalette green = done->palette();
    green.setColor(QPalette::WindowText, FIAPColors::green());
    done->setPalette(green);
    m_generated->layout()->addWidget(done);
    m_generatedPath = TextStyles::label(QString(), TextStyle::caption, TextColor::secondary);
    // No wrapping, because refresh() elides the path in the middle to fit on one line.
    m_generatedPath->setWordWrap(false);
    m_generated->layout()->addWidget(m_generatedPath);
    m_generated->layout()->addWidget(TextStyles::label(
        QStringLiteral("Some official Page A fields still require manual completion before submission: Male/Female marker, "
                       "federation details, federation signature, and submitted-work award/FIAP reference/country fields."),
        TextStyle::caption, TextColor::secondary));
    m_generated->hide();
    status->addWidget(m_generated);
    layout->addLayout(status);

    auto *footer = new QHBoxLayout;
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    // With autoDefault off, Cancel and Back never take the default role when they gain focus, so
    // Enter keeps going to Generate.
    m_cancel->setAutoDefault(false);
    m_back = new QPushButton(QStringLiteral("Back"), this);
    m_back->setAutoDefault(false);
    m_generate = new QPushButton(QStringLiteral("Generate FIAP Dossier\u2026"), this);
    m_generate->setDefault(true);
    footer->addWidget(m_cancel);
    footer->addStretch(1);
    footer->addWidget(m_back);
    footer->addWidget(m_generate);
    layout->addLayout(footer);
    connect(m_cancel, &QPushButton::clicked, this, &FIAPDossierStepView::cancelRequested);
    connect(m_back, &QPushButton::clicked, this, &FIAPDossierStepView::backRequested);
    // Readiness is checked again at click time. A settings change is only picked up on the next
    // event-loop turn, so the button's enabled state can lag by that one turn.
    connect(m_generate, &QPushButton::clicked, this, [this] {
        if (canGenerateDossier())
            Q_EMIT generateRequested();
    });
    // The settings and the stored map may change while the step is open; a change is shown on the
    // next turn of the event loop, so a pick never rebuilds the picker that reported it.
    connect(&defaults, &UserDefaults::changed, this, [this](const QString &key) {
        // Keys outside the photographer settings are ignored. While a refresh is already queued,
        // further changes add nothing; three keys changed in one turn still give one rebuild.
        if (!key.startsWith(QStringLiteral("settings.photographer.")) || m_refreshQueued)
            return;
        m_refreshQueued = true;
        QTimer::singleShot(0, this, [this] {
            // The flag is cleared before refresh() runs, so a change made during the rebuild
            // queues a new one instead of being lost.
            m_refreshQueued = false;
            refresh();
        });
    });
    // First build of the details and status, so the view is complete before it is first shown.
    refresh();
}

bool FIAPDossierStepView::canGenerateDossier() const
{
    return m_step.canGenerateDossier(m_hasTemplate);
}

QList<FIAPDossierSubmissionWorkRow *> FIAPDossierStepView::workRows() const
{
    // findChildren searches recursively, so it reaches rows nested in the works section. refresh()
    // deletes old rows immediately, so afterwards only the current rows are returned.
    return m_details->findChildren<FIAPDossierSubmissionWorkRow *>();
}

void FIAPDossierStepView::setGenerationResult(const FIAPDossierGenerationResult &result)
{
    // The result is kept across later refreshes; this refresh() makes the generated block visible
    // with the new path.
    m_result = result;
    refresh();
}

void FIAPDossierStepView::addSection(const QString &title, QWidget *content)
{
    // A divider goes before every section except the first. The count is zero right after
    // refresh() empties the layout.
    if (m_detailsLayout->count() > 0)
        m_detailsLayout->addWidget(TextStyles::divider());
    QWidget *section = column(8);
    section->layout()->addWidget(TextStyles::label(title, TextStyle::headline));
    section->layout()->addWidget(content);
    m_detailsLayout->addWidget(section);
    // Shown now rather than on the next turn of the event loop, so that a picker of it can take
    // the focus at once.
    section->show();
}

// Sections are rebuilt in a fixed order: Application, Address, Selected submission photographs,
// Application evidence and Official workbook, followed by a stretch. The status headline, Generate
// button and result block are updated last.
void FIAPDossierStepView::refresh()
{
    // The picker the keyboard is in is built again below; the new one takes the focus back, so
    // that the next key goes where the last one did.
    std::optional<QString> focusedPickerImageID;
    // If no picker has focus, the id stays empty and no new picker takes focus below.
    for (FIAPDossierSubmissionWorkRow *row : workRows()) {
        if (row->picker()->hasFocus())
            focusedPickerImageID = row->work().imageID;
    }
    // Emptying the layout from index 0 removes sections, dividers and the trailing stretch alike.
    // Deleting each widget also deletes its children, including the old work rows and pickers. For
    // the stretch item, widget() is null, and deleting null does nothing.
    while (QLayoutItem *item = m_detailsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }

    QWidget *grid = column(8);
    // Each label/value pair from the step becomes one row, with a label column labelWidth pixels
    // wide.
    for (const auto &[label, value] : m_step.applicantRows())
        grid->layout()->addWidget(labelledValueRow(label, value, labelWidth));
    addSection(QStringLiteral("Application"), grid);

    QWidget *address = column(2);
    const QStringList lines = m_step.postalAddressLines();
    // An empty address shows a single "Not recorded" line in place of the lines.
    if (lines.isEmpty())
        address->layout()->addWidget(TextStyles::label(QStringLiteral("Not recorded"), TextStyle::subheadline, TextColor::secondary));
    for (const QString &line : lines)
        address->layout()->addWidget(TextStyles::label(line, TextStyle::subheadline));
    addSection(QStringLiteral("Address"), address);

    QWidget *works = column(8);
    QComboBox *refocused = nullptr;
    const QList<FIAPApplicationEligibleWork> selected = m_review.selectedSubmissionWorks();
    if (selected.isEmpty()) {
        works->layout()->addWidget(TextStyles::label(QStringLiteral("No valid submission photographs selected"),
                                                     TextStyle::subheadline, TextColor::secondary));
    }
    for (const FIAPApplicationEligibleWork &work : selected) {
        // Each row is given its representative record, its candidates and its current selection,
        // all looked up in the review by the work's image id.
        auto *row = new FIAPDossierSubmissionWorkRow(work, m_review.representativeRecord(work.imageID),
                                                     m_review.candidateRecords(work.imageID),
                                                     m_review.representativeSelection(work.imageID));
        // The pick is written to the review only. The row's summary label changes only when a
        // later refresh builds the row again.
        connect(row, &FIAPDossierSubmissionWorkRow::representativePicked, this,
                [this](const QString &imageID, const QString &entryID) { m_review.setRepresentativeSelection(imageID, entryID); });
        works->layout()->addWidget(row);
        // Comparing the optional with a QString is true only when the optional holds that exact
        // id.
        if (focusedPickerImageID == work.imageID)
            refocused = row->picker();
    }
    addSection(QStringLiteral("Selected submission photographs"), works);
    // Focus is set only after addSection has shown the section, so the new picker can accept it.
    if (refocused)
        refocused->setFocus(Qt::OtherFocusReason);

    auto *tiles = new QWidget;
    auto *tileRow = new QHBoxLayout(tiles);
    tileRow->setContentsMargins(0, 0, 0, 0);
    tileRow->setSpacing(18);
    // One tile per Page C figure, each with stretch 1, so the tiles share the row's width equally.
    for (const FIAPApplicationEvidenceReview::Tile &tile : m_review.pageCTiles())
        tileRow->addWidget(new FIAPMetricTile(tile.value, tile.caption), 1);
    addSection(QStringLiteral("Application evidence"), tiles);

    QWidget *workbook = column(4);
    workbook->layout()->addWidget(labelledValueRow(QStringLiteral("Official FIAP workbook template"),
                                                   m_hasTemplate ? QStringLiteral("Configured") : QStringLiteral("Not yet configured"),
                                                   labelWidth));
    workbook->layout()->addWidget(TextStyles::label(QStringLiteral("Velorine will populate a copy of the official FIAP "
                                                                   "workbook rather than create its own application form."),
                                                    TextStyle::caption, TextColor::secondary));
    addSection(QStringLiteral("Official workbook"), workbook);
    // The stretch keeps the sections packed at the top when they are shorter than the scroll area.
    m_detailsLayout->addStretch(1);

    // Readiness is computed after the rebuild, from the same step and template flag that the
    // Generate click handler checks.
    const bool ready = canGenerateDossier();
    m_statusHeadline->setText(ready ? QStringLiteral("Ready to generate dossier")
                                    : QStringLiteral("Dossier generation not yet available"));
    m_generate->setEnabled(ready);
    m_generated->setVisible(m_result.has_value());
    if (m_result) {
        const QFontMetrics metrics(m_generatedPath->font());
        // Middle elision to 740 pixels, measured in the label's own font, keeps both the start of
        // the path and the file name visible.
        m_generatedPath->setText(ElidedText::elide(metrics, m_result->outputPath, Qt::ElideMiddle, 740));
    }
}
