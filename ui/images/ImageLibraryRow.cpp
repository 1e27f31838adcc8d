/*
 * Item delegate for the library list. sizeHint() gives every row one height, room for the taller
 * of the thumbnail and two title lines plus the entry count; paint() draws the item background,
 * the thumbnail through ImageLibraryAspectFitThumbnail::paint with the model's thumbnailRole
 * picture, then the title lines and entry count as one block centred beside it. All texts and the
 * picture come from the model's roles.
 */
#include "images/ImageLibraryRow.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>

#include "images/ImageLibraryAspectFitThumbnail.h"
#include "images/ImageLibraryListModel.h"
#include "platform/ElidedText.h"
#include "platform/ItemBackground.h"
#include "platform/TextStyle.h"

namespace {

// The title laid out on at most two lines, the second cut off with an ellipsis.
QStringList titleLines(const QString &title, const QFont &font, qreal width)
{
    // Only the first line is wrapped by QTextLayout; whatever remains is elided onto a single
    // second line, so the result holds zero, one or two lines.
    QStringList lines;
    QTextLayout layout(title, font);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    // An empty title yields no valid line, and so no lines at all.
    if (!first.isValid()) {
        layout.endLayout();
        return lines;
    }
    first.setLineWidth(width);
    // Trimming drops the space the text wrapped at.
    lines.append(title.mid(first.textStart(), first.textLength()).trimmed());
    const QString rest = title.mid(first.textStart() + first.textLength());
    layout.endLayout();
    // The rest is empty when the whole title fits on the first line, leaving one line.
    if (!rest.isEmpty())
        lines.append(ElidedText::elide(QFontMetricsF(font), rest, Qt::ElideRight, width));
    return lines;
}

} // namespace

QSize ImageLibraryRow::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    const qreal title = QFontMetricsF(TextStyles::font(TextStyle::headline)).height();
    const qreal caption = QFontMetricsF(TextStyles::font(TextStyle::caption)).height();
    // Two title lines are always reserved, so every row has the same height even when its title
    // fits on one line, as the list's uniform item sizes need.
    const qreal texts = 2 * title + 3 + caption;
    // The 6 and 4 are the vertical insets paint() takes off (3 + 2 on each side); if the headline
    // were 17 high and the caption 14, texts would be 51, the thumbnail's 52 would win, and the
    // row would be 62.
    return QSize(200, int(std::ceil(std::max<qreal>(ImageLibraryListModel::thumbnailHeight, texts) + 6 + 4)));
}

void ImageLibraryRow::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A locked (disabled) list draws its rows faintly.
    painter->save();
    // The opacity is set before the background so the whole row, background included, is faint.
    if (!(option.state & QStyle::State_Enabled))
        painter->setOpacity(0.42);
    QStyleOptionViewItem background = option;
    // A copy filled from the model so the background is drawn with the item's own data and state.
    initStyleOption(&background, index);
    drawItemBackground(painter, background, ItemFocusFrame::left_out);

    const bool selected = option.state & QStyle::State_Selected;
    QPalette palette = option.palette;
    const QColor primary = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
    QColor secondary = primary;
    // The secondary colour is the primary one at reduced alpha, stronger on a selected row to stay
    // legible on the highlight.
    secondary.setAlphaF(selected ? 0.8f : 0.55f);

    // The 3 + 2 vertical inset on each side matches the 10 points added in sizeHint().
    const QRectF row = QRectF(option.rect).adjusted(6, 3 + 2, -6, -3 - 2);
    const QRectF thumbnail(row.left(), row.center().y() - ImageLibraryListModel::thumbnailHeight / 2,
                           ImageLibraryListModel::thumbnailWidth, ImageLibraryListModel::thumbnailHeight);
    ImageLibraryAspectFitThumbnail::paint(*painter, thumbnail.adjusted(0.5, 0.5, -0.5, -0.5),
                                          index.data(ImageLibraryListModel::thumbnailRole).value<QImage>(),
                                          std::nullopt, palette);

    const QFont titleFont = TextStyles::font(TextStyle::headline);
    const QFont captionFont = TextStyles::font(TextStyle::caption);
    const qreal textLeft = thumbnail.right() + 10;
    // Clamped at zero so a very narrow row lays out no negative width.
    const qreal textWidth = std::max<qreal>(0, row.right() - textLeft);
    const QStringList lines = titleLines(index.data(Qt::DisplayRole).toString(), titleFont, textWidth);
    const qreal lineHeight = QFontMetricsF(titleFont).height();
    const qreal captionHeight = QFontMetricsF(captionFont).height();
    // The block uses the actual line count, so a one-line title and its caption are centred as a
    // pair rather than sitting above an empty line.
    const qreal blockHeight = lines.size() * lineHeight + 3 + captionHeight;
    qreal y = row.center().y() - blockHeight / 2;
    painter->save();
    painter->setFont(titleFont);
    painter->setPen(primary);
    for (const QString &line : lines) {
        painter->drawText(QRectF(textLeft, y, textWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineHeight;
    }
    y += 3;
    painter->setFont(captionFont);
    painter->setPen(secondary);
    painter->drawText(QRectF(textLeft, y, textWidth, captionHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(ImageLibraryListModel::entryCountRole).toString());
    // The two restores pair with the two saves: this one undoes the font and pen, the next the
    // opacity.
    painter->restore();
    painter->restore();
}
