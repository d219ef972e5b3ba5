// velmora-export: a practice's stored analyses as JSON, CSV or PDF reports,
// computed exactly as opening each file in the program would show it.
#include "common/patientfile.h"
#include "common/resources.h"

#include "bolton/boltonfile.h"
#include "bolton/boltontables.h"
#include "common/fileio.h"
#include "common/workingfolder.h"
#include "export/analysisexport.h"
#include "report/reportdefinition.h"
#include "bolton/boltonreport.h"
#include "tweed/tweedreport.h"
#include "report/reportrenderer.h"
#include "tweed/tweedfile.h"
#include "progress/progressname.h"
#include "progress/progressreport.h"
#include "progress/tweedprogress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Standard output. A batch run has no one watching, so a write that did not
// happen ends in a message and a failing exit status, never in a quiet half
// result.

bool stdoutClosed = false;
bool stdoutFailed = false;  // reported once, where it happened

// Called once at start, before anything is opened. A closed descriptor 0, 1
// or 2 is taken by /dev/null so that no file the tool opens later becomes
// one of them (messages would land in a PDF); a closed standard output is
// remembered, and writing to it fails.
void guardStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        if (fd == STDOUT_FILENO)
            stdoutClosed = true;
        // open() returns the lowest free descriptor, which is this one.
        const int null = ::open("/dev/null", O_RDWR);
        if (null != fd && null >= 0)
            ::close(null);
    }
}

// False, with the reason, when standard output is closed or the write or
// its flush fails (a full disk, /dev/full, a closed pipe).
bool writeStandardOutput(const QByteArray& bytes, QString& reason)
{
    if (stdoutClosed) {
        stdoutFailed = true;
        reason = QStringLiteral("it is closed");
        return false;
    }
    errno = 0;
    const size_t written = std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    if (written != static_cast<size_t>(bytes.size()) || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        stdoutFailed = true;
        reason = errno != 0 ? vel::systemReason(errno) : QStringLiteral("the write failed");
        return false;
    }
    return true;
}

// Closes standard output at the end; false, with the reason, when what was
// still buffered could not be written.
bool closeStandardOutput(QString& reason)
{
    if (stdoutClosed || stdoutFailed)
        return true;  // nothing was written to it, or the failure is already told
    errno = 0;
    const bool failed = std::ferror(stdout) != 0;
    if (std::fclose(stdout) != 0 || failed) {
        reason = errno != 0 ? vel::systemReason(errno) : QStringLiteral("the write failed");
        return false;
    }
    return true;
}

const char* const kUsage =
    "usage: velmora-export [--json | --csv DIR] [--pdf DIR] [--data DIR] PATH...\n"
    "       velmora-export --progress [--json | --csv DIR | --pdf DIR] [--data DIR] PATH...\n"
    "  PATH      a .twe or .bol file, or a folder whose .twe and .bol files (hidden ones too,\n"
    "            the suffix in any case) are taken in name order\n"
    "  --json    one JSON array on standard output (the default)\n"
    "  --csv DIR tweed.csv and bolton.csv in DIR\n"
    "  --pdf DIR each analysis's report as a PDF in DIR, named after its file; files of one\n"
    "            name from different folders give NAME.pdf, NAME (2).pdf... in the order given\n"
    "  --data DIR where Bolton.cef and the report definitions are (default: the working\n"
    "            directory if it holds them, else the installed data folder)\n"
    "  --jobs N  reports made N at a time (default: one per processor core)\n"
    "  --progress  each patient's Tweed stages side by side, with the change from the first\n"
    "            to the last: JSON, progress.csv in the --csv folder, or\n"
    "            \"NAME - Treatment Progress.pdf\" in the --pdf folder; a patient with one\n"
    "            stage is skipped\n";

// A spreadsheet that could not be written while the files were being read:
// it ends the run, and is told apart from a file that could not be read.
struct OutputFailed {
    QString path;
    QString reason;
};

