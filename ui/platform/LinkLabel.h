#pragma once

// A label that shows one link, opened by a click or, once Tab has reached it, by Return or Enter.
// The text is escaped, so it shows exactly as given. Tab and Shift+Tab stop at the label once and
// go on (the plain label, going backwards, finds its one link again at every press and never lets
// the focus leave); a label with the focus is framed.

#include <QLabel>
#include <QUrl>

class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    LinkLabel(const QString &text, const QUrl &destination, QWidget *parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QUrl m_destination;
};
