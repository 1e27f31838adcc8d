/*
 * Builds the Salon Details form and keeps it in step with the fields held by the SalonDetailState.
 * The form has a general row (country, scope and closing date), a two-column grid of patronage
 * check boxes with reference fields, and a notes box. Each user change writes straight into those
 * fields and emits edited. refresh copies the fields back into the widgets and decides which
 * controls are enabled. While refresh runs, m_refreshing is raised so that signals fired by its
 * own widget updates are not written back as user edits. Patronage check boxes go through the
 * state's setPatronage, and any removal request it returns is passed on as
 * patronageRemovalRequested.
 */
#include "salons/SalonDetailsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include "dates/DateField.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "models/Country.h"
#include "platform/ElidingComboBox.h"
#include "platform/TextStyle.h"
#include "workspaces/salons/SalonDetailState.h"

namespace {

// One cell of the patronage grid: the patronage it controls, the check box title (also used in
// both widgets' object names), and the reference field's placeholder and fixed width.
struct PatronageCell {
    Patronage patronage;
    const char *title;
    const char *placeholder;
    int fieldWidth;
};

// Rows of two cells: FIAP | GPU, PSA | BPE, IAAP | UKICPG.
const PatronageCell cells[] = {
    {Patronage::fiap, "FIAP", "FIAP Number", 150},        {Patronage::gpu, "GPU", "GPU Number", 150},
    {Patronage::psa, "PSA", "PSA Number", 150},           {Patronage::bpe, "BPE", "Club or organiser", 220},
    {Patronage::iaap, "IAAP", "IAAP Number", 150},        {Patronage::ukicpg, "UKICPG", "UKICPG Reference", 150},
};

// Right-aligned label placed before a field, so its text ends next to that field; the minimum
// width gives the label a fixed floor, so the field after it starts at least that far along the
// row.
QLabel *trailingLabel(const QString &text, int width)
{
    auto *label = new QLabel(text);
    label->setMinimumWidth(width);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

// Stacks the general row, the patronage grid and the notes with dividers between them, then calls
// refresh so the widgets show the state's fields from the start.
SalonDetailsForm::SalonDetailsForm(SalonDetailState &state, QWidget *parent) : QWidget(parent), m_state(state)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(makeGeneralRow());
    layout->addWidget(TextStyles::divider());
    layout->addWidget(makePatronageGrid());
    layout->addWidget(TextStyles::divider());
    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(QStringLiteral("salonNotesField"));
    m_notes->setPlaceholderText(QStringLiteral("Notes"));
    // Tab leaves the notes instead of inserting a tab character.
    m_notes->setTabChangesFocus(true);
    // The event filter turns a plain Return into submitRequested rather than a new line.
    m_notes->installEventFilter(this);
    // The notes are between two and four text lines high plus 12 pixels; with a 16-pixel line
    // spacing that is 44 to 76 pixels.
    const int line = m_notes->fontMetrics().lineSpacing();
    m_notes->setMinimumHeight(line * 2 + 12);
    m_notes->setMaximumHeight(line * 4 + 12);
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged also fires when refresh calls setPlainText, so this check keeps a refresh
        // from writing the same text back and emitting edited.
        if (m_refreshing)
            return;
        m_state.fields().notes = m_notes->toPlainText();
        Q_EMIT edited();
    });
    layout->addWidget(m_notes);
    refresh();
}

