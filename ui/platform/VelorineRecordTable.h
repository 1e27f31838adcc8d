#pragma once

// The frame of a hand-built record table (an image's salon history, a salon's entries): the
// content on a rounded text-background fill, with a separator-coloured outline drawn over it. The
// frame adds no margin and no clipping; the caller lays out the header, dividers and rows inside.

#include <QWidget>

class VelorineRecordTable : public QWidget
{
    Q_OBJECT

public:
    explicit VelorineRecordTable(QWidget *content = nullptr, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    // Replaces the content (the old one is deleted).
    void setContent(QWidget *content);

    static constexpr qreal cornerRadius = 8;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_content = nullptr;
    QWidget *m_outline;
};
