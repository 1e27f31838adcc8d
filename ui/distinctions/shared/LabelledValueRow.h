#pragma once

// A labelled row of a review sheet, in the subheadline size: the label in the secondary style in a
// column of exactly the given width, 12 points before the value, which takes the rest of the width.
// A value that is blank once trimmed of white space and line breaks reads "Not recorded"; any
// other value is shown as it is, untrimmed. Both texts are aligned on their first baseline.

#include <QString>

class QWidget;

QWidget *labelledValueRow(const QString &label, const QString &value, int labelWidth, QWidget *parent = nullptr);
