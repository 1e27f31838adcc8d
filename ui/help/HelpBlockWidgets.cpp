/*
 * Turns help-page blocks into widgets. create switches on a HelpBlock's kind, calls one builder
 * per kind, and recurses for panel rows, so panels can hold any other block. Each builder returns
 * a new widget tree built from a few shared pieces: plainLabel for wrapped plain-text labels
 * coloured by TextColor, symbolLabel for a symbol pixmap one font line high centred in a fixed
 * frame, row and column for layouts installed on an owner, and HelpBoxFrame for rounded, capsule
 * or hairline backgrounds. Object names and properties such as symbolName and destination are set
 * on the parts so each can be identified after construction.
 */
#include "help/HelpBlockWidgets.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "help/HelpBoxFrame.h"
#include "platform/LinkLabel.h"
#include "platform/SymbolIcons.h"
#include "platform/WrappingText.h"
#include "workspaces/help/HelpBlockRules.h"

namespace HelpBlockWidgets {

namespace {

// Sizes of the fonts relative to a body size of 13, as TextStyles gives them.
constexpr qreal titleSize = 22;
// title3Size is passed to TextStyles::scaledFont for section headings, as titleSize is for page
// titles.
constexpr qreal title3Size = 15;
// Unlike the two sizes above, bulletSize is in points and is turned into pixels directly in
// bulletRow; it is never passed to TextStyles.
constexpr qreal bulletSize = 5;

// A thin forwarder, so the builders name a font by text style and optional weight only.
QFont styleFont(TextStyle style, std::optional<QFont::Weight> weight = std::nullopt)
{
    return TextStyles::font(style, weight);
}

// The pixel size a symbol takes at a font: a line of that font, as a system symbol is drawn.
int symbolSide(const QFont &font)
{
    // The side is the font's line height rounded, but never under 4 pixels, so a tiny font still
    // gives a visible symbol. A line of 16.4 pixels gives a side of 16.
    return qMax(4, qRound(QFontMetricsF(font).height()));
}

// A symbol centred in a frame of the given size (the symbol's own size when the frame is empty).
QLabel *symbolLabel(const QString &name, const QFont &font, TextColor level, QSize frame = {})
{
    auto *label = new QLabel;
    label->setObjectName(QStringLiteral("symbol"));
    // The symbol's name is recorded as a property because the pixmap alone does not keep it, so
    // the shown symbol can be read back from the label.
    label->setProperty("symbolName", name);
    const int side = symbolSide(font);
    // The colour is resolved from the label's own palette when the label is built.
    label->setPixmap(SymbolIcons::pixmap(name, QSize(side, side), TextStyles::color(level, label->palette())));
    label->setAlignment(Qt::AlignCenter);
    if (frame.isEmpty())
        frame = QSize(side, side);
    // The label takes the frame's fixed size with the symbol centred in it. A frame taller than
    // the symbol, as in checkRow or callout, centres the symbol on a line of neighbouring text; a
    // frame of 34 by 34 leaves room around a title symbol.
    label->setFixedSize(frame);
    return label;
}

QHBoxLayout *row(QWidget *owner, int spacing, const QMargins &margins = {})
{
    // Passing the owner installs the layout on it directly. The margins default to zero rather
    // than the style's default layout margins.
    auto *layout = new QHBoxLayout(owner);
    layout->setSpacing(spacing);
    layout->setContentsMargins(margins);
    return layout;
}

QVBoxLayout *column(QWidget *owner, int spacing, const QMargins &margins = {})
{
    // Like row, the column is installed on its owner with zero margins unless they are given.
    auto *layout = new QVBoxLayout(owner);
    layout->setSpacing(spacing);
    layout->setContentsMargins(margins);
    return layout;
}

// A wrapped text beside a fixed part: the text takes the rest of the row.
void addText(QHBoxLayout *layout, QWidget *text)
{
    // Stretch 1 gives the text all the width left after the fixed part. AlignTop keeps both parts
    // starting at the top when the text wraps to several lines.
    layout->addWidget(text, 1, Qt::AlignTop);
}

// A number centred on a filled circle of the given side.
QWidget *numberCircle(const QString &number, int side, HelpBoxFrame::Fill fill, qreal opacity)
{
    // A capsule on a square frame draws a circle. Numbered steps use a primary fill at 0.07 with a
    // side of 24; quick-start steps use an accent fill at 0.14 with a side of 25.
    HelpBoxFrame::Style style;
    style.capsule = true;
    style.fill = fill;
    style.fillOpacity = opacity;
    auto *circle = new HelpBoxFrame(style);
    circle->setObjectName(QStringLiteral("stepNumber"));
    circle->setFixedSize(side, side);
    QLabel *label = plainLabel(number, styleFont(TextStyle::caption, QFont::Bold));
    // Wrapping is off so a two-digit number stays on one line inside the circle instead of
    // breaking.
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignCenter);
    row(circle, 0)->addWidget(label);
    return circle;
}

QWidget *thinDivider(int leadingInset)
{
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("divider"));
    HelpBoxFrame::Style style;
    // A 1-pixel-high frame with no corner radius draws as a hairline. The holder's leading margin
    // indents it; the shortcut table passes 15 to match its rows' leading margin.
    style.cornerRadius = 0;
    style.fillOpacity = 0.12;
    auto *line = new HelpBoxFrame(style);
    line->setFixedHeight(1);
    row(holder, 0, QMargins(leadingInset, 0, 0, 0))->addWidget(line);
    return holder;
}

} // namespace

