/*
 * A button row for one eligible work: a selection mark, a thumbnail of its image, and the title
 * above a caption. Every child is made transparent to the mouse, so a click anywhere lands on the
 * row and emits clicked. setSelection swaps the mark and disables and fades unselected rows once
 * the limit is reached. paintEvent draws nothing but a highlight tint for focus or press.
 */
#include "distinctions/fiap/FIAPSubmissionWorkRow.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "distinctions/fiap/FIAPColors.h"
#include "distinctions/fiap/FIAPListThumbnail.h"
#include "platform/ElidedLabel.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "workspaces/distinctions/fiap/FIAPSubmissionPhotographSelection.h"

FIAPSubmissionWorkRow::FIAPSubmissionWorkRow(const FIAPApplicationEligibleWork &work, const ImageModel *image,
                                             QWidget *parent)
    : QAbstractButton(parent), m_work(work)
{
    setObjectName(QStringLiteral("fiapSubmissionWorkRow"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(work.imageTitle);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 7, 6, 7);
    layout->setSpacing(12);
    m_mark = new QLabel(this);
    m_mark->setFixedWidth(22);
    m_mark->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_mark);
    layout->addWidget(new FIAPListThumbnail(image, this));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addStretch(1);
    auto *title = new ElidedLabel(work.imageTitle, this);
    TextStyles::apply(title, TextStyle::subheadline, TextColor::primary, QFont::Medium);
    texts->addWidget(title);
    QLabel *caption = TextStyles::label(FIAPSubmissionPhotographSelection::workCaption(work), TextStyle::caption,
                                        TextColor::secondary);
    caption->setWordWrap(false);
    texts->addWidget(caption);
    texts->addStretch(1);
    layout->addLayout(texts, 1);
    // This must run after all children are built. A child added later would catch clicks itself.
    for (QWidget *child : findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(1.0);
    setGraphicsEffect(m_opacity);
    // Starts unselected and enabled, and the owning sheet's refresh() then sets the real state.
    setSelection(false, false);
}

void FIAPSubmissionWorkRow::setSelection(bool isSelected, bool isSelectionLimitReached)
{
    m_isSelected = isSelected;
    const QFont font = TextStyles::font(TextStyle::title3);
    // The mark is sized from the title3 font's ascent.
    const int side = QFontMetrics(font).ascent();
    m_mark->setPixmap(isSelected ? SymbolIcons::pixmap(QStringLiteral("checkmark.circle.fill"), QSize(side, side),
                                                       FIAPColors::green())
                                 : SymbolIcons::pixmap(QStringLiteral("circle"), QSize(side, side),
                                                       TextStyles::color(TextColor::secondary, palette())));
    // Only unselected rows are disabled at the limit, so a chosen row can still be clicked to
    // remove it. For example, limit reached and selected gives enabled, while limit reached and
    // not selected gives disabled, drawn at 0.55.
    const bool enabled = !(isSelectionLimitReached && !isSelected);
    setEnabled(enabled);
    m_opacity->setOpacity(enabled ? 1.0 : 0.55);
}

qreal FIAPSubmissionWorkRow::drawnOpacity() const
{
    return m_opacity->opacity();
}

QSize FIAPSubmissionWorkRow::sizeHint() const
{
    // The row's size comes from its layout of mark, thumbnail and texts.
    return layout()->sizeHint();
}

void FIAPSubmissionWorkRow::paintEvent(QPaintEvent *)
{
    // Nothing is painted at rest. Focus adds a faint highlight (alpha 0.08), and a press adds a
    // stronger one (0.18).
    if (!hasFocus() && !isDown())
        return;
    QPainter painter(this);
    QColor fill = palette().color(QPalette::Highlight);
    fill.setAlphaF(isDown() ? 0.18 : 0.08);
    painter.fillRect(rect(), fill);
}
