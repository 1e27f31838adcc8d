#pragma once

// "Honour Progression": the twelve IAAP honours as small tinted badges with short labels coloured
// by how far the photographer has come, over the track filled up to the current honour.

#include <QList>
#include <QWidget>

#include "workspaces/distinctions/iaap/IAAPCareerLadderModel.h"

class IAAPProgressTrack;
class QLabel;

class IAAPCareerLadder : public QWidget
{
    Q_OBJECT

public:
    explicit IAAPCareerLadder(const IAAPCareerLadderModel &model, QWidget *parent = nullptr);

    // The short labels of the steps, in ladder order.
    const QList<QLabel *> &stepLabels() const { return m_labels; }
    IAAPProgressTrack *track() const { return m_track; }

private:
    QList<QLabel *> m_labels;
    IAAPProgressTrack *m_track = nullptr;
};