QLabel *plainLabel(const QString &text, const QFont &font, TextColor level)
{
    // PlainText makes any markup characters in help text show literally instead of being
    // interpreted.
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    QPalette palette = label->palette();
    const QColor foreground = TextStyles::color(level, palette);
    // WindowText and Text both get the colour, so the label's text takes it whichever of the two
    // roles the style draws with.
    palette.setColor(QPalette::WindowText, foreground);
    palette.setColor(QPalette::Text, foreground);
    label->setPalette(palette);
    return label;
}

int shortcutColumnWidth(const QList<HelpShortcut> &rows, const QFont &font)
{
    const QFontMetrics metrics(font);
    // The key column is at least 82 pixels, widened to the widest shortcut text plus 2. Shortcuts
    // measuring 60 and 95 pixels give 97; an empty list gives 82.
    int width = 82;
    for (const HelpShortcut &shortcut : rows)
        width = qMax(width, metrics.horizontalAdvance(shortcut.shortcut) + 2);
    return width;
}

QWidget *titleBlock(const QString &title, const QString &subtitle)
{
    auto *block = new QWidget;
    QVBoxLayout *layout = column(block, 4);
    // The title uses TextStyles::scaledFont at titleSize in bold; the subtitle below it is a
    // secondary subheadline, 4 pixels lower.
    QLabel *titleLabel = plainLabel(title, TextStyles::scaledFont(titleSize, QFont::Bold));
    titleLabel->setObjectName(QStringLiteral("title"));
    QLabel *subtitleLabel = plainLabel(subtitle, styleFont(TextStyle::subheadline), TextColor::secondary);
    subtitleLabel->setObjectName(QStringLiteral("subtitle"));
    layout->addWidget(titleLabel);
    layout->addWidget(subtitleLabel);
    return block;
}

QWidget *topicHeader(const QString &symbol, const QString &title, const QString &subtitle)
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("topicHeader"));
    QHBoxLayout *layout = row(header, 12);
    // The topic symbol is drawn one line of the title font high and centred in a 34 by 34 frame
    // that is aligned with the top of the title block.
    layout->addWidget(symbolLabel(symbol, TextStyles::scaledFont(titleSize, QFont::Medium), TextColor::primary,
                                  QSize(34, 34)),
                      0, Qt::AlignTop);
    addText(layout, titleBlock(title, subtitle));
    return header;
}

QWidget *sectionHeading(const QString &text)
{
    QLabel *label = plainLabel(text, TextStyles::scaledFont(title3Size, QFont::DemiBold));
    label->setObjectName(QStringLiteral("sectionHeading"));
    // A 2-pixel top content margin sets the heading slightly below the block above it.
    label->setContentsMargins(0, 2, 0, 0);
    return label;
}

QWidget *paragraph(const QString &text)
{
    // Paragraphs are built with WrappingText instead of plainLabel, and their body font is set
    // after construction.
    auto *paragraph = new WrappingText(text, 3);
    paragraph->setObjectName(QStringLiteral("paragraph"));
    paragraph->setFont(styleFont(TextStyle::body));
    return paragraph;
}

QWidget *smallLabel(const QString &text)
{
    QLabel *label = plainLabel(text, styleFont(TextStyle::subheadline, QFont::DemiBold));
    label->setObjectName(QStringLiteral("smallLabel"));
    return label;
}

QWidget *headline(const QString &text)
{
    QLabel *label = plainLabel(text, styleFont(TextStyle::headline));
    label->setObjectName(QStringLiteral("headline"));
    return label;
}

