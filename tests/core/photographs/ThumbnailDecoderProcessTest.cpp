// The photograph decoder process and the application's side of it: the frames between them, the
// queue, and what a photograph costs when the decoder ends, passes a limit or overruns its
// deadline (the failures are brought about where they happen: signals to the decoder process).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <stdexcept>
#include <unistd.h>
#include <QTest>
#include <csignal>

#include "photographs/PictureProblems.h"
#include "photographs/ThumbnailDecoderProcess.h"
#include "photographs/ThumbnailerFrames.h"
#include "support/PictureTestSupport.h"

namespace {

using namespace Qt::Literals::StringLiterals;
using ThumbnailDecoder::Fit;
using namespace ThumbnailerFrames;

QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int index = 0; index < 4; ++index)
        bytes[index] = char((value >> (8 * index)) & 0xFF);
    return bytes;
}

QByteArray png(const QSize &size)
{
    return PictureTestSupport::encoded(PictureTestSupport::halves(size), {.format = "png"});
}

// A photograph that takes the decoder a while: 20 megapixels of 16-bit colour.
QByteArray slowPhotograph()
{
    static const QByteArray bytes = PictureTestSupport::encoded(
        PictureTestSupport::halves(QSize(5000, 4000), QImage::Format_RGBA64), {.format = "png"});
    return bytes;
}

struct Drawing {
    QString key;
    QImage picture;
    QString problem;
};

// What a decoder process says, in the order it says it.
class Drawings
{
public:
    explicit Drawings(ThumbnailDecoderProcess &decoder)
    {
        QObject::connect(&decoder, &ThumbnailDecoderProcess::drawn, &decoder,
                         [this](const QString &key, const QImage &picture, const QString &problem) {
                             m_drawings.append({key, picture, problem});
                         });
    }

    bool waitFor(qsizetype count)
    {
        return QTest::qWaitFor([&] { return m_drawings.size() >= count; }, 60000);
    }
    const QList<Drawing> &all() const { return m_drawings; }
    QStringList keys() const
    {
        QStringList keys;
        for (const Drawing &drawing : m_drawings)
            keys.append(drawing.key);
        return keys;
    }

private:
    QList<Drawing> m_drawings;
};

