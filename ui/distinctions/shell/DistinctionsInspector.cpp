/*
 * Builds the inspector column: a headline, then three titled boxes. Career Overview has an icon,
 * name and value row per metric, Success Rate holds a large figure, and Current Honours has a
 * caption and value per federation. The value labels are kept in two hashes keyed by the shown
 * title or federation name. setSummary fills the labels through those keys, and the text accessors
 * read them back the same way. setSummary depends on metricRows' order matching the order of its
 * own values list.
 */
#include "distinctions/shell/DistinctionsInspector.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "distinctions/shared/DistinctionsStyle.h"
#include "distinctions/shared/RoundedPanel.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "workspaces/distinctions/shared/DistinctionsSummary.h"

namespace {

// setSummary pairs these rows with the summary's counts by index, so a row added here needs its
// value in the same place there. The titles also serve as the keys of m_metrics and as the
// arguments of metricText.
const QList<std::pair<QString, QString>> &metricRows()
{
    // A function-local static, built on the first call and shared by the constructor and
    // setSummary.
    static const QList<std::pair<QString, QString>> rows{
        {QStringLiteral("photo"), QStringLiteral("Master Images")},
        {QStringLiteral("calendar"), QStringLiteral("Salons")},
        {QStringLiteral("photo.on.rectangle.angled"), QStringLiteral("Entries")},
        {QStringLiteral("checkmark.seal"), QStringLiteral("Judged")},
        {QStringLiteral("checkmark.circle"), QStringLiteral("Acceptances")},
        {QStringLiteral("trophy"), QStringLiteral("Awards")},
        {QStringLiteral("globe"), QStringLiteral("Countries")}};
    return rows;
}

// A titled section: the caption title over a box on the window background.
QVBoxLayout *section(QVBoxLayout *parentLayout, const QString &title, QWidget *parent)
{
    // column stacks the caption over the box; the box's inner layout is what is returned, so
    // callers add content inside the box.
    auto *column = new QVBoxLayout;
    column->setSpacing(10);
    column->addWidget(TextStyles::label(title, TextStyle::caption, TextColor::secondary, QFont::DemiBold));
    auto *box = new RoundedPanel(
        10, [](const QPalette &palette) { return palette.color(QPalette::Window); },
        [](const QPalette &palette) { return DistinctionsStyle::separator(palette); }, parent);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(12, 12, 12, 12);
    boxLayout->setSpacing(9);
    column->addWidget(box);
    parentLayout->addLayout(column);
    return boxLayout;
}

} // namespace

DistinctionsInspector::DistinctionsInspector(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("distinctionsInspector"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    layout->addWidget(TextStyles::label(QStringLiteral("Inspector"), TextStyle::headline));

    QVBoxLayout *career = section(layout, QStringLiteral("Career Overview"), this);
    // Every value starts at "0" until setSummary gives the real counts.
    for (const auto &[symbol, title] : metricRows()) {
        auto *row = new QHBoxLayout;
        row->setSpacing(9);
        auto *icon = new QLabel(this);
        // A 17-point column around a 15-point icon keeps every name aligned.
        icon->setFixedWidth(17);
        // The pixmap is coloured once, from the palette at construction.
        icon->setPixmap(SymbolIcons::pixmap(symbol, QSize(15, 15), TextStyles::color(TextColor::secondary, palette())));
        row->addWidget(icon);
        QLabel *name = TextStyles::label(title, TextStyle::subheadline);
        name->setWordWrap(false);
        row->addWidget(name, 1);
        QLabel *value = TextStyles::label(QStringLiteral("0"), TextStyle::subheadline, TextColor::primary, QFont::DemiBold);
        value->setWordWrap(false);
        QFont font = value->font();
        value->setFont(font);
        row->addWidget(value);
        career->addLayout(row);
        // Keyed by the shown title, so metricText("Entries") finds this label.
        m_metrics.insert(title, value);
    }

    QVBoxLayout *success = section(layout, QStringLiteral("Success Rate"), this);
    m_rate = TextStyles::label(QString(), TextStyle::headline);
    // A 27-point demi-bold font replaces the headline font to make the rate stand out.
    QFont rateFont = TextStyles::scaledFont(27, QFont::DemiBold);
    m_rate->setFont(rateFont);
    success->addWidget(m_rate);
    // This spacing applies to the whole Success Rate box, drawing the caption closer to the figure
    // than the 9 set in section.
    success->setSpacing(4);
    success->addWidget(TextStyles::label(QStringLiteral("Calculated from judged entries"), TextStyle::caption, TextColor::secondary));

    QVBoxLayout *honours = section(layout, QStringLiteral("Current Honours"), this);
    for (const QString &name : {QStringLiteral("FIAP"), QStringLiteral("PSA"), QStringLiteral("IAAP"), QStringLiteral("GPU"),
                               QStringLiteral("BPE"), QStringLiteral("UKICPG")}) {
        auto *entry = new QVBoxLayout;
        // PSA's caption and value sit 3 points apart, and every other honour's sit 2 points apart.
        entry->setSpacing(name == QStringLiteral("PSA") ? 3 : 2);
        entry->addWidget(TextStyles::label(name, TextStyle::caption, TextColor::secondary));
        QLabel *value = TextStyles::label(QString(), TextStyle::subheadline, TextColor::primary, QFont::DemiBold);
        entry->addWidget(value);
        honours->addLayout(entry);
        // Only these six names are keys, so setSummary ignores any honour whose name is not among
        // them.
        m_honours.insert(name, value);
    }
    layout->addStretch(1);
}

void DistinctionsInspector::setSummary(const DistinctionsSummary &summary)
{
    const QList<qint64> values{summary.masterImages, summary.salons, summary.entries, summary.judged,
                               summary.acceptances, summary.awards, summary.countries};
    // i walks both lists together; with seven rows and seven values, each label gets the count at
    // its own position.
    for (qsizetype i = 0; i < metricRows().size(); ++i)
        m_metrics.value(metricRows().at(i).second)->setText(QString::number(values.at(i)));
    m_rate->setText(summary.successRateText);
    // Honours missing from the summary keep their earlier text, which is empty until first set.
    for (const DistinctionsHonour &honour : summary.honours) {
        if (QLabel *label = m_honours.value(honour.name))
            label->setText(honour.lines.join(QLatin1Char('\n')));
    }
}

QString DistinctionsInspector::metricText(const QString &title) const
{
    const QLabel *label = m_metrics.value(title);
    // An unknown title gives an empty string instead of dereferencing a null label.
    return label ? label->text() : QString();
}

QString DistinctionsInspector::honourText(const QString &name) const
{
    const QLabel *label = m_honours.value(name);
    return label ? label->text() : QString();
}

QString DistinctionsInspector::successRateText() const
{
    // m_rate is set in the constructor, so it is never null here.
    return m_rate->text();
}
