#pragma once

// The sheet that settles one row that needs review: a title, the row's issues, one form section
// per kind of issue, and "Done". Every control writes at once into the review's decisions and
// reports them through resolutionChanged; there is no cancel, and Escape or closing the sheet
// acts as "Done".

#include <QDialog>
#include <functional>

#include "workspaces/import/CSVImportRowResolverState.h"

class QCheckBox;
class QComboBox;
class DateField;
class QFormLayout;
class QLineEdit;
class QPushButton;

class CSVImportRowResolverView : public QDialog
{
    Q_OBJECT

public:
    CSVImportRowResolverView(const CSVImportRow &row, const QList<CSVImportRow> &rows,
                             const CSVImportReviewResolution &resolution, QWidget *parent = nullptr);
    ~CSVImportRowResolverView() override;

    const CSVImportRowResolverState &state() const { return m_state; }
    const CSVImportReviewResolution &resolution() const { return m_resolution; }
    QPushButton *doneButton() const { return m_done; }
    // The control of a section, for tests; null when the section is not shown.
    QLineEdit *imageTitleField() const { return m_imageTitle; }
    QLineEdit *salonNameField() const { return m_salonName; }
    QComboBox *salonPicker() const { return m_salon; }
    QComboBox *conflictPicker() const { return m_conflict; }
    QComboBox *entryClassPicker() const { return m_entryClass; }
    QCheckBox *classMappingCheckbox() const { return m_classMapping; }
    QComboBox *imageTypePicker() const { return m_imageType; }
    QComboBox *statusPicker() const { return m_status; }
    QCheckBox *statusMappingCheckbox() const { return m_statusMapping; }
    QLineEdit *scoreField() const { return m_score; }
    QComboBox *psaPathPicker() const { return m_psaPath; }
    QComboBox *countryPicker() const { return m_country; }
    DateField *closingDatePicker() const { return m_closingDate; }
    // Finds a section's button by its title ("Clear Score", …).
    QPushButton *button(const QString &title) const;

Q_SIGNALS:
    // The whole resolution after a write.
    void resolutionChanged(const CSVImportReviewResolution &resolution);

protected:
    // Escape and the title bar's close button act as "Done".
    void reject() override;

private:
    void build();
    // Applies a write to the state, shows the stored values and reports the resolution.
    void write(const std::function<void()> &change);
    void showStoredValues();
    void finish();

    CSVImportReviewResolution m_resolution;
    CSVImportRowResolverState m_state;
    QFormLayout *m_form = nullptr;
    QPushButton *m_done = nullptr;
    QLineEdit *m_imageTitle = nullptr;
    QLineEdit *m_salonName = nullptr;
    QComboBox *m_salon = nullptr;
    QComboBox *m_conflict = nullptr;
    QComboBox *m_entryClass = nullptr;
    QCheckBox *m_classMapping = nullptr;
    QComboBox *m_imageType = nullptr;
    QComboBox *m_status = nullptr;
    QCheckBox *m_statusMapping = nullptr;
    QLineEdit *m_score = nullptr;
    QComboBox *m_psaPath = nullptr;
    QComboBox *m_country = nullptr;
    DateField *m_closingDate = nullptr;
    QList<QPushButton *> m_buttons;
};
