#pragma once

// The name row at the top of the salon detail: a name field for a draft; for a stored salon the
// name with a pencil (a click, or F2 or Space once Tab has reached it, edits it), and while edits
// are unsaved "Unsaved changes" with "Cancel Changes" and "Save Changes".

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class ShrinkingLabel;

class SalonNameHeader : public QWidget
{
    Q_OBJECT

public:
    SalonNameHeader(bool creating, QWidget *parent = nullptr);

    QLineEdit *nameField() const { return m_field; }
    // The stored salon's name and pencil; nullptr for a draft.
    QWidget *nameRow() const { return m_nameRow; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    bool isEditingName() const;

    // Shows the name (without touching a field being typed in), the unsaved state and whether
    // Save Changes is possible.
    void update(const QString &name, bool unsaved, bool canSave);
    // Back to the name label (after Return, Save or Cancel).
    void endEditingName();
    void beginEditingName();

Q_SIGNALS:
    void nameEdited(const QString &name);
    void saveRequested();
    void cancelRequested();

protected:
    // A draft's name field takes the keyboard focus whenever it comes into view.
    void showEvent(QShowEvent *event) override;

private:
    // Shows the stored name; the label shrinks or wraps it to its width.
    void showName();

    bool m_creating;
    QString m_fullName;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_nameRow = nullptr;
    ShrinkingLabel *m_name = nullptr;
    QLabel *m_pencil = nullptr;
    QLineEdit *m_field = nullptr;
    QWidget *m_unsavedRow = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
};