QWidget *panel(int spacing, const QList<QWidget *> &rows)
{
    HelpBoxFrame::Style style;
    style.cornerRadius = 10;
    style.fillOpacity = 0.035;
    style.strokeOpacity = 0.2;
    auto *box = new HelpBoxFrame(style);
    box->setObjectName(QStringLiteral("panel"));
    // Rows are added in the given order with the block's spacing, inside 16-pixel margins on every
    // side.
    QVBoxLayout *layout = column(box, spacing, QMargins(16, 16, 16, 16));
    for (QWidget *content : rows)
        layout->addWidget(content);
    return box;
}

QWidget *bulletRow(const QString &text)
{
    auto *bullet = new QWidget;
    bullet->setObjectName(QStringLiteral("bulletRow"));
    QHBoxLayout *layout = row(bullet, 9);
    // The dot sits in a box one line of body text high, so it is centred on the first line.
    const QFont body = styleFont(TextStyle::body);
    // The dot is the symbol of a 5-point font: a square of that size in pixels (not a line of that
    // font, and not raised to the least size of readable text).
    auto *dot = new QLabel;
    // Points become pixels at the label's logical vertical DPI: 5/72 of an inch, so at 96 DPI 5 /
    // 72 × 96 ≈ 6.67 rounds to 7. The result is never below 4.
    const int side = qMax(4, qRound(bulletSize / 72.0 * dot->logicalDpiY()));
    dot->setObjectName(QStringLiteral("symbol"));
    // Like symbolLabel, the dot records its symbol name so it can be read back.
    dot->setProperty("symbolName", QStringLiteral("circle.fill"));
    dot->setPixmap(SymbolIcons::pixmap(QStringLiteral("circle.fill"), QSize(side, side),
                                       TextStyles::color(TextColor::secondary, dot->palette())));
    dot->setAlignment(Qt::AlignCenter);
    dot->setFixedSize(side, QFontMetrics(body).height());
    layout->addWidget(dot, 0, Qt::AlignTop);
    addText(layout, plainLabel(text, body));
    return bullet;
}

QWidget *checkRow(const QString &text)
{
    auto *check = new QWidget;
    check->setObjectName(QStringLiteral("checkRow"));
    QHBoxLayout *layout = row(check, 11);
    const QFont body = styleFont(TextStyle::body);
    // The check's frame is as wide as a body symbol and one body line high, so the check centres
    // on the text's first line just as the bullet does.
    layout->addWidget(symbolLabel(QStringLiteral("checkmark.circle"), body, TextColor::secondary,
                                  QSize(symbolSide(body), QFontMetrics(body).height())),
                      0, Qt::AlignTop);
    addText(layout, plainLabel(text, body));
    return check;
}

QWidget *featureText(const QString &title, const QString &detail)
{
    auto *text = new QWidget;
    text->setObjectName(QStringLiteral("featureText"));
    QVBoxLayout *layout = column(text, 2);
    layout->addWidget(plainLabel(title, styleFont(TextStyle::subheadline, QFont::DemiBold)));
    layout->addWidget(plainLabel(detail, styleFont(TextStyle::subheadline), TextColor::secondary));
    return text;
}

QWidget *featureRow(const QString &symbol, const QString &title, const QString &detail)
{
    auto *feature = new QWidget;
    feature->setObjectName(QStringLiteral("featureRow"));
    QHBoxLayout *layout = row(feature, 12);
    const QFont headline = styleFont(TextStyle::headline);
    // The frame is a fixed 24 pixels wide, so feature titles line up down the page whatever each
    // symbol's width. It is one headline line plus 4 high, which centres the headline-sized symbol
    // near the title's first line.
    layout->addWidget(symbolLabel(symbol, headline, TextColor::primary, QSize(24, QFontMetrics(headline).height() + 4)),
                      0, Qt::AlignTop);
    addText(layout, featureText(title, detail));
    return feature;
}

QWidget *numberedStep(qsizetype index, const QString &text)
{
    auto *step = new QWidget;
    step->setObjectName(QStringLiteral("numberedStep"));
    QHBoxLayout *layout = row(step, 11);
    // The index is zero-based, as numberedSteps counts it; the text shown in the circle comes from
    // HelpBlockRules::stepNumberText.
    layout->addWidget(numberCircle(HelpBlockRules::stepNumberText(index), 24, HelpBoxFrame::Fill::primary, 0.07), 0,
                      Qt::AlignTop);
    // With a 24-pixel circle and a 16-pixel body line, the top margin is (24 - 16) / 2 = 4. A body
    // line taller than 24 gives 0 rather than a negative margin.
    QLabel *label = plainLabel(text, styleFont(TextStyle::body));
    // The text's first line sits level with the number in its circle.
    label->setContentsMargins(0, qMax(0, (24 - QFontMetrics(label->font()).height()) / 2), 0, 0);
    addText(layout, label);
    return step;
}