TEST(ThumbnailerFramesTest, MessagesComeBackAsTheyWereAndFramesThatDoNotAddUpAreRefused)
{
    const QByteArray bytes = png(QSize(30, 20));
    const QByteArray request =
        frame(Request{.number = 7, .pixels = QSize(120, 80), .fit = Fit::fill, .bytes = bytes});
    FrameReader reader(maxRequestFrame);
    // A frame that comes in pieces is given whole once all of it is there.
    reader.append(request.constData(), 3);
    EXPECT_FALSE(reader.next());
    reader.append(request.constData() + 3, request.size() - 3);
    const std::optional<QByteArray> payload = reader.next();
    ASSERT_TRUE(payload);
    const std::optional<Request> read = ThumbnailerFrames::request(*payload);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->number, 7u);
    EXPECT_EQ(read->pixels, QSize(120, 80));
    EXPECT_EQ(read->fit, Fit::fill);
    EXPECT_EQ(read->bytes, bytes);

    QImage picture(17, 9, QImage::Format_ARGB32);
    picture.fill(QColor(10, 200, 30, 128));
    for (const Reply &sent :
         {Reply{.number = 3, .kind = Reply::Kind::picture, .picture = picture},
          Reply{.number = 4, .kind = Reply::Kind::problem, .problem = PictureProblems::damaged()},
          Reply{.number = 5, .kind = Reply::Kind::retired}}) {
        SCOPED_TRACE(int(sent.kind));
        FrameReader replies(maxReplyFrame);
        const QByteArray whole = frame(sent);
        replies.append(whole.constData(), whole.size());
        const std::optional<QByteArray> replyPayload = replies.next();
        ASSERT_TRUE(replyPayload);
        const std::optional<Reply> received = reply(*replyPayload);
        ASSERT_TRUE(received);
        EXPECT_EQ(received->number, sent.number);
        EXPECT_EQ(received->kind, sent.kind);
        EXPECT_EQ(received->picture, sent.picture);
        EXPECT_EQ(received->problem, sent.problem);
    }

    const QByteArray header = le32(1) + le32(100) + le32(100);
    const QByteArray pictureHeader =
        le32(1) + QByteArray(1, '\1') + le32(QImage::Format_RGB32) + le32(2) + le32(2);
    const struct {
        const char *what;
        bool isRequest;
        QByteArray payload;
    } malformed[] = {
        {"a request too short for its fields", true, header},
        {"a request of width 0", true, le32(1) + le32(0) + le32(100) + QByteArray(1, '\0') + bytes},
        {"a request wider than any thumbnail", true,
         le32(1) + le32(maxSide + 1) + le32(100) + QByteArray(1, '\0')},
        {"a request of an unknown fit", true, header + QByteArray(1, '\2') + bytes},
        {"a reply of an unknown kind", false, le32(1) + QByteArray(1, '\7')},
        {"a picture one byte short", false, pictureHeader + QByteArray(15, '\0')},
        {"a picture one byte long", false, pictureHeader + QByteArray(17, '\0')},
        {"a picture of a format not sent", false,
         le32(1) + QByteArray(1, '\1') + le32(QImage::Format_Indexed8) + le32(2) + le32(2) +
             QByteArray(16, '\0')},
        {"a picture whose format value is past every format", false,
         le32(1) + QByteArray(1, '\1') + le32(0xFFFFFFFF) + le32(2) + le32(2) + QByteArray(16, '\0')},
        {"a picture whose format value is one past the last format", false,
         le32(1) + QByteArray(1, '\1') + le32(QImage::NImageFormats) + le32(2) + le32(2) + QByteArray(16, '\0')},
        {"a picture of more pixels than a thumbnail has", false,
         le32(1) + QByteArray(1, '\1') + le32(QImage::Format_RGB32) + le32(maxSide) + le32(maxSide)},
        {"a retirement with more after it", false, le32(1) + QByteArray(1, '\3') + "x"},
        {"a sentence longer than any", false,
         le32(1) + QByteArray(1, '\2') + QByteArray(maxProblemBytes + 1, 'a')},
    };
    for (const auto &c : malformed) {
        SCOPED_TRACE(c.what);
        if (c.isRequest)
            EXPECT_FALSE(ThumbnailerFrames::request(c.payload));
        else
            EXPECT_FALSE(reply(c.payload));
    }
    // A frame longer than its reader accepts ends the reading there.
    FrameReader bounded(100);
    const QByteArray tooLong = le32(101) + QByteArray(101, 'x') + frame(Reply{.number = 1});
    bounded.append(tooLong.constData(), tooLong.size());
    EXPECT_FALSE(bounded.next());
    EXPECT_TRUE(bounded.failed());
}

TEST(ThumbnailerFramesTest, APictureAnswersTheSizeAskedOnlyAsTheDecoderScalesIt)
{
    const struct {
        QSize picture;
        QSize asked;
        Fit fit;
        bool answers;
    } sizes[] = {
        {QSize(20, 15), QSize(20, 20), Fit::fit, true},
        {QSize(5, 5), QSize(20, 20), Fit::fit, true},
        {QSize(21, 15), QSize(20, 20), Fit::fit, true},
        {QSize(22, 15), QSize(20, 20), Fit::fit, false},
        {QSize(20, 40), QSize(20, 20), Fit::fit, false},
        {QSize(8192, 8192), QSize(200, 200), Fit::fit, false},
        {QSize(40, 20), QSize(20, 20), Fit::fill, true},
        {QSize(20, 400), QSize(20, 20), Fit::fill, true},
        {QSize(5, 5), QSize(20, 20), Fit::fill, true},
        {QSize(40, 40), QSize(20, 20), Fit::fill, false},
        {QSize(8192, 8192), QSize(200, 200), Fit::fill, false},
        {QSize(), QSize(20, 20), Fit::fit, false},
    };
    for (const auto &c : sizes) {
        SCOPED_TRACE(QStringLiteral("%1x%2 for %3x%4")
                         .arg(c.picture.width())
                         .arg(c.picture.height())
                         .arg(c.asked.width())
                         .arg(c.asked.height())
                         .toStdString());
        EXPECT_EQ(answersSize(c.picture, c.asked, c.fit), c.answers);
    }
}

