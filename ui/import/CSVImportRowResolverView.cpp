/*
 * Builds the sheet that settles one row, then keeps its controls and the resolver state in step.
 * The constructor hands the row, all rows and its own copy of the resolution to the state. It
 * builds one form section for each section the state lists, then shows the stored values. Every
 * user action goes through write, which applies the change to the state, reshows the stored
 * picker, checkbox and date values with their signals quiet, and then emits the resolution. The
 * sheet has a fixed width, and its height comes from its laid-out texts at that width.
 */
#include "import/CSVImportRowResolverView.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include "dates/DateField.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "import/PickerOption.h"
#include "platform/TextStyle.h"
#include "platform/WrappingCheckBox.h"
#include "platform/WrappingText.h"

namespace {

// The fixed width passed to setFixedSize. The wrapping texts inside then decide the height.
constexpr int sheetWidth = 520;

// Row titles are fixed texts, shown as written.
QLabel *formLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QComboBox *picker(const QStringList &options)
{
    auto *combo = new QComboBox;
    combo->addItems(options);
    // The combo's size follows twelve characters of content, not its longest option, so a long
    // option cannot push the form wider than the fixed sheet.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(12);
    return combo;
}

} // namespace

CSVImportRowResolverView::CSVImportRowResolverView(const CSVImportRow &row, const QList<CSVImportRow> &rows,
                                                   const CSVImportReviewResolution &resolution, QWidget *parent)
    : QDialog(parent), m_resolution(resolution), m_state(row, rows, m_resolution)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(m_state.title());
    // build must come first: showStoredValues only sets the controls that build created, and it
    // skips the rest as null.
    build();
    showStoredValues();
    // The sheet keeps its width whatever its texts: they wrap, and the height follows them.
    QLayout *content = layout();
    // With word-wrapping labels the layout has height-for-width, so its height is measured at
    // exactly 520. Otherwise the size hint's height is used.
    setFixedSize(sheetWidth, content->hasHeightForWidth() ? content->totalHeightForWidth(sheetWidth)
                                                          : content->totalSizeHint().height());
}

CSVImportRowResolverView::~CSVImportRowResolverView() = default;

