/*
 * Lays out a value label above a caption label, with no margins, and keeps both strings for the
 * accessors.
 */
#include "distinctions/fiap/FIAPMetricTile.h"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/TextStyle.h"

FIAPMetricTile::FIAPMetricTile(const QString &value, const QString &caption, QWidget *parent)
    : QWidget(parent), m_value(value), m_caption(caption)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    QLabel *number = TextStyles::label(value, TextStyle::title3, TextColor::primary, QFont::DemiBold);
    // The value always stays on one line.
    number->setWordWrap(false);
    layout->addWidget(number);
    layout->addWidget(TextStyles::label(caption, TextStyle::caption, TextColor::secondary));
    // Expanding width lets tiles in the same row take equal shares of that row.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}
