/*
 * Builds a label-and-value row from two plain-text labels in a horizontal layout: the label has a
 * fixed width and the value stretches.
 */
#include "distinctions/shared/LabelledValueRow.h"

#include <QHBoxLayout>
#include <QLabel>

#include "platform/TextStyle.h"

QWidget *labelledValueRow(const QString &label, const QString &value, int labelWidth, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto *labelText = TextStyles::label(label, TextStyle::subheadline, TextColor::secondary);
    labelText->setObjectName(QStringLiteral("rowLabel"));
    labelText->setTextFormat(Qt::PlainText);
    labelText->setFixedWidth(labelWidth);
    labelText->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Only white space counts as blank: "  \n" shows "Not recorded", while " a " is shown with its
    // spaces.
    const bool blank = value.trimmed().isEmpty();
    auto *valueText = TextStyles::label(blank ? QStringLiteral("Not recorded") : value, TextStyle::subheadline,
                                        TextColor::primary);
    valueText->setObjectName(QStringLiteral("rowValue"));
    valueText->setTextFormat(Qt::PlainText);
    valueText->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Both labels share a font and top alignment, so their first baselines line up.
    layout->addWidget(labelText, 0, Qt::AlignTop);
    // Stretch 1 gives the value all the width beyond the fixed label and the 12-point gap.
    layout->addWidget(valueText, 1, Qt::AlignTop);
    return row;
}
