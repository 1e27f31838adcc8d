// The photograph decoder's confinement, tried from inside the decoder: the test build's decoder
// answers probes (a request that tries to read, write, connect or start something, and says what
// came of it) at the very place where a plugin taken over by a photograph would try them. Each
// refusal is asserted where the kernel offers the layer that makes it, and skipped with the reason
// where it does not. The decoder still draws every format the plugins offer and text in a drawing,
// starts in a process group of its own with a minimal environment, and ends with its parent.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <cstddef>
#include <linux/filter.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include "core/platform/PhotographFilesTestSupport.h"
#include "photographs/DecoderEnvironment.h"
#include "photographs/ThumbnailDecoderProcess.h"
#include "photographs/ThumbnailerFrames.h"
#include "support/PictureTestSupport.h"

namespace {

using namespace Qt::Literals::StringLiterals;
using ThumbnailDecoder::Fit;

// Whether the kernel this test runs on offers each layer, asked of the kernel itself.
int landlockAbi()
{
    const long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    return abi < 0 ? 0 : int(abi);
}

bool seccompFiltersOffered()
{
    QFile status(u"/proc/self/status"_s);
    return status.open(QIODevice::ReadOnly) && status.readAll().contains("\nSeccomp_filters:");
}

// What the decoder says, the key of each request with its picture or sentence.
class Replies
{
public:
    explicit Replies(ThumbnailDecoderProcess &decoder) : m_decoder(decoder)
    {
        QObject::connect(&decoder, &ThumbnailDecoderProcess::drawn, &decoder,
                         [this](const QString &key, const QImage &picture, const QString &problem) {
                             m_pictures.insert(key, picture);
                             m_problems.insert(key, problem);
                         });
    }

    // The picture drawn for `bytes`, or a null picture with the sentence in `problem`.
    QImage draw(const QByteArray &bytes, const QSize &pixels, QString *problem = nullptr)
    {
        const QString key = QString::number(++m_requests);
        m_decoder.request(key, bytes, pixels, Fit::fit);
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_pictures.contains(key); }, 60000)) << "no reply";
        if (problem)
            *problem = m_problems.value(key);
        return m_pictures.value(key);
    }

    // The decoder's answer to a probe.
    QString probe(const QString &probe)
    {
        QString answer;
        draw("velorine-decoder-probe\n" + probe.toUtf8(), QSize(1, 1), &answer);
        return answer;
    }

private:
    ThumbnailDecoderProcess &m_decoder;
    QHash<QString, QImage> m_pictures;
    QHash<QString, QString> m_problems;
    int m_requests = 0;
};

struct Probe {
    const char *what;
    QString probe;
    bool allowed;
};

void expectAnswers(const QList<Probe> &probes)
{
    ThumbnailDecoderProcess decoder;
    Replies replies(decoder);
    for (const Probe &c : probes) {
        SCOPED_TRACE(c.what);
        const QString answer = replies.probe(c.probe);
        if (c.allowed)
            EXPECT_EQ(answer, u"allowed"_s);
        else
            EXPECT_TRUE(answer.startsWith(u"refused"_s)) << answer.toStdString();
    }
}

