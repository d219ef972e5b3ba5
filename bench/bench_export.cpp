// velmora-export on generated folders, each figure beside its baseline from
// the same run: 10,000 analyses as JSON against `cat` of the same files, once
// with the files in the page cache (warm: what a practice exporting what it
// just saved sees) and once with them dropped from it (cold: the disk's time
// hides the program's own); the peak memory for 100,000 files against that
// for 1,000; and 1,000 PDF reports on every core against one. Prints;
// asserts nothing.
//   bench_export [TOOL]   times TOOL in place of the velmora-export built here
#include "bolton/boltonfile.h"
#include "tweed/tweedfile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Outcome {
    double seconds = 0;
    double userSeconds = 0;    // the child's own processor time, in the program...
    double systemSeconds = 0;  // ...and in the kernel for it
    long peakKiB = 0;
    int status = -1;
};

double seconds(const timeval& t)
{
    return double(t.tv_sec) + t.tv_usec / 1e6;
}

// One process, its output thrown away, timed and its peak memory taken.
Outcome run(const QList<QByteArray>& args, const QByteArray& folder = {}, bool memory = false)
{
    std::vector<char*> argv;
    for (const QByteArray& a : args)
        argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (!folder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    Outcome o;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        // The child's own high-water mark, read while it runs: its rusage
        // would also count this process, whose memory it shared until exec.
        const QString statusFile = QStringLiteral("/proc/%1/status").arg(pid);
        int status = 0;
        rusage usage {};
        while (memory && ::wait4(pid, &status, WNOHANG, &usage) == 0) {
            QFile f(statusFile);
            if (f.open(QIODevice::ReadOnly)) {
                for (const QByteArray& line : f.readAll().split('\n')) {
                    if (line.startsWith("VmHWM:"))
                        o.peakKiB = std::max(o.peakKiB, line.mid(6).trimmed().split(' ').value(0).toLong());
                }
            }
            QThread::msleep(2);
        }
        if (!memory)
            ::wait4(pid, &status, 0, &usage);
        o.seconds = timer.nsecsElapsed() / 1e9;
        o.userSeconds = seconds(usage.ru_utime);
        o.systemSeconds = seconds(usage.ru_stime);
        o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return o;
}

// The page cache of the files in `folder`. Written files are synced first:
// the kernel keeps a page it has yet to write whatever it is advised, and
// dropping clean pages needs no privilege, unlike dropping the whole cache.
void dropFromCache(const QString& folder, const QList<QByteArray>& names)
{
    for (const QByteArray& name : names) {
        const int fd = ::open(QFile::encodeName(QDir(folder).filePath(QFile::decodeName(name))).constData(),
                              O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// How many of the first `sample` files have a page in the cache (mincore).
int filesInCache(const QString& folder, const QList<QByteArray>& names, int sample)
{
    const long page = ::sysconf(_SC_PAGESIZE);
    int cached = 0;
    for (const QByteArray& name : names.mid(0, sample)) {
        const int fd = ::open(QFile::encodeName(QDir(folder).filePath(QFile::decodeName(name))).constData(),
                              O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        const off_t size = ::lseek(fd, 0, SEEK_END);
        void* map = size > 0 ? ::mmap(nullptr, size_t(size), PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED;
        if (map != MAP_FAILED) {
            std::vector<unsigned char> pages(size_t((size + page - 1) / page));
            if (::mincore(map, size_t(size), pages.data()) == 0
                && std::any_of(pages.begin(), pages.end(), [](unsigned char p) { return p & 1; }))
                ++cached;
            ::munmap(map, size_t(size));
        }
        ::close(fd);
    }
    return cached;
}

// The median of each figure over `runs` runs; `before` runs ahead of each.
Outcome median(int runs, const std::function<Outcome()>& once, const std::function<void()>& before = {})
{
    std::vector<Outcome> all;
    for (int i = 0; i < runs; ++i) {
        if (before)
            before();
        all.push_back(once());
    }
    const auto middle = [&](double Outcome::*figure) {
        std::vector<double> values;
        for (const Outcome& o : all)
            values.push_back(o.*figure);
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    Outcome m;
    m.seconds = middle(&Outcome::seconds);
    m.userSeconds = middle(&Outcome::userSeconds);
    m.systemSeconds = middle(&Outcome::systemSeconds);
    m.status = all.back().status;
    return m;
}

// A folder of `count` analyses, half Tweed with guidance and half Bolton;
// the names of its files, relative to it.
QList<QByteArray> makeFolder(const QString& folder, int count)
{
    QDir().mkpath(folder);
    vel::TweedRecord t;
    t.age = QStringLiteral("12");
    const char* values[] = {"25.0", "62.0", "95.0", "10.0", "83.0", "79.5", "2.0", "72.0", "15.0", "12.0",
                            "110.0", "75.0", "30.5", "27.0", "15.0", "14.0", "-2.0", "-1.5", "20.0", "18.0"};
    for (int i = 0; i < 20; ++i)
        t.entries[i] = QLatin1String(values[i]);
    t.guidance = true;
    t.answers.thirdMolarsAppropriate = t.answers.skeletalDisharmony = true;
    t.answers.horizontalClassII = t.answers.noSubdivision = true;
    vel::BoltonRecord b;
    for (int i = 0; i < 12; ++i) {
        b.maxilla[i] = QStringLiteral("7.9");
        b.mandible[i] = QStringLiteral("7.2");
    }
    QList<QByteArray> names;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(QDir(folder).filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        names << QFile::encodeName(name);
    };
    for (int i = 0; i < count / 2; ++i) {
        t.patient = QStringLiteral("PATIENT %1").arg(i);
        b.patient = t.patient;
        write(t.patient + QStringLiteral("-PRE-TX.twe"), t.toBytes());
        write(b.patient + QStringLiteral(".bol"), b.toBytes());
    }
    return names;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // VELMORA_BENCH_KEEP=1 leaves the generated folders, to profile the export on them.
    if (qEnvironmentVariableIsSet("VELMORA_BENCH_KEEP")) {
        dir.setAutoRemove(false);
        std::printf("folders in %s\n", qPrintable(dir.path()));
    }
    const QByteArray tool = argc > 1 ? QByteArray(argv[1]) : QByteArray(VELMORA_EXPORT_BIN);
    const QByteArray data = VELMORA_DATA_DIR;

    // Time: 10,000 analyses as JSON, against reading the same files with cat,
    // warm and cold, each pair of figures from the same cache state.
    constexpr int kAnalyses = 10000;
    const QString tenThousand = dir.filePath(QStringLiteral("10000"));
    const QList<QByteArray> names = makeFolder(tenThousand, kAnalyses);
    const QList<QByteArray> cat = QList<QByteArray>{"/bin/cat"} + names;
    const QList<QByteArray> json{tool, "--json", "--data", data, QFile::encodeName(tenThousand)};
    const auto catRun = [&] { return run(cat, QFile::encodeName(tenThousand)); };
    const auto jsonRun = [&] { return run(json); };
    const auto report = [&](const char* state, const Outcome& exported, const Outcome& read) {
        const double cpu = exported.userSeconds + exported.systemSeconds;
        const double catCpu = read.userSeconds + read.systemSeconds;
        std::printf("export of 10,000 analyses (JSON), %s: %.3f s   cat of the same files: %.3f s   ratio %.2f x\n",
                    state, exported.seconds, read.seconds, exported.seconds / read.seconds);
        std::printf("    processor time: %.3f s (user %.3f, system %.3f; %.1f us of user time per analysis)"
                    "   cat: %.3f s   ratio %.2f x\n",
                    cpu, exported.userSeconds, exported.systemSeconds, exported.userSeconds / kAnalyses * 1e6, catCpu,
                    cpu / catCpu);
    };

    // Warm: the files read once, then in the page cache for every run.
    const Outcome first = jsonRun();
    catRun();
    if (first.status != 0)
        std::printf("velmora-export failed (status %d)\n", first.status);
    const int sample = 20;
    const int warmCached = filesInCache(tenThousand, names, sample);
    const Outcome warmCat = median(5, catRun);
    const Outcome warmJson = median(5, jsonRun);
    std::printf("warm: %d of %d sampled files in the page cache before timing\n", warmCached, sample);
    report("warm", warmJson, warmCat);

    // Cold: the files dropped from the page cache before every run. The
    // folder's entries and the programs themselves stay cached: only the
    // files' contents come from the disk.
    const auto drop = [&] { dropFromCache(tenThousand, names); };
    drop();
    const int coldCached = filesInCache(tenThousand, names, sample);
    const Outcome coldCat = median(3, catRun, drop);
    const Outcome coldJson = median(3, jsonRun, drop);
    if (coldCached == 0)
        std::printf("cold: dropping the files from the page cache worked (none of %d sampled files left in it)\n",
                    sample);
    else
        std::printf("cold: dropping the files from the page cache did not work (%d of %d sampled files still in it); "
                    "the figures below are not cold\n",
                    coldCached, sample);
    report("cold", coldJson, coldCat);

    // Memory: the peak for 100,000 files against that for 1,000.
    const QString thousand = dir.filePath(QStringLiteral("1000"));
    const QString hundredThousand = dir.filePath(QStringLiteral("100000"));
    makeFolder(thousand, 1000);
    makeFolder(hundredThousand, 100000);
    for (const char* format : {"--json", "--csv"}) {
        const bool csv = qstrcmp(format, "--csv") == 0;
        const auto args = [&](const QString& folder) {
            QList<QByteArray> a{tool};
            if (csv)
                a << "--csv" << QFile::encodeName(dir.filePath(QStringLiteral("csv")));
            else
                a << "--json";
            return a << "--data" << data << QFile::encodeName(folder);
        };
        const Outcome small = run(args(thousand), {}, true);
        const Outcome large = run(args(hundredThousand), {}, true);
        std::printf("peak memory (%s): 1,000 files %ld KiB   100,000 files %ld KiB (%.1f s)   ratio %.2f x\n",
                    csv ? "CSV " : "JSON", small.peakKiB, large.peakKiB, large.seconds,
                    double(large.peakKiB) / small.peakKiB);
    }

    // PDFs: 1,000 reports one at a time and on every core.
    const QString reports = dir.filePath(QStringLiteral("reports"));
    makeFolder(reports, 1000);
    const QByteArray pdfDir = QFile::encodeName(dir.filePath(QStringLiteral("pdf")));
    const auto pdf = [&](const QByteArray& jobs) {
        return run({tool, "--pdf", pdfDir, "--jobs", jobs, "--data", data, QFile::encodeName(reports)}).seconds;
    };
    const QByteArray cores = QByteArray::number(QThread::idealThreadCount());
    const double one = pdf("1");
    const double all = pdf(cores);
    std::printf("1,000 PDF reports: one core %.2f s   %s cores %.2f s   speed-up %.2f x\n", one, cores.constData(), all,
                one / all);
    return 0;
}
