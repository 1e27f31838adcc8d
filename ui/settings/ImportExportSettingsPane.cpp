/*
 * Builds a pane of CSV import guidance, three buttons and a field-guide table. The copy button
 * puts the example header line on the clipboard. The create button asks the file panel presenter
 * for a path and writes an example CSV there, then reports a failure through the alert presenter
 * or the saved file to the panel presenter. The third button toggles the table through
 * setFieldGuideShown, which keeps m_showFieldGuide, the table's visibility, and the button's text
 * and chevron in step. That method uses m_guide and m_guideButton, so the constructor must create
 * both before its closing call to it.
 */
#include "settings/ImportExportSettingsPane.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/AlertPresenter.h"
#include "platform/FilePanelPresenter.h"
#include "platform/SymbolIcons.h"
#include "platform/TableViewColumnFitter.h"
#include "platform/TextStyle.h"
#include "settings/CSVFieldGuide.h"
#include "settings/CSVFieldGuideTableModel.h"
#include "settings/SettingsSection.h"

ImportExportSettingsPane::ImportExportSettingsPane(FilePanelPresenter &panels, AlertPresenter &alerts,
                                                   QWidget *parent)
    : QWidget(parent), m_panels(panels), m_alerts(alerts)
{
    auto *layout = new QVBoxLayout(this);
    // The outer layout has no margins; the form and the guide each set side margins of 20, so
    // their contents line up.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    auto *form = new QWidget;
    auto *formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(20, 6, 20, 0);
    auto *section = new SettingsSection(
        QStringLiteral("CSV Import Guidance"),
        QStringLiteral(
            "Required columns are Image Title and Salon Name. Blank Image Type becomes PI; blank Status "
            "becomes Pending. Supported date formats are yyyy-MM-dd and dd/MM/yyyy."));
    auto *guidance = new QLabel(QStringLiteral("One CSV row represents one salon entry. Column order does "
                                               "not matter; Velorine matches by column heading. "
                                               "Export or save as UTF-8 CSV. Unknown extra columns are "
                                               "ignored, and all records are previewed before "
                                               "import."));
    guidance->setWordWrap(true);
    TextStyles::apply(guidance, TextStyle::body, TextColor::secondary);
    section->addWideRow(guidance);

    auto *buttons = new QWidget;
    auto *buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    auto *copyButton = new QPushButton(QStringLiteral("Copy Example CSV Header"));
    connect(copyButton, &QPushButton::clicked, this, &ImportExportSettingsPane::copyExampleHeader);
    auto *createButton = new QPushButton(QStringLiteral("Create Example CSV\u2026"));
    connect(createButton, &QPushButton::clicked, this, &ImportExportSettingsPane::createExampleCSV);
    m_guideButton = new QPushButton;
    m_guideButton->setObjectName(QStringLiteral("fieldGuideButton"));
    // The toggle flips the stored flag rather than reading the table's visibility, which reports
    // false whenever the pane itself is hidden.
    connect(m_guideButton, &QPushButton::clicked, this, [this] { setFieldGuideShown(!m_showFieldGuide); });
    buttonsLayout->addWidget(copyButton);
    buttonsLayout->addWidget(createButton);
    buttonsLayout->addWidget(m_guideButton);
    buttonsLayout->addStretch(1);
    section->addWideRow(buttons);
    formLayout->addWidget(section);
    layout->addWidget(form);

    m_guide = new QWidget;
    auto *guideLayout = new QVBoxLayout(m_guide);
    guideLayout->setContentsMargins(20, 0, 20, 18);
    auto *table = new QTableView;
    table->setObjectName(QStringLiteral("fieldGuideTable"));
    // The model is parented to the table, so Qt deletes it with the table.
    table->setModel(new CSVFieldGuideTableModel(table));
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab passes on to the pane's other controls; the arrows move between rows.
    table->setTabKeyNavigation(false);
    table->setAlternatingRowColors(true);
    // The field, requirement and example take what their texts need; the mapping note takes the
    // rest and wraps, and its row grows with it.
    table->setWordWrap(true);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView *header = table->horizontalHeader();
    // A minimum section size of 1 lets the fitter below set any width, however narrow.
    header->setMinimumSectionSize(1);
    header->setDefaultAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    // Rows take the height of their wrapped note, so a long mapping note makes its row taller.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->setMinimumHeight(190);
    TableViewColumnFitter::Column note;
    note.fills = true;
    note.minimum = 200;
    note.maximumLines = 3;
    (new TableViewColumnFitter(*table, {{}, {}, {}, note}))->measure();
    guideLayout->addWidget(table);
    // While shown, the guide takes the spare height through its stretch factor of 1; while it is
    // hidden, the trailing stretch keeps the form at the top.
    layout->addWidget(m_guide, 1);
    layout->addStretch(0);

    // The guide starts shown; this call also gives the button its first text and icon, since it
    // was created without them.
    setFieldGuideShown(true);
}

void ImportExportSettingsPane::copyExampleHeader()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(CSVFieldGuide::exampleHeaderLine());
}

void ImportExportSettingsPane::createExampleCSV()
{
    SavePanelRequest request;
    request.title = QStringLiteral("Create Example CSV");
    request.prompt = QStringLiteral("Create");
    request.suggestedName = CSVFieldGuide::suggestedFileName();
    request.canCreateDirectories = true;
    const std::optional<QString> path = m_panels.runSavePanel(request);
    // Nothing is written when the panel gives no path or an empty one.
    if (!path || path->isEmpty())
        return;
    // When a failure comes back, it is shown as an error alert, and the panel presenter is not
    // told of a saved file.
    if (const auto failure = CSVFieldGuide::writeExampleCSV(*path)) {
        m_alerts.showErrorAlert(QStringLiteral("Example CSV Could Not Be Created"), failure->description());
        return;
    }
    // fileSaved gets the same request that opened the panel, together with the chosen path.
    m_panels.fileSaved(request, *path);
}

void ImportExportSettingsPane::setFieldGuideShown(bool shown)
{
    m_showFieldGuide = shown;
    m_guide->setVisible(shown);
    m_guideButton->setText(shown ? QStringLiteral("Hide Field Guide") : QStringLiteral("Show Field Guide"));
    // The chevron is tinted with the pane's button-text colour as it stands at the moment of the
    // toggle.
    m_guideButton->setIcon(
        SymbolIcons::icon(shown ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"),
                          palette().color(QPalette::ButtonText)));
}
