/*
 * Builds the photographer tab as a scrolling column of sections whose controls come from a
 * SettingsBinder bound to UserDefaults, so each control reads and writes its own key with no save
 * step. The constructor builds the sections in display order, keeping pointers to the rows it must
 * later hide or grey out, and only then registers two followers. refreshRows applies the show,
 * hide and enable decisions that PhotographerSettingsRows derives from the stored award values.
 * refreshDistinctions recomputes the previewed name and the calculated letters from the entries
 * and the stored settings. Both followers run at once when registered, so they depend on every
 * build method having already set its pointers.
 */
#include "settings/PhotographerSettingsPane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "documents/FIAPDossierSupport.h"
#include "dates/DateField.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "platform/UserDefaults.h"
#include "settings/NamePreview.h"
#include "settings/PhotographerDistinctions.h"
#include "settings/PhotographerSettings.h"
#include "settings/PhotographerSettingsRows.h"
#include "settings/SettingsPickerOptions.h"
#include "settings/SettingsSection.h"

namespace P = PhotographerSettings;

namespace {

// A date field stands in its row with its line of message.
QWidget *rowField(QWidget *field)
{
    // DateField puts its editor inside a wrapper that also shows a line of message, and that
    // wrapper is what gets added to the form. Row lookups must therefore go through the wrapper,
    // or the form will not find the field. Any other widget is its own row field.
    auto *date = qobject_cast<DateField *>(field);
    return date ? date->withMessage() : field;
}

// Hides or shows the whole form row, label included, by finding the row through the field that
// sits in it.
void setRowVisible(SettingsSection *section, QWidget *field, bool visible)
{
    section->rows()->setRowVisible(rowField(field), visible);
}

// Greys out the field and its label but leaves the row in place and visible.
void setRowEnabled(SettingsSection *section, QWidget *control, bool enabled)
{
    QWidget *field = rowField(control);
    field->setEnabled(enabled);
    // A wide row has no label, so labelForField gives null there and only the field itself
    // changes.
    if (QWidget *label = section->rows()->labelForField(field))
        label->setEnabled(enabled);
}

// Turns a braced list of key names into the QStringList that follow expects.
QStringList keysOf(std::initializer_list<QString> keys)
{
    return QStringList(keys);
}

} // namespace

PhotographerSettingsPane::PhotographerSettingsPane(UserDefaults &defaults, EntrySource entries,
                                                   SettingsBinder::Clock clock, QWidget *parent)
    : QWidget(parent), m_defaults(defaults), m_entries(std::move(entries)),
      m_binder(new SettingsBinder(defaults, std::move(clock), this))
{
    // The form sits in a scroll area so that a long form stays reachable in a short window.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    // With widgetResizable on and horizontal scrolling off, the content is kept to the area's
    // width, so rows wrap or shrink instead of scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    // m_content must exist before any build method runs, because each method appends its section
    // to m_content's layout.
    m_content = new QWidget;
    auto *layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(20, 6, 20, 20);
    layout->setSpacing(18);
    scroll->setWidget(m_content);

    // Sections appear top to bottom in the order these calls are made.
    buildIdentitySection();
    buildApplicationDetailsSection();
    buildFIAPSection();
    buildBPESection();
    buildGPUSection();
    buildPreviewSection();
    buildPSANote();
    // The stretch keeps the sections packed at the top when the window is taller than the form.
    layout->addStretch(1);

    // follow runs refreshRows immediately, so every row pointer it uses must already be set by the
    // build calls above. After that, a change to any of these keys runs it again, including a date
    // being cleared by one of the clear buttons.
    m_binder->follow(keysOf({P::awardedFIAPDistinction.name(), P::awardedFIAPDate.name(),
                             P::awardedBPECrownLevel.name(), P::isABPEAwarded.name(), P::isFBPEAwarded.name(),
                             P::isGPUMember.name(), P::awardedGPUCrownLevel.name(), P::gpuAwardDate.name()}),
                     [this] { refreshRows(); });
    // The preview follows only the name, the include toggle and the FIAP award. Changes to the
    // entries reach it only through the public refreshDistinctions slot.
    m_binder->follow(
        keysOf({P::fullName.name(), P::includeDistinctions.name(), P::awardedFIAPDistinction.name()}),
        [this] { refreshDistinctions(); });
}

void PhotographerSettingsPane::buildIdentitySection()
{
    auto *section = new SettingsSection(
        QStringLiteral("Photographer Identity"),
        QStringLiteral(
            "Enter your proper name only. Velorine will derive calculated distinctions from your recorded "
            "results, except FIAP, which is only shown after you record the formal award below."));
    section->addRow(
        QStringLiteral("Full name"),
        m_binder->textField(P::fullName, QStringLiteral("Name used on reports and applications")));
    section->addWideRow(m_binder->toggle(P::includeDistinctions,
                                         QStringLiteral("Include earned distinctions after my name")));
    m_content->layout()->addWidget(section);
}