TEST(ThumbnailerTest, ARequestThatDoesNotAddUpEndsTheDecoderWithItsOwnCode)
{
    const struct {
        const char *what;
        QByteArray bytes;
    } requests[] = {
        {"a frame claiming 4 GB", le32(0xFFFFFFF0) + QByteArray(64, '\0')},
        {"a frame one byte past the longest photograph", le32(quint32(maxRequestFrame + 1))},
        {"a request of height 0", frame(Request{.number = 1, .pixels = QSize(10, 0), .bytes = "x"})},
    };
    for (const auto &c : requests) {
        SCOPED_TRACE(c.what);
        QProcess decoder;
        decoder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        decoder.start(ThumbnailDecoderProcess::defaultProgram(), {});
        ASSERT_TRUE(decoder.waitForStarted());
        decoder.write(c.bytes);
        ASSERT_TRUE(decoder.waitForFinished(60000));
        EXPECT_EQ(decoder.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(decoder.exitCode(), exitCodeMalformedRequest);
        EXPECT_TRUE(decoder.readAllStandardOutput().isEmpty());
    }
}

// The newest requests go first: those made since the decoder last took one, in the order made.
TEST(ThumbnailDecoderProcessTest, TheNewestRequestsAreDrawnFirstAndNothingStartsWhileHeld)
{
    ThumbnailDecoderProcess decoder;
    Drawings drawings(decoder);
    decoder.setHeld(true);
    decoder.request(u"a"_s, png(QSize(40, 30)), QSize(20, 20), Fit::fit);
    decoder.request(u"b"_s, png(QSize(41, 30)), QSize(20, 20), Fit::fit);
    QTest::qWait(200);
    EXPECT_EQ(decoder.startCount(), 0);
    EXPECT_EQ(decoder.queued(), 2);
    decoder.setHeld(false);
    EXPECT_EQ(decoder.startCount(), 1);
    // "a" is being drawn; "c", "d" and "e" come before "b", which asked again is the newest of
    // them; "e" cancelled is not drawn.
    decoder.request(u"c"_s, png(QSize(42, 30)), QSize(20, 20), Fit::fit);
    decoder.request(u"d"_s, png(QSize(43, 30)), QSize(20, 20), Fit::fit);
    decoder.request(u"e"_s, png(QSize(44, 30)), QSize(20, 20), Fit::fit);
    decoder.request(u"b"_s, png(QSize(41, 30)), QSize(20, 20), Fit::fit);
    decoder.cancel(u"e"_s);
    ASSERT_TRUE(drawings.waitFor(4));
    QTest::qWait(100);
    EXPECT_EQ(drawings.keys(), (QStringList{u"a"_s, u"c"_s, u"d"_s, u"b"_s}));
    for (const Drawing &drawing : drawings.all()) {
        EXPECT_EQ(drawing.picture.width(), 20);
        EXPECT_TRUE(drawing.problem.isEmpty());
    }
    // One decoder drew them all.
    EXPECT_EQ(decoder.startCount(), 1);
    EXPECT_EQ(decoder.sentCount(), 4);
}

// A decoder that ends while drawing a photograph, however it ends, costs that photograph its
// sentence; the next photograph is drawn by a fresh decoder.
TEST(ThumbnailDecoderProcessTest, ADecoderThatEndsWhileDrawingCostsThatPhotographItsSentenceAndTheNextIsDrawn)
{
    const struct {
        const char *what;
        int signal;
        QString sentence;
    } endings[] = {
        {"killed", SIGKILL, PictureProblems::decoderEnded()},
        {"crashed", SIGSEGV, PictureProblems::decoderEnded()},
        {"out of processor time", SIGXCPU, PictureProblems::decoderTooMuchWork(cpuSecondsPerPhotograph)},
        {"stopped past its deadline", SIGSTOP, PictureProblems::decoderTooSlow(2)},
    };
    for (const auto &c : endings) {
        SCOPED_TRACE(c.what);
        ThumbnailDecoderProcess decoder(ThumbnailDecoderProcess::defaultProgram(),
                                        std::chrono::milliseconds(2000));
        Drawings drawings(decoder);
        // A first photograph, so that the decoder is ready and has its limits set.
        decoder.request(u"first"_s, png(QSize(40, 30)), QSize(20, 20), Fit::fit);
        ASSERT_TRUE(drawings.waitFor(1));
        decoder.request(u"slow"_s, slowPhotograph(), QSize(1040, 680), Fit::fit);
        decoder.request(u"next"_s, png(QSize(40, 30)), QSize(20, 20), Fit::fit);
        ASSERT_TRUE(decoder.isDrawing());
        // The decoder has taken the slow photograph: its ending is that photograph's.
        ASSERT_TRUE(QTest::qWaitFor([&] { return decoder.sentCount() >= 2; }, 60000));
        ASSERT_NE(decoder.processId(), 0);
        ASSERT_EQ(::kill(pid_t(decoder.processId()), c.signal), 0);
        ASSERT_TRUE(drawings.waitFor(3));
        EXPECT_EQ(drawings.keys(), (QStringList{u"first"_s, u"slow"_s, u"next"_s}));
        EXPECT_TRUE(drawings.all().at(1).picture.isNull());
        EXPECT_EQ(drawings.all().at(1).problem, c.sentence);
        EXPECT_EQ(drawings.all().at(2).picture.size(), QSize(20, 15));
        EXPECT_EQ(decoder.startCount(), 2);
    }
}

// A photograph of several megabytes is read and written into the decoder's pipe beside the thread
// that asked for it, and arrives whole (drawn as it is drawn here); no more than it is ever held.
TEST(ThumbnailDecoderProcessTest, ALargePhotographIsReadAndWrittenBesideTheThreadThatAsked)
{
    QImage noise(1600, 1200, QImage::Format_RGB32);
    quint32 grain = 2026;
    for (int y = 0; y < noise.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x) {
            grain = grain * 1664525u + 1013904223u;
            line[x] = 0xFF000000u | (grain >> 8);
        }
    }
    const QByteArray large = PictureTestSupport::encoded(noise, {.format = "png"});
    ASSERT_GT(large.size(), 4 * 1024 * 1024);
    ThumbnailDecoderProcess decoder;
    Drawings drawings(decoder);
    QThread *const asking = QThread::currentThread();
    std::atomic<bool> readBeside = true;
    decoder.request(
        u"large"_s,
        [&] {
            readBeside = readBeside && QThread::currentThread() != asking;
            return std::optional<QByteArray>(large);
        },
        QSize(160, 160), Fit::fit);
    decoder.request(u"small"_s, png(QSize(40, 30)), QSize(20, 20), Fit::fit);
    ASSERT_TRUE(drawings.waitFor(2));
    EXPECT_EQ(drawings.keys(), (QStringList{u"large"_s, u"small"_s}));
    EXPECT_TRUE(drawings.all().at(0).problem.isEmpty()) << drawings.all().at(0).problem.toStdString();
    EXPECT_EQ(drawings.all().at(0).picture, ThumbnailDecoder::decode(large, QSize(160, 160), Fit::fit));
    EXPECT_EQ(drawings.all().at(1).picture.size(), QSize(20, 15));
    EXPECT_TRUE(readBeside);
    EXPECT_EQ(decoder.readingsHere(), 0);
    EXPECT_EQ(decoder.readingsBeside(), 2);
    EXPECT_LE(decoder.mostBytesHeld(), large.size() + png(QSize(40, 30)).size());
    EXPECT_EQ(decoder.bytesHeld(), 0);
    EXPECT_EQ(decoder.startCount(), 1);
}

