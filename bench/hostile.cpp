// How long the game takes to check each hostile round and photograph of the tests' kind, and the
// peak memory of its process: `GAME --check ROUND` run as a player's script would, each file made
// here first. A run that takes longer than a limit is stopped and shown as such.
//   hostile GAME [--quick]
#include "hostile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using hostile::goodRound;

// One row of the results: what is written to disk before the game is started on it. The contents
// are functions, so each large file is built only when its turn comes and freed before the next.
struct Case {
    const char* name;
    std::function<QByteArray()> photo; // null: the built-in example's
    std::function<QByteArray()> roundFile = [] { return goodRound; };
    bool fifo = false;
};

struct Outcome {
    double seconds;
    long peakKiB;
    int status; // -1 when stopped
};

// Runs the game on one file in a child process and polls for its end about every millisecond, so
// that a run past the limit (in seconds) can be killed. wait4 fills usage for the very child it
// reaps.
Outcome run(const QByteArray& game, const QByteArray& file, double limit)
{
    QElapsedTimer clock;
    clock.start();
    const pid_t child = fork();
    if (child == 0) {
        // The game's own output is discarded, which keeps the results table readable.
        const int nothing = open("/dev/null", O_WRONLY);
        dup2(nothing, STDOUT_FILENO);
        dup2(nothing, STDERR_FILENO);
        execl(game.constData(), game.constData(), "--check", file.constData(), nullptr);
        // Reached only if execl fails; _exit leaves alone the exit handlers and stdio buffers
        // copied from the parent.
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    for (;;) {
        const pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child)
            break;
        if (clock.elapsed() > limit * 1000) {
            kill(child, SIGKILL);
            // Waits without WNOHANG: the killed child is reaped and its peak memory is still
            // reported.
            wait4(child, &status, 0, &usage);
            return { clock.elapsed() / 1000.0, usage.ru_maxrss, -1 };
        }
        usleep(1000);
    }
    // A death by signal becomes 128 plus its number, as shells show it: signal 11 gives 139.
    return { clock.elapsed() / 1000.0, usage.ru_maxrss,
        WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status) };
}

} // namespace

int main(int argc, char* argv[])
{
    // Must precede the application, which picks its platform when constructed; the game inherits
    // the setting too.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: hostile GAME [--quick]\n", stderr);
        return 2;
    }
    const QByteArray game = argv[1];
    const double limit = 60;
    using namespace hostile;
    const QSize phone(4032, 3024);
    // The cases below capture this by reference and call it from the loop, so it has to outlive
    // them.
    const auto smooth = [](QSize size, bool progressive) {
        return encoded(picture(size, QImage::Format_RGB32, true), "jpeg", progressive);
    };
    const std::vector<Case> cases {
        { "a phone's 12 MP JPEG, Exif orientation 6 (good)",
            [&] { return withOrientation(smooth(phone, false), 6); } },
        { "a phone's 12 MP JPEG, progressive (good)", [&] { return smooth(phone, true); } },
        { "progressive 12 MP JPEG, its last scan 1000 times more",
            [&] { return withScansRepeated(smooth(phone, true), 1000); } },
        { "progressive 8192 x 8192 JPEG", [&] { return smooth({ 8192, 8192 }, true); } },
        { "100,000 empty JPEG comments", [] { return withComments(jpeg({ 400, 300 }), 100000); } },
        { "500,000 empty JPEG comments", [] { return withComments(jpeg({ 400, 300 }), 500000); } },
        { "100 MB of JPEG comments",
            [] { return withComments(jpeg({ 400, 300 }), 1600, 65000); } },
        { "JPEG cut short at 60 %",
            [&] { const QByteArray whole = smooth(phone, false); return whole.left(whole.size() * 6 / 10); } },
        { "JPEG without scans", [&] { return withoutScans(smooth(phone, false)); } },
        { "16-bit 5792 x 5792 PNG",
            [] { return encoded(picture({ 5792, 5792 }, QImage::Format_RGBA64, true), "png"); } },
        { "PNG with a 100 MB text", [] { return withChunk(png(), "tEXt", QByteArray("Comment\0", 8) + QByteArray(100 << 20, 'x')); } },
        { "round of 40 KB of [a.a.a...]", nullptr,
            []() -> QByteArray { return "[" + QByteArray("a.").repeated(20000) + "a]\n"; } },
        { "round of 300 nested lists", nullptr,
            []() -> QByteArray { return "a = " + QByteArray("[").repeated(300) + QByteArray("]").repeated(300); } },
        { "a FIFO for a round", nullptr, [] { return goodRound; }, true },
    };

    std::printf("%-58s %9s %10s %s\n", "file", "time (s)", "peak (MiB)", "status");
    for (const Case& c : cases) {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("round.tavirna"));
        // Nothing ever writes to the FIFO, so a game that opens it in blocking mode and waits for
        // data would hang until stopped.
        if (c.fifo) {
            mkfifo(QFile::encodeName(path).constData(), 0600);
        }
        else {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(c.roundFile());
        }
        // The name stays photo.jpg even where the case supplies PNG data.
        QFile photo(folder.filePath(QStringLiteral("photo.jpg")));
        photo.open(QIODevice::WriteOnly);
        photo.write(c.photo ? c.photo() : jpeg());
        // Closing flushes the buffered bytes before the game reads them; the round's file is
        // closed by the end of its block above.
        photo.close();
        // Five seconds are enough to tell that the FIFO blocks, without waiting out the full
        // minute.
        const Outcome outcome = run(game, QFile::encodeName(path), c.fifo ? 5 : limit);
        std::printf("%-58s %9.2f %10.1f %s\n", c.name, outcome.seconds, outcome.peakKiB / 1024.0,
            outcome.status < 0 ? "stopped" : QByteArray::number(outcome.status).constData());
        // Shows each row as soon as it is measured, even through a pipe, and leaves no buffered
        // text for the next fork to copy.
        std::fflush(stdout);
    }
    return 0;
}
