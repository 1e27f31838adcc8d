#pragma once

// Helpers for tests of the record store: a temporary store folder and a second SQLite
// connection that looks at the file the way another program would.

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

#include "store/ModelContainer.h"

// Lets GoogleTest print store errors in failure messages.
inline void PrintTo(const StoreError &error, std::ostream *os)
{
    *os << error.description().toStdString();
}

inline void PrintTo(const StoreCounts &counts, std::ostream *os)
{
    *os << counts.images << " images, " << counts.salons << " salons, " << counts.entries << " entries";
}

// A plain connection to a store file, independent of the container.
class SqlProbe
{
public:
    explicit SqlProbe(const QString &path)
    {
        EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &m_handle, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        sqlite3_busy_timeout(m_handle, 2000);
    }
    ~SqlProbe() { sqlite3_close(m_handle); }

    void execute(const char *sql)
    {
        char *message = nullptr;
        const int result = sqlite3_exec(m_handle, sql, nullptr, nullptr, &message);
        EXPECT_EQ(result, SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
    }

    // The first column of the first row, as text (empty when there is no row).
    QString text(const char *sql)
    {
        sqlite3_stmt *statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(m_handle, sql, -1, &statement, nullptr), SQLITE_OK)
            << sqlite3_errmsg(m_handle);
        QString value;
        if (statement && sqlite3_step(statement) == SQLITE_ROW) {
            const auto *characters = static_cast<const char16_t *>(sqlite3_column_text16(statement, 0));
            if (characters)
                value = QString::fromUtf16(characters, sqlite3_column_bytes16(statement, 0) / 2);
        }
        sqlite3_finalize(statement);
        return value;
    }

    qint64 integer(const char *sql) { return text(sql).toLongLong(); }

    // Closing then leaves what this connection wrote in the write-ahead log, as a program that was
    // stopped before its log was copied into the file would.
    void keepLogOnClose() { sqlite3_db_config(m_handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

private:
    sqlite3 *m_handle = nullptr;
};

class StoreTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;

    QString storePath() const { return folder.filePath(QStringLiteral("store/VelorineV2.store")); }

    std::unique_ptr<ModelContainer> openStore()
    {
        StoreError error;
        auto container = ModelContainer::open(storePath(), &error);
        EXPECT_TRUE(container) << error.description().toStdString();
        return container;
    }

    static QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }
};