// A listening socket of the test's own, which the decoder is asked to connect to.
class Listener
{
public:
    Listener(int family, const QString &path = {})
    {
        m_descriptor = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (family == AF_UNIX) {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
            m_bound = ::bind(m_descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        } else {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t length = sizeof address;
            m_bound = ::bind(m_descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
                      ::getsockname(m_descriptor, reinterpret_cast<sockaddr *>(&address), &length) == 0;
            m_port = ntohs(address.sin_port);
        }
        m_bound = m_bound && ::listen(m_descriptor, 4) == 0;
    }
    ~Listener() { ::close(m_descriptor); }
    bool isListening() const { return m_bound; }
    int port() const { return m_port; }

private:
    int m_descriptor = -1;
    bool m_bound = false;
    int m_port = 0;
};

// A kernel that lacks a layer, made for one decoder: a seccomp filter of the test's, set in the
// decoder's process before it starts, answers the calls that set the layer up as a kernel without
// it does.
enum class Lacking { landlock, seccomp };

// The filter for `lacking`; those of the table below live as long as the test program.
const sock_fprog *kernelLacking(Lacking lacking)
{
    static sock_filter noLandlock[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_landlock_create_ruleset, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    // seccomp(2), and prctl(PR_SET_SECCOMP) that came before it.
    static sock_filter noSeccomp[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_seccomp, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_prctl, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, PR_SET_SECCOMP, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EINVAL),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    static const sock_fprog programs[] = {
        {std::size(noLandlock), noLandlock},
        {std::size(noSeccomp), noSeccomp},
    };
    return &programs[lacking == Lacking::landlock ? 0 : 1];
}

// Starts the decoder as the application does, on a kernel lacking a layer; sends it the probes,
// closes its input and gives their answers and what it said on its standard error.
std::pair<QStringList, QString> probeLacking(Lacking lacking, bool restart, const QStringList &probes)
{
    QProcess decoder;
    decoder.setProcessEnvironment(DecoderEnvironment::forDecoder(
        QProcessEnvironment::systemEnvironment(), DecoderEnvironment::runtimeFolder(), ::getpid(), restart));
    const sock_fprog *filter = kernelLacking(lacking);
    decoder.setChildProcessModifier([filter] {
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, filter) != 0)
            _exit(99);
    });
    decoder.start(ThumbnailDecoderProcess::defaultProgram(), {});
    EXPECT_TRUE(decoder.waitForStarted());
    quint32 number = 0;
    for (const QString &probe : probes)
        decoder.write(ThumbnailerFrames::frame(ThumbnailerFrames::Request{
            .number = ++number, .pixels = QSize(1, 1), .bytes = "velorine-decoder-probe\n" + probe.toUtf8()}));
    decoder.closeWriteChannel();
    EXPECT_TRUE(decoder.waitForFinished(60000));
    EXPECT_EQ(decoder.exitCode(), 0);
    const QByteArray output = decoder.readAllStandardOutput();
    ThumbnailerFrames::FrameReader reader(ThumbnailerFrames::maxReplyFrame);
    reader.append(output.constData(), output.size());
    QStringList answers;
    while (const std::optional<QByteArray> payload = reader.next()) {
        const std::optional<ThumbnailerFrames::Reply> reply = ThumbnailerFrames::reply(*payload);
        answers.append(reply ? reply->problem : u"a reply that does not add up"_s);
    }
    return {answers, QString::fromUtf8(decoder.readAllStandardError())};
}

TEST(DecoderEnvironmentTest, KeepsWhatTypefacesAndPluginsNeedAndNothingThatLeadsElsewhere)
{
    QProcessEnvironment application;
    for (const auto &[name, value] : std::initializer_list<std::pair<QString, QString>>{
             {u"DISPLAY"_s, u":0"_s},
             {u"WAYLAND_DISPLAY"_s, u"wayland-0"_s},
             {u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path=/run/user/1000/bus"_s},
             {u"XDG_RUNTIME_DIR"_s, u"/run/user/1000"_s},
             {u"SSH_AUTH_SOCK"_s, u"/run/user/1000/ssh"_s},
             {u"HOME"_s, u"/home/ann"_s},
             {u"PATH"_s, u"/usr/bin"_s},
             {u"LD_PRELOAD"_s, u"/home/ann/hook.so"_s},
             {u"QT_QPA_PLATFORM"_s, u"wayland"_s},
             {u"QT_PLUGIN_PATH"_s, u"/opt/qt/plugins"_s},
             {u"FONTCONFIG_FILE"_s, u"/opt/fonts.conf"_s},
             {u"XDG_DATA_DIRS"_s, u"/usr/local/share:/usr/share"_s},
             {u"LANG"_s, u"ja_JP.UTF-8"_s},
             {u"LD_LIBRARY_PATH"_s, u"/opt/qt/lib"_s},
             {u"XDG_CONFIG_HOME"_s, u"/home/ann/settings"_s},
             {u"XDG_CACHE_HOME"_s, u"relative/cache"_s},
         })
        application.insert(name, value);

    const QProcessEnvironment decoder =
        DecoderEnvironment::forDecoder(application, u"/tmp/velorine-decoder-a1"_s, 4242, false);
    QStringList keys = decoder.keys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{u"FONTCONFIG_FILE"_s, u"LANG"_s, u"LD_LIBRARY_PATH"_s, u"QT_PLUGIN_PATH"_s,
                                 u"QT_QPA_PLATFORM"_s, u"VELORINE_DECODER_PARENT"_s, u"XDG_CACHE_HOME"_s,
                                 u"XDG_CONFIG_HOME"_s, u"XDG_DATA_DIRS"_s, u"XDG_DATA_HOME"_s,
                                 u"XDG_RUNTIME_DIR"_s}));
    EXPECT_EQ(decoder.value(u"QT_QPA_PLATFORM"_s), u"offscreen"_s);
    EXPECT_EQ(decoder.value(u"XDG_RUNTIME_DIR"_s), u"/tmp/velorine-decoder-a1"_s);
    EXPECT_EQ(decoder.value(u"VELORINE_DECODER_PARENT"_s), u"4242"_s);
    EXPECT_EQ(decoder.value(u"LANG"_s), u"ja_JP.UTF-8"_s);
    // The user's folders as given, or where the home folder puts them when unset or not absolute.
    EXPECT_EQ(decoder.value(u"XDG_CONFIG_HOME"_s), u"/home/ann/settings"_s);
    EXPECT_EQ(decoder.value(u"XDG_DATA_HOME"_s), u"/home/ann/.local/share"_s);
    EXPECT_EQ(decoder.value(u"XDG_CACHE_HOME"_s), u"/home/ann/.cache"_s);

