#pragma once

// A chosen photograph in the dossier step: its thumbnail, title, counts and representative
// summary, and the "Representative result" picker over its candidate records. A pick is reported
// on `activated`; the owner stores it and rebuilds the row from the stored map.

#include <QList>
#include <QWidget>
#include <optional>

#include "engines/FIAPResultRecord.h"
#include "engines/FIAPStatus.h"

class QComboBox;
class QLabel;

class FIAPDossierSubmissionWorkRow : public QWidget
{
    Q_OBJECT

public:
    FIAPDossierSubmissionWorkRow(const FIAPApplicationEligibleWork &work, const std::optional<FIAPResultRecord> &representative,
                                 const QList<FIAPResultRecord> &candidates, const QString &selectedRecordID,
                                 QWidget *parent = nullptr);

    const FIAPApplicationEligibleWork &work() const { return m_work; }
    QComboBox *picker() const { return m_picker; }
    QLabel *summaryLabel() const { return m_summary; }

Q_SIGNALS:
    // The entry id of the result the user picked.
    void representativePicked(const QString &imageID, const QString &entryID);

private:
    FIAPApplicationEligibleWork m_work;
    QComboBox *m_picker = nullptr;
    QLabel *m_summary = nullptr;
};
