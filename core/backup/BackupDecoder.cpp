#include "backup/BackupDecoder.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "backup/BackupDocumentReader.h"
#include "backup/BackupPhotographReader.h"
#include "platform/ReadAt.h"
#include "platform/SequentialFileReader.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// "yyyy-MM-ddTHH:mm:ss" and then "Z", or an offset "+HH:MM", "-HH:MM", "+HHMM" or "-HHMM", in ASCII
// digits; read without a regular expression, since a backup holds tens of thousands of dates.
template <typename Char>
std::optional<QDateTime> parseDateText(const Char *text, qsizetype length)
{
    if (length != 20 && length != 24 && length != 25)
        return std::nullopt;
    const auto number = [text](qsizetype at, int digits) {
        int value = 0;
        for (int i = 0; i < digits; ++i) {
            const auto c = text[at + i];
            if (c < Char('0') || c > Char('9'))
                return -1;
            value = value * 10 + int(c - Char('0'));
        }
        return value;
    };
    const auto is = [text](qsizetype at, char c) { return text[at] == Char(c); };
    const int year = number(0, 4), month = number(5, 2), dayOfMonth = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (year < 0 || month < 0 || dayOfMonth < 0 || hour < 0 || minute < 0 || second < 0 || !is(4, '-')
        || !is(7, '-') || !is(10, 'T') || !is(13, ':') || !is(16, ':'))
        return std::nullopt;
    qint64 offset = 0;
    if (length == 20) {
        if (!is(19, 'Z'))
            return std::nullopt;
    } else {
        const bool plus = is(19, '+');
        if (!plus && !is(19, '-'))
            return std::nullopt;
        const int hours = number(20, 2);
        if (length == 25 && !is(22, ':'))
            return std::nullopt;
        const int minutes = number(length == 25 ? 23 : 22, 2);
        if (hours < 0 || minutes < 0 || hours > 23 || minutes > 59)
            return std::nullopt;
        offset = (hours * 60 + minutes) * 60 * (plus ? -1 : 1);
    }
    const QDate day(year, month, dayOfMonth);
    const QTime time(hour, minute, second);
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    QDateTime date(day, time, Qt::UTC);
    if (offset != 0)
        date = date.addSecs(offset);
    // Only dates that a backup can write again are read.
    if (date.date().year() < 1 || date.date().year() > 9999)
        return std::nullopt;
    return date;
}

} // namespace

std::optional<QDateTime> BackupDecoder::parseDate(QStringView text)
{
    return parseDateText(text.utf16(), text.size());
}

std::optional<QDateTime> BackupDecoder::parseDate(QByteArrayView text)
{
    return parseDateText(text.data(), text.size());
}

QString BackupDecoder::photographLimitText(qint64 limit)
{
    constexpr qint64 megabyte = qint64(1) << 20;
    if (limit > 0 && limit % megabyte == 0)
        return u"%1 MB"_s.arg(limit / megabyte);
    return u"%1 bytes"_s.arg(limit);
}

std::optional<BackupDocument> BackupDecoder::decode(const QByteArray &json, BackupError *error) const
{
    const auto fail = [error](const BackupError &failure) -> std::optional<BackupDocument> {
        if (error)
            *error = failure;
        return std::nullopt;
    };
    const auto readAt = [&json](qint64 offset, char *buffer, qint64 length, QString &) {
        std::memcpy(buffer, json.constData() + offset, std::size_t(length));
        return length;
    };
    if (const auto ends = BackupDocumentReader::checkEnds(json.size(), readAt))
        return fail(*ends);
    // A document decoded from bytes in memory keeps its photographs, deferred or not.
    BackupDocumentReader reader(m_thumbnails == Thumbnails::checkOnly ? m_thumbnails : Thumbnails::keep,
                                m_photographLimit);
    bool given = false;
    auto document = reader.read([&](const char *&data, std::size_t &size, QString &) {
        data = json.constData();
        size = given ? 0 : std::size_t(json.size());
        given = true;
        return true;
    });
    if (!document)
        return fail(reader.failure());
    return document;
}

std::optional<BackupDocument> BackupDecoder::decodeFile(const QString &path, BackupError *error,
                                                        Sha256 *hash) const
{
    const auto fail = [&](const BackupError &failure) -> std::optional<BackupDocument> {
        if (error)
            *error = failure;
        return std::nullopt;
    };
    const auto unreadableFile = [&](const QString &reason) {
        return fail(BackupError::fileSystem(u"The file “%1” could not be read: %2"_s.arg(path, reason)));
    };
    // Only a regular file is read. The file is opened without waiting and checked before any
    // read: a named pipe or a device would otherwise block the application for good.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return unreadableFile(QString::fromLocal8Bit(std::strerror(errno)));
    const struct Closer {
        int descriptor;
        ~Closer() { ::close(descriptor); }
    } closer{descriptor};
    struct stat status;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return fail(BackupError::invalidBackup());
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    const qint64 size = status.st_size;
    // The file is read with ordinary reads, never mapped: a file that shrinks, or a medium that
    // fails, while it is read gives an error rather than a signal. Only the file's ends are read
    // until they are found sound: a file that is not one object (a document followed by
    // gigabytes of zeros) is refused without reading the rest.
    const auto readEnd = [descriptor](qint64 offset, char *buffer, qint64 length, QString &reason) {
        return readAt(descriptor, offset, buffer, length, reason);
    };
    if (const auto ends = BackupDocumentReader::checkEnds(size, readEnd)) {
        if (ends->kind() == BackupError::Kind::fileSystem)
            return unreadableFile(ends->description());
        return fail(*ends);
    }
    BackupDocumentReader reader(m_thumbnails, m_photographLimit);
    std::optional<BackupDocument> document;
    {
        // The file is read a few pieces ahead of the reading, and hashed, on a thread of its own.
        SequentialFileReader file(descriptor, size, hash);
        document = reader.read([&file](const char *&data, std::size_t &length, QString &reason) {
            if (file.next(data, length))
                return true;
            reason = file.errorString();
            return false;
        });
    }
    if (!reader.sourceError().isEmpty())
        return unreadableFile(reader.sourceError());
    if (!document)
        return fail(reader.failure());
    if (m_thumbnails == Thumbnails::deferred && !reader.photographTexts().isEmpty()) {
        for (const BackupRecordParser::PhotographText &text : reader.photographTexts()) {
            ImageRecord &image = document->images[text.imageIndex];
            image.thumbnailData.reset();
            image.thumbnailDeferred = true;
        }
        // The photographs are read from the file again when asked for, through a descriptor of
        // their own that stays open as long as the document needs it.
        const int own = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
        if (own < 0)
            return unreadableFile(QString::fromLocal8Bit(std::strerror(errno)));
        const auto photographs =
            std::make_shared<BackupPhotographReader>(own, reader.photographTexts(), m_photographLimit);
        document->deferredThumbnail = [photographs](qsizetype index, std::optional<BackupError> &failure) {
            return photographs->read(index, failure);
        };
        document->deferredThumbnailSha256 = [photographs](qsizetype index) { return photographs->sha256(index); };
    }
    return document;
}
