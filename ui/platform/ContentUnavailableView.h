#pragma once

// The empty-state view: a large symbol, a title and a description, centred; the title and the
// description wrap in a pane narrower than they are.

#include <QWidget>

class QLabel;

class ContentUnavailableView : public QWidget
{
    Q_OBJECT

public:
    ContentUnavailableView(const QString &title, const QString &symbolName, const QString &description,
                           QWidget *parent = nullptr);

    QString title() const;
    QString description() const;
    QString symbolName() const { return m_symbolName; }

private:
    QLabel *m_title;
    QLabel *m_description;
    QString m_symbolName;
};
