// From exec to the first painted main window, under a real X server, as a user sees it: the
// program starts its own Xvfb, watches it through the X DAMAGE extension, and times each process
// from the moment it is spawned until the pixels of its main window have all been drawn at least
// once. Four processes are timed, interleaved, nine times each:
//   - the reference: an empty QMainWindow of the same size, shown by a program that links Qt's
//     widgets alone (first_paint_reference), so that the libraries Velorine loads count in its
//     time and not in the reference's;
//   - the floor: a QMainWindow of the same size with one line of text, shown by a program linked
//     against every library Velorine links beyond Qt's widgets (first_paint_floor), which is what
//     any such program takes before it opens a store or makes a widget of its own;
//   - Velorine over an empty store;
//   - Velorine over a generated career of 50,000 entries, 2,500 images and 1,000 photographs of
//     about 300 KB (seed 2026).
// Each figure is the median of its nine runs, printed beside the reference's median and beside the
// floor's, each with the ratio and the range of the per-round ratios, and the load average. Every
// run starts from a store closed cleanly by the run before (the window is closed as a user closes
// it), with the file's pages in the system's cache (a warm disk).
//
// Run it from a release build; it needs Xvfb (the test command installs it) but no display of
// its own:  build/bench/bench/first_paint_ui_bench

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QDir>
#include <QRegion>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include "BenchmarkMain.h"
#include "CareerGenerator.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "platform/UserDefaults.h"
#include "store/ModelContainer.h"

extern char **environ;

namespace {

constexpr int windowWidth = 1400;
constexpr int windowHeight = 760;
constexpr int rounds = 9;

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string &why)
{
    std::fprintf(stderr, "first_paint_ui_bench: %s\n", why.c_str());
    std::exit(1);
}

// Waits for a child process to end, for at most `seconds`; true when it ended.
bool waitForExit(pid_t pid, double seconds)
{
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
        int status = 0;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid || (ended < 0 && errno == ECHILD))
            return true;
        usleep(2000);
    }
    return false;
}

void stopProcess(pid_t pid)
{
    if (!waitForExit(pid, 0)) {
        kill(pid, SIGKILL);
        waitForExit(pid, 10);
    }
}

