#pragma once

// The three tabs of the FIAP records review. The raw value is neither shown nor stored; the tab
// labels are built with their counts by the review.

#include <QList>
#include <QString>

#include "models/RawValueEnum.h"

enum class FIAPEmbeddedReviewTab { eligible, validation, excluded };

QString rawValue(FIAPEmbeddedReviewTab tab);
template <> const QList<FIAPEmbeddedReviewTab> &allCases<FIAPEmbeddedReviewTab>();
