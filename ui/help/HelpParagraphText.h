#pragma once

// A plain text that wraps at any width with extra space between its lines, as help paragraphs
// are drawn. It is never truncated: its height follows its width.

#include <QTextLayout>
#include <QWidget>

class HelpParagraphText : public QWidget
{
    Q_OBJECT

public:
    HelpParagraphText(const QString &text, qreal lineSpacing, QWidget *parent = nullptr);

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
