/*
 * Builds one award tile as a rounded panel: a symbol on the left, then a column of the title over
 * the value, kept to the left by a trailing stretch. Only the value label is kept, for
 * valueText().
 */
#include "distinctions/iaap/IAAPAwardStatistic.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "distinctions/shared/DistinctionsStyle.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

IAAPAwardStatistic::IAAPAwardStatistic(const QString &title, qint64 value, const QString &systemImage, QWidget *parent)
    : RoundedPanel(8, [](const QPalette &palette) { return DistinctionsStyle::secondaryFill(palette, 0.06); },
                   [](const QPalette &) { return QColor(Qt::transparent); }, parent)
{
    // The title goes into the object name, so each tile with its own title has a name of its own.
    setObjectName(QStringLiteral("iaapAward.") + title);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(9);
    auto *symbol = new QLabel;
    // The symbol is a square as tall as a line of the headline font, the style of the value beside
    // it.
    const int side = QFontMetrics(TextStyles::font(TextStyle::headline)).height();
    // Its tint is the secondary text colour of the palette at construction time.
    symbol->setPixmap(SymbolIcons::pixmap(systemImage, QSize(side, side), TextStyles::color(TextColor::secondary, palette())));
    layout->addWidget(symbol);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *heading = TextStyles::label(title, TextStyle::caption, TextColor::secondary);
    heading->setWordWrap(false);
    texts->addWidget(heading);
    m_value = TextStyles::label(QString::number(value), TextStyle::headline);
    m_value->setWordWrap(false);
    texts->addWidget(m_value);
    layout->addLayout(texts);
    layout->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QString IAAPAwardStatistic::valueText() const
{
    // Returns the value as shown, the decimal text of the number passed in.
    return m_value->text();
}
