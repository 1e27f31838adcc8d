/*
 * Builds a fixed-size, window-modal dialog that shows an application snapshot as Applicant,
 * Application and Evidence sections in a scroll area, with Cancel and a default Generate button
 * below. The snapshot, the names and the template path are copied into members at construction.
 * generatePDF passes copies of these, with the file-panel presenter and the busy indicator, to
 * BPEApplicationGeneration::run and then acts on the outcome kind. A generated outcome is stored
 * in m_result and reveals the hidden Generated PDF section with its path and an optional
 * undrawn-letters note. A failure goes to the alert presenter, and a cancel changes nothing. With
 * no evidence rows, a note replaces the table and generation is both disabled and refused.
 */
#include "distinctions/bpe/BPECrownApplicationReviewSheet.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "distinctions/bpe/BPEEvidenceTableModel.h"
#include "distinctions/shared/DistinctionsStyle.h"
#include "distinctions/shared/LabelledValueRow.h"
#include "platform/AlertPresenter.h"
#include "platform/ElidedText.h"
#include "platform/TableViewColumnFitter.h"
#include "platform/TextStyle.h"
#include "platform/TourMarkers.h"
#include "workspaces/distinctions/bpe/BPEApplicationGeneration.h"
#include "workspaces/distinctions/bpe/BPEApplicationReview.h"

namespace {

// Every labelled value row gets this fixed width, so the labels of all sections line up in one
// column.
constexpr int labelWidth = 190;

// Stacks an optional leading widget (the preview line) above one labelled row per value. The
// margins are zero so the enclosing section sets the spacing. The returned widget has no parent
// until a layout adopts it.
QWidget *rows(const QList<BPEApplicationReview::LabelledValue> &values, QWidget *first = nullptr)
{
    auto *widget = new QWidget;
    auto *column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (first)
        column->addWidget(first);
    for (const BPEApplicationReview::LabelledValue &value : values)
        column->addWidget(labelledValueRow(value.label, value.value, labelWidth));
    return widget;
}

} // namespace

