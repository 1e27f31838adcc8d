/*
 * Builds one requirement tile for the next level. It is a rounded panel with a faint secondary
 * fill and a transparent border, holding a header row (symbol, title, stretch, then "value /
 * target") above a thin progress bar. The constructor takes numbers the caller has already worked
 * out and computes nothing from them except the bar's position. Afterwards only valueText and bar
 * read the built widgets back.
 */
#include "distinctions/ukicpg/UKICPGProgressRequirementBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "distinctions/shared/DistinctionsStyle.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

UKICPGProgressRequirementBar::UKICPGProgressRequirementBar(const QString &title, qint64 value, qint64 target,
                                                           double progress, const QString &systemImage, QWidget *parent)
    : RoundedPanel(8, [](const QPalette &palette) { return DistinctionsStyle::secondaryFill(palette, 0.06); },
                   [](const QPalette &) { return QColor(Qt::transparent); }, parent)
{
    // The title becomes part of the object name, so a title "X" gives "ukicpgBar.X" and each bar
    // can be looked up by its requirement.
    setObjectName(QStringLiteral("ukicpgBar.") + title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(5);
    auto *row = new QHBoxLayout;
    row->setSpacing(5);
    auto *symbol = new QLabel;
    const QFont font = TextStyles::font(TextStyle::caption, QFont::Medium);
    // The symbol is a square one caption line high, so it matches the height of the heading text
    // beside it.
    const int side = QFontMetrics(font).height();
    symbol->setPixmap(SymbolIcons::pixmap(systemImage, QSize(side, side), palette().color(QPalette::WindowText)));
    row->addWidget(symbol);
    QLabel *heading = TextStyles::label(title, TextStyle::caption, TextColor::primary, QFont::Medium);
    heading->setWordWrap(false);
    row->addWidget(heading);
    row->addStretch(1);
    // Value and target are shown raw and unclamped, so a value over its target shows as written
    // (for example "12 / 10") while the bar below is simply full.
    m_value = TextStyles::label(QString::number(value) + QStringLiteral(" / ") + QString::number(target),
                                TextStyle::caption, TextColor::secondary);
    m_value->setWordWrap(false);
    row->addWidget(m_value);
    layout->addLayout(row);
    m_bar = new QProgressBar;
    // A range of 1000 gives the bar three decimal places of the fraction. Progress is clamped
    // before scaling, so 1.3 gives a full bar, -0.2 an empty one, and 0.4567 gives 456 after int
    // truncation.
    m_bar->setRange(0, 1000);
    m_bar->setValue(int(std::clamp(progress, 0.0, 1.0) * 1000));
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    layout->addWidget(m_bar);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QString UKICPGProgressRequirementBar::valueText() const
{
    return m_value->text();
}