// Spawns `arguments[0]` with `arguments` and the environment given, its output discarded.
pid_t spawn(const std::vector<std::string> &arguments, const std::vector<std::string> &environment)
{
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (const std::string &variable : environment)
        envp.push_back(const_cast<char *>(variable.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        fail("cannot start " + arguments[0] + ": " + std::strerror(error));
    return pid;
}

// An Xvfb of this program's own, on the first free display it finds.
class VirtualScreen
{
public:
    VirtualScreen()
    {
        int pipeEnds[2];
        if (pipe2(pipeEnds, O_CLOEXEC) != 0)
            fail("cannot make a pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 3);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const std::array<const char *, 10> argv{"Xvfb", "-displayfd", "3", "-screen", "0", "1920x1200x24",
                                                "-nolisten", "tcp", "-noreset", nullptr};
        const int error = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, const_cast<char **>(argv.data()), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        if (error != 0)
            fail(std::string("cannot start Xvfb: ") + std::strerror(error));
        // Xvfb writes its display number once it accepts connections.
        std::string number;
        char c = 0;
        while (read(pipeEnds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipeEnds[0]);
        if (number.empty())
            fail("Xvfb did not start");
        m_display = ":" + number;
    }

    ~VirtualScreen()
    {
        kill(m_pid, SIGTERM);
        if (!waitForExit(m_pid, 10))
            stopProcess(m_pid);
    }

    const std::string &display() const { return m_display; }

private:
    pid_t m_pid = 0;
    std::string m_display;
};

// Watches the screen: top-level windows being mapped, and every drawing on the screen (a DAMAGE
// object on the root window reports the damage of every window on it).
class ScreenWatcher
{
public:
    explicit ScreenWatcher(const std::string &display)
    {
        int screenNumber = 0;
        m_connection = xcb_connect(display.c_str(), &screenNumber);
        if (xcb_connection_has_error(m_connection))
            fail("cannot connect to " + display);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_connection, &xcb_damage_id);
        if (!damage || !damage->present)
            fail("the X server lacks the DAMAGE extension");
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(
            m_connection, xcb_damage_query_version(m_connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &events);
        m_damage = xcb_generate_id(m_connection);
        xcb_damage_create(m_connection, m_damage, m_root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        m_protocols = atom("WM_PROTOCOLS");
        m_deleteWindow = atom("WM_DELETE_WINDOW");
        xcb_flush(m_connection);
    }

    ~ScreenWatcher() { xcb_disconnect(m_connection); }

    // Spawns the program and returns the milliseconds from the spawn until its first top-level
    // window has been drawn whole; then closes that window as a user would and waits for the
    // program to end.
    double timeFirstPaint(const std::vector<std::string> &arguments, const std::vector<std::string> &environment)
    {
        drain();
        const Clock::time_point start = Clock::now();
        const pid_t pid = spawn(arguments, environment);
        std::optional<xcb_window_t> window;
        // The window's rectangle on the screen, and what has been drawn of it in its own
        // coordinates: the damage of the root window (which reports every window's drawing) and
        // of each new top-level window itself, whichever the server reports first.
        QRect windowRect;
        QRegion painted;
        std::optional<Clock::time_point> end;
        const auto deadline = start + std::chrono::seconds(120);
        while (!end) {
            xcb_generic_event_t *event = nextEvent(deadline);
            if (!event) {
                stopProcess(pid);
                fail("no painted window from " + arguments[0]);
            }
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
                if (created->parent == m_root)
                    xcb_damage_create(m_connection, xcb_generate_id(m_connection), created->window,
                                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                xcb_flush(m_connection);
            } else if (type == XCB_MAP_NOTIFY && !window) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                if (!map->override_redirect && map->event == m_root) {
                    window = map->window;
                    windowRect = geometryOf(map->window);
                }
            } else if (type == m_damageEvent && window) {
                const auto *damage = reinterpret_cast<xcb_damage_notify_event_t *>(event);
                QRect area(damage->area.x, damage->area.y, damage->area.width, damage->area.height);
                if (damage->drawable == m_root)
                    area.translate(-windowRect.topLeft());
                if (damage->drawable == m_root || damage->drawable == *window)
                    painted += area;
                if ((QRegion(QRect(QPoint(), windowRect.size())) - painted).isEmpty())
                    end = Clock::now();
            }
            free(event);
        }
        m_lastWindowSize = windowRect.size();
        close(*window);
        if (!waitForExit(pid, 60)) {
            stopProcess(pid);
            fail(arguments[0] + " did not end when its window was closed");
        }
        return std::chrono::duration<double, std::milli>(*end - start).count();
    }

    QSize lastWindowSize() const { return m_lastWindowSize; }

private:
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return result;
    }

    QRect geometryOf(xcb_window_t window)
    {
        xcb_get_geometry_reply_t *geometry =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        if (!geometry)
            fail("a mapped window has no geometry");
        const QRect rect(geometry->x + geometry->border_width, geometry->y + geometry->border_width, geometry->width,
                         geometry->height);
        free(geometry);
        return rect;
    }

    // Closing the window as a window manager does for its close button.
    void close(xcb_window_t window)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = m_protocols;
        message.data.data32[0] = m_deleteWindow;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
        xcb_flush(m_connection);
    }

    // Drops what is queued and clears the damage gathered so far.
    void drain()
    {
        xcb_damage_subtract(m_connection, m_damage, XCB_NONE, XCB_NONE);
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            free(event);
    }

    xcb_generic_event_t *nextEvent(Clock::time_point deadline)
    {
        for (;;) {
            if (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
                return event;
            if (xcb_connection_has_error(m_connection))
                fail("the X connection broke");
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return nullptr;
            pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            poll(&descriptor, 1, int(std::min<long long>(left, 1000)));
        }
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_damage_damage_t m_damage = 0;
    uint8_t m_damageEvent = 0;
    xcb_atom_t m_protocols = XCB_ATOM_NONE;
    xcb_atom_t m_deleteWindow = XCB_ATOM_NONE;
    QSize m_lastWindowSize;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The data and settings folders of the runs: an empty store, and the generated career.
struct Folders {
    QTemporaryDir root;
    QString config = root.filePath(QStringLiteral("config"));
    QString runtime = root.filePath(QStringLiteral("runtime"));
    QString emptyData = root.filePath(QStringLiteral("empty"));
    QString largeData = root.filePath(QStringLiteral("large"));

    Folders()
    {
        for (const QString &folder : {config, runtime, emptyData, largeData})
            QDir().mkpath(folder);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // No Welcome sheet: the window is timed alone.
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        UserDefaults::standard().setBoolean(QStringLiteral("velorine.welcomePreferenceMigrated"), true);
        UserDefaults::standard().setBoolean(QStringLiteral("velorine.showWelcomeAtStartup"), false);

        const BackupDocument career = CareerGenerator::generate(
            {.entries = 50000, .images = 2500, .photographs = 1000, .photographBytes = 300 * 1024, .seed = 2026});
        StoreError error;
        auto container = ModelContainer::open(largeData + QStringLiteral("/Velorine/VelorineV2.store"), &error);
        if (!container || SalonDatabaseBackupManager::restore(career, container->mainContext()))
            fail("the career could not be stored");
    }

    std::vector<std::string> environment(const std::string &display, const QString &data) const
    {
        const auto replaced = [](const std::string &variable) {
            for (const char *name : {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "XDG_DATA_HOME=",
                                     "XDG_CONFIG_HOME=", "XDG_RUNTIME_DIR="}) {
                if (variable.rfind(name, 0) == 0)
                    return true;
            }
            return false;
        };
        std::vector<std::string> variables;
        for (char **variable = environ; *variable; ++variable) {
            if (!replaced(*variable))
                variables.emplace_back(*variable);
        }
        variables.push_back("DISPLAY=" + display);
        variables.push_back("QT_QPA_PLATFORM=xcb");
        variables.push_back("XDG_DATA_HOME=" + data.toStdString());
        variables.push_back("XDG_CONFIG_HOME=" + config.toStdString());
        variables.push_back("XDG_RUNTIME_DIR=" + runtime.toStdString());
        return variables;
    }
};

struct Figures {
    std::vector<double> reference;
    std::vector<double> floor;
    std::vector<double> emptyStore;
    std::vector<double> largeCareer;
};

// "<name>: median <ms>; <reference name>: median <ms>; <ratio> x (rounds <lowest> to <highest> x)",
// the rounds' ratios each taken within its round.
void printFigures(const char *name, const std::vector<double> &runs, const char *referenceName,
                  const std::vector<double> &reference)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < runs.size(); ++i)
        ratios.push_back(runs[i] / reference[i]);
    std::printf("%s: median %.1f ms; %s: median %.1f ms; %.2f x (rounds %.2f to %.2f x)\n", name, median(runs),
                referenceName, median(reference), median(runs) / median(reference),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
}

void FirstPaintUnderX(benchmark::State &state)
{
    static Folders folders;
    VirtualScreen screen;
    ScreenWatcher watcher(screen.display());
    const std::vector<std::string> reference{VELORINE_REFERENCE_EXECUTABLE, std::to_string(windowWidth),
                                             std::to_string(windowHeight)};
    const std::vector<std::string> floor{VELORINE_FLOOR_EXECUTABLE, std::to_string(windowWidth),
                                         std::to_string(windowHeight)};
    const std::vector<std::string> velorine{VELORINE_EXECUTABLE};
    const auto emptyEnvironment = folders.environment(screen.display(), folders.emptyData);
    const auto largeEnvironment = folders.environment(screen.display(), folders.largeData);

    // One run of each first: the X server's fonts and the file cache warm up.
    watcher.timeFirstPaint(reference, emptyEnvironment);
    watcher.timeFirstPaint(floor, emptyEnvironment);
    watcher.timeFirstPaint(velorine, emptyEnvironment);
    watcher.timeFirstPaint(velorine, largeEnvironment);

    Figures figures;
    QSize velorineSize;
    for (auto _ : state) {
        // Interleaved, each round in another order, so that a change of the machine's load
        // falls on all four alike.
        const int round = int(figures.reference.size());
        for (int step = 0; step < 4; ++step) {
            switch ((round + step) % 4) {
            case 0:
                figures.reference.push_back(watcher.timeFirstPaint(reference, emptyEnvironment));
                break;
            case 1:
                figures.floor.push_back(watcher.timeFirstPaint(floor, emptyEnvironment));
                break;
            case 2:
                figures.emptyStore.push_back(watcher.timeFirstPaint(velorine, emptyEnvironment));
                velorineSize = watcher.lastWindowSize();
                break;
            default:
                figures.largeCareer.push_back(watcher.timeFirstPaint(velorine, largeEnvironment));
                break;
            }
        }
        state.SetIterationTime(figures.largeCareer.back() / 1000.0);
    }
    state.counters["window_ms"] = median(figures.reference);
    state.counters["floor_ms"] = median(figures.floor);
    state.counters["empty_store_ms"] = median(figures.emptyStore);
    state.counters["large_career_ms"] = median(figures.largeCareer);

    printLoadAverage("First paint under Xvfb, medians of " + std::to_string(figures.reference.size()) +
                     " interleaved rounds");
    std::printf("Velorine's window: %d x %d; the empty window: %d x %d\n", velorineSize.width(), velorineSize.height(),
                windowWidth, windowHeight);
    printFigures("empty store", figures.emptyStore, "empty window", figures.reference);
    printFigures("50,000 entries", figures.largeCareer, "empty window", figures.reference);
    printFigures("one line of text", figures.floor, "empty window", figures.reference);
    printFigures("empty store", figures.emptyStore, "floor (one line of text, the same libraries)", figures.floor);
    printFigures("50,000 entries", figures.largeCareer, "floor (one line of text, the same libraries)",
                 figures.floor);
    std::printf("aimed at: 50,000 entries 1.5 x the floor\n\n");
}

BENCHMARK(FirstPaintUnderX)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(rounds);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv);
}