// Paths stay the bytes they were given as: a folder copied from an old
// Windows disk has names that are not UTF-8, and such a name, once decoded,
// could not open its file again (vel::FilePath).
struct Options {
    bool progress = false;
    bool csv = false;
    QByteArray csvDir;
    QByteArray pdfDir;
    QByteArray dataDir;
    int jobs = 0;  // 0: one per core
    QList<QByteArray> paths;
};

int usage(const char* problem)
{
    if (problem)
        std::fprintf(stderr, "velmora-export: %s\n", problem);
    std::fputs(kUsage, stderr);
    return 2;
}

// Returns nullopt after printing the usage line.
std::optional<Options> parse(int argc, char* argv[], int& status)
{
    Options o;
    bool json = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // An empty folder is refused: `--pdf "$UNSET"` must not quietly mean
        // "no PDFs" or "the working directory".
        auto value = [&](QByteArray& target) {
            if (i + 1 >= argc)
                return false;
            target = argv[++i];
            return !target.isEmpty();
        };
        if (arg == QLatin1String("--json")) {
            json = true;
        } else if (arg == QLatin1String("--progress")) {
            o.progress = true;
        } else if (arg == QLatin1String("--csv")) {
            o.csv = true;
            if (!value(o.csvDir)) {
                status = usage("--csv needs a folder");
                return std::nullopt;
            }
        } else if (arg == QLatin1String("--pdf")) {
            if (!value(o.pdfDir)) {
                status = usage("--pdf needs a folder");
                return std::nullopt;
            }
        } else if (arg == QLatin1String("--data")) {
            if (!value(o.dataDir)) {
                status = usage("--data needs a folder");
                return std::nullopt;
            }
        } else if (arg == QLatin1String("--jobs")) {
            QByteArray count;
            bool number = false;
            if (value(count))
                o.jobs = count.toInt(&number);
            if (!number || o.jobs < 1 || o.jobs > 256) {
                status = usage("--jobs needs a number from 1 to 256");
                return std::nullopt;
            }
        } else if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            QString reason;
            status = writeStandardOutput(kUsage, reason) ? 0 : 1;
            if (status != 0)
                std::fprintf(stderr, "velmora-export: standard output: %s\n", qPrintable(reason));
            return std::nullopt;
        } else if (arg.startsWith(QLatin1Char('-'))) {
            status = usage(qPrintable(QStringLiteral("unknown option %1").arg(arg)));
            return std::nullopt;
        } else {
            o.paths << QByteArray(argv[i]);
        }
    }
    if (json && o.csv) {
        status = usage("--json and --csv exclude each other");
        return std::nullopt;
    }
    if (o.progress && (json || o.csv) && !o.pdfDir.isEmpty()) {
        status = usage("--progress writes one of JSON, CSV or PDF");
        return std::nullopt;
    }
    if (o.paths.isEmpty()) {
        status = usage("no file or folder given");
        return std::nullopt;
    }
    return o;
}

QByteArray dataFolder(const Options& o)
{
    if (!o.dataDir.isEmpty())
        return o.dataDir;
    if (QFileInfo::exists(vel::WorkingFolder().boltonTables()))
        return QFile::encodeName(QDir::currentPath());
    // Installed: the data sits in share/velmora beside bin/.
    return QFile::encodeName(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/velmora")));
}

// The analysis a file name says it holds, by its suffix in any case (names
// copied from old disks are often in capitals).
enum class Analysis { None, Tweed, Bolton };
Analysis analysisNamed(const QByteArray& name)
{
    // The suffix is ASCII: any decoding of the rest will do.
    switch (vel::kindOfName(QString::fromLatin1(name), vel::SuffixCase::Any).value_or(vel::FileKind::Outline)) {
    case vel::FileKind::Tweed: return Analysis::Tweed;
    case vel::FileKind::Bolton: return Analysis::Bolton;
    default: return Analysis::None;
    }
}

void complain(const QString& path, const QString& reason)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(reason));
}

// A command line names exactly what stands in a file's place, where the
// program's boxes say it in fewer words.
QString notRegular(vel::NodeType kind)
{
    switch (kind) {
    case vel::NodeType::Pipe: return QStringLiteral("this is a FIFO (named pipe), not a regular file");
    case vel::NodeType::Socket: return QStringLiteral("this is a socket, not a regular file");
    case vel::NodeType::Device: return QStringLiteral("this is a device, not a regular file");
    default: return vel::notAFileReason(kind);
    }
}