QWidget *SalonDetailsForm::makeGeneralRow()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(trailingLabel(QStringLiteral("Country"), 60));
    m_country = new QComboBox;
    m_country->setObjectName(QStringLiteral("countryPicker"));
    m_country->setFixedWidth(170);
    // The first item carries an empty string as its data; refresh selects it whenever countryOf
    // finds no country for the stored value.
    m_country->addItem(QStringLiteral("Not selected"), QString());
    for (const Country &country : Country::allCases())
        m_country->addItem(country.rawValue(), country.rawValue());
    m_country->setMaxVisibleItems(20);
    // activated fires only on a user's choice, not on setCurrentIndex in refresh, so this handler
    // needs no m_refreshing check.
    connect(m_country, &QComboBox::activated, this, [this](int index) {
        // Choosing Not selected stores the empty string.
        m_state.fields().countryValue = m_country->itemData(index).toString();
        Q_EMIT edited();
    });
    layout->addWidget(m_country);
    layout->addWidget(trailingLabel(QStringLiteral("Salon Scope"), 70));
    m_scope = new QComboBox;
    m_scope->setObjectName(QStringLiteral("scopePicker"));
    m_scope->setFixedWidth(130);
    for (IAAPEventType scope : allCases<IAAPEventType>())
        m_scope->addItem(rawValue(scope), static_cast<int>(scope));
    connect(m_scope, &QComboBox::activated, this, [this](int index) {
        chooseScope(m_state.fields(), static_cast<IAAPEventType>(m_scope->itemData(index).toInt()));
        Q_EMIT edited();
    });
    layout->addWidget(m_scope);
    layout->addStretch(1);
    // The closing date has a row of its own: with the desktop's fonts the row would not fit the
    // main column's narrowest width.
    auto *dateRow = new QHBoxLayout;
    dateRow->setContentsMargins(0, 0, 0, 0);
    dateRow->setSpacing(10);
    m_closingKnown = new QCheckBox(QStringLiteral("Closing date known"));
    m_closingKnown->setObjectName(QStringLiteral("closingDateKnown"));
    // toggled also fires when refresh calls setChecked, hence the guard.
    connect(m_closingKnown, &QCheckBox::toggled, this, [this](bool on) {
        if (m_refreshing)
            return;
        auto &closing = m_state.fields().closingDate;
        // Turning the box on keeps an existing date, or sets the current UTC instant if there is
        // none; turning it off clears the date.
        if (on && !closing)
            closing = QDateTime::currentDateTimeUtc();
        else if (!on)
            closing.reset();
        // refresh shows or hides the date field and sets its day to match the new value.
        refresh();
        Q_EMIT edited();
    });
    dateRow->addSpacing(70);
    dateRow->addWidget(m_closingKnown);
    m_closingDate = new DateField;
    m_closingDate->setObjectName(QStringLiteral("closingDateField"));
    m_closingDate->setFixedWidth(145);
    connect(m_closingDate, &QDateEdit::dateChanged, this, [this](const QDate &date) {
        // Only an existing closing date is edited; with none (box off) a date change is ignored,
        // as is the setDate made by refresh.
        if (m_refreshing || !m_state.fields().closingDate)
            return;
        // Keeps the time of day of the stored instant; only the day is picked.
        QDateTime local = m_state.fields().closingDate->toLocalTime();
        local.setDate(date);
        m_state.fields().closingDate = local.toUTC();
        Q_EMIT edited();
    });
    // The reason a typed date was refused stays beside the field, on the row's free width.
    dateRow->addWidget(m_closingDate->withMessage(), 1);
    // The general row and the date row are stacked in one widget, which the constructor places in
    // the form.
    auto *rows = new QWidget;
    auto *rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(8);
    rowsLayout->addWidget(row);
    rowsLayout->addLayout(dateRow);
    return rows;
}

