/*
 * Builds a fixed-size, window-modal dialog that shows three sections of checks computed from the
 * review snapshot in a scroll area, followed by Cancel and Generate buttons. Cancel rejects the
 * dialog. Generate only calls the action it was given and never closes the dialog here, so closing
 * is left to that action. The snapshot is held by value and exposed through review().
 */
#include "distinctions/gpu/GPUCrownApplicationReviewSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "distinctions/shared/FIAPPreflightCheckRow.h"
#include "platform/TextStyle.h"
#include "workspaces/distinctions/gpu/GPUCrownReviewChecks.h"

GPUCrownApplicationReviewSheet::GPUCrownApplicationReviewSheet(const GPUCrownApplicationReviewSnapshot &review,
                                                               std::function<void()> generateWorkbook, QWidget *parent)
    : QDialog(parent), m_review(review)
{
    setObjectName(QStringLiteral("gpuCrownApplicationReviewSheet"));
    setWindowTitle(QStringLiteral("GPU Crown Application Review"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(680, 700);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(16);
    auto *header = new QVBoxLayout;
    header->setSpacing(4);
    header->addWidget(
        TextStyles::label(QStringLiteral("GPU Crown Application Review"), TextStyle::title2, TextColor::primary, QFont::DemiBold));
    header->addWidget(TextStyles::label(QStringLiteral("Review the applicant details, evidence counts and GPU application "
                                                       "timing notes before generating the workbook."),
                                        TextStyle::subheadline, TextColor::secondary));
    column->addLayout(header);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("checkSections"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The vertical bar is always shown, so the width of the contents does not jump when the
    // sections grow past the view. The 8 px right margin below keeps the rows clear of it.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setMinimumHeight(360);
    auto *sections = new QWidget;
    auto *sectionColumn = new QVBoxLayout(sections);
    sectionColumn->setContentsMargins(0, 0, 8, 0);
    sectionColumn->setSpacing(16);
    // All three sections are derived from the same snapshot in a fixed order, separated by
    // dividers, with a stretch at the end to pin them to the top.
    sectionColumn->addWidget(
        preflightCheckSection(QStringLiteral("Applicant and membership"), GPUCrownReviewChecks::applicantChecks(review)));
    sectionColumn->addWidget(TextStyles::divider());
    sectionColumn->addWidget(
        preflightCheckSection(QStringLiteral("Workbook readiness"), GPUCrownReviewChecks::workbookReadinessChecks(review)));
    sectionColumn->addWidget(TextStyles::divider());
    sectionColumn->addWidget(preflightCheckSection(QStringLiteral("Application-rule warnings"),
                                                   GPUCrownReviewChecks::applicationRuleChecks(review)));
    sectionColumn->addStretch(1);
    scroll->setWidget(sections);
    column->addWidget(scroll, 1);
    column->addWidget(TextStyles::divider());

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Created without a parent. Adding it to the layout reparents it to the dialog.
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    // Cancel never becomes the default on focus, so Return stays with Generate.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel);
    m_generate = new QPushButton(QStringLiteral("Generate GPU Crown Workbook…"));
    m_generate->setObjectName(QStringLiteral("generateWorkbookButton"));
    // The action closes the sheet itself, through the window that presented it.
    connect(m_generate, &QPushButton::clicked, this, [generateWorkbook] {
        if (generateWorkbook)
            generateWorkbook();
    });
    buttons->addWidget(m_generate);
    column->addLayout(buttons);
    // Made the default once it is in the dialog, which then draws it so and gives it Return.
    m_generate->setDefault(true);
}
