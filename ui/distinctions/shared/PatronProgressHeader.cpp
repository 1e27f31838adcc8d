#include "distinctions/shared/PatronProgressHeader.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

// Builds the header as a row: a title column that takes the spare width, and an optional square
// tool button. The button is created only when all five action values are present. Its label font
// shrinks to fit, its border and background are style-sheet tints of the action colour, and a
// click runs a copy of the action.
PatronProgressHeader::PatronProgressHeader(const QString &title, const QString &subtitle, const Action &action,
                                           QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(18);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    QLabel *heading = TextStyles::label(title, TextStyle::headline);
    // The headline label is kept for its colour and wrapping, but its font is replaced by a scaled
    // 26-point demibold font.
    heading->setFont(TextStyles::scaledFont(26, QFont::DemiBold));
    titles->addWidget(heading);
    titles->addWidget(TextStyles::label(subtitle, TextStyle::subheadline, TextColor::secondary));
    row->addLayout(titles, 1);
    row->addSpacing(16);
    if (action.title && action.label && action.systemImage && action.tint && action.action) {
        m_button = new QToolButton(this);
        m_button->setToolTip(*action.title);
        m_button->setAccessibleName(*action.title);
        m_button->setText(*action.label);
        m_button->setIcon(SymbolIcons::icon(*action.systemImage, *action.tint));
        m_button->setIconSize(QSize(23, 23));
        m_button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        m_button->setFixedSize(68, 68);
        // The label may shrink to 78 % of its size to fit the square face.
        QFont font = TextStyles::font(TextStyle::caption, QFont::DemiBold);
        // The font starts at nine tenths of the caption size, and smallest is 78 % of that start.
        font.setPointSizeF(font.pointSizeF() * 0.9);
        const qreal smallest = font.pointSizeF() * 0.78;
        int widest = 0;
        // The width is measured per line, split on newlines, because the label may span several
        // lines under the icon.
        for (const QString &line : action.label->split(QLatin1Char('\n')))
            widest = qMax(widest, QFontMetrics(font).horizontalAdvance(line));
        // Lines wider than 60 points scale the font by 60 / widest, floored at smallest: at 10
        // points a 75-point line gives 8 points, while a 100-point line would give 6 but stops at
        // 7.8.
        if (widest > 60)
            font.setPointSizeF(qMax(smallest, font.pointSizeF() * 60.0 / widest));
        m_button->setFont(font);
        const QColor tint = *action.tint;
        // Alphas 97 and 31 out of 255 (about 38 % and 12 %) give a stronger border over a faint
        // fill of the same hue.
        m_button->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid rgba(%1,%2,%3,97); border-radius: 10px;"
                                               " background: rgba(%1,%2,%3,31); }")
                                    .arg(tint.red())
                                    .arg(tint.green())
                                    .arg(tint.blue()));
        // The action is copied because action is a reference to the caller's struct, which the
        // button may outlive.
        const std::function<void()> run = action.action;
        connect(m_button, &QToolButton::clicked, this, [run] { run(); });
        row->addWidget(m_button, 0, Qt::AlignTop);
    }
}
