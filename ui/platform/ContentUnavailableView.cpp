/*
 * Builds the empty-state view as a vertical column of three labels with equal stretch above and
 * below, so the group stays centred in whatever height it gets. The symbol is drawn once here, in
 * the secondary text colour of the palette the widget has now. title() and description() read back
 * the labels' current texts.
 */
#include "platform/ContentUnavailableView.h"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

ContentUnavailableView::ContentUnavailableView(const QString &title, const QString &symbolName,
                                               const QString &description, QWidget *parent)
    : QWidget(parent), m_title(new QLabel(title)), m_description(new QLabel(description)),
      m_symbolName(symbolName)
{
    auto *symbol = new QLabel;
    symbol->setObjectName(QStringLiteral("symbol"));
    symbol->setPixmap(
        SymbolIcons::pixmap(symbolName, QSize(52, 52), TextStyles::color(TextColor::secondary, palette())));
    symbol->setAlignment(Qt::AlignCenter);

    m_title->setObjectName(QStringLiteral("title"));
    m_title->setFont(TextStyles::scaledFont(20, QFont::Bold));
    m_title->setAlignment(Qt::AlignCenter);
    // Plain text, so a title holding markup characters shows them as written.
    m_title->setTextFormat(Qt::PlainText);
    // A title wider than a narrow pane goes on to a second line rather than widening the pane.
    m_title->setWordWrap(true);

    m_description->setObjectName(QStringLiteral("description"));
    TextStyles::apply(m_description, TextStyle::body, TextColor::secondary);
    m_description->setAlignment(Qt::AlignCenter);
    m_description->setTextFormat(Qt::PlainText);
    m_description->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(symbol);
    // Only the symbol gets this fixed 6-pixel gap; title and description are spaced by the layout
    // alone.
    layout->addSpacing(6);
    layout->addWidget(m_title);
    layout->addWidget(m_description);
    layout->addStretch(1);
}

QString ContentUnavailableView::title() const
{
    return m_title->text();
}

QString ContentUnavailableView::description() const
{
    return m_description->text();
}
