#include "app/ContentView.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/Workspaces.h"
#include "dates/DateField.h"
#include "platform/ContentUnavailableView.h"
#include "platform/KeptSection.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/SectionPicker.h"
#include "workspaces/UnsavedWork.h"
#include "workspaces/distinctions/shared/DistinctionsSummaryAhead.h"

ContentView::ContentView(const AppServices &services, QWidget *parent)
    : QWidget(parent), m_services(services), m_picker(new QWidget), m_segments(new QButtonGroup(this)),
      m_layout(new QVBoxLayout(this)),
      m_distinctionsAhead(new DistinctionsSummaryAhead(services.container, services.defaults, this))
{
    setMinimumSize(900, 600);
    m_layout->setContentsMargins(0, 8, 0, 0);
    m_layout->setSpacing(0);

    // A segmented control exactly 300 wide, one segment per section.
    m_picker->setObjectName(QStringLiteral("sectionPicker"));
    m_picker->setAccessibleName(QStringLiteral("Section"));
    m_picker->setFixedWidth(300);
    auto *segments = new QHBoxLayout(m_picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    m_segments->setExclusive(true);
    int index = 0;
    for (AppSection section : allCases<AppSection>()) {
        auto *button = new QPushButton(rawValue(section));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::TabFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_segments->addButton(button, index++);
        segments->addWidget(button);
    }
    // Joined segments: outer corners rounded, the chosen one filled with the highlight colour.
    const QPalette colours = palette();
    const QString border = colours.color(QPalette::Mid).name();
    const QString face = colours.color(QPalette::Button).name();
    const QString chosen = colours.color(QPalette::Highlight).name();
    const QString chosenText = colours.color(QPalette::HighlightedText).name();
    const QList<QAbstractButton *> buttons = m_segments->buttons();
    for (int i = 0; i < buttons.size(); ++i) {
        const QString radius =
            i == 0 ? QStringLiteral("border-top-left-radius: 6px; border-bottom-left-radius: 6px;")
            : i == buttons.size() - 1
                ? QStringLiteral("border-top-right-radius: 6px; border-bottom-right-radius: 6px;")
                : QString();
        buttons.at(i)->setStyleSheet(
            QStringLiteral(
                "QPushButton { border: 1px solid %1; %2 background: %3; padding: 3px 8px; }"
                "QPushButton:checked { background: %4; color: %5; }"
                "QPushButton:disabled { color: palette(mid); }"
                "QPushButton:checked:disabled { background: palette(midlight); color: palette(dark); }")
                .arg(border, radius + (i > 0 ? QStringLiteral(" border-left: none;") : QString()), face,
                     chosen, chosenText));
    }
    connect(m_segments, &QButtonGroup::idClicked, this, [this](int id) {
        SectionPicker::choose(*m_services.navigation, allCases<AppSection>().at(id));
        // The change lands on the next turn; until then the picker shows the section in force.
        refresh();
    });

    auto *pickerRow = new QHBoxLayout;
    pickerRow->setContentsMargins(0, 0, 0, 6);
    pickerRow->addStretch(1);
    pickerRow->addWidget(m_picker);
    pickerRow->addStretch(1);
    m_layout->addLayout(pickerRow);

    AppNavigationState &navigation = *m_services.navigation;
    connect(&navigation, &AppNavigationState::selectedSectionChanged, this, &ContentView::refresh);
    connect(&navigation, &AppNavigationState::isDatabaseResetInProgressChanged, this, &ContentView::refresh);
    connect(&navigation, &AppNavigationState::isEditingSalonDraftChanged, this, &ContentView::refresh);
    connect(&navigation, &AppNavigationState::isEditingImageDraftChanged, this, &ContentView::refresh);
    navigation.setSectionEndingGuard(this, [this](const QList<AppSection> &ending) { return settle(ending); });
    refresh();
}

ContentView::~ContentView()
{
    m_services.navigation->disconnect(this);
    m_services.navigation->setSectionEndingGuard(this, {});
}

QList<QAbstractButton *> ContentView::sectionButtons() const
{
    return m_segments->buttons();
}

ContentView::Shown ContentView::wanted() const
{
    const AppNavigationState &navigation = *m_services.navigation;
    if (navigation.isDatabaseResetInProgress())
        return Shown::resetting;
    switch (navigation.selectedSection()) {
    case AppSection::salons: return Shown::salons;
    case AppSection::images: return Shown::images;
    case AppSection::distinctions: return Shown::distinctions;
    }
    return Shown::salons;
}

QWidget *ContentView::build(Shown shown)
{
    AppNavigationState &navigation = *m_services.navigation;
    switch (shown) {
    case Shown::resetting:
        return new ContentUnavailableView(QStringLiteral("Starting New Database"),
                                          QStringLiteral("externaldrive.badge.minus"),
                                          QStringLiteral("Velorine is clearing the active database."), this);
    case Shown::salons:
        return Workspaces::makeSalons(m_services, DraftFlagBinding::salonDraft(navigation), this);
    case Shown::images:
        return Workspaces::makeImages(m_services, DraftFlagBinding::imageDraft(navigation), this);
    case Shown::distinctions: return Workspaces::makeDistinctions(m_services, m_distinctionsAhead, this);
    case Shown::none: break;
    }
    return new QWidget(this);
}

void ContentView::prepareDistinctionsSummary()
{
    // From now on the summary is made again after every change while the section is not shown.
    m_preparingDistinctionsAhead = true;
    updateDistinctionsAhead();
    if (m_shown == Shown::distinctions || m_kept.value(Shown::distinctions) || m_shown == Shown::resetting)
        return;
    m_distinctionsAhead->prepare();
}

void ContentView::updateDistinctionsAhead()
{
    // A section shown makes its figures as the records change; one kept hidden takes the summary
    // made after a change when it is shown again.
    m_distinctionsAhead->setPreparesAfterChanges(m_preparingDistinctionsAhead && m_shown != Shown::distinctions
                                                 && m_shown != Shown::resetting);
}

QList<QWidget *> ContentView::keptSections() const
{
    QList<QWidget *> kept;
    for (const QPointer<QWidget> &section : m_kept) {
        if (section)
            kept.append(section);
    }
    return kept;
}

bool ContentView::settle(const QList<AppSection> &ending)
{
    // What is being typed is part of the work settled; a date refused keeps the section, with
    // its reason shown.
    if (!DateField::finishFocusedTyping())
        return false;
    if (!m_services.unsavedWork || !m_services.alerts)
        return true;
    QList<UnsavedWorkScope> scopes;
    for (AppSection leaving : ending)
        scopes.append(UnsavedWorkScope::section(leaving));
    return m_services.unsavedWork->settle(*m_services.alerts, scopes, UnsavedWorkEnding::closing);
}

bool ContentView::keeps(Shown leaving) const
{
    if (!dynamic_cast<KeptSection *>(m_content))
        return false;
    // The draft flags are still those of the section leaving. The navigation state shows another
    // section only once the edits of this one are settled and its lock is gone, so an edit still
    // open here was opened by nothing the user did (a draft flag raised without a draft): the
    // section goes rather than come back with it.
    const AppNavigationState &navigation = *m_services.navigation;
    switch (leaving) {
    case Shown::salons: return !navigation.isEditingSalonDraft();
    case Shown::images: return !navigation.isEditingImageDraft();
    case Shown::distinctions: return true;
    case Shown::none:
    case Shown::resetting: break;
    }
    return false;
}

void ContentView::drop(QWidget *content)
{
    // A workspace may itself have caused this change (opening an image from a salon), so it is
    // deleted once control has left it; it hears nothing from the navigation state meanwhile.
    m_services.navigation->disconnect(content);
    content->hide();
    content->deleteLater();
}

void ContentView::dropKeptSections()
{
    for (const QPointer<QWidget> &section : std::as_const(m_kept)) {
        if (section)
            drop(section);
    }
    m_kept.clear();
}

void ContentView::refresh()
{
    const AppNavigationState &navigation = *m_services.navigation;
    m_picker->setEnabled(SectionPicker::isEnabled(navigation));
    m_picker->setToolTip(SectionPicker::toolTip(navigation));
    for (QAbstractButton *button : m_segments->buttons())
        button->setToolTip(m_picker->toolTip());
    m_segments->button(int(allCases<AppSection>().indexOf(navigation.selectedSection())))->setChecked(true);

    const Shown shown = wanted();
    if (shown == m_shown)
        return;
    const Shown leaving = m_shown;
    m_shown = shown;
    if (m_content) {
        m_layout->removeWidget(m_content);
        if (keeps(leaving)) {
            m_content->hide();
            dynamic_cast<KeptSection *>(m_content)->sectionHidden();
            m_kept.insert(leaving, m_content);
        } else {
            drop(m_content);
        }
        m_content = nullptr;
    }
    // A new database replaces every record: nothing made over the old ones comes back.
    if (shown == Shown::resetting) {
        dropKeptSections();
        m_distinctionsAhead->discard();
    }
    updateDistinctionsAhead();

    if (QWidget *kept = m_kept.take(shown)) {
        m_content = kept;
        m_layout->addWidget(m_content, 1);
        dynamic_cast<KeptSection *>(kept)->sectionShownAgain();
        m_content->show();
    } else {
        m_content = build(shown);
        m_layout->addWidget(m_content, 1);
    }
    if (leaving != Shown::none)
        focusMainList();
}

void ContentView::focusMainList()
{
    // The keyboard goes on in the section shown, not on the picker's button that the hidden
    // section's focus fell back to. A section made now shows once control returns to the loop.
    QTimer::singleShot(0, this, [this, content = QPointer<QWidget>(m_content)] {
        const auto *section = dynamic_cast<const KeptSection *>(content.data());
        if (!section || content != m_content || !content->isVisible())
            return;
        if (QWidget *list = section->mainList(); list && list->isVisibleTo(window()) && list->isEnabled())
            list->setFocus(Qt::OtherFocusReason);
    });
}
