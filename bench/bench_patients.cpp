// The patients window on a folder of 10,000 files (2,500 patients with four
// files each): from show() until the list has its rows and has painted once,
// beside a plain listing of the same folder and the reading of the list
// alone, in the same run. Prints medians; asserts nothing.
#include "bolton/boltonfile.h"
#include "notes/notefiles.h"
#include "patients/patientindex.h"
#include "patients/patientswindow.h"
#include "tweed/tweedfile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Runs fn `runs` times and returns the middle of the sorted results; with 15 runs that is the 8th
// smallest.
template <typename Fn>
double medianMillis(int runs, Fn fn)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(fn());
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Wall-clock milliseconds of one call of fn.
template <typename Fn>
double timed(Fn fn)
{
    QElapsedTimer t;
    t.start();
    fn();
    return t.nsecsElapsed() / 1e6;
}

// Event filter that notes the first Paint event reaching the watched widget; returning false lets
// the paint go on as usual.
struct PaintSeen : QObject {
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// A failed open or a short write ends the bench through qFatal, so no figure is ever printed for a
// folder that is not as written.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

}  // namespace

int main(int argc, char* argv[])
{
    // Offscreen only when no platform was chosen, so the window can be shown without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir root;
    // The Analyses folder exists before the WorkingFolder is built on the root; folder.analyses()
    // is where every file below is written.
    QDir(root.path()).mkdir(QStringLiteral("Analyses"));
    const vel::WorkingFolder folder(root.path());
    const QDir analyses(folder.analyses());
    constexpr int kPatients = 2500;
    for (int i = 0; i < kPatients; ++i) {
        // Zero-padded to four digits, so patient 7 is "PATIENT 0007".
        const QString name = QStringLiteral("PATIENT %1").arg(i, 4, 10, QLatin1Char('0'));
        vel::TweedRecord tweed;
        tweed.patient = name;
        // Four files per patient (two Tweed stages, one Bolton, one .otl): 2,500 × 4 = 10,000, the
        // count the listing checks.
        writeFile(analyses.filePath(name + vel::stageSuffix(vel::Stage::PreTx)), tweed.toBytes());
        writeFile(analyses.filePath(name + vel::stageSuffix(vel::Stage::Final)), tweed.toBytes());
        vel::BoltonRecord bolton;
        bolton.patient = name;
        writeFile(analyses.filePath(name + QStringLiteral(".bol")), bolton.toBytes());
        writeFile(analyses.filePath(name + QStringLiteral(".otl")),
                  vel::encodeLines({name, QStringLiteral("Extraction of the four first premolars.")}));
    }
    constexpr int kRuns = 15;

    const double listing = medianMillis(kRuns, [&] {
        return timed([&] {
            // A count other than 4 × kPatients stops the bench rather than timing a different
            // folder.
            if (analyses.entryList(QDir::Files).size() != 4 * kPatients)
                qFatal("the folder is not as written");
        });
    });
    const double reading = medianMillis(kRuns, [&] { return timed([&] { vel::listPatients(folder); }); });
    int rows = 0;
    // Each run makes a new window and filter, so no run reuses the rows or the paint of an earlier
    // one; building the window is outside the timed part, which starts at show().
    const double window = medianMillis(kRuns, [&] {
        vel::PatientsWindow w(folder);
        PaintSeen seen;
        w.view()->viewport()->installEventFilter(&seen);
        return timed([&] {
            w.show();
            // Events are handled in slices of up to 10 ms until a paint has been seen and the
            // model holds all 2,500 rows.
            while (!seen.painted || w.view()->model()->rowCount() != kPatients)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            rows = w.view()->model()->rowCount();
        });
    });

    // A save with 40 large histories in the folder: the list is looked at
    // again, and only the saved file is read.
    QTemporaryDir large;
    QDir(large.path()).mkdir(QStringLiteral("Analyses"));
    const vel::WorkingFolder histories(large.path());
    const QDir historyDir(histories.analyses());
    QStringList entries;
    // 90,000 numbered lines make each history several megabytes; its size is printed with the
    // result.
    for (int line = 0; line < 90000; ++line)
        entries.append(QStringLiteral("%1 Wire changed, elastics worn as asked, next visit in four weeks.").arg(line));
    const QByteArray history = vel::encodeLines(entries);
    for (int i = 0; i < 40; ++i)
        writeFile(historyDir.filePath(QStringLiteral("PATIENT %1.pln").arg(i, 2, 10, QLatin1Char('0'))), history);
    vel::PatientsModel model(histories);
    constexpr int kLargeRuns = 5;
    const double firstLook = medianMillis(kLargeRuns, [&] {
        // A fresh model each run, so every refresh starts with nothing already read.
        return timed([&] { vel::PatientsModel(histories).refresh(); });
    });
    // One refresh before timing, so the timed refreshes below start from a folder already looked
    // at.
    model.refresh();
    int saved = 0;
    const double afterSave = medianMillis(kLargeRuns, [&] {
        // A new name each run (saved++), so every timed refresh finds exactly one new file;
        // writing it is outside the timing.
        writeFile(historyDir.filePath(QStringLiteral("SAVED %1.bol").arg(saved++)), vel::BoltonRecord().toBytes());
        return timed([&] { model.refresh(); });
    });

    std::printf("QDir listing of the 10,000 files:         %7.1f ms (median of %d)\n", listing, kRuns);
    std::printf("the list read (every file read and dated): %7.1f ms\n", reading);
    std::printf("show() to %d rows painted:              %7.1f ms, goal under 300 ms\n", rows, window);
    std::printf("ratio to the listing:                      %7.1f x\n", window / listing);
    std::printf("40 histories of %.1f MB, first look:        %7.1f ms (median of %d)\n", history.size() / 1e6,
                firstLook, kLargeRuns);
    std::printf("the same folder after a save:              %7.1f ms\n", afterSave);
    return 0;
}
