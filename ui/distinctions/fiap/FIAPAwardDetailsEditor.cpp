/*
 * Edits an FIAPAwardDetailsDraft through a small form: two pickers and a date field change the
 * draft, and only save writes it to UserDefaults. The draft's showsAwardDate decides whether the
 * date row or the first-target row is shown, and showFields runs again after every change to the
 * awarded choice. Cancel rejects without writing; save and saveUnsavedChanges both write and then
 * accept.
 */
#include "distinctions/fiap/FIAPAwardDetailsEditor.h"

#include <QComboBox>
#include "dates/DateField.h"
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/TextStyle.h"
#include "platform/UserDefaults.h"

namespace {

// Each item shows its label and carries its tag as item data. The slots read the tag back through
// itemData, so the draft receives tags, never labels.
QComboBox *picker(const QList<FIAPAwardDetailsDraft::Option> &options, const QString &current, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    for (const FIAPAwardDetailsDraft::Option &option : options)
        combo->addItem(option.label, option.tag);
    // A stored text that names no option shows no selection.
    combo->setCurrentIndex(FIAPAwardDetailsDraft::optionIndex(options, current));
    return combo;
}

} // namespace

FIAPAwardDetailsEditor::FIAPAwardDetailsEditor(UserDefaults &defaults, const QDateTime &now, QWidget *parent)
    : QDialog(parent), m_defaults(defaults), m_draft(defaults, now)
{
    setObjectName(QStringLiteral("fiapAwardDetailsEditor"));
    setWindowTitle(QStringLiteral("FIAP Application Details"));
    // Window-modal: it blocks only the window it is opened over, not the whole application.
    setWindowModality(Qt::WindowModal);
    setFixedWidth(430);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(18);
    QLabel *title = TextStyles::label(QStringLiteral("FIAP Application Details"), TextStyle::headline);
    layout->addWidget(title);

    auto *group = new QFrame(this);
    group->setObjectName(QStringLiteral("fiapAwardForm"));
    group->setFrameShape(QFrame::StyledPanel);
    m_form = new QFormLayout(group);
    m_form->setContentsMargins(12, 12, 12, 12);
    m_form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    m_awarded = picker(FIAPAwardDetailsDraft::awardedDistinctionOptions(), m_draft.draftAwardedDistinctionRawValue(), group);
    m_form->addRow(QStringLiteral("Awarded distinction"), m_awarded);
    m_date = new DateField(group);
    // The draft holds a point in time; the field shows that point's local calendar day.
    m_date->setDate(m_draft.draftAwardDate().toLocalTime().date());
    // showFields hides and shows this row by the widget that withMessage() returns.
    m_form->addRow(QStringLiteral("Award / diploma date"), m_date->withMessage());
    m_firstTarget = picker(FIAPAwardDetailsDraft::firstApplicationTargetOptions(),
                           m_draft.draftFirstApplicationTargetRawValue(), group);
    m_form->addRow(QStringLiteral("First application target"), m_firstTarget);
    layout->addWidget(group);

    auto *buttons = new QHBoxLayout;
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setAutoDefault(false);
    m_save = new QPushButton(QStringLiteral("Save"), this);
    m_save->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);

    // activated fires only on a user's choice, not on the setCurrentIndex in picker, so building
    // the form puts nothing into the draft.
    connect(m_awarded, &QComboBox::activated, this, [this](int index) {
        m_draft.setDraftAwardedDistinctionRawValue(m_awarded->itemData(index).toString());
        // A different awarded distinction can switch between the date row and the first-target
        // row.
        showFields();
    });
    connect(m_firstTarget, &QComboBox::activated, this, [this](int index) {
        // The first target affects no row visibility, so showFields isn't needed here.
        m_draft.setDraftFirstApplicationTargetRawValue(m_firstTarget->itemData(index).toString());
    });
    // Only the day changes; the time of day of the draft stays.
    connect(m_date, &QDateEdit::userDateChanged, this, [this](QDate day) { m_draft.pickAwardDay(day); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &FIAPAwardDetailsEditor::save);
    // Sets the first row visibility from the draft as loaded.
    showFields();
}

bool FIAPAwardDetailsEditor::isShowingAwardDate() const
{
    return m_draft.showsAwardDate();
}

void FIAPAwardDetailsEditor::showFields()
{
    const bool date = m_draft.showsAwardDate();
    // After this, exactly one of the two rows is visible.
    m_form->setRowVisible(m_date->withMessage(), date);
    m_form->setRowVisible(m_firstTarget, !date);
    // The height follows whichever row is visible, while the width stays fixed at 430.
    adjustSize();
}

void FIAPAwardDetailsEditor::save()
{
    // The settings are written before accept, so anything reacting to acceptance already sees the
    // new values.
    m_draft.save(m_defaults);
    accept();
}

bool FIAPAwardDetailsEditor::saveUnsavedChanges(AlertPresenter &)
{
    // Always answers true, since writing settings is treated as unable to fail; the alerts
    // argument goes unused.
    save();
    return true;
}
