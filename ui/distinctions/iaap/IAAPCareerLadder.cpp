/*
 * Builds the honour ladder: a caption, then a row with one equal-width column per model step
 * holding a tinted badge over a short label, then a progress track inset by 12 on each side. Step
 * labels are ShrinkingLabels, which refit their font on every resize, and are kept in ladder order
 * in m_labels for stepLabels().
 */
#include "distinctions/iaap/IAAPCareerLadder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "distinctions/shared/BadgeImageView.h"
#include "distinctions/iaap/IAAPProgressTrack.h"
#include "distinctions/shared/ProgressColors.h"
#include "platform/TextStyle.h"

namespace {

// A label on one line that shrinks its font to no less than three quarters when it does not fit.
class ShrinkingLabel : public QLabel
{
public:
    ShrinkingLabel(const QString &text, const QFont &font) : QLabel(text), m_font(font)
    {
        setFont(font);
        setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        setMinimumWidth(1);
        // The Ignored horizontal policy lets the column's width, not the text, size the label; the
        // minimum width of 1 lets it become narrower than its text.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // Fitting restarts from the original font on each resize and drops 0.5 point per step
        // until the text fits or 75 % is reached: a 12-point font tries 11.5, 11 and so on, down
        // to 9 at most.
        QFont fitted = m_font;
        const qreal least = m_font.pointSizeF() * 0.75;
        while (fitted.pointSizeF() > least && QFontMetricsF(fitted).horizontalAdvance(text()) > width())
            fitted.setPointSizeF(std::max(least, fitted.pointSizeF() - 0.5));
        // setFont is called only when the fitted font differs from the current one.
        if (fitted != font())
            setFont(fitted);
    }

private:
    QFont m_font;
};

} // namespace

IAAPCareerLadder::IAAPCareerLadder(const IAAPCareerLadderModel &model, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("iaapCareerLadder"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addWidget(TextStyles::label(QStringLiteral("Honour Progression"), TextStyle::caption, TextColor::secondary,
                                        QFont::DemiBold));

    auto *steps = new QHBoxLayout;
    steps->setSpacing(2);
    for (const IAAPCareerLadderModel::Step &step : model.steps()) {
        auto *column = new QWidget;
        // Each column is named after its step's level.
        column->setObjectName(rawValue(step.level));
        auto *columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->setSpacing(3);
        BadgeImageView::Look look;
        look.imageSize = QSize(34, 34);
        look.tint = step.badgeColor;
        columnLayout->addWidget(new BadgeImageView(step.badgeImageName, 34, look), 0, Qt::AlignHCenter);
        QFont font = TextStyles::font(TextStyle::caption, step.isSemibold ? QFont::DemiBold : QFont::Normal);
        auto *label = new ShrinkingLabel(step.shortName, font);
        QPalette palette = label->palette();
        // The local palette shadows palette() here, so the colour role is resolved against the
        // label's own palette.
        palette.setColor(QPalette::WindowText, ProgressColors::color(step.labelColor, palette));
        label->setPalette(palette);
        columnLayout->addWidget(label);
        m_labels.append(label);
        // Stretch 1 gives every step the same width.
        steps->addWidget(column, 1, Qt::AlignTop);
    }
    layout->addLayout(steps);

    auto *trackRow = new QHBoxLayout;
    trackRow->setContentsMargins(12, 0, 12, 0);
    // Without a current position the track gets -1 as its current index; the level count comes
    // from IAAPCareerLadderModel::levels(), not from steps().
    m_track = new IAAPProgressTrack(int(IAAPCareerLadderModel::levels().size()), model.currentPosition().value_or(-1),
                                    model.progressFraction(), IAAPCareerLadderModel::endInset);
    trackRow->addWidget(m_track);
    layout->addLayout(trackRow);
}
