#pragma once

// One salon: a photographic exhibition with its dates, country, scope and patronages.

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "models/Country.h"
#include "models/PersistentModel.h"
#include "models/Vocabulary.h"

class EntryModel;

class SalonModel : public PersistentModel, public std::enable_shared_from_this<SalonModel>
{
public:
    // Stored properties in declaration order; the dates default to absent.
    struct Fields {
        QString id{};
        QString name{};
        QString countryValue{};
        std::optional<QDateTime> closingDate{};
        std::optional<QDateTime> judgingDate{};
        std::optional<QDateTime> resultsDate{};
        bool hasFIAPPatronage = false;
        QString fiapReference{};
        bool hasPSAPatronage = false;
        QString psaReference{};
        bool hasIAAPPatronage = false;
        QString iaapReference{};
        QString iaapTypeValue{};
        bool hasGPUPatronage = false;
        QString gpuReference{};
        bool hasBPEPatronage = false;
        QString bpeReference{};
        bool hasUKICPGPatronage = false;
        QString ukicpgReference{};
        QString notes{};

        // Every stored value, compared: a save writes a salon's row only when this differs from
        // what was saved.
        friend bool operator==(const Fields &, const Fields &) = default;
    };

    static std::shared_ptr<SalonModel> create(Fields fields);
    ~SalonModel() override;

    // Every stored value at once.
    const Fields &fields() const { return m_fields; }

    const QString &id() const { return m_fields.id; }
    void setId(const QString & value);
    const QString &name() const { return m_fields.name; }
    void setName(const QString & value);
    const QString &countryValue() const { return m_fields.countryValue; }
    void setCountryValue(const QString & value);
    const std::optional<QDateTime> &closingDate() const { return m_fields.closingDate; }
    void setClosingDate(const std::optional<QDateTime> & value);
    const std::optional<QDateTime> &judgingDate() const { return m_fields.judgingDate; }
    void setJudgingDate(const std::optional<QDateTime> & value);
    const std::optional<QDateTime> &resultsDate() const { return m_fields.resultsDate; }
    void setResultsDate(const std::optional<QDateTime> & value);
    bool hasFIAPPatronage() const { return m_fields.hasFIAPPatronage; }
    void setHasFIAPPatronage(bool value);
    const QString &fiapReference() const { return m_fields.fiapReference; }
    void setFiapReference(const QString & value);
    bool hasPSAPatronage() const { return m_fields.hasPSAPatronage; }
    void setHasPSAPatronage(bool value);
    const QString &psaReference() const { return m_fields.psaReference; }
    void setPsaReference(const QString & value);
    bool hasIAAPPatronage() const { return m_fields.hasIAAPPatronage; }
    void setHasIAAPPatronage(bool value);
    const QString &iaapReference() const { return m_fields.iaapReference; }
    void setIaapReference(const QString & value);
    const QString &iaapTypeValue() const { return m_fields.iaapTypeValue; }
    void setIaapTypeValue(const QString & value);
    bool hasGPUPatronage() const { return m_fields.hasGPUPatronage; }
    void setHasGPUPatronage(bool value);
    const QString &gpuReference() const { return m_fields.gpuReference; }
    void setGpuReference(const QString & value);
    bool hasBPEPatronage() const { return m_fields.hasBPEPatronage; }
    void setHasBPEPatronage(bool value);
    const QString &bpeReference() const { return m_fields.bpeReference; }
    void setBpeReference(const QString & value);
    bool hasUKICPGPatronage() const { return m_fields.hasUKICPGPatronage; }
    void setHasUKICPGPatronage(bool value);
    const QString &ukicpgReference() const { return m_fields.ukicpgReference; }
    void setUkicpgReference(const QString & value);
    const QString &notes() const { return m_fields.notes; }
    void setNotes(const QString & value);

    // The entries of this salon, in the order they were linked. Deleting the salon deletes them.
    const QList<EntryModel *> &entries() const
    {
        if (entriesPending()) [[unlikely]]
            loadPendingEntries();
        return m_entries;
    }

    // The country of the trimmed countryValue: its canonical country, or the trimmed text as
    // typed when it matches none; absent for a blank text.
    std::optional<Country> country() const;

    // The scope: absent for an empty text or one that is not exactly a raw value.
    std::optional<IAAPEventType> iaapEventType() const;
    // Stores the raw value, or the empty text for none.
    void setIaapEventType(std::optional<IAAPEventType> type);

    // Empties the reference of every federation whose patronage is off (FIAP, PSA, IAAP, GPU,
    // BPE, UKICPG); nothing else changes.
    void clearReferencesOfDisabledPatronages();

private:
    explicit SalonModel(Fields fields);
    friend class EntryModel;
    friend class ModelContext;

    Fields m_fields;
    QList<EntryModel *> m_entries;
};
