#pragma once

// The Salon Details form: country, scope, closing date, the six patronages with their references,
// and the notes. It shows the salon's working copy (or the draft) and writes every change into it
// at once; the patronage check boxes go through the patronage rules.

#include <QMap>
#include <QWidget>

#include "workspaces/salons/PatronageRules.h"

class QCheckBox;
class QComboBox;
class DateField;
class QLineEdit;
class QPlainTextEdit;
class SalonDetailState;

class SalonDetailsForm : public QWidget
{
    Q_OBJECT

public:
    SalonDetailsForm(SalonDetailState &state, QWidget *parent = nullptr);

    // Shows the fields and the enabled states again.
    void refresh();

    QComboBox *countryPicker() const { return m_country; }
    QComboBox *scopePicker() const { return m_scope; }
    QCheckBox *closingDateKnown() const { return m_closingKnown; }
    DateField *closingDateField() const { return m_closingDate; }
    QCheckBox *patronageBox(Patronage patronage) const { return m_boxes.value(patronage); }
    QLineEdit *referenceField(Patronage patronage) const { return m_references.value(patronage); }
    QPlainTextEdit *notesField() const { return m_notes; }

Q_SIGNALS:
    // A field changed the working copy.
    void edited();
    // A FIAP or IAAP check box was turned off while entries hold its results.
    void patronageRemovalRequested(const PatronageRemovalRequest &request);
    // Return was pressed in the notes (Shift+Return starts a new line).
    void submitRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *makeGeneralRow();
    QWidget *makePatronageGrid();
    void patronageToggled(Patronage patronage, bool on);

    SalonDetailState &m_state;
    bool m_refreshing = false;
    QComboBox *m_country = nullptr;
    QComboBox *m_scope = nullptr;
    QCheckBox *m_closingKnown = nullptr;
    DateField *m_closingDate = nullptr;
    QMap<Patronage, QCheckBox *> m_boxes;
    QMap<Patronage, QLineEdit *> m_references;
    QPlainTextEdit *m_notes = nullptr;
};