void PhotographerSettingsPane::buildApplicationDetailsSection()
{
    auto *section = new SettingsSection(QStringLiteral("Distinction Application Details"));
    section->addCaption(QStringLiteral(
        "These details are only required if you want Velorine to help prepare official distinction "
        "applications. "
        "They are not required for normal salon tracking or distinction progress calculations."));
    // The table keeps each label paired with its text setting, and the rows appear in list order.
    // Date of birth is a TextSetting, so it is entered as free text rather than with a date
    // picker.
    const QList<std::pair<QString, const TextSetting *>> rows = {
        {QStringLiteral("Surname"), &P::surname},
        {QStringLiteral("Given name(s)"), &P::givenNames},
        {QStringLiteral("Date of birth"), &P::dateOfBirth},
        {QStringLiteral("Nationality"), &P::nationality},
        {QStringLiteral("Recognised photographic federation"), &P::federation},
        {QStringLiteral("Address line 1"), &P::address1},
        {QStringLiteral("Address line 2"), &P::address2},
        {QStringLiteral("Town / City"), &P::city},
        {QStringLiteral("County / Region"), &P::region},
        {QStringLiteral("Postcode"), &P::postcode},
        {QStringLiteral("Country"), &P::country},
        {QStringLiteral("Email address"), &P::email},
        {QStringLiteral("Phone number"), &P::phoneNumber},
    };
    // No placeholder is passed, so these fields show no hint, unlike the full-name field.
    for (const auto &[label, setting] : rows)
        section->addRow(label, m_binder->textField(*setting));
    m_content->layout()->addWidget(section);
}

void PhotographerSettingsPane::buildFIAPSection()
{
    auto *section = new SettingsSection(QStringLiteral("FIAP Application Details"));
    // The section is kept so refreshRows can change its footer and rows without looking it up by
    // name.
    m_fiapSection = section;

    auto *identity = new QLabel(QStringLiteral("FIAP Identity"));
    TextStyles::apply(identity, TextStyle::subheadline, TextColor::primary, QFont::DemiBold);
    section->addWideRow(identity);
    section->addRow(QStringLiteral("FIAP form sex"),
                    m_binder->picker(P::fiapFormSex, SettingsPickerOptions::fiapFormSex()));
    section->addRow(
        QStringLiteral("FIAP application country"),
        m_binder->picker(P::fiapApplicationCountry, SettingsPickerOptions::fiapApplicationCountry()));
    section->addRow(QStringLiteral("FIAP Life Card number"), m_binder->textField(P::fiapLifeCardNumber));
    section->addRow(QStringLiteral("FIAP Personal Profile (FP) number"),
                    m_binder->textField(P::fiapProfileNumber));
    section->addDivider();

    auto *application = new QLabel(QStringLiteral("FIAP Application"));
    TextStyles::apply(application, TextStyle::subheadline, TextColor::primary, QFont::DemiBold);
    section->addWideRow(application);
    section->addRow(
        QStringLiteral("Awarded distinction"),
        m_binder->picker(P::awardedFIAPDistinction, SettingsPickerOptions::awardedFIAPDistinction()));
    // The target picker is kept so refreshRows can hide its row.
    m_firstTarget =
        m_binder->picker(P::firstFIAPApplicationTarget, SettingsPickerOptions::firstFIAPApplicationTarget());
    section->addRow(QStringLiteral("First application target"), m_firstTarget);
    // The DateField itself is kept, but the form receives its message wrapper through rowField.
    // setRowVisible uses the same lookup, so both refer to the same row.
    m_fiapAwardDate = m_binder->datePicker(P::awardedFIAPDate);
    section->addRow(QStringLiteral("Award / diploma date"), rowField(m_fiapAwardDate));
    // A date row shows today while nothing is stored, so it cannot express "no date". This button
    // stores no date for the key, and the followers of that key then update the row.
    m_fiapClearAwardDate = new QPushButton(QStringLiteral("Clear award date"));
    m_fiapClearAwardDate->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_fiapClearAwardDate->setObjectName(QStringLiteral("clearFIAPAwardDate"));
    connect(m_fiapClearAwardDate, &QPushButton::clicked, this,
            [this] { P::awardedFIAPDate.write(m_defaults, std::nullopt); });
    // The empty label puts the button in the field column, under the date it clears.
    section->addRow(QString(), m_fiapClearAwardDate);
    m_content->layout()->addWidget(section);
}

