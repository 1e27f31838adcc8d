#pragma once

// An analysed Pixoroo workbook of any size for the review benchmarks, made without a store or a
// workbook file: rows over 900 salons (600 of them stored, matched by their reference) and 7,000
// titles (5,000 stored images), 5,000 stored entries. Every tenth row's SectionName "Colour" is
// unrecognised (one bulk label), every fifteenth title only resembles a stored image, every
// twenty-fifth Award is unrecognised, and every fiftieth row repeats the row before it.

#include <QUuid>

#include "import/FIAPPixorooImportAnalysis.h"
#include "import/ReferenceNormalization.h"

inline ImportAnalysisResult workbookReviewAnalysis(int rows)
{
    QList<SalonSnapshot> salons;
    for (int i = 0; i < 600; ++i) {
        const QString name = QStringLiteral("Salon %1").arg(i);
        salons.append({QStringLiteral("SALON-%1").arg(i), name, FIAPPixorooImport::matchingName(name),
                       normalizedReference(QStringLiteral("2025/%1").arg(i))});
    }
    QList<ImageSnapshot> images;
    for (int i = 0; i < 5000; ++i) {
        const QString title = QStringLiteral("Image %1").arg(i);
        images.append({QStringLiteral("IMAGE-%1").arg(i), title, FIAPPixorooImport::matchingName(title)});
    }
    QList<EntrySnapshot> entries;
    for (int i = 0; i < 5000; ++i)
        entries.append({QStringLiteral("SALON-%1").arg(i % 600), QStringLiteral("IMAGE-%1").arg(i),
                        EntryClass::nature, ImageType::projectedImage});
    const FIAPPixorooImportSnapshots snapshots(std::move(salons), std::move(images), std::move(entries));

    FIAPPixorooWorkbookReading reading;
    reading.worksheetName = QStringLiteral("FIAP Results");
    for (int i = 0; i < rows; ++i) {
        ImportSourceRow row;
        row.id = QUuid::createUuid();
        row.rowNumber = quint64(i + 2);
        const int source = i % 50 == 49 ? i - 1 : i;
        const int image = source % 7000;
        const QString title = source % 15 == 7  ? QStringLiteral("Image %1 Revisited").arg(image)
                              : source % 3 == 0 ? QStringLiteral("Image %1").arg(image)
                                                : QStringLiteral("Frame %1").arg(image);
        row.value(PixorooHeading::patronage) = QStringLiteral("2025/%1").arg(source % 900);
        row.value(PixorooHeading::salonName) = QStringLiteral("Salon %1").arg(source % 900);
        row.value(PixorooHeading::sectionName) =
            source % 10 == 0 ? QStringLiteral("Colour") : QStringLiteral("Nature");
        row.value(PixorooHeading::imageName) = title;
        row.value(PixorooHeading::accepted) = QStringLiteral("YES");
        row.value(PixorooHeading::award) = source % 25 == 3 ? QStringLiteral("Ribbon") : QString();
        reading.rows.append(row);
    }
    reading.rowsRead = rows;
    return FIAPPixorooImport::analyse(QStringLiteral("results.xlsx"), reading, snapshots);
}
