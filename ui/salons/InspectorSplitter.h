#pragma once

// The splitter between the salon detail's main column and its inspector. Dragging its handle
// applies the drag, measured from where it began, to the inspector width stored when it began,
// within 250 to 360 points, and stores the result at every change; the help text says what the
// handle does.

#include <QSplitter>

class UserDefaults;

class InspectorSplitter : public QSplitter
{
    Q_OBJECT

public:
    InspectorSplitter(UserDefaults &defaults, QWidget *parent = nullptr);

    // Lays the two columns out with the stored inspector width.
    void applyStoredWidth();
    // A drag of the handle by this many points to the right, since it began.
    void dragBegan();
    void dragMoved(double translation);

protected:
    QSplitterHandle *createHandle() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    UserDefaults &m_defaults;
    double m_widthAtDragStart = 0;
};