// How a lying decoder (the stand-in, started under the name of its lie) goes.
struct Lie {
    const char *name;
    // What the photograph it lies about gets: its picture of one pixel, or this sentence.
    QString sentence;
    // Whether the photograph asked after it is drawn (a decoder that lies once is followed by an
    // honest one).
    bool nextDrawn = true;
};

// The descriptors this process holds open now.
qsizetype openDescriptors()
{
    return QDir(u"/proc/self/fd"_s).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size();
}

// The processes this one started that still exist, zombies among them.
qsizetype children()
{
    qsizetype count = 0;
    const QString self = QString::number(::getpid());
    for (const QString &entry : QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(u"/proc/"_s + entry + u"/stat"_s);
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1) == self.toLatin1())
            ++count;
    }
    return count;
}

// A photograph of 2 MB: more than the pipe holds, so that the decoder cannot have it all before it
// reads.
QByteArray twoMegabytes()
{
    return QByteArray(2 * 1024 * 1024, 'p');
}

TEST(ThumbnailDecoderProcessTest, ADecoderThatCannotStartCostsEachPhotographItsSentenceAndNoDescriptor)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Not a program: it cannot be run.
    QFile notAProgram(folder.filePath(u"velorine-thumbnailer"_s));
    ASSERT_TRUE(notAProgram.open(QIODevice::WriteOnly));
    notAProgram.close();
    for (const QString &program : {u"/nonexistent/velorine-thumbnailer"_s, notAProgram.fileName()}) {
        SCOPED_TRACE(program.toStdString());
        const qsizetype descriptors = openDescriptors();
        {
            ThumbnailDecoderProcess decoder(program);
            Drawings drawings(decoder);
            for (int round = 0; round < 3; ++round) {
                decoder.request(u"a%1"_s.arg(round), png(QSize(40, 30)), QSize(20, 20), Fit::fit);
                decoder.request(u"b%1"_s.arg(round), png(QSize(40, 30)), QSize(20, 20), Fit::fit);
                ASSERT_TRUE(drawings.waitFor(2 * (round + 1)));
            }
            for (const Drawing &drawing : drawings.all()) {
                EXPECT_TRUE(drawing.picture.isNull());
                EXPECT_EQ(drawing.problem, PictureProblems::decoderMissing(program));
            }
            // Started again ever more slowly, not without end.
            EXPECT_LE(decoder.startCount(), 3 * ThumbnailDecoderProcess::mostBarrenStarts);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_LE(openDescriptors(), descriptors);
    }
}