QString reasonOf(const vel::FileError& e)
{
    return e.notAFile() ? notRegular(*e.notAFile()) : e.reason();
}

void complain(const vel::FileError& e)
{
    complain(e.path(), reasonOf(e));
}

// Each PATH given in turn, a folder's files whose names `wanted` takes in
// name order; false when a path is missing or a folder cannot be listed
// (each named on stderr), the others still taken.
bool forEachInput(const QList<QByteArray>& paths, bool (*wanted)(Analysis),
                  const std::function<void(const QByteArray&)>& take)
{
    bool ok = true;
    for (const QByteArray& path : paths) {
        switch (vel::fileKind(path)) {
        case vel::NodeType::Folder:
            try {
                const vel::FolderListing names = vel::listFolder(
                    path, [wanted](QByteArrayView name) { return wanted(analysisNamed(name.toByteArray())); });
                for (qsizetype i = 0; i < names.size(); ++i)
                    take(vel::joinPath(path, names.name(i)));
            } catch (const vel::FileError& e) {
                complain(e);
                ok = false;
            }
            break;
        case vel::NodeType::Missing:
            complain(vel::displayPath(path), QStringLiteral("no such file or folder"));
            ok = false;
            break;
        default:
            take(path);
        }
    }
    return ok;
}

// The JSON array on standard output, written a quarter megabyte at a time as
// it grows, so a folder of any size takes about the same memory. Each
// analysis is written straight into the one buffer, which keeps its room
// from one write to the next. After a write fails (told once on stderr) the
// rest is dropped.
class JsonOutput {
public:
    JsonOutput()
    {
        buffer_.reserve(kChunk + kChunk / 4);
        buffer_ += vel::jsonStart();
    }
    void append(const QByteArray& bytes)
    {
        add([&bytes](QByteArray& out) { out += bytes; });
    }
    // `write` adds its piece to the end of the buffer it is given.
    template <typename Write>
    void add(Write&& write)
    {
        if (failed_)
            return;
        write(buffer_);
        if (buffer_.size() >= kChunk)
            flush();
    }
    // Ends the array; false when any of it could not be written.
    bool finish()
    {
        append(vel::jsonEnd());
        flush();
        return !failed_;
    }

private:
    static constexpr qsizetype kChunk = 256 * 1024;
    void flush()
    {
        QString reason;
        if (!failed_ && !writeStandardOutput(buffer_, reason)) {
            complain(QStringLiteral("standard output"), reason);
            failed_ = true;
        }
        buffer_.resize(0);  // keeps its room
    }
    QByteArray buffer_;
    bool failed_ = false;
};

// The report layouts, or nothing with the reason on stderr.
std::optional<vel::ReportDefinitions> readDefinitions(const QByteArray& file)
{
    try {
        return vel::ReportDefinitions::parse(vel::readFileBytes(file, 0, vel::readCap::kDefinitions),
                                             vel::displayPath(file));
    } catch (const vel::FileError& e) {
        complain(e);
    } catch (const vel::ReportError& e) {
        complain(vel::displayPath(file), e.text());
    }
    return std::nullopt;
}

// An image a report draws from a file beside the definitions, when
// something other than a regular file stands there: drawing it would wait on
// a FIFO. Empty when every image can be drawn (or is simply absent).
QString unreadableImage(const vel::Report& report, const QString& baseDir)
{
    for (const vel::ReportPage& page : report.pages) {
        for (const vel::ReportItem& item : page.items) {
            if (item.kind != vel::ReportItem::Kind::Image || item.src.isEmpty() || item.src.startsWith(QLatin1Char(':')))
                continue;
            const QString path = QDir::isAbsolutePath(item.src) ? item.src : QDir(baseDir).filePath(item.src);
            switch (vel::fileKind(path)) {
            case vel::NodeType::Missing:
            case vel::NodeType::Regular:
            case vel::NodeType::Folder: break;
            default: return path;
            }
        }
    }
    return {};
}