QWidget *numberedSteps(const QStringList &texts)
{
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("numberedSteps"));
    QVBoxLayout *layout = column(list, 10);
    // Steps are added in list order with 10 pixels between them; an empty list gives an empty
    // widget.
    for (qsizetype i = 0; i < texts.size(); ++i)
        layout->addWidget(numberedStep(i, texts.at(i)));
    return list;
}

QWidget *quickStartStep(const QString &number, const QString &title, const QString &detail)
{
    auto *step = new QWidget;
    step->setObjectName(QStringLiteral("quickStartStep"));
    QHBoxLayout *layout = row(step, 12);
    // Here the number text is given by the caller rather than derived from a position.
    layout->addWidget(numberCircle(number, 25, HelpBoxFrame::Fill::accent, 0.14), 0, Qt::AlignTop);
    addText(layout, featureText(title, detail));
    return step;
}

QWidget *callout(const QString &symbol, const QString &text)
{
    HelpBoxFrame::Style style;
    style.cornerRadius = 9;
    style.fill = HelpBoxFrame::Fill::accent;
    style.fillOpacity = 0.075;
    auto *box = new HelpBoxFrame(style);
    box->setObjectName(QStringLiteral("callout"));
    QHBoxLayout *layout = row(box, 10, QMargins(14, 14, 14, 14));
    const QFont headline = styleFont(TextStyle::headline);
    const QFont textFont = styleFont(TextStyle::subheadline, QFont::Medium);
    // The frame is as wide as the symbol and as high as the larger of the symbol and one text
    // line. A headline-sized symbol therefore centres on the first subheadline line, and when the
    // symbol is taller the frame is just the symbol.
    layout->addWidget(symbolLabel(symbol, headline, TextColor::primary,
                                  QSize(symbolSide(headline), qMax(symbolSide(headline), QFontMetrics(textFont).height()))),
                      0, Qt::AlignTop);
    addText(layout, plainLabel(text, textFont));
    return box;
}

QWidget *formulaBox(const QString &text)
{
    HelpBoxFrame::Style style;
    style.cornerRadius = 8;
    style.fillOpacity = 0.055;
    auto *box = new HelpBoxFrame(style);
    box->setObjectName(QStringLiteral("formulaBox"));
    // The formula keeps plainLabel's word wrap, so a long formula breaks inside the box's 14 and
    // 10 pixel margins rather than widening it.
    row(box, 0, QMargins(14, 10, 14, 10))->addWidget(plainLabel(text, styleFont(TextStyle::body, QFont::DemiBold)));
    return box;
}

QWidget *shortcutTable(const QList<HelpShortcut> &rows)
{
    HelpBoxFrame::Style style;
    style.cornerRadius = 10;
    style.fillOpacity = 0.035;
    style.strokeOpacity = 0.2;
    auto *table = new HelpBoxFrame(style);
    table->setObjectName(QStringLiteral("shortcutTable"));
    // The table is as wide as its rows, not stretched to the column.
    table->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    QVBoxLayout *layout = column(table, 0);

    const QFont keyFont = styleFont(TextStyle::body, QFont::DemiBold);
    // The key width is computed once over all rows, so every key label gets the same fixed width
    // and every action starts at the same x position.
    const int keyWidth = shortcutColumnWidth(rows, keyFont);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("shortcutRow"));
        QHBoxLayout *lineLayout = row(line, 16, QMargins(15, 11, 15, 11));
        QLabel *key = plainLabel(rows.at(i).shortcut, keyFont);
        key->setObjectName(QStringLiteral("shortcut"));
        key->setWordWrap(false);
        key->setFixedWidth(keyWidth);
        // Key labels can be selected by mouse or keyboard; action labels get no such flags.
        key->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        lineLayout->addWidget(key, 0, Qt::AlignVCenter);
        QLabel *action = plainLabel(rows.at(i).action, styleFont(TextStyle::body));
        action->setObjectName(QStringLiteral("action"));
        // Actions are short; the table is as wide as its longest row.
        action->setWordWrap(false);
        lineLayout->addWidget(action, 1, Qt::AlignVCenter);
        layout->addWidget(line);
        // HelpBlockRules::hasDividerBelow decides from the row index and row count. The 15-pixel
        // inset matches the rows' leading margin.
        if (HelpBlockRules::hasDividerBelow(i, rows.size()))
            layout->addWidget(thinDivider(15));
    }
    return table;
}