BPECrownApplicationReviewSheet::BPECrownApplicationReviewSheet(const BPECrownApplicationPDFSnapshot &snapshot,
                                                               const QString &givenNames, const QString &surname,
                                                               FilePanelPresenter &filePanels, AlertPresenter &alerts,
                                                               QWidget *parent)
    : QDialog(parent), m_snapshot(snapshot), m_givenNames(givenNames), m_surname(surname), m_filePanels(filePanels),
      m_alerts(alerts), m_templatePath(BPECrownApplicationPDFGenerator::templateResourcePath())
{
    setObjectName(QStringLiteral("bpeCrownApplicationReviewSheet"));
    setWindowTitle(QStringLiteral("BPE Application Review"));
    // Window-modal blocks input to the parent window and its ancestors only, not to the whole
    // application.
    setWindowModality(Qt::WindowModal);
    setFixedSize(720, 680);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(16);
    auto *header = new QVBoxLayout;
    header->setSpacing(4);
    header->addWidget(TextStyles::label(QStringLiteral("BPE Application Review"), TextStyle::title2, TextColor::primary,
                                        QFont::DemiBold));
    header->addWidget(TextStyles::label(
        QStringLiteral("Review the information Velorine will place in the BPE crown application PDF."), TextStyle::subheadline,
        TextColor::secondary));
    column->addLayout(header);

    auto *scroll = new QScrollArea;
    // Kept so generatePDF can resize the scroll content and scroll down to the generated section.
    m_scroll = scroll;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The horizontal bar is off and the vertical bar always shown, so the content width does not
    // jump when the sections grow taller. The 8-pixel right margin below keeps text clear of the
    // bar.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *sections = new QWidget;
    auto *sectionColumn = new QVBoxLayout(sections);
    sectionColumn->setContentsMargins(0, 0, 8, 0);
    sectionColumn->setSpacing(16);

    sectionColumn->addWidget(section(QStringLiteral("Applicant"), rows(BPEApplicationReview::applicantRows(snapshot))));

    // Stays null when the snapshot is not a preview, and rows then adds no leading widget.
    QLabel *preview = nullptr;
    if (snapshot.isPreview) {
        preview = TextStyles::label(BPEApplicationReview::previewLine(), TextStyle::headline);
        preview->setObjectName(QStringLiteral("previewLine"));
        QPalette palette = preview->palette();
        // The red is set through the palette's WindowText role, which QLabel paints its text with.
        palette.setColor(QPalette::WindowText, DistinctionsStyle::red());
        preview->setPalette(palette);
    }
    sectionColumn->addWidget(section(QStringLiteral("Application"), rows(BPEApplicationReview::applicationRows(snapshot), preview)));

    QWidget *evidence = nullptr;
    // An empty evidence list shows a note instead of a table, so m_table stays null and
    // evidenceTable() returns null in that case.
    if (snapshot.evidenceRows.isEmpty()) {
        QLabel *empty = TextStyles::label(BPEApplicationReview::noEvidenceText(), TextStyle::body, TextColor::secondary);
        empty->setObjectName(QStringLiteral("noEvidence"));
        evidence = empty;
    } else {
        m_table = new QTableView;
        m_table->setObjectName(QStringLiteral("evidenceTable"));
        // The model takes its own copy of the rows and is parented to the table, so it is
        // destroyed with the table.
        m_table->setModel(new BPEEvidenceTableModel(snapshot.evidenceRows, m_table));
        // A fixed height keeps a long evidence list scrolling inside the table instead of
        // stretching the sheet.
        m_table->setFixedHeight(300);
        m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Tab passes on to the sheet's buttons; the arrows move between rows.
        m_table->setTabKeyNavigation(false);
        m_table->setWordWrap(false);
        m_table->setTextElideMode(Qt::ElideRight);
        m_table->verticalHeader()->hide();
        m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A minimum section size of 1 lets the fitter narrow the year, section and count columns
        // down to their content.
        m_table->horizontalHeader()->setMinimumSectionSize(1);
        // The exhibition takes what the year, section and count leave, which take what they need;
        // an exhibition's name too long for the sheet is cut and shown whole as a tooltip.
        m_table->setProperty(TourMarkers::cutPlace, TourMarkers::salonInTable());
        TableViewColumnFitter::Column exhibition;
        exhibition.fills = true;
        exhibition.minimum = 180;
        (new TableViewColumnFitter(*m_table, {exhibition, {}, {}, {}}))->measure();
        evidence = m_table;
    }
    sectionColumn->addWidget(section(QStringLiteral("Evidence"), evidence));

    // Built now but hidden, so its labels already exist when generatePDF fills them after a
    // successful generation.
    m_generated = new QWidget;
    m_generated->setObjectName(QStringLiteral("generatedSection"));
    auto *generatedColumn = new QVBoxLayout(m_generated);
    generatedColumn->setContentsMargins(0, 0, 0, 0);
    generatedColumn->setSpacing(8);
    generatedColumn->addWidget(TextStyles::label(QStringLiteral("Generated PDF"), TextStyle::headline));
    generatedColumn->addWidget(TextStyles::label(BPEApplicationReview::generatedHeading(snapshot.isPreview), TextStyle::headline));
    generatedColumn->addWidget(
        TextStyles::label(BPEApplicationReview::generatedNote(snapshot.isPreview), TextStyle::subheadline, TextColor::secondary));
    m_path = TextStyles::label(QString(), TextStyle::caption, TextColor::secondary);
    m_path->setObjectName(QStringLiteral("generatedPath"));
    // Plain text shows a path containing markup characters literally, and mouse selection lets the
    // user copy it.
    m_path->setTextFormat(Qt::PlainText);
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    generatedColumn->addWidget(m_path);
    m_undrawn = TextStyles::label(QString(), TextStyle::subheadline, TextColor::secondary);
    m_undrawn->setObjectName(QStringLiteral("undrawnLettersNote"));
    m_undrawn->setTextFormat(Qt::PlainText);
    m_undrawn->setWordWrap(true);
    // Hidden until a generation reports fields whose letters could not be drawn.
    m_undrawn->hide();
    generatedColumn->addWidget(m_undrawn);
    m_generated->hide();
    sectionColumn->addWidget(m_generated);
    // The stretch keeps the sections packed at the top when they are shorter than the viewport.
    sectionColumn->addStretch(1);
    scroll->setWidget(sections);
    column->addWidget(scroll, 1);
    column->addWidget(TextStyles::divider());

    auto *buttons = new QHBoxLayout;
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    // Not auto-default, so giving Cancel focus does not take Return away from Generate.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    m_generate = new QPushButton(QStringLiteral("Generate PDF…"));
    m_generate->setObjectName(QStringLiteral("generatePDFButton"));
    // Disabled without evidence, matching the early return in generatePDF.
    m_generate->setEnabled(!snapshot.evidenceRows.isEmpty());
    connect(m_generate, &QPushButton::clicked, this, &BPECrownApplicationReviewSheet::generatePDF);
    buttons->addWidget(m_generate);
    column->addLayout(buttons);
    // Made the default once it is in the dialog, which then draws it so and gives it Return.
    m_generate->setDefault(true);
}

