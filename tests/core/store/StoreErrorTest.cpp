#include <gtest/gtest.h>

#include <QRegularExpression>

#include "store/StoreError.h"

using namespace Qt::Literals::StringLiterals;

namespace {

bool endsASentence(const QString &text)
{
    return text.endsWith(u'.') || text.endsWith(u'!') || text.endsWith(u'?') || text.endsWith(QChar(0x2026));
}

} // namespace

// Every kind of failure, with a detail that ends with a full stop of its own, one that does not
// (as SQLite's messages and the opening check's list of problems do not), one with trailing space
// and none (but for the kind whose detail is its sentence), and with and without the operation: the report is
// whole sentences, each ending once.
TEST(StoreError, EveryKindsReportEndsEachSentenceOnce)
{
    const QStringList details{u"row 3 missing from index entry_image"_s, u"Two images share the id “I1”."_s,
                              u"disk I/O error  "_s, QString()};
    const QStringList operations{u"opening the database"_s, QString()};
    for (int kind = int(StoreError::Kind::cannotOpen); kind <= int(StoreError::Kind::other); ++kind) {
        for (const QString &detail : details) {
            // That kind's detail is its whole sentence.
            if (StoreError::Kind(kind) == StoreError::Kind::duplicateIdentifier && detail.isEmpty())
                continue;
            for (const QString &operation : operations) {
                const StoreError error(StoreError::Kind(kind), operation, detail);
                const QString report = error.description();
                SCOPED_TRACE(report.toStdString());
                EXPECT_TRUE(endsASentence(report));
                EXPECT_FALSE(report.contains(u".."_s));
                EXPECT_FALSE(report.contains(QRegularExpression(u"\\s[.]"_s)));
                if (!operation.isEmpty()) {
                    const qsizetype join = report.lastIndexOf(u" Velorine was "_s);
                    ASSERT_GT(join, 0);
                    EXPECT_TRUE(endsASentence(report.left(join)));
                    EXPECT_TRUE(report.endsWith(u" Velorine was "_s + operation + u'.'));
                }
            }
        }
    }
}

TEST(StoreError, AFailedFullCheckEndsItsListOfProblemsBeforeTheOperation)
{
    const StoreError error(StoreError::Kind::integrityCheckFailed, u"opening the database"_s,
                           u"row 1 missing from index entry_image; row 2 missing from index entry_image"_s);
    EXPECT_EQ(
        error.description(),
        u"The database failed its integrity check: row 1 missing from index entry_image; row 2 missing from "
        "index entry_image. Velorine was opening the database."_s);
}
