#pragma once

// The GPU crown track: a faint line across the width with an orange run up to the current
// crown's marker, and one marker per crown (the current one larger and orange).

#include <QWidget>
#include <optional>

class GPUCrownProgressTrack : public QWidget
{
    Q_OBJECT

public:
    GPUCrownProgressTrack(int currentCrownNumber, std::optional<int> nextCrownNumber, int crownCount,
                          QWidget *parent = nullptr);

    int currentCrownNumber() const { return m_currentCrownNumber; }
    std::optional<int> nextCrownNumber() const { return m_nextCrownNumber; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_currentCrownNumber;
    std::optional<int> m_nextCrownNumber;
    int m_crownCount;
};
