#pragma once

// The detail column of the Help and Quick Start windows: a vertical scroll view on the window
// background holding one page, its blocks 22 apart in a column of limited width at the top
// leading corner. The page's widgets are built when it is shown and dropped when another is.

#include <QScrollArea>
#include <optional>

#include "workspaces/help/HelpPage.h"
#include "workspaces/help/HelpPageError.h"

class HelpPageView : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int blockSpacing = 22;
    static constexpr int horizontalPadding = 34;
    static constexpr int verticalPadding = 30;

    explicit HelpPageView(int maximumColumnWidth, QWidget *parent = nullptr);

    // Shows the page, or the error's sentence in its place when the page could not be read.
    void showPage(const std::optional<HelpPage> &page, const HelpPageError &error);

    // The name of the page shown; empty while an error is shown.
    const QString &pageName() const { return m_pageName; }
    // The column holding the blocks, one widget per block.
    QWidget *pageColumn() const { return m_column; }

private:
    int m_maximumColumnWidth;
    QString m_pageName;
    QWidget *m_column = nullptr;
};
