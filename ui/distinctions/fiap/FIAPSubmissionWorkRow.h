#pragma once

// One photograph of the submission selection: the whole row is one button that adds or removes
// the photograph. Unchosen rows are disabled and drawn at 55 % once five are chosen.

#include <QAbstractButton>

#include "engines/FIAPStatus.h"

class ImageModel;

class FIAPSubmissionWorkRow : public QAbstractButton
{
    Q_OBJECT

public:
    FIAPSubmissionWorkRow(const FIAPApplicationEligibleWork &work, const ImageModel *image, QWidget *parent = nullptr);

    const FIAPApplicationEligibleWork &work() const { return m_work; }
    bool isSelected() const { return m_isSelected; }
    // Sets the mark and the enabled state from the selection.
    void setSelection(bool isSelected, bool isSelectionLimitReached);
    // The opacity the row is drawn at (0.55 when disabled).
    qreal drawnOpacity() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    FIAPApplicationEligibleWork m_work;
    bool m_isSelected = false;
    class QLabel *m_mark = nullptr;
    class QGraphicsOpacityEffect *m_opacity = nullptr;
};
