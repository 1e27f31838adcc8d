#pragma once

// Escape in a search field that holds text clears the text, and goes no further: the sheet or
// window around the field closes on a later Escape, once the field is empty. The text is cleared
// as typing would clear it (textEdited and textChanged are emitted, and Undo brings it back).

#include <QObject>

class QLineEdit;

class SearchFieldEscape : public QObject
{
public:
    // Installs the key on the field; the object lives as long as the field.
    static void install(QLineEdit *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit SearchFieldEscape(QLineEdit *field);

    QLineEdit *m_field;
};