// A report's name never starts with a dot: a hidden report would look as if
// it had not been made.
QString unhidden(QString name)
{
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name;
}

// BASE.pdf, or when a report of that name is already `taken` in the folder,
// BASE (2).pdf, BASE (3).pdf...; compared without case, as a USB disk's file
// system would. The name returned is taken from then on.
QString freePdfName(const QString& base, QSet<QString>& taken)
{
    QString name = base + QStringLiteral(".pdf");
    for (int n = 2; taken.contains(name.toCaseFolded()); ++n)
        name = QStringLiteral("%1 (%2).pdf").arg(base).arg(n);
    taken.insert(name.toCaseFolded());
    return name;
}

// Each analysis's PDF is named after its file. Two files of one name (the
// same patient's analysis from two folders) must not write one PDF over the
// other: the later ones, in the order given, are numbered. Names are given to
// every analysis read, printed or not, so a name does not move when an
// earlier analysis starts or stops passing its checks.
QStringList pdfFileNames(const QList<vel::ExportedAnalysis>& analyses)
{
    QSet<QString> taken;
    QStringList names;
    for (const vel::ExportedAnalysis& a : analyses) {
        const QFileInfo file(a.file);
        QString base = unhidden(file.completeBaseName());
        if (base.isEmpty())
            base = unhidden(file.fileName());  // ".twe"
        const QString name = freePdfName(base, taken);
        if (name != base + QStringLiteral(".pdf"))
            complain(a.file, QStringLiteral("its report is %1: an earlier file has the same name").arg(name));
        names << name;
    }
    return names;
}