// Every way of lying the decoder boundary knows costs only the photograph lied about, with its
// sentence, within the deadline; no lie leaves a descriptor or a process behind, and one that ends
// every decoder it starts is not started without end.
TEST(ThumbnailDecoderProcessTest, ALyingDecoderCostsOnlyItsPhotographWithASentenceAndLeavesNothingBehind)
{
    const QString untrusted = PictureProblems::decoderUntrustworthy();
    const Lie lies[] = {
        {"early-reply", untrusted},
        {"wrong-number", untrusted},
        {"twice", {}},
        {"other-size", untrusted},
        {"bad-format", untrusted},
        {"huge-length", untrusted},
        {"retire", {}},
        {"always-retire", PictureProblems::decoderKeepsRetiring(), false},
        {"retire-and-stay", {}},
        {"always-retire-and-stay", PictureProblems::decoderKeepsRetiring(), false},
        {"blocked", PictureProblems::decoderTooSlow(2)},
    };
    for (const Lie &lie : lies) {
        SCOPED_TRACE(lie.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString program = folder.filePath(QString::fromLatin1(lie.name));
        ASSERT_TRUE(QFile::link(QStringLiteral(VELORINE_STANDIN_THUMBNAILER), program));
        const qsizetype descriptors = openDescriptors();
        const qsizetype started = children();
        {
            ThumbnailDecoderProcess decoder(program, std::chrono::milliseconds(2000));
            Drawings drawings(decoder);
            decoder.request(u"lied-to"_s, twoMegabytes(), QSize(20, 20), Fit::fit);
            ASSERT_TRUE(drawings.waitFor(1));
            const Drawing &liedTo = drawings.all().at(0);
            EXPECT_EQ(liedTo.key, u"lied-to"_s);
            EXPECT_EQ(liedTo.problem, lie.sentence);
            EXPECT_EQ(liedTo.picture.isNull(), !lie.sentence.isEmpty());
            // A decoder that answered twice is ended before the next photograph.
            if (QString::fromLatin1(lie.name) == u"twice"_s) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return decoder.processId() == 0; }, 10000));
            }
            decoder.request(u"next"_s, png(QSize(40, 30)), QSize(20, 20), Fit::fit);
            ASSERT_TRUE(drawings.waitFor(2));
            EXPECT_EQ(drawings.all().at(1).key, u"next"_s);
            EXPECT_EQ(drawings.all().at(1).picture.isNull(), !lie.nextDrawn);
            const qint64 starts = decoder.startCount();
            QTest::qWait(1000);
            EXPECT_EQ(decoder.startCount(), starts);
            EXPECT_LE(starts, 2 * ThumbnailDecoderProcess::mostBarrenStarts);
            EXPECT_EQ(decoder.bytesHeld(), 0);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(QTest::qWaitFor([&] { return children() == started; }, 10000));
        EXPECT_LE(openDescriptors(), descriptors);
    }
}

