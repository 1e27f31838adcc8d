/*
 * A window-modal dialog of fixed size for reviewing calculated PSA Star progress on one path and
 * recording a formally awarded level. All state lives in m_review, which is built from the
 * entries, the starting path and the defaults. Widget edits are pushed into it, and two methods
 * read it back: showCalculated rebuilds the readiness, progress and evidence sections, and
 * showDraft resyncs the pickers, date controls, saved message and Save button. Each edit handler
 * calls the refresh its change needs. A listener on UserDefaults keys under the PSA rating prefix
 * reruns showCalculated, so the formal-award line follows the stored rating whichever code wrote
 * it.
 */
#include "distinctions/psa/PSAStarApplicationReviewSheet.h"

#include <QCheckBox>
#include <QComboBox>
#include "dates/DateField.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "distinctions/shared/FIAPPreflightCheckRow.h"
#include "distinctions/shared/LabelledValueRow.h"
#include "platform/AlertPresenter.h"
#include "platform/TextStyle.h"
#include "platform/UserDefaults.h"

namespace {

// Any changed defaults key that starts with this prefix makes the sheet rerun showCalculated.
const QString ratingKeyPrefix = QStringLiteral("settings.photographer.psa.");

// Takes items from index 0 until takeAt returns null, deleting each item's widget if it has one
// and then the item, so a rebuilt section does not pile onto the old one.
void clear(QVBoxLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            delete widget;
        delete item;
    }
}

// A section of the scrolling column: its title in the headline font over its content.
QVBoxLayout *section(QVBoxLayout *column, const QString &title)
{
    auto *box = new QVBoxLayout;
    box->setSpacing(10);
    QLabel *heading = TextStyles::label(title, TextStyle::headline);
    box->addWidget(heading);
    auto *content = new QVBoxLayout;
    content->setSpacing(8);
    box->addLayout(content);
    column->addLayout(box);
    // The caller gets the inner content layout rather than the box, so whatever it adds lands
    // under the heading.
    return content;
}

} // namespace

