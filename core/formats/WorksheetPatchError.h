#pragma once

#include <QString>

// A cell that could not be located in a worksheet's XML text. The caller decides what the user is
// told; the reference is the cell that was looked for ("C7").
class WorksheetPatchError
{
public:
    explicit WorksheetPatchError(QString reference) : m_reference(std::move(reference)) {}

    const QString &reference() const { return m_reference; }

private:
    QString m_reference;
};