// Puts content under a headline title; the layout reparents the content widget into the returned
// widget.
QWidget *BPECrownApplicationReviewSheet::section(const QString &title, QWidget *content)
{
    auto *widget = new QWidget;
    auto *column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(TextStyles::label(title, TextStyle::headline));
    column->addWidget(content);
    return widget;
}

QString BPECrownApplicationReviewSheet::suggestedFileName() const
{
    // Uses the stored snapshot and names, the same values generatePDF hands to the generator.
    return BPEApplicationReview::suggestedFileName(m_snapshot, m_givenNames, m_surname);
}

void BPECrownApplicationReviewSheet::generatePDF()
{
    // Matches the disabled button, for calls that do not go through it.
    if (m_snapshot.evidenceRows.isEmpty())
        return;
    // The windows repaint while the PDF is written: the writing works on copies of its own, and a
    // sheet gone meanwhile (the application quitting) is not touched after.
    const QPointer<BPECrownApplicationReviewSheet> self(this);
    const BPECrownApplicationPDFSnapshot snapshot = m_snapshot;
    const QString templatePath = m_templatePath;
    const BPEApplicationGenerationOutcome outcome =
        BPEApplicationGeneration::run(snapshot, QString(m_givenNames), QString(m_surname), m_filePanels, templatePath, m_busy);
    // self becomes null if the sheet was deleted during run, and returning here skips every member
    // access below.
    if (!self)
        return;
    switch (outcome.kind) {
    // A cancelled save panel leaves m_result and any path already shown as they were.
    case BPEApplicationGenerationOutcome::Kind::cancelled: break;
    case BPEApplicationGenerationOutcome::Kind::generated:
        // Each successful generation replaces m_result, so generationResult() describes the latest
        // file written.
        m_result = outcome.result;
        m_path->setText(m_result->outputURL);
        m_undrawn->setText(BPEApplicationReview::undrawnLettersNote(m_result->fieldsWithUndrawnLetters));
        // Visibility follows the returned text, so a generation with nothing to report also hides
        // a note left by an earlier one.
        m_undrawn->setVisible(!m_undrawn->text().isEmpty());
        m_generated->show();
        // The result shows at once, below the evidence.
        m_generated->adjustSize();
        m_scroll->widget()->adjustSize();
        m_scroll->ensureWidgetVisible(m_generated);
        break;
    case BPEApplicationGenerationOutcome::Kind::failed:
        // A failure leaves m_result and the path label untouched, so an earlier successful path
        // stays shown.
        m_alerts.showCriticalAlert(BPEApplicationReview::alertTitle(), outcome.message);
        break;
    }
}