PSAStarApplicationReviewSheet::PSAStarApplicationReviewSheet(const QList<EntryModel *> &entries, PSAStarPath initialPath,
                                                             UserDefaults &defaults, QWidget *parent)
    : QDialog(parent), m_review(entries, initialPath, defaults), m_defaults(defaults)
{
    setObjectName(QStringLiteral("psaStarApplicationReviewSheet"));
    setWindowTitle(QStringLiteral("PSA Star Application Review"));
    // Window modality blocks input only to the parent's window, not to the whole application.
    setWindowModality(Qt::WindowModal);
    setFixedSize(700, 700);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(16);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(TextStyles::label(QStringLiteral("PSA Star Application Review"), TextStyle::title2,
                                        TextColor::primary, QFont::DemiBold));
    titles->addWidget(TextStyles::label(
        QStringLiteral("Review calculated PSA Star progress separately from the formally awarded PSA certificate level."),
        TextStyle::subheadline, TextColor::secondary));
    layout->addLayout(titles);

    auto *pathRow = new QHBoxLayout;
    pathRow->setSpacing(8);
    auto *pathLabel = new QLabel(QStringLiteral("PSA Star Path"));
    pathRow->addWidget(pathLabel);
    m_pathPicker = new QComboBox;
    m_pathPicker->setObjectName(QStringLiteral("psaStarPath"));
    for (PSAStarPath path : PSAStarApplicationReview::offeredPaths())
        m_pathPicker->addItem(displayName(path), rawValue(path));
    // The starting index is the selected path's position in offeredPaths. If that path is not
    // offered, indexOf gives -1 and the combo shows no current item.
    m_pathPicker->setCurrentIndex(int(PSAStarApplicationReview::offeredPaths().indexOf(m_review.selectedPath())));
    pathLabel->setBuddy(m_pathPicker);
    pathRow->addWidget(m_pathPicker);
    pathRow->addStretch(1);
    layout->addLayout(pathRow);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("psaReviewScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Keeping the vertical bar always on keeps the viewport width steady as sections grow or
    // shrink; the 8 px right margin below keeps content clear of the bar.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(16);
    // Readiness and evidence are bare layouts because preflightCheckSection adds its own title;
    // progress uses section() to get a heading.
    m_readiness = new QVBoxLayout;
    column->addLayout(m_readiness);
    column->addWidget(TextStyles::divider());
    m_progress = section(column, QStringLiteral("Calculated Progress"));
    column->addWidget(TextStyles::divider());
    m_evidence = new QVBoxLayout;
    column->addLayout(m_evidence);
    column->addWidget(TextStyles::divider());

    QVBoxLayout *form = section(column, QStringLiteral("Record Formal PSA Award"));
    auto *levelRow = new QHBoxLayout;
    levelRow->setSpacing(8);
    auto *levelLabel = new QLabel(QStringLiteral("Awarded level"));
    levelRow->addWidget(levelLabel);
    m_levelPicker = new QComboBox;
    m_levelPicker->setObjectName(QStringLiteral("psaAwardedLevel"));
    // Items follow allCases order, so a picker index equals a position in allCases; the activated
    // handler and showDraft both rely on this.
    for (PSAFormalAwardLevel level : allCases<PSAFormalAwardLevel>())
        m_levelPicker->addItem(PSAStarApplicationReview::label(level), rawValue(level));
    levelLabel->setBuddy(m_levelPicker);
    levelRow->addWidget(m_levelPicker);
    levelRow->addStretch(1);
    form->addLayout(levelRow);
    m_dateToggle = new QCheckBox(QStringLiteral("Certificate / award date known"));
    m_dateToggle->setObjectName(QStringLiteral("psaAwardDateKnown"));
    form->addWidget(m_dateToggle);
    m_dateRow = new QWidget;
    auto *dateLayout = new QHBoxLayout(m_dateRow);
    dateLayout->setContentsMargins(0, 0, 0, 0);
    dateLayout->setSpacing(8);
    auto *dateLabel = new QLabel(QStringLiteral("Award date"));
    dateLayout->addWidget(dateLabel);
    m_dateField = new DateField;
    m_dateField->setObjectName(QStringLiteral("psaAwardDate"));
    m_dateField->setMinimumDate(QDate(100, 1, 1));
    m_dateField->setMaximumDate(QDate(9999, 12, 31));
    dateLabel->setBuddy(m_dateField);
    dateLayout->addWidget(m_dateField->withMessage(), 1);
    form->addWidget(m_dateRow);
    m_savedMessage = TextStyles::label(QString(), TextStyle::caption, TextColor::secondary);
    m_savedMessage->setObjectName(QStringLiteral("psaSavedMessage"));
    form->addWidget(m_savedMessage);
    column->addStretch(1);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    layout->addWidget(TextStyles::divider());
    auto *footer = new QHBoxLayout;
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"));
    // Cancel never becomes the default button when it has focus, so Return keeps going to Save.
    m_cancelButton->setAutoDefault(false);
    footer->addWidget(m_cancelButton);
    footer->addStretch(1);
    m_saveButton = new QPushButton(QStringLiteral("Save PSA Rating"));
    footer->addWidget(m_saveButton);
    layout->addLayout(footer);
    // Made the default once it is in the dialog, which then draws it so and gives it Return.
    m_saveButton->setDefault(true);

    // activated fires only for user choices, not for the setCurrentIndex calls in showDraft.
    // Changing the path changes the calculated figures, so both refreshes run. The bounds check
    // ignores an index outside the offered paths.
    connect(m_pathPicker, &QComboBox::activated, this, [this](int index) {
        const QList<PSAStarPath> paths = PSAStarApplicationReview::offeredPaths();
        if (index < 0 || index >= paths.size())
            return;
        m_review.selectPath(paths.at(index));
        showCalculated();
        showDraft();
    });
    // The level affects only the draft, so the calculated sections are left as they are.
    connect(m_levelPicker, &QComboBox::activated, this, [this](int index) {
        const QList<PSAFormalAwardLevel> &levels = allCases<PSAFormalAwardLevel>();
        if (index < 0 || index >= levels.size())
            return;
        m_review.setDraftAwardedLevel(levels.at(index));
        showDraft();
    });
    // toggled also fires on programmatic setChecked, which is why showDraft blocks this box's
    // signals while it syncs it.
    connect(m_dateToggle, &QCheckBox::toggled, this, [this](bool known) {
        m_review.setHasAwardDate(known);
        showDraft();
    });
    connect(m_dateField, &QDateEdit::dateChanged, this, [this](QDate day) {
        m_review.setDraftAwardDay(day);
        showDraft();
    });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Saves through the review and then refreshes both parts. If saving writes a key under the
    // rating prefix, the defaults listener reruns showCalculated as well.
    connect(m_saveButton, &QPushButton::clicked, this, [this] {
        m_review.saveRating();
        showCalculated();
        showDraft();
    });
    // The formal award line shows the stored rating, whoever wrote it.
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString &key) {
        if (key.startsWith(ratingKeyPrefix))
            showCalculated();
    });

    showCalculated();
    showDraft();
}

