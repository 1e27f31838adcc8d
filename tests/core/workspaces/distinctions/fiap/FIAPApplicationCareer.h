#pragma once

// Careers for the FIAP card and application tests: a number of works, each accepted at a number
// of salons that rotate over real countries, all with 2025 FIAP references (before the per-work
// cap), plus settings helpers.

#include <QStringList>

#include "core/engines/FiapCareer.h"
#include "platform/UserDefaults.h"

class FIAPApplicationCareer : public FiapCareer
{
public:
    static const QStringList &countries()
    {
        static const QStringList list{
            QStringLiteral("England"), QStringLiteral("France"),  QStringLiteral("Germany"),  QStringLiteral("Spain"),
            QStringLiteral("Italy"),   QStringLiteral("Portugal"), QStringLiteral("Austria"), QStringLiteral("Belgium"),
            QStringLiteral("Netherlands"), QStringLiteral("Denmark"), QStringLiteral("Sweden"), QStringLiteral("Norway"),
            QStringLiteral("Finland"), QStringLiteral("Poland"),  QStringLiteral("Greece"),   QStringLiteral("Ireland"),
            QStringLiteral("Scotland"), QStringLiteral("Wales"),  QStringLiteral("Hungary"),  QStringLiteral("Croatia"),
            QStringLiteral("Serbia"),  QStringLiteral("Slovenia"), QStringLiteral("Cyprus"),  QStringLiteral("Malta"),
            QStringLiteral("India")};
        return list;
    }

    // Works "Work 01" … each with `perWork` results at salons in consecutive countries of the
    // first `countryCount` countries; returns the images.
    QList<ImageModel *> addWorks(int works, int perWork, int countryCount, const QString &result = QStringLiteral("Acceptance"))
    {
        QList<ImageModel *> images;
        for (int w = 0; w < works; ++w) {
            ImageModel *work = image(QStringLiteral("Work %1").arg(m_workNumber++, 3, 10, QLatin1Char('0')));
            for (int r = 0; r < perWork; ++r)
                accept(work, countries().at((m_countryCursor++) % countryCount), result);
            images.append(work);
        }
        return images;
    }

    // One result of the image at a new salon in the country.
    EntryModel *accept(ImageModel *work, const QString &country, const QString &result = QStringLiteral("Acceptance"),
                       const QString &reference = QStringLiteral("2025/001"))
    {
        const int number = m_salonNumber++;
        SalonModel *s = salon(QStringLiteral("Salon %1").arg(number, 4, 10, QLatin1Char('0')), country, reference,
                              day(2025, 1, 1).addDays(number));
        return entry(work, s, result);
    }

    // Every applicant setting filled so that the preflight and the dossier are ready.
    static void fillApplicant(UserDefaults &defaults)
    {
        const QList<QPair<QString, QString>> values{
            {QStringLiteral("fullName"), QStringLiteral("Ana Doe")},
            {QStringLiteral("surname"), QStringLiteral("Doe")},
            {QStringLiteral("givenNames"), QStringLiteral("Ana")},
            {QStringLiteral("dateOfBirth"), QStringLiteral("01/02/1980")},
            {QStringLiteral("nationality"), QStringLiteral("British")},
            {QStringLiteral("federation"), QStringLiteral("Photographic Alliance")},
            {QStringLiteral("address1"), QStringLiteral("1 High Street")},
            {QStringLiteral("city"), QStringLiteral("York")},
            {QStringLiteral("postcode"), QStringLiteral("YO1 1AA")},
            {QStringLiteral("country"), QStringLiteral("England")},
            {QStringLiteral("email"), QStringLiteral("ana@example.org")},
            {QStringLiteral("fiap.lifeCardNumber"), QStringLiteral("LC-1")},
            {QStringLiteral("fiap.profileNumber"), QStringLiteral("FP-2")},
            {QStringLiteral("fiap.sex"), QStringLiteral("Female")},
            {QStringLiteral("fiap.applicationCountry"), QStringLiteral("England")}};
        for (const auto &[key, value] : values)
            defaults.setString(QStringLiteral("settings.photographer.") + key, value);
    }

private:
    int m_workNumber = 1;
    int m_salonNumber = 1;
    int m_countryCursor = 0;
};
