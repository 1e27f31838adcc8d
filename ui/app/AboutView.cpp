/*
 * Builds the About window's content as one fixed-width column of four groups split by dividers: a
 * header with the icon and titles, a list of fact rows, the notices with the contribution offer,
 * and a centred footer. The helpers in the anonymous namespace make the labels and row layouts
 * these groups are built from. Each fact row pairs a fixed-width bold title with a value that
 * takes the rest of the width. The support and website values become links only when AboutContent
 * gives a destination for them, and the contribution button appears only when a destination comes
 * from its URL; otherwise plain text or a placeholder row stands in.
 */
#include "app/AboutView.h"

#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppIcon.h"
#include "platform/DefaultButtonReturn.h"
#include "platform/LinkLabel.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "workspaces/AboutContent.h"

namespace {

// A value of a fact row: selectable secondary text.
QLabel *factText(const QString &value)
{
    // Only mouse selection is turned on, so the value can be copied but does not take keyboard
    // focus.
    QLabel *label = TextStyles::label(value, TextStyle::subheadline, TextColor::secondary);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A link row's value; the plain secondary text when the destination is not a valid address.
QLabel *linkText(const QString &displayText, const std::optional<QUrl> &destination)
{
    // An empty optional, such as a support address for which AboutContent gives no mail
    // destination, shows the same text unlinked.
    if (!destination)
        return factText(displayText);
    QLabel *label = new LinkLabel(displayText, *destination);
    TextStyles::apply(label, TextStyle::subheadline);
    // Word wrap lets a long address wrap inside the value column instead of widening the row past
    // the view's fixed width.
    label->setWordWrap(true);
    return label;
}

// The title is fixed at 72 wide so every row's value starts at the same x; the value has stretch
// 1, so it takes whatever width the row has left.
QHBoxLayout *factRow(const QString &title, QLabel *value)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    QLabel *label = TextStyles::label(title, TextStyle::subheadline, TextColor::primary, QFont::DemiBold);
    // With wrapping off and a fixed width, a title wider than 72 is clipped instead of spreading
    // over two lines.
    label->setWordWrap(false);
    label->setFixedWidth(72);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Both sides are top-aligned, so the first line of a wrapped value stays level with the title.
    value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(label, 0, Qt::AlignTop);
    row->addWidget(value, 1, Qt::AlignTop);
    return row;
}

QVBoxLayout *notice(const QString &heading, const QString &body)
{
    auto *group = new QVBoxLayout;
    group->setSpacing(6);
    group->addWidget(TextStyles::label(heading, TextStyle::headline));
    group->addWidget(TextStyles::label(body, TextStyle::callout, TextColor::secondary));
    return group;
}

} // namespace

