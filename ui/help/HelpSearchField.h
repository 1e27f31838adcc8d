#pragma once

// The search row of the Help sidebar: a magnifying glass, a borderless text field with the
// placeholder "Search Help" and, while the field holds text, a clear button ("Clear Search"), on
// a lightly filled, outlined rounded box. Escape clears the text before it reaches the window.

#include <QWidget>

class QLineEdit;
class QToolButton;

class HelpSearchField : public QWidget
{
    Q_OBJECT

public:
    explicit HelpSearchField(QWidget *parent = nullptr);

    QString text() const;
    QLineEdit *lineEdit() const { return m_lineEdit; }
    QToolButton *clearButton() const { return m_clearButton; }

Q_SIGNALS:
    void textChanged(const QString &text);

private:
    QLineEdit *m_lineEdit;
    QToolButton *m_clearButton;
};