QWidget *contactRow(const QString &label, const QString &address, const QString &text)
{
    auto *contact = new QWidget;
    contact->setObjectName(QStringLiteral("contactRow"));
    QHBoxLayout *layout = row(contact, 12);
    QLabel *labelText = plainLabel(label, styleFont(TextStyle::subheadline, QFont::DemiBold));
    labelText->setWordWrap(false);
    // The fixed 70-pixel label column lines up the values of consecutive contact rows.
    labelText->setFixedWidth(70);
    layout->addWidget(labelText, 0, Qt::AlignTop);

    QLabel *value = nullptr;
    // HelpBlockRules::contactDestination decides whether the address becomes a link. With no
    // destination the text is shown as secondary plain text instead.
    if (const std::optional<QUrl> destination = HelpBlockRules::contactDestination(address)) {
        // The one link of the help pages: the text is escaped, so it still shows exactly as given.
        value = new LinkLabel(text, *destination);
        value->setFont(styleFont(TextStyle::subheadline));
        // The destination is also stored as a property, so the link target can be read back from
        // the widget.
        value->setProperty("destination", *destination);
    } else {
        value = plainLabel(text, styleFont(TextStyle::subheadline), TextColor::secondary);
    }
    value->setObjectName(QStringLiteral("contactValue"));
    layout->addWidget(value, 0, Qt::AlignTop);
    // The trailing stretch keeps the value at its natural width next to the label instead of
    // spreading it across the row.
    layout->addStretch(1);
    return contact;
}

QWidget *federationTag(const QString &name)
{
    HelpBoxFrame::Style style;
    style.capsule = true;
    style.fillOpacity = 0.07;
    style.strokeOpacity = 0.25;
    auto *tag = new HelpBoxFrame(style);
    tag->setObjectName(QStringLiteral("federationTag"));
    QLabel *label = plainLabel(name, styleFont(TextStyle::caption, QFont::DemiBold));
    label->setWordWrap(false);
    row(tag, 0, QMargins(9, 5, 9, 5))->addWidget(label);
    // A Fixed policy keeps each tag at the size of its text and margins.
    tag->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return tag;
}

QWidget *federationTags()
{
    auto *tags = new QWidget;
    tags->setObjectName(QStringLiteral("federationTags"));
    QHBoxLayout *layout = row(tags, 8);
    // The tags and their order come from HelpBlockRules::federationTags; the trailing stretch
    // packs them against the leading edge.
    for (const QString &name : HelpBlockRules::federationTags())
        layout->addWidget(federationTag(name), 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return tags;
}

QWidget *create(const HelpBlock &block)
{
    // Each kind reads only the block fields its builder uses. For a panel, every nested row goes
    // back through create, so panels can contain any kind, including other panels.
    switch (block.kind) {
    case HelpBlockKind::topicHeader: return topicHeader(block.symbol, block.title, block.subtitle);
    case HelpBlockKind::paragraph: return paragraph(block.text);
    case HelpBlockKind::sectionHeading: return sectionHeading(block.text);
    case HelpBlockKind::smallLabel: return smallLabel(block.text);
    case HelpBlockKind::panel: {
        QList<QWidget *> rows;
        for (const HelpBlock &content : block.rows)
            rows.append(create(content));
        return panel(block.spacing, rows);
    }
    case HelpBlockKind::numberedSteps: return numberedSteps(block.steps);
    case HelpBlockKind::callout: return callout(block.symbol, block.text);
    case HelpBlockKind::formulaBox: return formulaBox(block.text);
    case HelpBlockKind::shortcutTable: return shortcutTable(block.shortcuts);
    case HelpBlockKind::contactRow: return contactRow(block.label, block.address, block.text);
    case HelpBlockKind::federationTags: return federationTags();
    case HelpBlockKind::headline: return headline(block.text);
    case HelpBlockKind::bulletRow: return bulletRow(block.text);
    case HelpBlockKind::checkRow: return checkRow(block.text);
    case HelpBlockKind::featureRow: return featureRow(block.symbol, block.title, block.detail);
    case HelpBlockKind::quickStartStep: return quickStartStep(block.number, block.title, block.detail);
    }
    // Reached only for a kind value that matches none of the cases above; it falls back to a
    // paragraph of the block's text.
    return paragraph(block.text);
}

} // namespace HelpBlockWidgets