AboutView::AboutView(const QString &supportEmail, const QString &websiteURL,
                     const QString &supportContributionURL, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("aboutView"));
    // Only the width is fixed; the height follows from the content laid out below.
    setFixedWidth(contentWidth);
    // The stack is installed on this view, so every widget added to the nested layouts below is
    // reparented into it.
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(22, 22, 22, 22);
    stack->setSpacing(18);

    // Header
    auto *header = new QHBoxLayout;
    header->setSpacing(18);
    // A side of 96 with a corner radius of 20; roundedPixmap's default device pixel ratio of 2.0
    // draws it at 192 by 192 pixels, shown at 96.
    QLabel *icon = AppIcon::shadowedIconLabel(96, 20);
    icon->setObjectName(QStringLiteral("appIcon"));
    header->addWidget(icon, 0, Qt::AlignTop);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(6);
    auto *name = new QLabel(QStringLiteral("Velorine"));
    // A scaled bold font of 28 is set directly, since the name uses none of the TextStyle sizes.
    name->setFont(TextStyles::scaledFont(28, QFont::Bold));
    titles->addWidget(name);
    titles->addWidget(TextStyles::label(QStringLiteral("Photographic salon and distinctions record manager"),
                           TextStyle::subheadline, TextColor::secondary));
    QLabel *version = TextStyles::label(AboutContent::versionText(), TextStyle::subheadline, TextColor::secondary);
    version->setObjectName(QStringLiteral("versionText"));
    titles->addWidget(version);
    titles->addSpacing(4);
    titles->addWidget(TextStyles::label(QStringLiteral("Developed by the Velorine project"), TextStyle::headline));
    titles->addWidget(TextStyles::label(QStringLiteral("Designed to help photographers organise images, salon entries and "
                                          "distinction progress."),
                           TextStyle::callout, TextColor::secondary));
    header->addLayout(titles, 1);
    stack->addLayout(header);

    stack->addWidget(TextStyles::divider());

    // Facts
    auto *facts = new QVBoxLayout;
    facts->setSpacing(10);
    facts->addLayout(
        factRow(QStringLiteral("Purpose"),
                factText(QStringLiteral("Track images, salon entries and distinction progress"))));
    facts->addLayout(factRow(QStringLiteral("Supports"),
                             factText(QStringLiteral("FIAP, PSA, IAAP, GPU, BPE and UKICPG"))));
    facts->addLayout(factRow(QStringLiteral("Storage"),
                             factText(QStringLiteral("Data is stored locally on this computer"))));
    // The support row shows the address itself, while the website row shows a fixed display name
    // and links to websiteURL.
    QLabel *support = linkText(supportEmail, AboutContent::supportMailDestination(supportEmail));
    support->setObjectName(QStringLiteral("supportLink"));
    facts->addLayout(factRow(QStringLiteral("Support"), support));
    QLabel *website = linkText(AboutContent::websiteDisplayName, AboutContent::linkDestination(websiteURL));
    website->setObjectName(QStringLiteral("websiteLink"));
    facts->addLayout(factRow(QStringLiteral("Website"), website));
    stack->addLayout(facts);

    stack->addWidget(TextStyles::divider());

    // Notices
    auto *notices = new QVBoxLayout;
    notices->setSpacing(14);
    notices->addLayout(
        notice(QStringLiteral("Licence"),
               QStringLiteral("Copyright © 2026 The Velorine developers. Velorine is free software "
                              "released under the MIT licence.")));
    notices->addLayout(
        notice(QStringLiteral("Disclaimer"),
               QStringLiteral("Velorine is provided “as is” without warranty. Users remain responsible "
                              "for maintaining suitable backups of their Velorine data.")));
    auto *supportGroup = new QVBoxLayout;
    supportGroup->setSpacing(8);
    supportGroup->addWidget(TextStyles::label(QStringLiteral("Support Velorine"), TextStyle::headline));
    supportGroup->addWidget(
        TextStyles::label(QStringLiteral("If you find Velorine useful, you are welcome to make an optional £15 "
                            "contribution — roughly the cost of entering one photographic salon."),
             TextStyle::callout, TextColor::secondary));
    // The if-initialiser keeps the optional destination in scope for both branches; the button is
    // built only when it holds a URL.
    if (const auto destination = AboutContent::contributionDestination(supportContributionURL)) {
        auto *button = new QPushButton(
            SymbolIcons::icon(QStringLiteral("cup.and.saucer.fill"), palette().color(QPalette::ButtonText)),
            QStringLiteral("Support Velorine — £15"));
        button->setObjectName(QStringLiteral("contributionButton"));
        // Drawn as the default, and Return that no link takes opens the page it names.
        DefaultButtonReturn::install(this, button);
        connect(button, &QPushButton::clicked, this,
                [url = *destination] { QDesktopServices::openUrl(url); });
        supportGroup->addWidget(button, 0, Qt::AlignLeft);
    } else {
        auto *placeholder = new QWidget;
        placeholder->setObjectName(QStringLiteral("contributionPlaceholder"));
        auto *row = new QHBoxLayout(placeholder);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        // The colour is read from this view's palette once, while it is being built, and the
        // symbol pixmap is drawn with it at that time.
        const QColor tertiary = TextStyles::color(TextColor::tertiary, palette());
        auto *symbol = new QLabel;
        symbol->setPixmap(SymbolIcons::pixmap(QStringLiteral("cup.and.saucer"), QSize(14, 14), tertiary));
        row->addWidget(symbol);
        QLabel *label = TextStyles::label(QStringLiteral("Optional contribution link to be added"), TextStyle::footnote,
                             TextColor::tertiary);
        // Wrapping is off so the text stays on one line beside the symbol.
        label->setWordWrap(false);
        row->addWidget(label);
        row->addStretch(1);
        supportGroup->addWidget(placeholder);
    }
    notices->addLayout(supportGroup);
    stack->addLayout(notices);

    stack->addWidget(TextStyles::divider());

    // Footer
    auto *footer = new QVBoxLayout;
    footer->setSpacing(5);
    QLabel *copyright = TextStyles::label(QStringLiteral("Copyright © 2026 The Velorine developers"), TextStyle::footnote,
                             TextColor::secondary);
    // The footer lines are centred across the fixed content width, unlike the left-aligned groups
    // above.
    copyright->setAlignment(Qt::AlignCenter);
    footer->addWidget(copyright);
    QLabel *builtFor = TextStyles::label(QStringLiteral("Built for practical photographic salon record keeping on Linux."),
                            TextStyle::footnote, TextColor::tertiary);
    builtFor->setAlignment(Qt::AlignCenter);
    footer->addWidget(builtFor);
    stack->addLayout(footer);
}