    // A later decoder of the same run keeps quiet about what the kernel lacks; with no locale at
    // all, the decoder still has a UTF-8 one; with no home folder, no folder is made up.
    // The runtime folder is made once for the run, private to the user and empty.
    const QString runtime = DecoderEnvironment::runtimeFolder();
    ASSERT_FALSE(runtime.isEmpty());
    EXPECT_EQ(DecoderEnvironment::runtimeFolder(), runtime);
    EXPECT_EQ(QFileInfo(runtime).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(QDir(runtime).isEmpty());
    const QProcessEnvironment bare = DecoderEnvironment::forDecoder(QProcessEnvironment(), {}, 7, true);
    QStringList bareKeys = bare.keys();
    bareKeys.sort();
    EXPECT_EQ(bareKeys, (QStringList{u"LC_CTYPE"_s, u"QT_QPA_PLATFORM"_s, u"VELORINE_DECODER_PARENT"_s,
                                     u"VELORINE_DECODER_RESTART"_s}));
    EXPECT_EQ(bare.value(u"LC_CTYPE"_s), u"C.UTF-8"_s);
}

// The decoder the application starts sees none of the variables that would lead it to a display
// or a session bus, and runs in a process group of its own.
TEST(DecoderConfinementTest, TheDecoderStartsInItsOwnProcessGroupWithAMinimalEnvironment)
{
    const QStringList leading{u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"DBUS_SESSION_BUS_ADDRESS"_s, u"HOME"_s,
                              u"XDG_RUNTIME_DIR"_s};
    QHash<QString, QByteArray> before;
    for (const QString &name : leading) {
        before.insert(name, qgetenv(name.toLatin1().constData()));
        qputenv(name.toLatin1().constData(), "/somewhere");
    }
    ThumbnailDecoderProcess decoder;
    Replies replies(decoder);
    const QStringList names = replies.probe(u"environment"_s).split(u' ');
    for (const QString &name : leading) {
        if (before.value(name).isNull())
            qunsetenv(name.toLatin1().constData());
        else
            qputenv(name.toLatin1().constData(), before.value(name));
        EXPECT_FALSE(names.contains(name) || names.contains(name + u"=/somewhere"_s)) << name.toStdString();
    }
    EXPECT_TRUE(names.contains(u"QT_QPA_PLATFORM=offscreen"_s)) << names.join(u' ').toStdString();
    EXPECT_TRUE(names.contains(u"XDG_DATA_HOME"_s));
    EXPECT_TRUE(names.contains(u"XDG_RUNTIME_DIR="_s + DecoderEnvironment::runtimeFolder()))
        << names.join(u' ').toStdString();
    const pid_t pid = pid_t(decoder.processId());
    ASSERT_NE(pid, 0);
    EXPECT_EQ(::getpgid(pid), pid);
    EXPECT_NE(::getpgid(pid), ::getpgrp());
}

// Once started, the decoder reads the typefaces and image plugins it needs and nothing else, and
// writes nowhere.
TEST(DecoderConfinementTest, TheDecoderReadsOnlyTypefacesAndPluginsAndWritesNowhere)
{
    if (landlockAbi() == 0)
        GTEST_SKIP() << "the kernel offers no Landlock";
    // A folder of typefaces of the user's (fontconfig reads XDG_DATA_HOME/fonts), made before the
    // decoder starts: readable by the decoder, yet not writable.
    const QString userFonts = qEnvironmentVariable("XDG_DATA_HOME") + u"/fonts"_s;
    ASSERT_TRUE(QDir().mkpath(userFonts));
    QFile note(userFonts + u"/note.txt"_s);
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.close();
    const QString plugin =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/imageformats/"_s +
        QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/imageformats"_s).entryList(QDir::Files).value(0);
    const QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    QFile elsewhereFile(elsewhere.filePath(u"letter.txt"_s));
    ASSERT_TRUE(elsewhereFile.open(QIODevice::WriteOnly));
    elsewhereFile.write("private");
    elsewhereFile.close();
    QTemporaryFile inHome(QDir::homePath() + u"/velorine-probe-XXXXXX"_s);
    const bool homeWritable = inHome.open();

    QList<Probe> probes{
        {"reads an image plugin", u"read "_s + plugin, true},
        {"reads a file in a folder of typefaces", u"read "_s + note.fileName(), true},
        {"lists the home folder", u"list "_s + QDir::homePath(), false},
        {"reads a file in another folder", u"read "_s + elsewhereFile.fileName(), false},
        {"lists another folder", u"list "_s + elsewhere.path(), false},
        {"makes a file in the temporary folder", u"write "_s + elsewhere.filePath(u"new.txt"_s), false},
        {"writes a file it may read", u"write "_s + note.fileName(), false},
        {"makes a file in a folder of typefaces", u"write "_s + userFonts + u"/new.ttf"_s, false},
        {"starts a program", u"exec /bin/sh"_s, false},
    };
    if (homeWritable)
        probes.append({"reads a file in the home folder", u"read "_s + inHome.fileName(), false});
    expectAnswers(probes);
    EXPECT_FALSE(QFile::exists(elsewhere.filePath(u"new.txt"_s)));
    EXPECT_FALSE(QFile::exists(userFonts + u"/new.ttf"_s));
}

// Once started, the decoder opens no socket and starts no program nor process.
TEST(DecoderConfinementTest, TheDecoderConnectsNoSocketAndStartsNothing)
{
    if (!seccompFiltersOffered())
        GTEST_SKIP() << "the kernel offers no seccomp filters";
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Listener local(AF_UNIX, folder.filePath(u"socket"_s));
    const Listener network(AF_INET);
    ASSERT_TRUE(local.isListening());
    ASSERT_TRUE(network.isListening());
    expectAnswers({
        {"connects a UNIX socket", u"unix "_s + folder.filePath(u"socket"_s), false},
        {"connects to a TCP port", u"tcp "_s + QString::number(network.port()), false},
        {"starts a program in its place", u"exec /bin/true"_s, false},
        {"starts a program beside it", u"spawn /bin/true"_s, false},
        {"starts a process", u"fork"_s, false},
    });
}

// Confined, the decoder draws a sound picture of every format the plugins offer as it is drawn
// here, a large one (its reduction runs on Qt's threads), and text in a drawing (the typefaces
// are read as the text is drawn).
TEST(DecoderConfinementTest, TheConfinedDecoderDrawsEveryOfferedFormatAndText)
{
    ThumbnailDecoderProcess decoder;
    Replies replies(decoder);
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        SCOPED_TRACE(format.toStdString());
        const QByteArray bytes = PhotographFiles::soundPicture(format);
        QString problem;
        const QImage drawn = replies.draw(bytes, QSize(200, 200), &problem);
        ASSERT_FALSE(drawn.isNull()) << problem.toStdString();
        EXPECT_EQ(drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  ThumbnailDecoder::decode(bytes, QSize(200, 200), Fit::fit)
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    const QByteArray large =
        PictureTestSupport::encoded(PictureTestSupport::halves(QSize(6000, 4000)), {.format = "png"});
    QString problem;
    const QImage reduced = replies.draw(large, QSize(1040, 680), &problem);
    ASSERT_FALSE(reduced.isNull()) << problem.toStdString();
    EXPECT_EQ(reduced.size(), QSize(1020, 680));
    EXPECT_TRUE(PictureTestSupport::isBlue(reduced.pixelColor(900, 300)));

    // A typeface the decoder has not opened before it was confined (its own default it has), drawn
    // as it is drawn here: a typeface it could not read would be replaced by another.
    const auto drawing = [](const QByteArray &words) {
        return PhotographFiles::svg("<rect width=\"240\" height=\"60\" fill=\"white\"/><text x=\"8\" y=\"44\" "
                                    "font-family=\"DejaVu Serif\" font-size=\"36\" fill=\"black\">" +
                                        words + "</text>",
                                    240, 60);
    };
    const QImage withText = replies.draw(drawing("Velorine"), QSize(240, 60), &problem);
    ASSERT_FALSE(withText.isNull()) << problem.toStdString();
    EXPECT_EQ(withText, ThumbnailDecoder::decode(drawing("Velorine"), QSize(240, 60), Fit::fit));
    const QImage withoutText = replies.draw(drawing(""), QSize(240, 60), &problem);
    ASSERT_FALSE(withoutText.isNull()) << problem.toStdString();
    qint64 ink = 0;
    for (int y = 0; y < withText.height(); ++y) {
        for (int x = 0; x < withText.width(); ++x)
            ink += qGray(withText.pixel(x, y)) < 128 && qGray(withoutText.pixel(x, y)) > 128;
    }
    // Eight letters of 36 pixels cover well over a thousand pixels.
    EXPECT_GT(ink, 1000);
}

// The decoder ends when its parent ends, even while it waits for a request; and one whose parent
// ended before it could ask to end with it ends at once.
TEST(DecoderConfinementTest, TheDecoderEndsWithItsParent)
{
    // The parent: a shell that starts the decoder, says its process identifier, and waits. The
    // decoder reads from a named pipe this test holds open, so that it would wait for ever; it is
    // told its parent is the shell, or another process.
    const struct {
        const char *what;
        bool parentNamed;
    } cases[] = {
        {"its parent is killed", true},
        {"its parent had ended before it started", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QByteArray input = QFile::encodeName(folder.filePath(u"input"_s));
        ASSERT_EQ(::mkfifo(input.constData(), 0600), 0);
        const int held = ::open(input.constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(held, 0);
        QProcess parent;
        parent.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        parent.start(u"/bin/sh"_s,
                     {u"-c"_s,
                      u"%1=${1:-$$} \"$0\" < \"$2\" & echo $!; exec sleep 600"_s.arg(
                          QString::fromLatin1(DecoderEnvironment::parentVariable)),
                      ThumbnailDecoderProcess::defaultProgram(),
                      c.parentNamed ? QString() : QString::number(::getpid()), QFile::decodeName(input)});
        ASSERT_TRUE(parent.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor([&] { return parent.canReadLine(); }, 10000));
        const pid_t pid = pid_t(parent.readLine().trimmed().toInt());
        ASSERT_GT(pid, 0);
        const auto ended = [pid] {
            QFile status(u"/proc/%1/stat"_s.arg(pid));
            if (!status.open(QIODevice::ReadOnly))
                return true;
            const QByteArray fields = status.readAll();
            return fields.mid(fields.lastIndexOf(')') + 2, 1) == "Z";
        };
        if (c.parentNamed) {
            // A first photograph drawn: the decoder is past its start.
            const QByteArray request = ThumbnailerFrames::frame(ThumbnailerFrames::Request{
                .number = 1,
                .pixels = QSize(20, 20),
                .bytes = PictureTestSupport::encoded(PictureTestSupport::halves(QSize(40, 30)), {.format = "png"})});
            ASSERT_EQ(::write(held, request.constData(), size_t(request.size())), request.size());
            ThumbnailerFrames::FrameReader reader(ThumbnailerFrames::maxReplyFrame);
            std::optional<QByteArray> reply;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    const QByteArray bytes = parent.readAll();
                    reader.append(bytes.constData(), bytes.size());
                    reply = reader.next();
                    return reply.has_value();
                },
                30000));
            QTest::qWait(200);
            EXPECT_FALSE(ended());
            ASSERT_EQ(::kill(pid_t(parent.processId()), SIGKILL), 0);
        }
        EXPECT_TRUE(QTest::qWaitFor(ended, 10000));
        if (!ended())
            ::kill(pid, SIGKILL);
        ::close(held);
        parent.kill();
        parent.waitForFinished();
    }
}

// A kernel that lacks one layer leaves the decoder as it was without that layer, the other still
// holding; the application's first decoder says so once, those it starts later say nothing.
TEST(DecoderConfinementTest, ALayerTheKernelLacksIsLeftOutAndSaidOnceByTheFirstDecoder)
{
    if (!seccompFiltersOffered())
        GTEST_SKIP() << "the kernel offers no seccomp filters, with which the test takes a layer away";
    const QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    QFile letter(elsewhere.filePath(u"letter.txt"_s));
    ASSERT_TRUE(letter.open(QIODevice::WriteOnly));
    letter.close();
    const bool landlockOffered = landlockAbi() > 0;
    const struct {
        const char *what;
        Lacking lacking;
        QString sentence;
        bool readsElsewhere;
        bool forks;
    } cases[] = {
        {"no Landlock", Lacking::landlock,
         u"Velorine: the kernel offers no Landlock: the photograph decoder may read every file the user can\\n$"_s,
         true, false},
        {"no seccomp filter", Lacking::seccomp,
         u"Velorine: the kernel refused the photograph decoder's seccomp filter \\(.+\\): it may open sockets and "
         "start programs\\n$"_s,
         !landlockOffered, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto [answers, said] =
            probeLacking(c.lacking, false, {u"read "_s + letter.fileName(), u"fork"_s});
        EXPECT_EQ(answers, (QStringList{c.readsElsewhere ? u"allowed"_s : u"refused (EACCES)"_s,
                                        c.forks ? u"allowed"_s : u"refused (EPERM)"_s}));
        // Where the kernel lacks Landlock itself, that is said as well.
        EXPECT_TRUE(said.contains(QRegularExpression(landlockOffered ? u"^"_s + c.sentence : c.sentence)))
            << said.toStdString();
        const auto [restartAnswers, restartSaid] = probeLacking(c.lacking, true, {u"fork"_s});
        EXPECT_EQ(restartAnswers, (QStringList{c.forks ? u"allowed"_s : u"refused (EPERM)"_s}));
        EXPECT_EQ(restartSaid, QString());
    }
}

} // namespace