void PhotographerSettingsPane::buildBPESection()
{
    auto *section = new SettingsSection(
        QStringLiteral("BPE Formal Awards"),
        QStringLiteral(
            "Record formal BPE awards here. Velorine calculates progress separately and does not mark ABPE "
            "or FBPE as awarded automatically."));
    // The object name lets refreshRows find this section with findChild, since no pointer to it is
    // kept. The name must match that lookup.
    section->setObjectName(QStringLiteral("bpeSection"));
    section->addRow(QStringLiteral("Formally awarded crown level"),
                    m_binder->picker(P::awardedBPECrownLevel, SettingsPickerOptions::bpeCrownLevel()));
    m_bpe5AwardDate = m_binder->datePicker(P::bpe5AwardDate);
    section->addRow(QStringLiteral("BPE5 award date"), rowField(m_bpe5AwardDate));
    // The toggle is kept so refreshRows can hide it together with the BPE5 date.
    m_abpeToggle = m_binder->toggle(P::isABPEAwarded, QStringLiteral("ABPE formally awarded"));
    section->addWideRow(m_abpeToggle);
    m_abpeAwardDate = m_binder->datePicker(P::abpeAwardDate);
    section->addRow(QStringLiteral("ABPE award date"), rowField(m_abpeAwardDate));
    m_fbpeToggle = m_binder->toggle(P::isFBPEAwarded, QStringLiteral("FBPE formally awarded"));
    section->addWideRow(m_fbpeToggle);
    m_fbpeAwardDate = m_binder->datePicker(P::fbpeAwardDate);
    section->addRow(QStringLiteral("FBPE award date"), rowField(m_fbpeAwardDate));
    m_content->layout()->addWidget(section);
}

void PhotographerSettingsPane::buildGPUSection()
{
    auto *section = new SettingsSection(
        QStringLiteral("GPU Membership"),
        QStringLiteral(
            "Record formal GPU membership and Crown awards here. Velorine calculates GPU points separately "
            "and does not mark a Crown as awarded automatically."));
    // refreshRows finds this section by this name, so the two must match.
    section->setObjectName(QStringLiteral("gpuSection"));
    section->addWideRow(m_binder->toggle(P::isGPUMember, QStringLiteral("GPU member")));
    // The ID and validity fields are kept so refreshRows can grey them out when the stored values
    // call for it.
    m_gpuMemberID = m_binder->textField(P::gpuMemberID);
    section->addRow(QStringLiteral("Member ID"), m_gpuMemberID);
    m_gpuValidThrough = m_binder->datePicker(P::gpuValidThrough);
    section->addRow(QStringLiteral("Valid through"), rowField(m_gpuValidThrough));
    section->addDivider();
    section->addRow(QStringLiteral("Crown formally held"),
                    m_binder->picker(P::awardedGPUCrownLevel, SettingsPickerOptions::gpuCrownLevel()));
    m_gpuAwardDate = m_binder->datePicker(P::gpuAwardDate);
    section->addRow(QStringLiteral("Crown award date"), rowField(m_gpuAwardDate));
    // Clears the crown date for the same reason as the FIAP clear button: a shown date row cannot
    // hold "no date".
    m_gpuClearAwardDate = new QPushButton(QStringLiteral("Clear crown award date"));
    m_gpuClearAwardDate->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_gpuClearAwardDate->setObjectName(QStringLiteral("clearGPUAwardDate"));
    connect(m_gpuClearAwardDate, &QPushButton::clicked, this,
            [this] { P::gpuAwardDate.write(m_defaults, std::nullopt); });
    section->addRow(QString(), m_gpuClearAwardDate);
    m_content->layout()->addWidget(section);
}

void PhotographerSettingsPane::buildPreviewSection()
{
    auto *section = new SettingsSection(QStringLiteral("Report & Application Preview"));
    auto *stack = new QWidget;
    auto *stackLayout = new QVBoxLayout(stack);
    stackLayout->setContentsMargins(0, 4, 0, 4);
    stackLayout->setSpacing(7);
    auto *caption = new QLabel(QStringLiteral("Name as it will appear"));
    TextStyles::apply(caption, TextStyle::caption, TextColor::secondary);
    stackLayout->addWidget(caption);
    m_previewName = new QLabel;
    m_previewName->setObjectName(QStringLiteral("previewName"));
    // Plain text means a name containing markup characters is shown literally.
    m_previewName->setTextFormat(Qt::PlainText);
    // The text is selectable so the previewed name can be copied.
    m_previewName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_previewName->setWordWrap(true);
    // The title 3 size: 20 points where the body text is 13.
    m_previewName->setFont(TextStyles::scaledFont(20, QFont::DemiBold));
    stackLayout->addWidget(m_previewName);
    section->addWideRow(stack);

    m_calculatedDistinctions = new QLabel;
    m_calculatedDistinctions->setObjectName(QStringLiteral("calculatedDistinctions"));
    m_calculatedDistinctions->setTextFormat(Qt::PlainText);
    m_calculatedDistinctions->setWordWrap(true);
    // Trailing alignment places the letters at the far edge of the field column, away from their
    // label.
    m_calculatedDistinctions->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    TextStyles::apply(m_calculatedDistinctions, TextStyle::body, TextColor::secondary);
    section->addRow(QStringLiteral("Calculated distinctions"), m_calculatedDistinctions);
    m_content->layout()->addWidget(section);
}

