#pragma once

// The look shared by the Distinctions section's panels: the accent fill of a chosen row, the
// separator outline, the faint panel fill, and the drawing of rounded panels and count badges.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

namespace DistinctionsStyle {

// The small caption font of badge captions: nine tenths of the caption size, never below the least
// readable size.
QFont smallCaptionFont();

// The accent colour at 78 % behind a chosen row or chip.
QColor accentFill(const QPalette &palette);
// The separator colour at the given opacity (panels use 0.7).
QColor separator(const QPalette &palette, qreal opacity = 0.7);
// The faint fill of panels at the given opacity.
QColor quaternaryFill(const QPalette &palette, qreal opacity);
// The secondary colour at the given opacity (unchosen chips and buttons).
QColor secondaryFill(const QPalette &palette, qreal opacity);

// The status colours of check marks, warnings and errors.
QColor green();
QColor orange();
QColor red();

// A rounded rectangle filled and outlined 1 point wide; a transparent colour skips that part.
void paintRoundedPanel(QPainter &painter, const QRectF &rect, qreal radius, const QColor &fill, const QColor &outline);
// The outline alone: the separator at 70 %.
void separatorBorder(QPainter &painter, const QRectF &rect, qreal radius, const QPalette &palette);

// The count badge of image rows: the caption ("Records" or "Accepted") over the count in a small
// rounded box, trailing-aligned, white tones on a chosen row.
QSize countBadgeSize(qint64 count, const QString &caption);
void paintCountBadge(QPainter &painter, const QRect &rect, qint64 count, const QString &caption, bool isSelected,
                     const QPalette &palette);

} // namespace DistinctionsStyle
