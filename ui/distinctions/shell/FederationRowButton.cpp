/*
 * Draws one sidebar row per federation: a symbol on the left, then three stacked text lines (the
 * section name, the status line and the figure line), each cut with an ellipsis to the width left
 * beside the symbol. setLines and setChosen only store state and repaint; setLines also updates
 * the geometry. sizeHint adds up the line heights the same way paintEvent stacks them.
 */
#include "distinctions/shell/FederationRowButton.h"

#include <QFontMetrics>
#include <QPainter>

#include "distinctions/shared/DistinctionsStyle.h"
#include "distinctions/shell/UKICPGNavigationIcon.h"
#include "platform/ElidedText.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

namespace {

QFont nameFont()
{
    return TextStyles::font(TextStyle::body, QFont::DemiBold);
}

QFont figureFont()
{
    QFont font = TextStyles::font(TextStyle::caption);
    // The figure line is drawn at 92% of the caption size, so it reads smaller than the status
    // line above it.
    font.setPointSizeF(font.pointSizeF() * 0.92);
    return font;
}

} // namespace

FederationRowButton::FederationRowButton(DistinctionsSection section, QWidget *parent)
    : QAbstractButton(parent), m_section(section)
{
    setText(rawValue(section));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FederationRowButton::setLines(const QString &status, const QString &figure)
{
    m_status = status;
    m_figure = figure;
    updateGeometry();
    update();
}

void FederationRowButton::setChosen(bool chosen)
{
    m_chosen = chosen;
    update();
}

QSize FederationRowButton::sizeHint() const
{
    // Three line heights plus the two 2-pixel gaps paintEvent leaves between lines; the 14 added
    // below matches the 7-pixel top and bottom insets of the content rectangle.
    const int height = QFontMetrics(nameFont()).height() + 2 + QFontMetrics(TextStyles::font(TextStyle::caption)).height()
        + 2 + QFontMetrics(figureFont()).height();
    return QSize(200, height + 14);
}

void FederationRowButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &colors = palette();
    if (m_chosen)
        DistinctionsStyle::paintRoundedPanel(painter, rect(), 8, DistinctionsStyle::accentFill(colors), Qt::transparent);
    // Set after the chosen fill is painted, so a disabled chosen row keeps its fill at full
    // strength while the symbol and text fade.
    if (!isEnabled())
        painter.setOpacity(0.45);
    const QColor foreground = m_chosen ? QColor(Qt::white) : colors.color(QPalette::WindowText);
    const QRect content = rect().adjusted(10, 7, -10, -7);
    const QRect symbol(content.left(), content.center().y() - 9, 18, 18);
    if (const std::optional<QString> name = systemImage(m_section)) {
        painter.drawPixmap(symbol, SymbolIcons::pixmap(*name, symbol.size(), foreground));
    } else {
        // Sections with no system symbol get this pixmap instead, drawn from 7 pixels above and
        // left of the symbol box's centre.
        const QPixmap icon = UKICPGNavigationIcon::pixmap(foreground);
        painter.drawPixmap(QPoint(symbol.center().x() - 7, symbol.center().y() - 7), icon);
    }
    const int left = symbol.right() + 11;
    const int width = content.right() - left;
    int top = content.top();
    const auto line = [&](const QString &text, const QFont &font) {
        const QFontMetrics metrics(font);
        painter.setFont(font);
        painter.setPen(foreground);
        painter.drawText(QRect(left, top, width, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         ElidedText::elide(metrics, text, Qt::ElideRight, width));
        // Each line moves the next one down by its own height plus 2, the same step sizeHint
        // counts.
        top += metrics.height() + 2;
    };
    line(text(), nameFont());
    line(m_status, TextStyles::font(TextStyle::caption));
    line(m_figure, figureFont());
}