void CSVImportRowResolverView::build()
{
    // Passing this installs the layout on the dialog, which is what layout() returns later in the
    // constructor.
    auto *content = new QVBoxLayout(this);
    content->setContentsMargins(18, 18, 18, 18);
    content->setSpacing(14);

    QLabel *title = TextStyles::label(m_state.title(), TextStyle::title3, TextColor::primary, QFont::DemiBold);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    content->addWidget(title);
    // The issues quote the file's texts: a word longer than the line breaks inside itself.
    auto *issues = new WrappingText(m_state.issueLine());
    issues->setObjectName(QStringLiteral("issueLine"));
    TextStyles::apply(issues, TextStyle::body, TextColor::secondary);
    content->addWidget(issues);

    m_form = new QFormLayout;
    m_form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    m_form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    content->addLayout(m_form);

    // Each button's action runs through write, so a clear action also reshows the values and
    // reports the resolution. autoDefault is off so a focused button never takes Return from Done.
    // Every button is kept in m_buttons for lookup by title.
    const auto addButton = [this](const QString &text, const std::function<void()> &action) {
        auto *button = new QPushButton(text);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, action] { write(action); });
        m_buttons.append(button);
        return button;
    };
    // The first widget takes all the spare width and the second keeps its size hint, for example a
    // field with its Clear button beside it.
    const auto rowWith = [](QWidget *first, QWidget *second) {
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(first, 1);
        layout->addWidget(second);
        return row;
    };

    // Sections appear in the order the state lists them. Only the controls of listed sections are
    // created, and the rest stay null.
    for (CSVResolverSection section : m_state.sections()) {
        switch (section) {
        case CSVResolverSection::imageTitle:
            m_imageTitle = new QLineEdit(m_state.imageTitleText());
            // textEdited fires only for the user's typing, not for setText, so the setText in the
            // Clear Score action does not write a second time.
            connect(m_imageTitle, &QLineEdit::textEdited, this,
                    [this](const QString &text) { write([this, text] { m_state.setImageTitleText(text); }); });
            m_form->addRow(formLabel(QStringLiteral("Image Title")), m_imageTitle);
            break;
        case CSVResolverSection::salonName:
            m_salonName = new QLineEdit(m_state.salonNameText());
            connect(m_salonName, &QLineEdit::textEdited, this,
                    [this](const QString &text) { write([this, text] { m_state.setSalonNameText(text); }); });
            m_form->addRow(formLabel(QStringLiteral("Salon Name")), m_salonName);
            break;
        case CSVResolverSection::salon:
            m_salon = picker(m_state.salonOptions());
            // activated fires when the user makes a choice, even of the current option, and not
            // when showStoredValues sets the index.
            connect(m_salon, &QComboBox::activated, this,
                    [this](int index) { write([this, index] { m_state.chooseSalon(index); }); });
            m_form->addRow(formLabel(QStringLiteral("Salon")), m_salon);
            break;
        case CSVResolverSection::patronageConflict:
            m_conflict = picker(CSVImportRowResolverState::conflictOptions());
            connect(m_conflict, &QComboBox::activated, this,
                    [this](int index) { write([this, index] { m_state.chooseConflict(index); }); });
            m_form->addRow(formLabel(QStringLiteral("Patronage Conflict")), m_conflict);
            break;
        case CSVResolverSection::entryClass:
            m_entryClass = picker({});
            // The combo index is passed to chooseEntryClass unchanged, so the options here must
            // follow the order the state expects.
            for (EntryClass value : allCases<EntryClass>())
                entryClassPickerOption(m_entryClass, value);
            connect(m_entryClass, &QComboBox::activated, this,
                    [this](int index) { write([this, index] { m_state.chooseEntryClass(index); }); });
            m_form->addRow(formLabel(QStringLiteral("Entry Class")), m_entryClass);
            if (m_state.hasBulkMapping(CSVBulkMappingKind::entryClass)) {
                m_classMapping = new WrappingCheckBox(m_state.bulkMappingTitle(CSVBulkMappingKind::entryClass));
                connect(m_classMapping, &QCheckBox::clicked, this, [this](bool on) {
                    write([this, on] { m_state.setBulkMappingOn(CSVBulkMappingKind::entryClass, on); });
                });
                // An empty label puts the checkbox in the field column, under the picker.
                m_form->addRow(formLabel(QString()), m_classMapping);
            }
            break;
        case CSVResolverSection::imageType:
            m_imageType = picker(CSVImportRowResolverState::imageTypeOptions());
            connect(m_imageType, &QComboBox::activated, this,
                    [this](int index) { write([this, index] { m_state.chooseImageType(index); }); });
            m_form->addRow(formLabel(QStringLiteral("Image Type")), m_imageType);
            break;
        case CSVResolverSection::status:
            m_status = picker({});
            // Status options follow resultPickerOrder rather than allCases, and the index goes to
            // chooseStatus unchanged.
            for (EntryStatus value : resultPickerOrder())
                entryStatusPickerOption(m_status, value);
            connect(m_status, &QComboBox::activated, this,
                    [this](int index) { write([this, index] { m_state.chooseStatus(index); }); });
            m_form->addRow(formLabel(QStringLiteral("Status")), m_status);
            if (m_state.hasBulkMapping(CSVBulkMappingKind::status)) {
                m_statusMapping = new WrappingCheckBox(m_state.bulkMappingTitle(CSVBulkMappingKind::status));
                connect(m_statusMapping, &QCheckBox::clicked, this, [this](bool on) {
                    write([this, on] { m_state.setBulkMappingOn(CSVBulkMappingKind::status, on); });
                });
                m_form->addRow(formLabel(QString()), m_statusMapping);
            }
            break;
        case CSVResolverSection::score:
            m_score = new QLineEdit(m_state.scoreText());
            connect(m_score, &QLineEdit::textEdited, this,
                    [this](const QString &text) { write([this, text] { m_state.setScoreText(text); }); });
            m_form->addRow(formLabel(QStringLiteral("Score")),
                           rowWith(m_score, addButton(QStringLiteral("Clear Score"), [this] {
                               m_state.clearScore();
                               // showStoredValues does not touch text fields, so the cleared score
                               // is put back into the field here.
                               m_score->setText(m_state.scoreText());
                           })));
            break;
        case CSVResolverSection::psaPath:
            m_psaPath = picker(CSVImportRowResolverState::psaPathOptions());
            connect(m_psaPath, &QComboBox::activated, this,
                    [this](int index) { write([this, index] { m_state.choosePSAPath(index); }); });
            m_form->addRow(formLabel(QStringLiteral("PSA Path")),
                           rowWith(m_psaPath, addButton(QStringLiteral("Clear PSA Path"), [this] { m_state.clearPSAPath(); })));
            break;
        case CSVResolverSection::country:
            m_country = picker(CSVImportRowResolverState::countryOptions());
            connect(m_country, &QComboBox::activated, this,
                    [this](int index) { write([this, index] { m_state.chooseCountry(index); }); });
            m_form->addRow(formLabel(QStringLiteral("Country")),
                           rowWith(m_country, addButton(QStringLiteral("Clear Country"), [this] { m_state.clearCountry(); })));
            break;
        case CSVResolverSection::closingDate:
            m_closingDate = new DateField;
            // A day picked in the calendar is stored even when it is the day already shown.
            connect(m_closingDate->calendarWidget(), &QCalendarWidget::clicked, this,
                    [this](QDate day) { write([this, day] { m_state.setClosingDate(day); }); });
            connect(m_closingDate, &QDateEdit::userDateChanged, this,
                    [this](QDate day) { write([this, day] { m_state.setClosingDate(day); }); });
            m_form->addRow(formLabel(QStringLiteral("Closing Date")), m_closingDate->withMessage());
            // The clear button takes a form row of its own, under the date.
            m_form->addRow(formLabel(QString()), addButton(QStringLiteral("Clear Closing Date"), [this] { m_state.clearClosingDate(); }));
            break;
        }
    }

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    m_done = new QPushButton(QStringLiteral("Done"));
    connect(m_done, &QPushButton::clicked, this, [this] { finish(); });
    bottom->addWidget(m_done);
    content->addLayout(bottom);
    // Made the default once it is in the dialog, which then draws it so and gives it Return.
    m_done->setDefault(true);
}

