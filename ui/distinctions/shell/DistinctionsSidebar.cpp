/*
 * Builds the sidebar: a header, a scrolling column with one FederationRowButton per
 * DistinctionsSection, and a "View" panel with one QToolButton per DistinctionsWorkspace. Both
 * lists are built and stored in allCases order. row, workspaceButton and setChoices find an entry
 * by its index in that order. Clicks only emit sectionChosen or workspaceChosen. The sidebar
 * changes its look only when setChoices is called, and setSummary fills each row's two lines.
 */
#include "distinctions/shell/DistinctionsSidebar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "distinctions/shared/DistinctionsStyle.h"
#include "distinctions/shell/FederationRowButton.h"
#include "distinctions/shared/RoundedPanel.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "workspaces/distinctions/shared/DistinctionsSummary.h"

namespace {

void styleWorkspaceButton(QToolButton *button, bool current)
{
    // The colours come from the application's palette: the button's own palette is the one its
    // previous style sheet set, white text included, and would carry the chosen look over to the
    // idle button.
    const QPalette palette = QApplication::palette(button);
    // The chosen button gets the accent fill with white text; an idle button gets the secondary
    // fill at 10 % with the window text colour.
    const QColor fill = current ? DistinctionsStyle::accentFill(palette) : DistinctionsStyle::secondaryFill(palette, 0.10);
    const QColor foreground = current ? QColor(Qt::white) : palette.color(QPalette::WindowText);
    // The alpha goes in as the colour's 0–255 integer, a form that Qt style sheets accept inside
    // rgba().
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 7px; background: rgba(%1,%2,%3,%4);"
                                         " color: %5; padding: 4px; }")
                              .arg(fill.red()).arg(fill.green()).arg(fill.blue()).arg(fill.alpha())
                              .arg(foreground.name()));
    // The icon is recoloured to match the text, using the symbol name stored as a property when
    // the button was made.
    button->setIcon(SymbolIcons::icon(button->property("symbol").toString(), foreground));
}

} // namespace

DistinctionsSidebar::DistinctionsSidebar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("distinctionsSidebar"));
    // The width stays fixed whatever the header or row texts measure.
    setFixedWidth(220);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_header = TextStyles::label(QString(), TextStyle::headline);
    m_header->setContentsMargins(12, 12, 12, 8);
    layout->addWidget(m_header);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Resizable content makes the rows take the scroll area's width, and with the horizontal bar
    // off, long texts cannot widen the column.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *rows = new QWidget(scroll);
    auto *rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(8, 0, 8, 8);
    rowsLayout->setSpacing(4);
    for (DistinctionsSection section : allCases<DistinctionsSection>()) {
        auto *row = new FederationRowButton(section, rows);
        // section is captured by value, so each row reports its own section.
        connect(row, &FederationRowButton::clicked, this, [this, section] { Q_EMIT sectionChosen(section); });
        rowsLayout->addWidget(row);
        m_rows.append(row);
    }
    // The stretch keeps the rows packed at the top when they are shorter than the scroll area.
    rowsLayout->addStretch(1);
    scroll->setWidget(rows);
    layout->addWidget(scroll, 1);

    RoundedPanel *switcher = new RoundedPanel(
        0, [](const QPalette &palette) { return DistinctionsStyle::quaternaryFill(palette, 0.1 / 0.25); },
        [](const QPalette &) { return QColor(Qt::transparent); }, this);
    auto *switchLayout = new QVBoxLayout(switcher);
    switchLayout->setContentsMargins(10, 10, 10, 10);
    switchLayout->setSpacing(5);
    switchLayout->addWidget(TextStyles::label(QStringLiteral("View"), TextStyle::caption, TextColor::secondary));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    for (DistinctionsWorkspace workspace : allCases<DistinctionsWorkspace>()) {
        auto *button = new QToolButton(switcher);
        button->setText(buttonLabel(workspace));
        // The symbol name is kept on the button so styleWorkspaceButton can redraw the icon in the
        // colour of each state.
        button->setProperty("symbol", systemImage(workspace));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFont(TextStyles::font(TextStyle::caption));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumHeight(48);
        button->setCursor(Qt::PointingHandCursor);
        // workspace is captured per button, and the click is only reported; the look changes once
        // setChoices comes back.
        connect(button, &QToolButton::clicked, this, [this, workspace] { Q_EMIT workspaceChosen(workspace); });
        buttons->addWidget(button);
        m_workspaceButtons.append(button);
    }
    switchLayout->addLayout(buttons);
    layout->addWidget(switcher);
}

void DistinctionsSidebar::setChoices(const DistinctionsChoices &choices)
{
    const DistinctionsWorkspace workspace = choices.workspace();
    m_header->setText(sidebarHeader(workspace));
    const DistinctionsSection section = choices.selectedSection();
    for (FederationRowButton *row : m_rows) {
        // The chosen row is the one whose section equals the stored selection; every other row is
        // cleared.
        row->setChosen(row->section() == section);
        // While League Tables is the workspace, every federation row is disabled, so a row cannot
        // be chosen there.
        row->setEnabled(workspace != DistinctionsWorkspace::leagueTables);
    }
    for (qsizetype i = 0; i < m_workspaceButtons.size(); ++i)
        styleWorkspaceButton(m_workspaceButtons[i], allCases<DistinctionsWorkspace>().at(i) == workspace);
}

void DistinctionsSidebar::setSummary(const DistinctionsSummary &summary)
{
    for (FederationRowButton *row : m_rows)
        row->setLines(summary.statusText(row->section()), summary.figureText(row->section()));
}

QString DistinctionsSidebar::headerText() const
{
    return m_header->text();
}

FederationRowButton *DistinctionsSidebar::row(DistinctionsSection section) const
{
    // QList::value returns nullptr for an index of -1 or out of range, so a section that is not in
    // the list gives null.
    return m_rows.value(allCases<DistinctionsSection>().indexOf(section));
}

QToolButton *DistinctionsSidebar::workspaceButton(DistinctionsWorkspace workspace) const
{
    return m_workspaceButtons.value(allCases<DistinctionsWorkspace>().indexOf(workspace));
}