// --progress: the given Tweed files grouped by patient (as the file names
// say, case kept: "MARIA" and "Maria" are two patients), and per patient with
// two stages or more the stages side by side, as OPEN of each shows it.
int exportProgress(const Options& options)
{
    int exitCode = 0;
    struct StageFile {
        QByteArray file;
        QString shown;
        vel::Stage stage;
    };
    std::map<QString, std::vector<StageFile>> patients;
    QSet<QByteArray> seen;
    const auto take = [&](const QByteArray& file) {
        const QString shown = vel::displayPath(file);
        const auto name = vel::classify(QFileInfo(shown).fileName(), vel::SuffixCase::Any);
        if (!name) {
            complain(shown, QStringLiteral("not a Tweed stage file (NAME-PRE-TX.twe, -PROGRESS, -FINAL, -POST-TX)"));
            exitCode = 1;
            return;
        }
        // One file named twice (a folder and a file in it, or a link to
        // it) is one stage, not two files claiming it.
        char* real = ::realpath(file.constData(), nullptr);
        const QByteArray key = real ? QByteArray(real) : file;
        std::free(real);
        if (!seen.contains(key)) {
            seen.insert(key);
            patients[name->patient].push_back({file, shown, name->stage});
        }
    };
    if (!forEachInput(options.paths, [](Analysis a) { return a == Analysis::Tweed; }, take))
        exitCode = 1;

    std::optional<vel::FileReplacement> csv;
    std::optional<vel::ReportDefinitions> reports;
    const vel::Report* report = nullptr;
    const QByteArray definitionsFile = vel::joinPath(dataFolder(options), "An\xc3\xa1lises.rav");
    try {
        if (options.csv) {
            csv.emplace(vel::joinPath(options.csvDir, "progress.csv"));
        } else if (!options.pdfDir.isEmpty()) {
            reports = readDefinitions(definitionsFile);
            if (!reports)
                return 1;
            report = reports->find(QStringLiteral("report5"));
            if (!report) {
                complain(vel::displayPath(definitionsFile), QStringLiteral("it has no report \"report5\""));
                return 1;
            }
            if (const QString image = unreadableImage(*report, reports->baseDir()); !image.isEmpty()) {
                complain(image, QStringLiteral("not a regular file; no report made"));
                return 1;
            }
        }
        std::optional<JsonOutput> json;
        if (!csv && !report)
            json.emplace();
        bool first = true;
        QSet<QString> pdfNames;
        QByteArray csvRows;
        QStringList changeHeadings;
        for (auto& [patient, files] : patients) {
            std::stable_sort(files.begin(), files.end(),
                             [](const StageFile& a, const StageFile& b) { return int(a.stage) < int(b.stage); });
            // Two files for one stage (from two folders): which is the stage
            // cannot be told, so the patient is not compared at all.
            bool twice = false;
            for (std::size_t i = 1; i < files.size(); ++i) {
                if (files[i].stage == files[i - 1].stage) {
                    complain(files[i].shown, QStringLiteral("%1 has this stage in %2 too; %1 skipped")
                                                 .arg(patient, files[i - 1].shown));
                    twice = true;
                }
            }
            if (twice) {
                exitCode = 1;
                continue;
            }
            if (!vel::showsProgress(qsizetype(files.size()))) {
                // Nothing to compare, but a stage file that cannot be read is
                // still a fault to name, not a patient quietly passed over.
                try {
                    vel::readTweedFile(files.front().file);
                    std::fprintf(stderr, "%s: only one stage (%s); skipped\n", qPrintable(patient),
                                 qPrintable(vel::stageWord(files.front().stage)));
                } catch (const vel::FileError& e) {
                    complain(files.front().shown, reasonOf(e));
                    exitCode = 1;
                }
                continue;
            }
            QList<vel::ProgressStage> stages;
            for (const StageFile& f : files) {
                try {
                    stages.append(vel::progressStage(f.shown, vel::readTweedFile(f.file)));
                } catch (const vel::FileError& e) {
                    // Named, and shown as its stage's reason; the others still compare.
                    complain(f.shown, reasonOf(e));
                    exitCode = 1;
                    stages.append(vel::unreadStage(f.shown, reasonOf(e)));
                }
            }
            const vel::TweedProgress progress = vel::compareStages(patient, stages);
            if (csv) {
                csvRows.append(vel::progressCsvRows(progress));
                changeHeadings.append(vel::changeHeading(progress));
            } else if (report) {
                vel::ReportParameters values;
                for (const auto& [name, value] : vel::progressReportParameters(progress)) {
                    if (!value.isEmpty())
                        values.insert(name, value);
                }
                // "MARIA" and "Maria" are two patients, but a USB disk takes
                // their reports for one file.
                const QString base = vel::progressPdfBase(patient);
                const QString pdfName = freePdfName(base, pdfNames);
                if (pdfName != base + QStringLiteral(".pdf"))
                    complain(patient, QStringLiteral("the report is %1: another patient's has the same name").arg(pdfName));
                try {
                    vel::replaceFile(vel::joinPath(options.pdfDir, pdfName.toUtf8()),
                                     vel::renderReportToPdf(*report, values, 1, reports->baseDir(),
                                                            vel::progressTitle(patient)));
                } catch (const vel::FileError& e) {
                    complain(e);
                    exitCode = 1;
                }
            } else {
                json->append(vel::progressJson(progress, first));
                first = false;
            }
        }
        if (csv) {
            // The change's heading names what every patient's change compares.
            csv->append(vel::kSpreadsheetStart);
            csv->append(vel::progressCsvHeader(changeHeadings));
            csv->append(csvRows);
            csv->commit();
        } else if (json && !json->finish())
            exitCode = 1;
    } catch (const vel::FileError& e) {
        complain(e);
        return 1;
    }
    QString reason;
    if (!closeStandardOutput(reason)) {
        complain(QStringLiteral("standard output"), reason);
        exitCode = 1;
    }
    return exitCode;
}

// A batch run started from cron or a service has no session and so no
// XDG_RUNTIME_DIR; Qt then makes a private one of its own and says so on
// standard error, where a script takes every line for a fault. That one
// notice is dropped; every other message is passed on as it was.
QtMessageHandler passedOn = nullptr;

void withoutRuntimeFolderNotice(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    passedOn(type, context, message);
}

void quietRuntimeFolderNotice()
{
    passedOn = qInstallMessageHandler(withoutRuntimeFolderNotice);
}

}  // namespace