QPushButton *CSVImportRowResolverView::button(const QString &title) const
{
    // A linear search that returns the first button whose text matches exactly. It returns null
    // when no shown section has such a button.
    for (QPushButton *candidate : m_buttons) {
        if (candidate->text() == title)
            return candidate;
    }
    return nullptr;
}

void CSVImportRowResolverView::write(const std::function<void()> &change)
{
    // Listeners hear of the change through resolutionChanged only after the controls show the
    // stored values.
    change();
    showStoredValues();
    Q_EMIT resolutionChanged(m_resolution);
}

void CSVImportRowResolverView::showStoredValues()
{
    const auto show = [](QComboBox *combo, int index) {
        if (!combo)
            return;
        // Blocked so that setting the index emits none of the combo's signals while the values are
        // only being shown.
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(index);
    };
    show(m_salon, m_state.salonIndex());
    show(m_conflict, m_state.conflictIndex());
    show(m_entryClass, m_state.entryClassIndex());
    show(m_imageType, m_state.imageTypeIndex());
    show(m_status, m_state.statusIndex());
    show(m_psaPath, m_state.psaPathIndex());
    show(m_country, m_state.countryIndex());
    // setChecked emits no clicked signal, so the checkboxes need no blocker.
    if (m_classMapping)
        m_classMapping->setChecked(m_state.isBulkMappingOn(CSVBulkMappingKind::entryClass));
    if (m_statusMapping)
        m_statusMapping->setChecked(m_state.isBulkMappingOn(CSVBulkMappingKind::status));
    if (m_closingDate) {
        // Without the blocker, the programmatic setDate could reach the userDateChanged connection
        // and write again.
        const QSignalBlocker blocker(m_closingDate);
        m_closingDate->setDate(m_state.closingDateShown());
    }
}

void CSVImportRowResolverView::finish()
{
    // A text field writes on every change, so nothing of an edit in progress is left to store.
    accept();
}

void CSVImportRowResolverView::reject()
{
    // Routing through finish makes Escape or closing end the dialog as accepted, so exec reports
    // Accepted either way.
    finish();
}
