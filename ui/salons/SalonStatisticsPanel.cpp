/*
 * Builds the salon inspector's statistics group from a SalonDetailState in one of three forms,
 * chosen once at construction from the state's mode and source salon name: the counts of a viewed
 * salon, a placeholder for a blank draft, or a summary of a duplicated draft's copied entries. The
 * shared salonStatisticRow also serves the results sheet's progress panel, which finds its values
 * by object name. refresh re-reads the state into whichever labels the chosen form made.
 */
#include "salons/SalonStatisticsPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/ContentUnavailableView.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "workspaces/salons/SalonDetailState.h"

namespace {

// An icon and its text in one row. The 15-pixel symbol is tinted with the text colour from the
// row's palette so the two match, and the text does not wrap and takes the spare width.
QWidget *symbolLabel(const QString &symbol, const QString &text, TextStyle style, TextColor color = TextColor::primary)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *icon = new QLabel;
    icon->setPixmap(SymbolIcons::pixmap(symbol, QSize(15, 15), TextStyles::color(color, row->palette())));
    layout->addWidget(icon);
    auto *label = TextStyles::label(text, style, color);
    label->setWordWrap(false);
    layout->addWidget(label, 1);
    return row;
}

} // namespace

QWidget *salonStatisticRow(const QString &title, const QString &systemImage, QLabel **value)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(symbolLabel(systemImage, title, TextStyle::body));
    layout->addStretch(1);
    auto *number = new QLabel(QStringLiteral("0"));
    // Named after the title so that callers can find the label again with findChild, as the
    // results sheet does.
    number->setObjectName(title);
    QFont font = TextStyles::font(TextStyle::headline);
    number->setFont(font);
    layout->addWidget(number);
    *value = number;
    return row;
}

SalonStatisticsPanel::SalonStatisticsPanel(SalonDetailState &state, QWidget *parent) : QWidget(parent), m_state(state)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(12);
    // The form is fixed here. refresh only updates the labels made now, so a later change of mode
    // or source salon does not change the form.
    if (state.mode() == SalonDetailMode::viewing) {
        layout->addWidget(salonStatisticRow(QStringLiteral("Images Entered"), QStringLiteral("photo.stack"), &m_entries));
        layout->addWidget(TextStyles::divider());
        layout->addWidget(salonStatisticRow(QStringLiteral("Pending"), QStringLiteral("clock"), &m_pending));
        layout->addWidget(salonStatisticRow(QStringLiteral("Rejected"), QStringLiteral("xmark.circle"), &m_rejected));
        layout->addWidget(salonStatisticRow(QStringLiteral("Accepted"), QStringLiteral("checkmark.circle"), &m_accepted));
        layout->addWidget(salonStatisticRow(QStringLiteral("Awards"), QStringLiteral("trophy"), &m_awards));
        layout->addWidget(TextStyles::divider());
        layout->addWidget(salonStatisticRow(QStringLiteral("Acceptance Rate"), QStringLiteral("percent"), &m_rate));
        layout->addWidget(TextStyles::label(QStringLiteral("Calculated from judged entries only."), TextStyle::caption,
                                            TextColor::secondary));
    } else if (!state.sourceSalonName()) {
        auto *placeholder = new ContentUnavailableView(
            QStringLiteral("Statistics Not Yet Available"), QStringLiteral("chart.bar.xaxis"),
            QStringLiteral("Statistics will appear here after the salon has been created and results are recorded."));
        placeholder->setMinimumHeight(220);
        layout->addWidget(placeholder);
    } else {
        // A duplicated draft: a count of copied entries that refresh fills in, followed by notes
        // on what copying resets.
        auto *countRow = new QWidget;
        auto *countLayout = new QHBoxLayout(countRow);
        countLayout->setContentsMargins(0, 0, 0, 0);
        countLayout->setSpacing(6);
        auto *icon = new QLabel;
        // Tinted with the panel's WindowText colour directly, unlike the icons from symbolLabel,
        // which get their colour through TextStyles.
        icon->setPixmap(SymbolIcons::pixmap(QStringLiteral("photo.stack"), QSize(15, 15), palette().color(QPalette::WindowText)));
        countLayout->addWidget(icon);
        m_copied = TextStyles::label(QString(), TextStyle::headline);
        m_copied->setObjectName(QStringLiteral("copiedEntriesCount"));
        countLayout->addWidget(m_copied, 1);
        layout->addWidget(countRow);
        layout->addWidget(TextStyles::label(QStringLiteral("Copied from \u201C") + *state.sourceSalonName()
                                                + QStringLiteral("\u201D."),
                                            TextStyle::body, TextColor::secondary));
        layout->addWidget(TextStyles::divider());
        layout->addWidget(symbolLabel(QStringLiteral("arrow.counterclockwise"), QStringLiteral("Results reset to Pending"),
                                      TextStyle::body));
        layout->addWidget(symbolLabel(QStringLiteral("minus.circle"), QStringLiteral("Scores cleared"), TextStyle::body));
        layout->addWidget(TextStyles::label(QStringLiteral("You can remove copied entries below before creating the "
                                                           "salon. Add further images after the new salon has been "
                                                           "created."),
                                            TextStyle::caption, TextColor::secondary));
        setMinimumHeight(220);
    }
    layout->addStretch(1);
    // Fills the labels of the chosen form for the first time.
    refresh();
}

void SalonStatisticsPanel::refresh()
{
    // Only the duplicated-draft form sets m_copied; for example, 12 entries read "12 entries
    // copied".
    if (m_copied) {
        m_copied->setText(QString::number(m_state.entryCount()) + QStringLiteral(" entries copied"));
        return;
    }
    // The placeholder form sets neither label, so it has nothing to refresh.
    if (!m_entries)
        return;
    // All six viewing labels are set together, since the viewing branch creates every one of them.
    const SalonStatistics statistics = m_state.statistics();
    m_entries->setText(QString::number(statistics.entryCount));
    m_pending->setText(QString::number(statistics.pendingCount));
    m_rejected->setText(QString::number(statistics.rejectedCount));
    m_accepted->setText(QString::number(statistics.acceptanceCount));
    m_awards->setText(QString::number(statistics.awardCount));
    m_rate->setText(acceptanceRateText(statistics.acceptanceRate));
}