void PhotographerSettingsPane::buildPSANote()
{
    // An empty header adds no title, so the note sits on its own panel.
    auto *section = new SettingsSection(QString());
    auto *note = new QWidget;
    auto *noteLayout = new QHBoxLayout(note);
    noteLayout->setContentsMargins(0, 0, 0, 0);
    auto *icon = new QLabel;
    // The icon is made as tall as one line of text, so it matches the first line of the note.
    // AlignTop keeps it beside that line when the text wraps.
    const int side = note->fontMetrics().height();
    icon->setPixmap(SymbolIcons::pixmap(QStringLiteral("info.circle"), QSize(side, side),
                                        TextStyles::color(TextColor::secondary, palette())));
    noteLayout->addWidget(icon, 0, Qt::AlignTop);
    auto *text = new QLabel(
        QStringLiteral("PSA Star ratings remain part of Velorine's distinction records but are "
                       "not added to the photographer name in this review version."));
    text->setWordWrap(true);
    TextStyles::apply(text, TextStyle::caption, TextColor::secondary);
    noteLayout->addWidget(text, 1);
    section->addWideRow(note);
    m_content->layout()->addWidget(section);
}

void PhotographerSettingsPane::refreshRows()
{
    // Every decision comes from PhotographerSettingsRows reading the stored values, so this method
    // only applies them. It runs from the constructor and again after any followed key changes.
    const PhotographerSettingsRows rows = PhotographerSettingsRows::forStoredValues(m_defaults);
    // An empty footer hides the footer label through setFooter.
    m_fiapSection->setFooter(rows.fiapFooter);
    setRowVisible(m_fiapSection, m_firstTarget, rows.showsFirstFIAPApplicationTarget);
    setRowVisible(m_fiapSection, m_fiapAwardDate, rows.showsFIAPAwardDate);
    setRowVisible(m_fiapSection, m_fiapClearAwardDate, rows.showsFIAPClearAwardDate);

    // setRowVisible dereferences the section, so this name must match the one set in
    // buildBPESection.
    auto *bpe = findChild<SettingsSection *>(QStringLiteral("bpeSection"));
    // Each flag controls one level's date row together with the next level's toggle: showsBPE5Rows
    // covers the BPE5 date and the ABPE toggle, and showsABPERows covers the ABPE date and the
    // FBPE toggle.
    setRowVisible(bpe, m_bpe5AwardDate, rows.showsBPE5Rows);
    setRowVisible(bpe, m_abpeToggle, rows.showsBPE5Rows);
    setRowVisible(bpe, m_abpeAwardDate, rows.showsABPERows);
    setRowVisible(bpe, m_fbpeToggle, rows.showsABPERows);
    setRowVisible(bpe, m_fbpeAwardDate, rows.showsFBPEAwardDate);

    auto *gpu = findChild<SettingsSection *>(QStringLiteral("gpuSection"));
    // The membership rows stay in place and are only disabled, whereas the award-date rows below
    // are hidden.
    setRowEnabled(gpu, m_gpuMemberID, rows.enablesGPUMembershipRows);
    setRowEnabled(gpu, m_gpuValidThrough, rows.enablesGPUMembershipRows);
    setRowVisible(gpu, m_gpuAwardDate, rows.showsGPUAwardDate);
    setRowVisible(gpu, m_gpuClearAwardDate, rows.showsGPUClearAwardDate);
}

void PhotographerSettingsPane::refreshDistinctions()
{
    // This guards against a call arriving before buildPreviewSection has created the labels. With
    // the constructor's order, the first follow call comes after that point.
    if (!m_previewName)
        return;
    // A missing entry source is treated as an empty list rather than being called.
    const QStringList letters =
        calculatedDistinctions(m_entries ? m_entries() : QList<EntryModel *>{}, m_defaults);
    // The letters are passed whether or not the toggle is on, and NamePreview decides from the
    // toggle whether they follow the name. The calculated-distinctions label shows them either
    // way.
    m_previewName->setText(NamePreview::previewName(P::fullName.read(m_defaults),
                                                    P::includeDistinctions.read(m_defaults), letters));
    m_calculatedDistinctions->setText(NamePreview::calculatedDistinctionsText(letters));
}
