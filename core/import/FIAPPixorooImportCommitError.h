#pragma once

// Why the commit of a workbook import stopped. The store changed since the analysis in a way
// that leaves a proposal without one clear record.

#include <QString>

class FIAPPixorooImportCommitError
{
public:
    // workStopped: the work beside the windows failed or was stopped; the name holds the reason.
    enum class Kind {
        ambiguousSalonMatch,
        ambiguousImageMatch,
        unresolvedSalon,
        unresolvedImage,
        unresolvedProposal,
        workStopped
    };

    explicit FIAPPixorooImportCommitError(Kind kind, QString name = {}) : m_kind(kind), m_name(std::move(name)) {}

    Kind kind() const { return m_kind; }
    // The salon name or image title concerned ("" for an unresolved proposal), or the reason.
    const QString &name() const { return m_name; }
    // The sentence the failure alert shows.
    QString description() const;

private:
    Kind m_kind;
    QString m_name;
};
