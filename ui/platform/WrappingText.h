#pragma once

// A plain text that wraps at any width, inside a word longer than a line too, optionally with extra
// space between its lines (help paragraphs). It is never cut: its height follows its width.

#include <QTextLayout>
#include <QWidget>

class WrappingText : public QWidget
{
    Q_OBJECT

public:
    explicit WrappingText(const QString &text, qreal lineSpacing = 0, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    qreal lineSpacing() const { return m_lineSpacing; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Lays the text out at the width and returns its height.
    qreal layOut(QTextLayout &layout, qreal width) const;

    QString m_text;
    qreal m_lineSpacing;
};
