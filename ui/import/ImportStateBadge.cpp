/*
 * Measures and paints an import-state badge: a square symbol as tall as a line of text, a 4-pixel
 * gap, then the label. Table delegates call the two free functions directly, and the
 * ImportStateBadge widget uses the same functions for its size hint and its painting, so its
 * measured and drawn sizes agree.
 */
#include "import/ImportStateBadge.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/ElidedText.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "workspaces/import/ImportStateBadgeContent.h"

namespace {

// Pixels between the symbol and the label.
constexpr int symbolGap = 4;

int symbolSide(const QFont &font)
{
    return QFontMetrics(font).height();
}

} // namespace

QSize importStateBadgeSize(int stateIndex, const QFont &font)
{
    const ImportStateBadgeContent content = importStateBadgeContent(stateIndex);
    const QFontMetrics metrics(font);
    const int side = symbolSide(font);
    // Width is symbol, gap and label; height is one line. Example: font height 16 and a label 60
    // wide give 16 + 4 + 60 = 80 by 16.
    return {side + symbolGap + metrics.horizontalAdvance(content.label), metrics.height()};
}

void paintImportStateBadge(QPainter &painter, const QRect &rect, int stateIndex, const QPalette &palette,
                           const QFont &font)
{
    const ImportStateBadgeContent content = importStateBadgeContent(stateIndex);
    // A state with an empty label draws nothing at all, not even its symbol.
    if (content.label.isEmpty())
        return;
    const QColor colour = TextStyles::color(content.secondary ? TextColor::secondary : TextColor::primary, palette);
    const int side = symbolSide(font);
    // Centred vertically: a rect 24 high with a 16-pixel symbol puts the symbol 4 pixels below the
    // top.
    const QRect symbolRect(rect.left(), rect.top() + (rect.height() - side) / 2, side, side);
    // Saved and restored so the font and pen set here do not leak into the caller's painter.
    painter.save();
    painter.drawPixmap(symbolRect, SymbolIcons::pixmap(content.symbolName, QSize(side, side), colour,
                                                       painter.device() ? painter.device()->devicePixelRatioF() : 2.0));
    painter.setFont(font);
    painter.setPen(colour);
    const QRect textRect = rect.adjusted(side + symbolGap, 0, 0, 0);
    // The label is elided on the right to the width left after the symbol and gap.
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     ElidedText::elide(QFontMetrics(font), content.label, Qt::ElideRight, textRect.width()));
    painter.restore();
}

ImportStateBadge::ImportStateBadge(int stateIndex, QWidget *parent) : QWidget(parent), m_stateIndex(stateIndex)
{
    // Fixed policy: layouts keep the badge at its size hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ImportStateBadge::setStateIndex(int stateIndex)
{
    if (stateIndex == m_stateIndex)
        return;
    m_stateIndex = stateIndex;
    // The size hint depends on the label width, so the layout is told to re-query it before the
    // repaint.
    updateGeometry();
    update();
}

QSize ImportStateBadge::sizeHint() const
{
    return importStateBadgeSize(m_stateIndex, font());
}

void ImportStateBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintImportStateBadge(painter, rect(), m_stateIndex, palette(), font());
}

ImportStateBadge *importStateBadge(int stateIndex)
{
    return new ImportStateBadge(stateIndex);
}
