#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QtGlobal>
#include <algorithm>
#include <functional>
#include <vector>

// What the in-process benchmarks measure with: times in nanoseconds as percentiles, resident
// memory, and the event loop run until something has happened. Header-only.
namespace bench {

inline double milliseconds(qint64 nanoseconds) { return double(nanoseconds) / 1e6; }

struct Percentiles {
    double p50, p99, max; // milliseconds
};

inline Percentiles percentiles(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    const auto at = [&](double share) {
        return milliseconds(values[std::min(values.size() - 1, std::size_t(share * values.size()))]);
    };
    return { at(0.5), at(0.99), milliseconds(values.back()) };
}

// The process's resident memory now, from /proc; -1 where there is none.
inline long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Processes events until done() holds; gives up after ten seconds.
inline void waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > 10000)
            qFatal("gave up waiting");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

} // namespace bench
