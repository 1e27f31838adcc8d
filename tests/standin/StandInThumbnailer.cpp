// A stand-in for the photograph decoder that speaks its frames and lies as it is told. It draws
// nothing: an honest answer is a thumbnail of one pixel, which answers any size asked. The way it
// lies is the name it is started under (a link to it): lying once, it leaves a file named "lied"
// beside that link and is honest afterwards; "always-" before the name lies every time.
//
//   honest            answers every request
//   early-reply       answers request 1 before reading anything, then waits a second
//   wrong-number      answers with another request's number
//   twice             answers the request twice
//   other-size        answers with a picture larger than asked
//   bad-format        answers with a picture whose format value is no format
//   retire            says it retires, and ends
//   retire-and-stay   says it retires, and stays
//   blocked           reads nothing and answers nothing
//   huge-length       answers with a frame that claims 4 GB

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <cerrno>
#include <optional>
#include <unistd.h>

#include "photographs/ThumbnailerFrames.h"

namespace {

using namespace ThumbnailerFrames;

void writeAll(const QByteArray &bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(STDOUT_FILENO, bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            ::_exit(0);
        written += count;
    }
}

QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int index = 0; index < 4; ++index)
        bytes[index] = char((value >> (8 * index)) & 0xFF);
    return bytes;
}

std::optional<Request> nextRequest(FrameReader &reader)
{
    static char chunk[1 << 16];
    for (;;) {
        if (std::optional<QByteArray> payload = reader.next())
            return ThumbnailerFrames::request(*payload);
        if (reader.failed())
            return std::nullopt;
        const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return std::nullopt;
        reader.append(chunk, count);
    }
}

QByteArray picture(quint32 number, const QSize &size)
{
    QImage pixels(size, QImage::Format_RGB32);
    pixels.fill(Qt::darkGreen);
    return frame(Reply{.number = number, .kind = Reply::Kind::picture, .picture = pixels});
}

[[noreturn]] void stay()
{
    for (;;)
        ::pause();
}

} // namespace

int main(int, char *argv[])
{
    const QFileInfo self(QString::fromLocal8Bit(argv[0]));
    QString mode = self.fileName();
    const bool always = mode.startsWith(QStringLiteral("always-"));
    if (always)
        mode.remove(0, 7);
    QFile lied(self.absolutePath() + QStringLiteral("/lied"));
    bool lying = mode != QStringLiteral("honest") && (always || !lied.exists());
    if (lying && !always)
        lied.open(QIODevice::WriteOnly);

    if (lying && mode == QStringLiteral("early-reply")) {
        writeAll(picture(1, QSize(1, 1)));
        ::sleep(1);
        lying = false;
    }
    if (lying && mode == QStringLiteral("blocked"))
        stay();
    FrameReader reader(maxRequestFrame);
    for (;;) {
        const std::optional<Request> request = nextRequest(reader);
        if (!request)
            return 0;
        if (!lying) {
            writeAll(picture(request->number, QSize(1, 1)));
            continue;
        }
        lying = always;
        if (mode == QStringLiteral("wrong-number")) {
            writeAll(picture(request->number + 7, QSize(1, 1)));
        } else if (mode == QStringLiteral("twice")) {
            writeAll(picture(request->number, QSize(1, 1)) + picture(request->number, QSize(1, 1)));
        } else if (mode == QStringLiteral("other-size")) {
            writeAll(picture(request->number, request->pixels * 8));
        } else if (mode == QStringLiteral("bad-format")) {
            writeAll(le32(21) + le32(request->number) + QByteArray(1, char(Reply::Kind::picture)) +
                     le32(0xFFFF) + le32(1) + le32(1) + le32(0));
        } else if (mode == QStringLiteral("retire")) {
            writeAll(frame(Reply{.number = request->number, .kind = Reply::Kind::retired}));
            return 0;
        } else if (mode == QStringLiteral("retire-and-stay")) {
            writeAll(frame(Reply{.number = request->number, .kind = Reply::Kind::retired}));
            stay();
        } else if (mode == QStringLiteral("huge-length")) {
            writeAll(le32(0xFFFFFFF0) + le32(request->number));
        }
    }
}
