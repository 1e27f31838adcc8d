/*
 * Builds the help page view. The constructor sets up a borderless scroll area that scrolls only
 * vertically over the window background, and showPage replaces its whole content on each call.
 * Each call makes a fresh content widget with padded margins, a row holding the width-limited
 * block column, and a bottom stretch. setWidget makes the scroll area destroy the previous
 * content, so m_column always points into the page now shown.
 */
#include "help/HelpPageView.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

#include "help/HelpBlockWidgets.h"

HelpPageView::HelpPageView(int maximumColumnWidth, QWidget *parent)
    : QScrollArea(parent), m_maximumColumnWidth(maximumColumnWidth)
{
    setObjectName(QStringLiteral("helpPageView"));
    setFrameShape(QFrame::NoFrame);
    // A resizable widget follows the viewport's width, which is what lets the column's maximum
    // width and the text wrapping take effect.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setBackgroundRole(QPalette::Window);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
}

void HelpPageView::showPage(const std::optional<HelpPage> &page, const HelpPageError &error)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("helpPageContent"));
    content->setBackgroundRole(QPalette::Window);
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    outer->setSpacing(0);
    auto *line = new QHBoxLayout;
    line->setSpacing(0);
    outer->addLayout(line);
    // The stretch takes all spare height, so a short page stays at the top instead of spreading
    // its blocks downwards.
    outer->addStretch(1);

    m_column = new QWidget;
    m_column->setObjectName(QStringLiteral("helpPageColumn"));
    m_column->setMaximumWidth(m_maximumColumnWidth);
    auto *blocks = new QVBoxLayout(m_column);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(blockSpacing);
    // The column takes the width up to its maximum; anything beyond stays empty on the right.
    line->addWidget(m_column, 1);
    line->addStretch(0);

    if (page) {
        m_pageName = page->name;
        for (const HelpBlock &block : page->blocks) {
            // Tables and tag rows keep their own width; every other block spans the column.
            const bool ownWidth = block.kind == HelpBlockKind::shortcutTable;
            blocks->addWidget(HelpBlockWidgets::create(block), 0, ownWidth ? Qt::AlignLeft : Qt::Alignment());
        }
    } else {
        m_pageName.clear();
        // The error's sentence is shown as an ordinary paragraph in the same column a page would
        // use.
        blocks->addWidget(HelpBlockWidgets::paragraph(error.description()));
    }

    setWidget(content);
    // The new page starts at its top rather than at the previous page's scroll offset.
    verticalScrollBar()->setValue(0);
}
