/*
 * An in-memory fixture that builds image, salon and entry models with sequential ids (IMG-n,
 * SAL-n, ENT-n) and keeps each one owned for the fixture's lifetime. Each builder returns a raw
 * pointer, and entries are also appended to the public entries list, which tests pass straight to
 * the engines. Salons default to FIAP patronage and are always International. Entries get a fixed
 * class, image type and entry date, so only the result and submitted title vary. Create an image
 * and a salon before the entry that points at them.
 */
#pragma once

// A small in-memory career for the FIAP engine tests: images, salons and entries that live as
// long as the fixture, with the entries kept in creation order.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <memory>
#include <optional>
#include <vector>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"

class FiapCareer
{
public:
    ImageModel *image(const QString &title, std::optional<QByteArray> thumbnail = std::nullopt)
    {
        // The number is taken from the size before the push, so the first image is IMG-1, the
        // second IMG-2, and so on.
        m_images.push_back(ImageModel::create({.id = QStringLiteral("IMG-%1").arg(m_images.size() + 1),
                                               .title = title,
                                               .thumbnailData = std::move(thumbnail)}));
        return m_images.back().get();
    }

    SalonModel *salon(const QString &name, const QString &country, const QString &reference,
                      std::optional<QDateTime> closingDate = std::nullopt, bool fiapPatronage = true)
    {
        // The closing date is optional and patronage defaults to true. The reference is stored as
        // given, so tests can supply references with or without a year.
        m_salons.push_back(SalonModel::create({.id = QStringLiteral("SAL-%1").arg(m_salons.size() + 1),
                                               .name = name,
                                               .countryValue = country,
                                               .closingDate = closingDate,
                                               .hasFIAPPatronage = fiapPatronage,
                                               .fiapReference = reference,
                                               .iaapTypeValue = QStringLiteral("International")}));
        return m_salons.back().get();
    }

    EntryModel *entry(ImageModel *image, SalonModel *salon, const QString &result = QStringLiteral("Acceptance"),
                      const QString &submittedTitle = QString())
    {
        // Every entry carries the same entry date, noon on 1 January 2026 UTC, whatever its salon.
        // Any year the engine uses must therefore come from the salon, not the entry.
        m_entries.push_back(EntryModel::create({.id = QStringLiteral("ENT-%1").arg(m_entries.size() + 1),
                                                .submittedTitle = submittedTitle,
                                                .entryClassValue = QStringLiteral("Open Colour"),
                                                .statusValue = result,
                                                .imageTypeValue = QStringLiteral("PI"),
                                                .entryDate = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC),
                                                .image = image,
                                                .salon = salon}));
        // The list holds the same object that m_entries owns, so both see one entry.
        entries.append(m_entries.back().get());
        return m_entries.back().get();
    }

    // Noon UTC, the same time of day as the fixed entry date.
    static QDateTime day(int year, int month, int dayOfMonth)
    {
        return QDateTime(QDate(year, month, dayOfMonth), QTime(12, 0), Qt::UTC);
    }

    // Every entry made so far, in creation order.
    QList<EntryModel *> entries;

private:
    // Growing these vectors moves only the shared_ptrs, never the models, so pointers already
    // handed out stay valid until the fixture is destroyed.
    std::vector<std::shared_ptr<ImageModel>> m_images;
    std::vector<std::shared_ptr<SalonModel>> m_salons;
    std::vector<std::shared_ptr<EntryModel>> m_entries;
};
