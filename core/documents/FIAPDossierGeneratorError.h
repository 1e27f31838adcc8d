#pragma once

#include <QString>

// A failure of the FIAP dossier generator; description() is the sentence shown to the user.
class FIAPDossierGeneratorError
{
public:
    enum class Kind {
        invalidSnapshot,
        unsupportedCountry,
        invalidFIAPReference,
        missingWorksheet,
        invalidWorksheetXML,
        outputFailed,
        templateMissing,
        unreadableTemplate,
        // A file-system or archive failure passed through with its own description.
        passedThrough,
    };

    static FIAPDossierGeneratorError invalidSnapshot(const QString &message) { return {Kind::invalidSnapshot, message}; }
    static FIAPDossierGeneratorError unsupportedCountry(const QString &country) { return {Kind::unsupportedCountry, country}; }
    static FIAPDossierGeneratorError invalidFIAPReference(const QString &message) { return {Kind::invalidFIAPReference, message}; }
    static FIAPDossierGeneratorError missingWorksheet(const QString &path) { return {Kind::missingWorksheet, path}; }
    static FIAPDossierGeneratorError invalidWorksheetXML(const QString &what) { return {Kind::invalidWorksheetXML, what}; }
    static FIAPDossierGeneratorError outputFailed(const QString &message) { return {Kind::outputFailed, message}; }
    static FIAPDossierGeneratorError templateMissing() { return {Kind::templateMissing, {}}; }
    static FIAPDossierGeneratorError unreadableTemplate() { return {Kind::unreadableTemplate, {}}; }
    static FIAPDossierGeneratorError passedThrough(const QString &description) { return {Kind::passedThrough, description}; }

    Kind kind() const { return m_kind; }
    // The case's payload: the message, country text, part path or patched item.
    const QString &payload() const { return m_payload; }
    QString description() const;

    friend bool operator==(const FIAPDossierGeneratorError &, const FIAPDossierGeneratorError &) = default;

private:
    FIAPDossierGeneratorError(Kind kind, QString payload) : m_kind(kind), m_payload(std::move(payload)) {}

    Kind m_kind;
    QString m_payload;
};
