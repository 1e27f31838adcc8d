#pragma once

// An analysed CSV file of any size for the CSV review benchmarks, made without a store: rows over
// 900 new salons and 7,000 new images, every tenth row's class ("Colour") flagged for review.
// With `untitledFirstRow` the first row has no image title, which the row resolver asks for; with
// `ignoredColumn` every row also has a "Judge" column that the import ignores.

#include <QString>

#include "BenchmarkStore.h"
#include "import/CSVImportAnalysis.h"
#include "import/VelorineCSVReader.h"

inline CSVImportAnalysisResult csvReviewAnalysis(int rows, bool untitledFirstRow, bool ignoredColumn)
{
    const QString judge = ignoredColumn ? QStringLiteral(",J") : QString();
    QString text = QStringLiteral("Image Title,Salon Name,Closing Date,Country,Entry Class,Image Type,Status,Score,"
                                  "PSA Path,FIAP Reference")
                   + (ignoredColumn ? QStringLiteral(",Judge") : QString()) + QLatin1Char('\n');
    for (int i = 0; i < rows; ++i) {
        // The untitled row asks for its title alone.
        const bool untitled = i == 0 && untitledFirstRow;
        const QString title = untitled ? QString() : QStringLiteral("Image %1").arg(i % 7000);
        const QString entryClass = i % 10 == 0 && !untitled ? QStringLiteral("Colour") : QStringLiteral("Nature");
        text += QStringLiteral("%1,Salon %2,%3/03/2025,England,%4,PI,Acceptance,%5,PIDC,2025/%2")
                    .arg(title)
                    .arg(i % 900)
                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                    .arg(entryClass)
                    .arg(i % 20)
                + judge + QLatin1Char('\n');
    }
    VelorineCSVImportError error;
    const auto reading = VelorineCSVImport::readCSVText(text, &error);
    if (!reading)
        stopBenchmark(error.description());
    return VelorineCSVImport::analyse(QStringLiteral("large.csv"), *reading, {}, {}, {});
}