QWidget *SalonDetailsForm::makePatronageGrid()
{
    auto *grid = new QWidget;
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(28);
    layout->setVerticalSpacing(9);
    // index counts the cells so each can be placed by index / 2 (row) and index % 2 (column).
    int index = 0;
    for (const PatronageCell &cell : cells) {
        auto *cellWidget = new QWidget;
        auto *cellLayout = new QHBoxLayout(cellWidget);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->setSpacing(12);
        auto *box = new QCheckBox(QString::fromLatin1(cell.title));
        box->setObjectName(QStringLiteral("patronage.") + QString::fromLatin1(cell.title));
        box->setFixedWidth(90);
        auto *reference = new QLineEdit;
        reference->setObjectName(QStringLiteral("reference.") + QString::fromLatin1(cell.title));
        reference->setPlaceholderText(QString::fromLatin1(cell.placeholder));
        reference->setFixedWidth(cell.fieldWidth);
        cellLayout->addWidget(box);
        cellLayout->addWidget(reference);
        cellLayout->addStretch(1);
        // Copied into a local so the lambdas capture the patronage by value.
        const Patronage patronage = cell.patronage;
        // These maps let refresh and the accessors find each cell's widgets by patronage.
        m_boxes.insert(patronage, box);
        m_references.insert(patronage, reference);
        // clicked fires only on user interaction, so setChecked in refresh never reaches
        // patronageToggled.
        connect(box, &QCheckBox::clicked, this, [this, patronage](bool on) { patronageToggled(patronage, on); });
        // textEdited, unlike textChanged, is not emitted by the setText in refresh.
        connect(reference, &QLineEdit::textEdited, this, [this, patronage](const QString &text) {
            setPatronageReference(m_state.fields(), patronage, text);
            Q_EMIT edited();
        });
        // Example: the fifth cell (index 4, IAAP) goes to row 2, column 0.
        layout->addWidget(cellWidget, index / 2, index % 2);
        ++index;
    }
    // Empty column 2 takes the spare width, so the two cell columns keep their natural widths on
    // the left.
    layout->setColumnStretch(2, 1);
    return grid;
}

// The state decides the outcome of the toggle. refresh then shows the fields as they stand
// afterwards, including which boxes and references are enabled, before edited is emitted.
void SalonDetailsForm::patronageToggled(Patronage patronage, bool on)
{
    const auto request = m_state.setPatronage(patronage, on);
    refresh();
    Q_EMIT edited();
    // The removal request is passed on only after the form already shows the state's result.
    if (request)
        Q_EMIT patronageRemovalRequested(*request);
}

// Every programmatic change made here can fire a widget signal; m_refreshing stays true until the
// end so the handlers ignore them.
void SalonDetailsForm::refresh()
{
    m_refreshing = true;
    const SalonFields &fields = m_state.fields();
    const auto country = countryOf(fields.countryValue);
    // With no matching country, index 0 (Not selected) is shown.
    m_country->setCurrentIndex(country ? m_country->findData(country->rawValue()) : 0);
    // 170 wide, wider for a country whose name needs it.
    m_country->setFixedWidth(std::max(170, comboBoxWidthFor(*m_country, m_country->currentText())));
    m_scope->setCurrentIndex(m_scope->findData(static_cast<int>(displayedScope(fields))));
    m_scope->setEnabled(isScopePickerEnabled(fields));
    m_closingKnown->setChecked(fields.closingDate.has_value());
    // Hides the date field together with its message when there is no closing date.
    m_closingDate->withMessage()->setVisible(fields.closingDate.has_value());
    if (fields.closingDate)
        m_closingDate->setDate(fields.closingDate->toLocalTime().date());
    for (const PatronageCell &cell : cells) {
        QCheckBox *box = m_boxes.value(cell.patronage);
        QLineEdit *reference = m_references.value(cell.patronage);
        box->setChecked(patronageFlag(fields, cell.patronage));
        box->setEnabled(isPatronageToggleEnabled(fields, cell.patronage));
        // setText only when the text differs, so the field being typed in keeps its cursor.
        if (reference->text() != patronageReference(fields, cell.patronage))
            reference->setText(patronageReference(fields, cell.patronage));
        reference->setEnabled(isPatronageReferenceEnabled(fields, cell.patronage));
    }
    // The same check for the notes also avoids a needless textChanged.
    if (m_notes->toPlainText() != fields.notes)
        m_notes->setPlainText(fields.notes);
    m_refreshing = false;
}

bool SalonDetailsForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_notes && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only Return or Enter with no modifiers submits, and it is consumed so no line is added;
        // Shift+Return and other keys reach the editor.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            Q_EMIT submitRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
