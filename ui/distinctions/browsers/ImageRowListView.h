#pragma once

// A scrolling list of image rows built lazily by the view: a click reports the row's id (the
// owner stores it and hands the highlight back), a double click reports it again to open it.
// From the keyboard the arrows and Space report the row they reach as a click does, Return and
// Enter open the current row; the current row is the highlighted one.

#include <QListView>
#include <optional>

#include "distinctions/browsers/ImageRowListModel.h"

class ImageRowListView : public QListView
{
    Q_OBJECT

public:
    ImageRowListView(const QString &badgeCaption, bool semiboldTitle, int verticalPadding, QWidget *parent = nullptr,
                     const QString &badgeHeading = {});

    ImageRowListModel &rowModel() { return m_model; }
    // The preferred width of the panel an image list stands in (its surface's margins of 4 on each
    // side around it): the ideal 270, wider up to 320 for titles that need it, so that every row
    // shows its title and caption whole beside room for a scroll bar.
    int preferredPaneWidth() const;
    void setRows(QList<ImageRow> rows, const std::optional<QString> &highlightedID, bool highlightFirstWithoutSelection = false);

Q_SIGNALS:
    void rowClicked(const QString &id);
    void rowDoubleClicked(const QString &id);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Makes the highlighted row the current one, so that the keyboard starts from it, without
    // scrolling the list.
    void followHighlight();

    ImageRowListModel m_model;
};
