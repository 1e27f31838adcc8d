#pragma once

// One entry of a master image in a salon, with its class, PSA data, result and score.

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

#include "models/PersistentModel.h"
#include "models/Vocabulary.h"

class ImageModel;
class SalonModel;

class EntryModel : public PersistentModel, public std::enable_shared_from_this<EntryModel>
{
public:
    // Stored properties in declaration order, then the two relationships; leave out
    // submittedTitle, customEntryClass, psaStarPathValue, score, image and salon for defaults.
    struct Fields {
        QString id{};
        QString submittedTitle{};
        QString entryClassValue{};
        QString customEntryClass{};
        QString psaDivisionValue{};
        QString psaStarPathValue{};
        std::optional<qint64> score{};
        QString statusValue{};
        QString imageTypeValue{};
        QDateTime entryDate{};
        QString notes{};
        ImageModel *image = nullptr;
        SalonModel *salon = nullptr;
    };

    static std::shared_ptr<EntryModel> create(Fields fields);
    ~EntryModel() override;

    const QString &id() const { return m_fields.id; }
    void setId(const QString & value);
    const QString &submittedTitle() const { return m_fields.submittedTitle; }
    void setSubmittedTitle(const QString & value);
    const QString &entryClassValue() const { return m_fields.entryClassValue; }
    void setEntryClassValue(const QString & value);
    const QString &customEntryClass() const { return m_fields.customEntryClass; }
    void setCustomEntryClass(const QString & value);
    const QString &psaDivisionValue() const { return m_fields.psaDivisionValue; }
    void setPsaDivisionValue(const QString & value);
    const QString &psaStarPathValue() const { return m_fields.psaStarPathValue; }
    void setPsaStarPathValue(const QString & value);
    const std::optional<qint64> &score() const { return m_fields.score; }
    void setScore(const std::optional<qint64> & value);
    const QString &statusValue() const { return m_fields.statusValue; }
    void setStatusValue(const QString & value);
    const QString &imageTypeValue() const { return m_fields.imageTypeValue; }
    void setImageTypeValue(const QString & value);
    const QDateTime &entryDate() const { return m_fields.entryDate; }
    void setEntryDate(const QDateTime & value);
    const QString &notes() const { return m_fields.notes; }
    void setNotes(const QString & value);

    // The master image and the salon; setting one also updates the other side's entries list.
    ImageModel *image() const { return m_image; }
    SalonModel *salon() const { return m_salon; }
    void setImage(ImageModel *image);
    void setSalon(SalonModel *salon);

    // The result; any text that is not exactly a raw value reads as pending.
    EntryStatus status() const;
    // The class; unknown text reads as openColour.
    EntryClass entryClass() const;
    // print for exactly "Pr", projectedImage for anything else.
    ImageType imageType() const;
    // Absent for an empty text or one that is not exactly a division's raw value.
    std::optional<PSADivision> psaDivision() const;
    // The class as shown in tables: unknown text as stored, the trimmed custom class for
    // "Other" (or "Other" when it is blank), else the raw value.
    QString entryClassDisplayName() const;

private:
    // Only create makes records: the key is private, the constructor public for make_shared.
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

public:
    EntryModel(ConstructionKey, Fields fields);

private:
    friend class ImageModel;
    friend class SalonModel;
    friend class ModelContext;

    Fields m_fields;
    ImageModel *m_image = nullptr;
    SalonModel *m_salon = nullptr;
};