QString PSAStarApplicationReviewSheet::unsavedChangesSubject() const
{
    // Names the selected path by its raw value, e.g. "the PSA rating for " followed by that value.
    return QStringLiteral("the PSA rating for ") + rawValue(m_review.selectedPath());
}

bool PSAStarApplicationReviewSheet::saveUnsavedChanges(AlertPresenter &alerts)
{
    // When the review reports that saving is disabled, the user gets a critical alert naming the
    // path and the draft level, and false is returned without saving. Otherwise the rating is
    // saved, the sheet refreshes and true is returned.
    if (m_review.isSaveDisabled()) {
        alerts.showCriticalAlert(QStringLiteral("PSA Rating Could Not Be Saved"),
                                 QStringLiteral("The records of ") + rawValue(m_review.selectedPath()) +
                                     QStringLiteral(" do not support the rating ") +
                                     PSAStarApplicationReview::label(m_review.draftAwardedLevel()) +
                                     QStringLiteral("."));
        return false;
    }
    m_review.saveRating();
    showCalculated();
    showDraft();
    return true;
}

void PSAStarApplicationReviewSheet::setEntries(const QList<EntryModel *> &entries)
{
    // The new entries change the calculated progress and may change what can be saved, so both
    // parts refresh.
    m_review.setEntries(entries);
    showCalculated();
    showDraft();
}

void PSAStarApplicationReviewSheet::showCalculated()
{
    // Each section is cleared before it is refilled, in the order readiness, progress, evidence;
    // progress rows use a 190 px label column.
    clear(m_readiness);
    m_readiness->addWidget(
        preflightCheckSection(QStringLiteral("Readiness"), {m_review.eligibilityCheck(), m_review.formalAwardCheck()}));
    clear(m_progress);
    for (const PSAStarApplicationReview::ProgressRow &row : m_review.progressRows())
        m_progress->addWidget(labelledValueRow(row.label, row.value, 190));
    clear(m_evidence);
    m_evidence->addWidget(preflightCheckSection(QStringLiteral("Evidence"), m_review.evidenceChecks()));
}

void PSAStarApplicationReviewSheet::showDraft()
{
    // Each QSignalBlocker lasts until the method returns, so setting these widgets does not run
    // the edit handlers and push values back into the review.
    const QSignalBlocker pathBlocker(m_pathPicker);
    m_pathPicker->setCurrentIndex(int(PSAStarApplicationReview::offeredPaths().indexOf(m_review.selectedPath())));
    const QSignalBlocker levelBlocker(m_levelPicker);
    m_levelPicker->setCurrentIndex(int(allCases<PSAFormalAwardLevel>().indexOf(m_review.draftAwardedLevel())));
    const QSignalBlocker toggleBlocker(m_dateToggle);
    m_dateToggle->setChecked(m_review.hasAwardDate());
    // The date row is shown only while the review says the award date is known.
    m_dateRow->setVisible(m_review.hasAwardDate());
    const QSignalBlocker dateBlocker(m_dateField);
    // The stored date-time is converted to local time before its date is taken, so the field shows
    // the local calendar day.
    m_dateField->setDate(m_review.draftAwardDate().toLocalTime().date());
    m_savedMessage->setText(m_review.savedMessage());
    // The saved message is hidden while its text is empty, so it leaves no blank line in the form.
    m_savedMessage->setVisible(!m_review.savedMessage().isEmpty());
    m_saveButton->setEnabled(!m_review.isSaveDisabled());
}

QStringList PSAStarApplicationReviewSheet::checkTexts() const
{
    QStringList texts;
    // Gathers the message of every FIAPPreflightCheckRow below the sheet, each followed by its
    // detail when it has one, in findChildren order.
    for (const FIAPPreflightCheckRow *row : findChildren<FIAPPreflightCheckRow *>()) {
        texts.append(row->check().message);
        if (row->check().detail)
            texts.append(*row->check().detail);
    }
    return texts;
}
