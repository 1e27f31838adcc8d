#pragma once

// A plain container whose preferred width is its owner's choice rather than its content's: beside
// a neighbour that stretches, a pane with a preferred width gets that width whenever the row has
// room for it and the neighbour's least width, and shrinks towards its own minimum only when the
// row is narrower. A pane without a preferred width prefers its least width, so that the panes
// beside it get their preferred widths first.

#include <QWidget>
#include <optional>

class PreferredWidthPane : public QWidget
{
    Q_OBJECT

public:
    explicit PreferredWidthPane(std::optional<int> preferredWidth, QWidget *parent = nullptr);

    void setPreferredWidth(std::optional<int> preferredWidth);
    QSize sizeHint() const override;

private:
    std::optional<int> m_preferredWidth;
};