// A decoder's ending is passing when trying again may draw the photograph: a deadline missed, a
// decoder killed from outside, a store read that failed; not a reply that does not add up.
TEST(ThumbnailDecoderProcessTest, AFailureThatMayPassIsSaidToBePassing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char *name : {"blocked", "other-size"}) {
        SCOPED_TRACE(name);
        const QString program = folder.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(QFile::link(QStringLiteral(VELORINE_STANDIN_THUMBNAILER), program));
        ThumbnailDecoderProcess decoder(program, std::chrono::milliseconds(1000));
        QList<bool> passing;
        QObject::connect(&decoder, &ThumbnailDecoderProcess::drawn, &decoder,
                         [&](const QString &, const QImage &, const QString &, bool pass) { passing.append(pass); });
        decoder.request(u"a"_s, twoMegabytes(), QSize(20, 20), Fit::fit);
        ASSERT_TRUE(QTest::qWaitFor([&] { return passing.size() == 1; }, 10000));
        EXPECT_EQ(passing.at(0), QByteArray(name) == "blocked");
        QFile::remove(folder.filePath(u"lied"_s));
    }
    ThumbnailDecoderProcess decoder;
    QList<std::pair<QString, bool>> outcomes;
    QObject::connect(&decoder, &ThumbnailDecoderProcess::drawn, &decoder,
                     [&](const QString &, const QImage &, const QString &problem, bool pass) {
                         outcomes.append({problem, pass});
                     });
    decoder.request(
        u"unread"_s, []() -> std::optional<QByteArray> { throw std::runtime_error("the medium failed"); },
        QSize(20, 20), Fit::fit);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcomes.size() == 1; }, 10000));
    EXPECT_EQ(outcomes.at(0).first, PictureProblems::photographUnread(u"the medium failed"_s));
    EXPECT_TRUE(outcomes.at(0).second);
}

} // namespace
