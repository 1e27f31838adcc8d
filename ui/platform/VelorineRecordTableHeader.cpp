/*
 * Gives the header the semibold caption font in the secondary colour and sets its row's margins.
 */
#include "platform/VelorineRecordTableHeader.h"

#include <QHBoxLayout>

#include "platform/TextStyle.h"

VelorineRecordTableHeader::VelorineRecordTableHeader(QWidget *parent)
    : QWidget(parent), m_cells(new QHBoxLayout(this))
{
    TextStyles::apply(this, TextStyle::caption, TextColor::secondary, QFont::DemiBold);
    m_cells->setContentsMargins(8, 6, 8, 6);
}
