/*
 * Builds the preflight dialog as a fixed-size column: a title header, a scroll area holding the
 * check sections, a divider, a two-line summary, and a footer with Cancel and Continue. The
 * constructor lays out the static parts once and then calls refresh. Refresh asks
 * FIAPApplicationPreflightBuilder for the three check lists, counts the blockers and replaces
 * everything inside the scroll area. It runs again whenever a UserDefaults key under
 * settings.photographer. changes, so the sections, the summary and Continue follow the stored
 * settings while the presentation passed in stays fixed.
 */
#include "distinctions/fiap/FIAPApplicationPreflightSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <utility>

#include "distinctions/shared/FIAPPreflightCheckRow.h"
#include "platform/TextStyle.h"
#include "platform/UserDefaults.h"

FIAPApplicationPreflightSheet::FIAPApplicationPreflightSheet(FIAPApplicationPreflightPresentation presentation,
                                                             UserDefaults &defaults, std::function<void()> cancelWorkflow,
                                                             QWidget *parent)
    : FIAPWorkflowSheet(std::move(cancelWorkflow), parent), m_presentation(std::move(presentation)), m_defaults(defaults)
{
    setObjectName(QStringLiteral("fiapApplicationPreflightSheet"));
    setWindowTitle(QStringLiteral("FIAP Application Preflight"));
    setFixedSize(680, 720);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(16);

    auto *header = new QVBoxLayout;
    header->setSpacing(4);
    header->addWidget(TextStyles::label(QStringLiteral("FIAP Application Preflight"), TextStyle::title2, TextColor::primary,
                                        QFont::DemiBold));
    header->addWidget(TextStyles::label(QStringLiteral("Checks whether Velorine has the information and qualifying records "
                                                       "needed to prepare your FIAP application."),
                                        TextStyle::subheadline, TextColor::secondary));
    layout->addLayout(header);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("preflightScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumHeight(360);
    // setWidget hands the container to the scroll area. Refresh only empties and refills its
    // layout, so the same container lives as long as the sheet.
    m_sections = new QWidget;
    m_sectionsLayout = new QVBoxLayout(m_sections);
    m_sectionsLayout->setContentsMargins(0, 0, 12, 0);
    m_sectionsLayout->setSpacing(16);
    scroll->setWidget(m_sections);
    layout->addWidget(scroll, 1);
    layout->addWidget(TextStyles::divider());

    auto *summary = new QVBoxLayout;
    summary->setSpacing(4);
    // Both labels start empty; refresh fills them from the blocker count.
    m_headline = TextStyles::label(QString(), TextStyle::headline);
    m_sentence = TextStyles::label(QString(), TextStyle::subheadline, TextColor::secondary);
    summary->addWidget(m_headline);
    summary->addWidget(m_sentence);
    layout->addLayout(summary);

    auto *footer = new QHBoxLayout;
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setAutoDefault(false);
    // Cancel goes to the base sheet's reject, the base that was constructed with cancelWorkflow,
    // rather than only closing this dialog.
    connect(m_cancel, &QPushButton::clicked, this, &FIAPWorkflowSheet::reject);
    footer->addWidget(m_cancel);
    footer->addStretch(1);
    m_continue = new QPushButton(QStringLiteral("Continue to Select Photographs\u2026"), this);
    m_continue->setDefault(true);
    // Continue only emits a signal; the sheet opens nothing itself, so whoever is connected
    // decides what comes next.
    connect(m_continue, &QPushButton::clicked, this, &FIAPApplicationPreflightSheet::continueRequested);
    footer->addWidget(m_continue);
    layout->addLayout(footer);

    // Changes to keys outside settings.photographer. are ignored, so unrelated settings don't
    // rebuild the sections.
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString &key) {
        if (key.startsWith(QStringLiteral("settings.photographer.")))
            refresh();
    });
    refresh();
}

QList<QList<FIAPPreflightCheck>> FIAPApplicationPreflightSheet::checkGroups() const
{
    return m_groups;
}

QString FIAPApplicationPreflightSheet::summaryHeadline() const
{
    return m_headline->text();
}

QString FIAPApplicationPreflightSheet::summarySentence() const
{
    return m_sentence->text();
}

void FIAPApplicationPreflightSheet::refresh()
{
    // A fresh builder is made each time from the current defaults and the fixed presentation.
    // Eligibility is judged against the current UTC time, so a refresh can change that group even
    // for an unrelated photographer setting.
    const FIAPApplicationPreflightBuilder builder = FIAPApplicationPreflightBuilder::make(m_defaults, m_presentation);
    m_groups = {builder.applicantChecks(), builder.eligibilityChecks(QDateTime::currentDateTimeUtc()),
                builder.evidenceChecks()};
    // One count spans all three groups, and it alone drives the summary text and whether Continue
    // is offered.
    m_blockers = FIAPApplicationPreflightBuilder::blockerCount(m_groups[0], m_groups[1], m_groups[2]);

    // Taking item 0 until none is left removes the old sections, dividers and the trailing
    // stretch. Deleting the widget too stops repeated refreshes from piling up hidden widgets. For
    // the stretch, widget() is null and deleting null does nothing.
    while (QLayoutItem *item = m_sectionsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Titles pair with m_groups by index, so their order must follow the order the groups are
    // built in above.
    const QStringList titles{QStringLiteral("Applicant details"), QStringLiteral("FIAP application eligibility"),
                             QStringLiteral("Application evidence readiness")};
    for (qsizetype i = 0; i < m_groups.size(); ++i) {
        // Dividers go only between sections, so three groups give two dividers.
        if (i > 0)
            m_sectionsLayout->addWidget(TextStyles::divider());
        m_sectionsLayout->addWidget(preflightCheckSection(titles[i], m_groups[i], m_sections));
    }
    // The stretch after the last section keeps the sections packed at the top when they are
    // shorter than the scroll area.
    m_sectionsLayout->addStretch(1);

    m_headline->setText(FIAPApplicationPreflightBuilder::summaryHeadline(m_blockers));
    m_sentence->setText(FIAPApplicationPreflightBuilder::summarySentence(m_blockers));
    // Continue needs zero blockers and a target distinction. With no target it stays hidden even
    // at zero blockers.
    m_continue->setVisible(m_blockers == 0 && m_presentation.targetDistinction.has_value());
}