int main(int argc, char* argv[])
{
    guardStandardStreams();
    int status = 0;
    const std::optional<Options> options = parse(argc, argv, status);
    if (!options)
        return status;

    // Reports need fonts, so a GUI application, but never a display.
    std::unique_ptr<QCoreApplication> app;
    if (!options->pdfDir.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
            quietRuntimeFolderNotice();
        app = std::make_unique<QGuiApplication>(argc, argv);
        vel::initResources();
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }

    // The output folders first: when one cannot be made, nothing is written.
    try {
        for (const QByteArray& folder : {options->csvDir, options->pdfDir}) {
            if (!folder.isEmpty())
                vel::makeFolders(folder);
        }
    } catch (const vel::FileError& e) {
        complain(e);
        return 1;
    }

    if (options->progress)
        return exportProgress(*options);

    const QByteArray data = dataFolder(*options);
    const QByteArray tablesFile = vel::joinPath(data, "Bolton.cef");
    const QByteArray definitionsFile = vel::joinPath(data, "An\xc3\xa1lises.rav");
    std::optional<vel::BoltonTables> tables;
    QString tablesProblem;
    int exitCode = 0;

    // Each analysis goes out as soon as it is read: the JSON or the CSV rows
    // are written piece by piece, and only the reports need the analyses
    // kept until every name is known.
    std::optional<vel::FileReplacement> tweedCsv;
    std::optional<vel::FileReplacement> boltonCsv;
    std::optional<JsonOutput> json;
    bool firstJson = true;
    QList<vel::ExportedAnalysis> analyses;  // for the reports only
    const bool pdf = !options->pdfDir.isEmpty();
    const auto send = [&](vel::ExportedAnalysis a) {
        if (options->csv) {
            try {
                (a.kind == QLatin1String("tweed") ? tweedCsv : boltonCsv)->append(vel::csvRow(a));
            } catch (const vel::FileError& e) {
                throw OutputFailed{e.path(), reasonOf(e)};
            }
        } else {
            json->add([&](QByteArray& out) { vel::appendJsonAnalysis(out, a, firstJson); });
            firstJson = false;
        }
        if (pdf)
            analyses << std::move(a);
    };

    auto take = [&](const QByteArray& file) {
        // Decoded once, for the messages and for what is exported.
        const vel::FilePath filePath(file, vel::displayPath(file));
        const QString& path = filePath.shown();
        std::optional<vel::ExportedAnalysis> read;
        try {
            switch (analysisNamed(file)) {
            case Analysis::Tweed:
                read = vel::exportTweedFile(filePath);
                break;
            case Analysis::Bolton: {
                if (!tables && tablesProblem.isEmpty()) {
                    try {
                        tables = vel::loadBoltonTables(tablesFile);
                    } catch (const vel::FileError& e) {
                        tablesProblem = QFileInfo(e.path()).fileName() + QStringLiteral(": ") + reasonOf(e);
                    }
                }
                if (!tables)
                    throw vel::FileError(path, tablesProblem);
                read = vel::exportBoltonFile(filePath, *tables);
                break;
            }
            case Analysis::None:
                complain(path, QStringLiteral("not a Tweed (.twe) or Bolton (.bol) analysis file"));
                exitCode = 1;
            }
        } catch (const vel::FileError& e) {
            complain(path, reasonOf(e));
            exitCode = 1;
        }
        // Outside the reading's try: a failed write is the output's, not this file's.
        if (read)
            send(std::move(*read));
    };
    try {
        if (options->csv) {
            tweedCsv.emplace(vel::joinPath(options->csvDir, "tweed.csv"));
            boltonCsv.emplace(vel::joinPath(options->csvDir, "bolton.csv"));
            tweedCsv->append(vel::kSpreadsheetStart);
            boltonCsv->append(vel::kSpreadsheetStart);
            tweedCsv->append(vel::csvHeader(QStringLiteral("tweed")));
            boltonCsv->append(vel::csvHeader(QStringLiteral("bolton")));
        } else {
            json.emplace();
        }
        // Everything named as an analysis, hidden or not, is exported or
        // named on stderr: nothing is passed over in silence.
        if (!forEachInput(options->paths, [](Analysis a) { return a != Analysis::None; }, take))
            exitCode = 1;

        if (options->csv) {
            tweedCsv->commit();
            boltonCsv->commit();
        } else {
            if (!json->finish())
                exitCode = 1;
        }
    } catch (const vel::FileError& e) {
        // Neither spreadsheet is left half written: both temporary files go.
        complain(e);
        return 1;
    } catch (const OutputFailed& e) {
        complain(e.path, e.reason);
        return 1;
    }

    if (!options->pdfDir.isEmpty()) {
        const std::optional<vel::ReportDefinitions> reports = readDefinitions(definitionsFile);
        if (!reports)
            return 1;
        const QStringList pdfNames = pdfFileNames(analyses);
        // What is checked here is told in the order of the files; the reports
        // are then made on every core, each with its own renderer and values,
        // and what failed in making them is told in the same order after.
        struct Task {
            const vel::Report* report = nullptr;
            vel::ReportParameters values;
            int lastPage = 1;
            QByteArray out;
            QString refusal;  // not printed, and why; empty for a report to make
            std::optional<vel::FileError> failure;
        };
        std::vector<Task> tasks(static_cast<std::size_t>(analyses.size()));
        for (qsizetype i = 0; i < analyses.size(); ++i) {
            const vel::ExportedAnalysis& a = analyses[i];
            Task& task = tasks[static_cast<std::size_t>(i)];
            // Its tab would not print an analysis whose checks fail.
            if (!a.messages.isEmpty()) {
                task.refusal = QStringLiteral("not printed: ") + a.messages.join(QStringLiteral(" "));
                continue;
            }
            QList<std::pair<QString, QString>> params;
            QString reportName;
            if (a.kind == QLatin1String("tweed")) {
                params = vel::tweedReportParameters(a.controls(), task.lastPage);
                reportName = QStringLiteral("report1");
            } else {
                params = vel::boltonReportParameters(a.controls());
                reportName = QStringLiteral("report2");
            }
            task.report = reports->find(reportName);
            if (!task.report) {
                task.refusal = QStringLiteral("not printed: %1 has no report \"%2\"")
                                   .arg(vel::displayPath(definitionsFile), reportName);
                continue;
            }
            if (const QString image = unreadableImage(*task.report, reports->baseDir()); !image.isEmpty()) {
                int error = 0;
                const vel::NodeType kind = vel::fileKind(image, &error);
                task.refusal = QStringLiteral("not printed: %1: %2")
                                   .arg(image, kind == vel::NodeType::Unreachable ? vel::systemReason(error) : notRegular(kind));
                continue;
            }
            for (const auto& [name, value] : params) {
                if (!value.isEmpty())
                    task.values.insert(name, value);
            }
            task.out = vel::joinPath(options->pdfDir, pdfNames[i].toUtf8());
        }

        const QString baseDir = reports->baseDir();
        std::atomic<std::size_t> next{0};
        const auto work = [&] {
            for (std::size_t i = next++; i < tasks.size(); i = next++) {
                Task& task = tasks[i];
                if (!task.refusal.isEmpty())
                    continue;
                try {
                    vel::replaceFile(task.out,
                                     vel::renderReportToPdf(*task.report, task.values, task.lastPage, baseDir));
                } catch (const vel::FileError& e) {
                    task.failure = e;
                }
            }
        };
        const int cores = options->jobs > 0 ? options->jobs : std::max(1, QThread::idealThreadCount());
        std::vector<std::thread> helpers;
        for (int t = 1; t < std::min<qsizetype>(cores, analyses.size()); ++t)
            helpers.emplace_back(work);
        work();
        for (std::thread& helper : helpers)
            helper.join();

        for (qsizetype i = 0; i < analyses.size(); ++i) {
            const Task& task = tasks[static_cast<std::size_t>(i)];
            if (!task.refusal.isEmpty()) {
                complain(analyses[i].file, task.refusal);
                exitCode = 1;
            } else if (task.failure) {
                complain(*task.failure);
                exitCode = 1;
            }
        }
    }
    QString reason;
    if (!closeStandardOutput(reason)) {
        complain(QStringLiteral("standard output"), reason);
        exitCode = 1;
    }
    return exitCode;
}
