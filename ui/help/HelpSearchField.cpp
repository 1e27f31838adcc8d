/*
 * Builds the Help sidebar's search row and relays its text. The constructor places a line edit
 * between a magnifying-glass label and a hidden clear button inside a HelpBoxFrame, whose painted
 * fill and outline form the field's visible box. Each change of the text shows the clear button
 * only while there is text, then re-emits the text as this widget's textChanged, so callers can
 * listen here rather than on the line edit.
 */
#include "help/HelpSearchField.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "help/HelpBoxFrame.h"
#include "platform/SearchFieldEscape.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "platform/TourMarkers.h"

HelpSearchField::HelpSearchField(QWidget *parent)
    : QWidget(parent), m_lineEdit(new QLineEdit), m_clearButton(new QToolButton)
{
    setObjectName(QStringLiteral("helpSearchField"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(10, 8, 10, 0);

    HelpBoxFrame::Style style;
    style.cornerRadius = 7;
    style.fillOpacity = 0.055;
    style.strokeOpacity = 0.22;
    auto *box = new HelpBoxFrame(style);
    outer->addWidget(box);

    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(9, 7, 9, 7);
    row->setSpacing(7);

    const QColor secondary = TextStyles::color(TextColor::secondary, palette());
    // Icons follow the font: one text line high less 2, but never under 12 pixels; a 17-pixel line
    // gives 15, a 13-pixel line gives 12.
    const int side = qMax(12, fontMetrics().height() - 2);
    auto *glass = new QLabel;
    glass->setPixmap(SymbolIcons::pixmap(QStringLiteral("magnifyingglass"), QSize(side, side), secondary));
    row->addWidget(glass, 0, Qt::AlignVCenter);

    m_lineEdit->setObjectName(QStringLiteral("searchText"));
    m_lineEdit->setFrame(false);
    m_lineEdit->setPlaceholderText(QStringLiteral("Search Help"));
    m_lineEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    // The field draws on the box's fill, not on a background of its own.
    QPalette fieldPalette = m_lineEdit->palette();
    fieldPalette.setColor(QPalette::Base, Qt::transparent);
    m_lineEdit->setPalette(fieldPalette);
    row->addWidget(m_lineEdit, 1, Qt::AlignVCenter);

    m_clearButton->setObjectName(QStringLiteral("clearSearch"));
    m_clearButton->setAutoRaise(true);
    m_clearButton->setIcon(SymbolIcons::icon(QStringLiteral("xmark.circle.fill"), secondary));
    m_clearButton->setIconSize(QSize(side, side));
    m_clearButton->setToolTip(QStringLiteral("Clear Search"));
    m_clearButton->setCursor(Qt::ArrowCursor);
    m_clearButton->setFocusPolicy(Qt::NoFocus);
    // The button starts hidden because the field starts empty; the textChanged handler below shows
    // it.
    m_clearButton->setVisible(false);
    row->addWidget(m_clearButton, 0, Qt::AlignVCenter);

    // Clearing the edit also fires textChanged with empty text, which hides the button again
    // through the handler below.
    connect(m_clearButton, &QToolButton::clicked, m_lineEdit, &QLineEdit::clear);
    // Escape clears the search before it closes the window; the clear button takes no focus.
    SearchFieldEscape::install(m_lineEdit);
    TourMarkers::declareKeys(m_clearButton, TourMarkers::Pointer::click, QKeySequence(Qt::Key_Escape), m_lineEdit);
    // The button's visibility is updated before the signal goes out, so listeners see the row
    // already in its new state.
    connect(m_lineEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_clearButton->setVisible(!text.isEmpty());
        Q_EMIT textChanged(text);
    });
}

QString HelpSearchField::text() const
{
    return m_lineEdit->text();
}
