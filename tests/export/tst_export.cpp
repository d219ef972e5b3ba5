/*
 * Runs the built velmora-export tool as a child process and checks what it writes: JSON on
 * standard output, CSV and PDF files, exit codes (0, 1 when some file fails, 2 for a usage error)
 * and the messages on standard error. tweedCase and boltonCase build records in code; initTestCase
 * writes the shared folder_, and each other test makes its own scratch folder for anything it
 * changes. exportTool starts the binary, waits with a time limit and returns a Run, which parseCsv
 * and the Compared helpers then read back. The --progress tests compare one patient's stage files.
 * Several tests need a FIFO, /dev/full, unshare with the right to mount, or LD_PRELOAD, and skip
 * where these are missing.
 */
#include "bolton/boltonfile.h"
#include "common/fileio.h"
#include "export/analysisexport.h"
#include "progress/tweedprogress.h"
#include "support/pdftext.h"
#include "tweed/tweedfile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace vel;

namespace {

// `guidance` is the one difference between the two Tweed files in folder_: jsonOfAFolder finds
// guided results, such as dsantinfo, only in the record that has it.
TweedRecord tweedCase(bool guidance)
{
    TweedRecord r;
    r.patient = QStringLiteral("MARIA SILVA");
    r.age = QStringLiteral("12");
    // These are the twenty measurement texts. Index 0 is FMA, which writeStage overwrites, and
    // index 10 is AFH, which several tests set to "0" to make the tool's check fail.
    const char* values[] = {"25.0", "62.0", "95.0", "10.0", "83.0", "79.5", "2.0", "72.0", "15.0", "12.0",
                            "110.0", "75.0", "30.5", "27.0", "15.0", "14.0", "-2.0", "-1.5", "20.0", "18.0"};
    for (int i = 0; i < 20; ++i)
        r.entries[i] = QLatin1String(values[i]);
    r.guidance = guidance;
    r.answers.anteriorCrowding = true;
    r.answers.anteriorCrowdingOver3mm = true;
    r.answers.thirdMolarsAppropriate = true;
    r.answers.skeletalDisharmony = true;
    r.answers.horizontalClassII = true;
    r.answers.noSubdivision = true;
    return r;
}

BoltonRecord boltonCase()
{
    BoltonRecord r;
    // The name holds a comma and double quotes, so the CSV must quote the cell and double the
    // quotes in it.
    r.patient = QStringLiteral("ANA, \"MARIA\"");
    // The widths mirror left to right across each arch, twelve per arch.
    const char* maxilla[12] = {"10.2", "6.8", "7.1", "7.9", "6.6", "8.6", "8.6", "6.6", "7.9", "7.1", "6.8", "10.2"};
    const char* mandible[12] = {"11.1", "7.2", "7.0", "6.9", "5.9", "5.4", "5.4", "5.9", "6.9", "7.0", "7.2", "11.1"};
    for (int i = 0; i < 12; ++i) {
        r.maxilla[i] = QLatin1String(maxilla[i]);
        r.mandible[i] = QLatin1String(mandible[i]);
    }
    return r;
}

struct Run {
    int exitCode;
    QByteArray out;
    QByteArray err;
    // The default is true so that a Run built straight from a QProcess's results, as in
    // aNameThatIsNotUtf8IsExported, counts as finished.
    bool finished = true;
};

// `setup` changes the child's surroundings (its standard output, say);
// a run still going after `limitMs` is killed and reported as unfinished.
Run exportTool(const QStringList& args, const std::function<void(QProcess&)>& setup = {}, int limitMs = 60000)
{
    QProcess p;
    // The setup runs before start, because the environment, the output redirection and the child
    // modifier only take effect when they are set beforehand.
    if (setup)
        setup(p);
    p.start(QStringLiteral(VELMORA_EXPORT_BIN), args);
    // The exit code starts at -1 and is filled in below, once the process is known to have ended.
    Run run{-1, {}, {}, p.waitForFinished(limitMs)};
    if (!run.finished) {
        // Killing the process and then waiting reaps the child, so its output can still be read
        // and no process outlives the test.
        p.kill();
        p.waitForFinished();
    }
    // A crash or a kill gives -1, which never equals the 0, 1 or 2 that the tests expect.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    return run;
}

// A run that could hang (a FIFO where a file should be) gets a few seconds.
constexpr int kHangLimitMs = 10000;

// A folder with copies of the shipped Bolton.cef and Análises.rav.
void copyData(const QString& to)
{
    // mkpath also makes any missing parent folders.
    QDir().mkpath(to);
    // The second name is written as UTF-8 bytes, so its accented letter reaches the file system as
    // UTF-8.
    for (const QString& name : {QStringLiteral("Bolton.cef"), QString::fromUtf8("An\xc3\xa1lises.rav")})
        QVERIFY(QFile::copy(QDir(QStringLiteral(VELMORA_DATA_DIR)).filePath(name), QDir(to).filePath(name)));
}

// RFC 4180: quoted cells, doubled quotes, CR LF between records; a leading
// byte-order mark is read past, as a spreadsheet program does.
QList<QStringList> parseCsv(const QByteArray& bytes)
{
    // Three bytes are dropped when the text starts with kSpreadsheetStart, the size of the UTF-8
    // byte-order mark that csvParsesBack finds at the start of each spreadsheet.
    const QString text = QString::fromUtf8(bytes.startsWith(kSpreadsheetStart) ? bytes.mid(3) : bytes);
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote stands for one quote character and does not end the
            // cell.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                cell += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << cell;
            cell.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            row << cell;
            rows << row;
            row.clear();
            cell.clear();
            ++i;
        } else {
            cell += c;
        }
    }
    // Only records ended by CR LF are returned. Text after the last CR LF is left out, so the row
    // counts the tests check also require every row to be ended.
    return rows;
}

}  // namespace

// QTest runs initTestCase once before the other slots, so folder_ is ready for every test that
// uses it.
class ExportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void progressOfAFolder();
    void progressReadsNamesAsOpenDoes();
    void progressRefusesTwoFilesOfOneStage();
    void progressWithAStageCutShort();
    void progressSpreadsheetAndReports();
    void progressOfNumbersAFileCanHold();
    void jsonOfAFolder();
    void aFailedCheckIsAMessage();
    void aShortFileIsReportedAndTheRestExported();
    void csvParsesBack();
    void pdfReports();
    void usageErrors();
    void aFailedStandardOutputFails_data();
    void aFailedStandardOutputFails();
    void aFifoIsRefusedByName_data();
    void aFifoIsRefusedByName();
    void hiddenFilesAndCapitalSuffixesAreTaken();
    void aNameThatIsNotUtf8IsExported();
    void anOutputFolderThatCannotBeMadeIsNamed_data();
    void anOutputFolderThatCannotBeMadeIsNamed();
    void aFullDiskKeepsTheOldFiles_data();
    void aFullDiskKeepsTheOldFiles();
    void everyOutputIsSyncedThenItsFolder_data();
    void everyOutputIsSyncedThenItsFolder();
    void somethingInAnOutputsPlaceIsKept_data();
    void somethingInAnOutputsPlaceIsKept();
    void anAnalysisThatCannotBePrintedIsNamed();
    void filesOfOneNameGiveDistinctPdfs();
    void reportsOnEveryCoreKeepTheirNamesAndOrder();
    void csvCellsCannotRunAsFormulas_data();
    void csvCellsCannotRunAsFormulas();

private:
    // This folder lives as long as the test object, so folder_ stays in place for all the slots.
    QTemporaryDir dir_;
    QString folder_;
};

void ExportTest::initTestCase()
{
    // folder_ is set only here, and the tests read it but never write into it.
    folder_ = dir_.filePath(QStringLiteral("Analyses"));
    QDir().mkpath(folder_);
    replaceFile(QDir(folder_).filePath(QStringLiteral("MARIA SILVA-PRE-TX.twe")), tweedCase(false).toBytes());
    replaceFile(QDir(folder_).filePath(QStringLiteral("MARIA SILVA-FINAL.twe")), tweedCase(true).toBytes());
    replaceFile(QDir(folder_).filePath(QStringLiteral("ANA.bol")), boltonCase().toBytes());
    // This file is not an analysis, so the export must pass over it: the JSON of folder_ has 3
    // entries, not 4.
    replaceFile(QDir(folder_).filePath(QStringLiteral("notes.txt")), "not an analysis");
}

void ExportTest::jsonOfAFolder()
{
    // JSON on standard output is what the tool writes when no other output option is given.
    const Run run = exportTool({QStringLiteral("--data"), QStringLiteral(VELMORA_DATA_DIR), folder_});
    QCOMPARE(run.exitCode, 0);
    QJsonParseError error;
    const QJsonArray all = QJsonDocument::fromJson(run.out, &error).array();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(all.size(), 3);
    // Name order: ANA.bol, then the Tweed files.
    QCOMPARE(all[0][QStringLiteral("kind")].toString(), QStringLiteral("bolton"));
    // The files are in name order: "FINAL" sorts before "PRE-TX", so the guided record comes
    // second and the plain one third.
    QCOMPARE(all[1][QStringLiteral("file")].toString(), QDir(folder_).filePath(QStringLiteral("MARIA SILVA-FINAL.twe")));

    const QJsonObject bolton = all[0].toObject();
    QCOMPARE(bolton[QStringLiteral("fields")][QStringLiteral("s01")].toString(), QStringLiteral("10.2"));
    QCOMPARE(bolton[QStringLiteral("results")][QStringLiteral("res12")].toString(), QStringLiteral("1.2"));
    // In the JSON, the diagnosis keeps its CR between the two lines; the CSV in csvParsesBack has
    // a space there instead.
    QCOMPARE(bolton[QStringLiteral("results")][QStringLiteral("diag12")].toString(),
             QStringLiteral("Excessive mandibular\rdiscrepancy of 1.2mm"));
    QVERIFY(bolton[QStringLiteral("messages")].toArray().isEmpty());

    const QJsonObject guided = all[1].toObject();
    const QJsonObject fields = guided[QStringLiteral("fields")].toObject();
    QCOMPARE(fields[QStringLiteral("stage")].toString(), QStringLiteral("FINAL"));
    QCOMPARE(fields[QStringLiteral("gender")].toString(), QStringLiteral("Female"));
    QCOMPARE(fields[QStringLiteral("impaOption")].toString(), QStringLiteral("Yes"));
    const QJsonObject results = guided[QStringLiteral("results")].toObject();
    QCOMPARE(results[QStringLiteral("andiscres")].toString(), QStringLiteral("-10.4"));
    QCOMPARE(results[QStringLiteral("idlabel")].toString(), QStringLiteral("DIFFICULTY INDEX  MILD: 18.2"));
    QCOMPARE(results[QStringLiteral("dsantinfo")].toString(), QStringLiteral("Anterior Surplus/Deficit"));
    QCOMPARE(results[QStringLiteral("dsdesc3")].toString(), QStringLiteral("Extract:"));
    QCOMPARE(results[QStringLiteral("ou3")].toString(), QStringLiteral("or"));
    QCOMPARE(results[QStringLiteral("ou4")].toString(), QString());
    QVERIFY(results.contains(QStringLiteral("ou")));  // hidden, but listed
    QCOMPARE(results[QStringLiteral("ou")].toString(), QString());
    QCOMPARE(results[QStringLiteral("dsmed")].toString(), QStringLiteral("Extract:"));

    const QJsonObject plain = all[2].toObject()[QStringLiteral("results")].toObject();
    QCOMPARE(plain[QStringLiteral("andiscres")].toString(), QStringLiteral("-10.4"));
    // The plain record has guidance off, so its guided results exist in the JSON but are empty.
    QCOMPARE(plain[QStringLiteral("dsantinfo")].toString(), QString());
}

void ExportTest::aFailedCheckIsAMessage()
{
    QTemporaryDir dir;
    TweedRecord r = tweedCase(false);
    // An AFH of zero makes the record fail the tool's check.
    r.entries[10] = QStringLiteral("0");  // AFH
    const QString path = dir.filePath(QStringLiteral("X-PRE-TX.twe"));
    replaceFile(path, r.toBytes());
    r.replaceImpa = true;  // "No" with the replacement never typed
    const QString pending = dir.filePath(QStringLiteral("Y-PRE-TX.twe"));
    // AFH is put back so that the second file differs from a good one only in the pending
    // replacement.
    r.entries[10] = QStringLiteral("110.0");
    replaceFile(pending, r.toBytes());
    const Run run = exportTool({path, pending});
    // A failed check is reported as a message on the analysis, not as an error, so the run still
    // exits with 0.
    QCOMPARE(run.exitCode, 0);
    const QJsonArray all = QJsonDocument::fromJson(run.out).array();
    QCOMPARE(all[0][QStringLiteral("messages")].toArray().first().toString(),
             QStringLiteral("AFA value must be different than ZERO!"));
    // When the check fails, the results are left empty rather than computed from the values.
    QCOMPARE(all[0][QStringLiteral("results")][QStringLiteral("twanbres")].toString(), QString());
    QCOMPARE(all[1][QStringLiteral("messages")].toArray().first().toString(),
             QStringLiteral("All fields must be filled in before calculating!"));
}

void ExportTest::aShortFileIsReportedAndTheRestExported()
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("GOOD-PRE-TX.twe"));
    const QString shortFile = dir.filePath(QStringLiteral("SHORT-PRE-TX.twe"));
    replaceFile(good, tweedCase(false).toBytes());
    // 50 bytes is shorter than the 199 bytes that the message below names as a Tweed record's
    // size.
    replaceFile(shortFile, QByteArray(50, '\1'));
    const Run run = exportTool({shortFile, good, dir.filePath(QStringLiteral("MISSING.bol"))});
    // Exit code 1 reports the two files that failed, while the good one is still exported.
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.err.contains(shortFile.toUtf8() + ": the file is shorter than 199 bytes"));
    QVERIFY(run.err.contains("MISSING.bol: "));
    const QJsonArray all = QJsonDocument::fromJson(run.out).array();
    // Only the good file appears in the JSON: a file that failed gets no entry at all.
    QCOMPARE(all.size(), 1);
    QCOMPARE(all[0][QStringLiteral("file")].toString(), good);
}

void ExportTest::csvParsesBack()
{
    QTemporaryDir out;
    const Run run = exportTool({QStringLiteral("--csv"), out.path(), QStringLiteral("--data"),
                                QStringLiteral(VELMORA_DATA_DIR), folder_});
    QCOMPARE(run.exitCode, 0);
    // With --csv, the spreadsheets go to files and standard output stays empty.
    QVERIFY(run.out.isEmpty());
    // Each spreadsheet says it is UTF-8, so "JOÃO" reads as such anywhere.
    for (const char* name : {"tweed.csv", "bolton.csv"})
        QVERIFY2(readFileBytes(QDir(out.path()).filePath(QLatin1String(name))).startsWith("\xEF\xBB\xBF"), name);
    const QList<QStringList> tweed = parseCsv(readFileBytes(QDir(out.path()).filePath(QStringLiteral("tweed.csv"))));
    // A header row plus one row for each of the two Tweed files.
    QCOMPARE(tweed.size(), 3);
    for (const QStringList& row : tweed)
        QCOMPARE(row.size(), tweed[0].size());
    const int total = tweed[0].indexOf(QStringLiteral("Total Surplus/Deficit"));
    const int skeletal = tweed[0].indexOf(QStringLiteral("Skeletal Suggestion"));
    // Both indexes are above zero, so the headings were found and neither is the first column.
    QVERIFY(total > 0 && skeletal > 0);
    QCOMPARE(tweed[1][total], QStringLiteral("-10.4"));
    QCOMPARE(tweed[1][skeletal], QStringLiteral("Extract: [8 8 / 8 8] or Extract: [4 4 /  ] or Extract: [4 4 / 5 5]"));

    const QList<QStringList> bolton = parseCsv(readFileBytes(QDir(out.path()).filePath(QStringLiteral("bolton.csv"))));
    // A header row plus the one Bolton file; notes.txt gives no row.
    QCOMPARE(bolton.size(), 2);
    QCOMPARE(bolton[1][bolton[0].indexOf(QStringLiteral("Patient"))], QStringLiteral("ANA, \"MARIA\""));
    // The diagnosis's CR, kept in the JSON, is a space here.
    QCOMPARE(bolton[1][bolton[0].indexOf(QStringLiteral("Overall Diagnosis"))],
             QStringLiteral("Excessive mandibular discrepancy of 1.2mm"));
}

void ExportTest::pdfReports()
{
    QTemporaryDir out;
    // Started as cron starts it, with no session's runtime folder: a run that
    // went well says nothing on standard error.
    const Run run = exportTool({QStringLiteral("--pdf"), out.path(), QStringLiteral("--data"),
                                QStringLiteral(VELMORA_DATA_DIR), folder_},
                               [](QProcess& p) {
                                   // The child gets this test's environment, minus
                                   // XDG_RUNTIME_DIR.
                                   QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                                   env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
                                   p.setProcessEnvironment(env);
                               });
    QCOMPARE(run.exitCode, 0);
    // Standard error must be empty, so any warning printed about the missing runtime folder fails
    // the test.
    QCOMPARE(run.err, QByteArray());
    QStringList pdfs = QDir(out.path()).entryList(QDir::Files);
    pdfs.sort();
    // Bolton reports are named after the patient file ANA.bol, and Tweed reports after their file
    // names, with .pdf in place of .twe.
    QCOMPARE(pdfs, (QStringList{"ANA.pdf", "MARIA SILVA-FINAL.pdf", "MARIA SILVA-PRE-TX.pdf"}));
    QProcess text;
    // With "-" as its output, pdftotext writes the text to its standard output.
    text.start(QStringLiteral("pdftotext"), {QDir(out.path()).filePath(QStringLiteral("MARIA SILVA-FINAL.pdf")),
                                             QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString content = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY(content.contains(QStringLiteral("MARIA SILVA")));
    QVERIFY(content.contains(QStringLiteral("Skeletal Disharmony")));
    // pdftotext ends each page with a form feed, so two form feeds mean two pages.
    QCOMPARE(content.count(QLatin1Char('\f')), 2);  // two pages: the analysis and the diagnosis
}

void ExportTest::usageErrors()
{
    // Each of these must give a usage error: no arguments, an unknown option, two output options
    // at once, --csv with nothing after it, an empty folder after an option, a job count of zero,
    // one that is not a number, or one that is missing.
    for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral("--bogus"), folder_},
                                    QStringList{QStringLiteral("--json"), QStringLiteral("--csv"), QStringLiteral("x"), folder_},
                                    QStringList{QStringLiteral("--csv")},
                                    QStringList{QStringLiteral("--pdf"), QString(), folder_},
                                    QStringList{QStringLiteral("--csv"), QString(), folder_},
                                    QStringList{QStringLiteral("--data"), QString(), folder_},
                                    QStringList{QStringLiteral("--jobs"), QStringLiteral("0"), folder_},
                                    QStringList{QStringLiteral("--jobs"), QStringLiteral("two"), folder_},
                                    QStringList{QStringLiteral("--jobs")}}) {
        const Run run = exportTool(args);
        // Exit code 2 marks a usage error. Nothing is written to standard output, so half-done
        // JSON cannot be mistaken for a result.
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains("usage: velmora-export"));
        QVERIFY(run.out.isEmpty());
    }
}

void ExportTest::aFailedStandardOutputFails_data()
{
    QTest::addColumn<bool>("full");  // otherwise closed
    QTest::addColumn<bool>("help");
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("JSON to /dev/full") << true << false << QByteArray("No space left on device");
    QTest::newRow("JSON to a closed output") << false << false << QByteArray("it is closed");
    QTest::newRow("help to /dev/full") << true << true << QByteArray("No space left on device");
    QTest::newRow("help to a closed output") << false << true << QByteArray("it is closed");
}

void ExportTest::aFailedStandardOutputFails()
{
    QFETCH(bool, full);
    QFETCH(bool, help);
    QFETCH(QByteArray, reason);
    // /dev/full is a device on which every write fails for lack of space; the rows that need it
    // skip where it is missing.
    if (full && !QFileInfo(QStringLiteral("/dev/full")).exists())
        QSKIP("this system has no /dev/full");
    // --help also writes to standard output, so it too must report a failed write.
    const Run run = exportTool(help ? QStringList{QStringLiteral("--help")}
                                    : QStringList{QStringLiteral("--data"), QStringLiteral(VELMORA_DATA_DIR), folder_},
                               [full](QProcess& p) {
                                   if (full)
                                       p.setStandardOutputFile(QStringLiteral("/dev/full"));
                                   else
                                       p.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
                               });
    // A write that fails on standard output must make the run exit with 1, and the message names
    // standard output and the reason.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("standard output: " + reason), run.err.constData());
}

void ExportTest::aFifoIsRefusedByName_data()
{
    QTest::addColumn<QString>("fifo");     // relative to a scratch folder
    QTest::addColumn<QString>("link");     // a link to the FIFO, given instead of it; empty for none
    QTest::addColumn<QStringList>("args"); // {} stands for the scratch folder
    QTest::addColumn<QString>("named");    // what the message names
    const QString rav = QString::fromUtf8("data/An\xc3\xa1lises.rav");
    // The FIFO is the very path given on the command line.
    QTest::newRow("as the path") << "PIPE-PRE-TX.twe" << "" << QStringList{"{}/PIPE-PRE-TX.twe"}
                                 << "{}/PIPE-PRE-TX.twe";
    // The FIFO is reached through a link given on the command line, and the message names the link
    // as it was given.
    QTest::newRow("through a link") << "PIPE" << "LINK.bol" << QStringList{"--data", "{}/data", "{}/LINK.bol"}
                                    << "{}/LINK.bol";
    // The FIFO is found by listing the folder, and it is named by its full path in that folder.
    QTest::newRow("in a folder") << "IN-FOLDER-PRE-TX.twe" << "" << QStringList{"--data", "{}/data", "{}"}
                                 << "{}/IN-FOLDER-PRE-TX.twe";
    // The data folder's Bolton.cef is a FIFO here, and the message names it by its file name
    // alone.
    QTest::newRow("Bolton.cef") << "data/Bolton.cef" << "" << QStringList{"--data", "{}/data", "{}/ANA.bol"}
                                << "Bolton.cef";
    // The layouts file is a FIFO, reached when --pdf needs the report layouts.
    QTest::newRow(rav.toUtf8()) << rav << "" << QStringList{"--pdf", "{}/out", "--data", "{}/data", "{}/ANA.bol"}
                                << "{}/" + rav;
    // The report's logo file is a FIFO, reached only through the rewritten layouts below.
    QTest::newRow("an image of the report") << "data/logo.svg" << ""
                                            << QStringList{"--pdf", "{}/out", "--data", "{}/data", "{}/ANA.bol"}
                                            << "{}/data/logo.svg";
}

void ExportTest::aFifoIsRefusedByName()
{
    QFETCH(QString, fifo);
    QFETCH(QString, link);
    QFETCH(QStringList, args);
    QFETCH(QString, named);
    QTemporaryDir dir;
    copyData(dir.filePath(QStringLiteral("data")));
    // The report draws its logo from a file beside the definitions.
    const QString rav = dir.filePath(QString::fromUtf8("data/An\xc3\xa1lises.rav"));
    // The test needs the layouts to hold the built-in logo reference, so that replacing it below
    // is known to change something.
    QByteArray layouts = readFileBytes(rav);
    QVERIFY(layouts.contains("src=\":/velmora.svg\""));
    // The logo now comes from a file beside the layouts, so the "an image of the report" row can
    // put a FIFO there.
    replaceFile(rav, layouts.replace("src=\":/velmora.svg\"", "src=\"logo.svg\""));
    replaceFile(dir.filePath(QStringLiteral("ANA.bol")), boltonCase().toBytes());

    const QString fifoPath = dir.filePath(fifo);
    // The copied file is removed first, since mkfifo fails when its name already exists; this is
    // how the Bolton.cef and layouts rows swap a file for a FIFO.
    QFile::remove(fifoPath);
    if (::mkfifo(QFile::encodeName(fifoPath).constData(), 0600) != 0)
        QSKIP("cannot make a FIFO in the scratch folder");
    if (!link.isEmpty())
        QVERIFY(QFile::link(fifoPath, dir.filePath(link)));
    // "{}" in the arguments becomes this run's scratch folder.
    for (QString& arg : args)
        arg.replace(QStringLiteral("{}"), dir.path());
    // A tool that opened the FIFO would wait for a writer that never comes, so the run gets 10
    // seconds and is then killed.
    const Run run = exportTool(args, {}, kHangLimitMs);
    QVERIFY2(run.finished, "the export waited on the FIFO");
    QCOMPARE(run.exitCode, 1);
    // `named` is rewritten in place the same way as the arguments, so the message must hold the
    // full scratch path wherever the row gives "{}".
    const QByteArray message = named.replace(QStringLiteral("{}"), dir.path()).toUtf8() + ": this is a FIFO";
    QVERIFY2(run.err.contains(message), run.err.constData());
}

void ExportTest::hiddenFilesAndCapitalSuffixesAreTaken()
{
    QTemporaryDir dir;
    // A file whose name starts with a dot and a file with a capital suffix are both taken when the
    // tool lists a folder.
    replaceFile(dir.filePath(QStringLiteral(".HIDDEN-PRE-TX.twe")), tweedCase(false).toBytes());
    replaceFile(dir.filePath(QStringLiteral("OLD-FINAL.TWE")), tweedCase(false).toBytes());
    replaceFile(dir.filePath(QStringLiteral("ANA.bol")), boltonCase().toBytes());
    const Run run = exportTool({QStringLiteral("--data"), QStringLiteral(VELMORA_DATA_DIR), dir.path()});
    QCOMPARE(run.exitCode, 0);
    QStringList files;
    for (const QJsonValue& a : QJsonDocument::fromJson(run.out).array())
        files << QFileInfo(a[QStringLiteral("file")].toString()).fileName();
    // '.' sorts before capital letters, so the hidden file comes first.
    QCOMPARE(files, (QStringList{".HIDDEN-PRE-TX.twe", "ANA.bol", "OLD-FINAL.TWE"}));

    // Their reports are not hidden.
    QTemporaryDir out;
    const Run pdf = exportTool({QStringLiteral("--pdf"), out.path(), QStringLiteral("--data"),
                                QStringLiteral(VELMORA_DATA_DIR), dir.path()});
    QCOMPARE(pdf.exitCode, 0);
    // The reports drop the leading dot and the suffix's case, which is why the hidden file's PDF
    // is listed by the plain name sort.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{"ANA.pdf", "HIDDEN-PRE-TX.pdf", "OLD-FINAL.pdf"}));
}

void ExportTest::aNameThatIsNotUtf8IsExported()
{
    // "ÉLIO" as an old Windows disk holds it: a single byte 0xC9.
    QTemporaryDir dir;
    // The path is built from raw bytes, so the name holds the single byte 0xC9 and not its UTF-8
    // form.
    const QByteArray path = QFile::encodeName(dir.path()) + "/\xC9LIO-FINAL.twe";
    const QByteArray record = tweedCase(false).toBytes();
    // The file is written with POSIX calls on the raw bytes, because a QString path would be
    // encoded to UTF-8.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        QSKIP("this file system refuses a name that is not UTF-8");
    // QTemporaryDir cannot see the name to remove it.
    const auto removeIt = qScopeGuard([&path] { ::unlink(path.constData()); });
    QCOMPARE(::write(fd, record.constData(), static_cast<size_t>(record.size())), ssize_t(record.size()));
    ::close(fd);
    // In the output, the 0xC9 byte is shown as É in UTF-8.
    const QString shown = dir.filePath(QString::fromUtf8("\xc3\x89LIO-FINAL.twe"));

    // Given in its folder, and by itself (the bytes reach the tool through a shell).
    QProcess byName;
    // The shell's $0 is the tool and $1 the folder; printf '\311' is the octal form of 0xC9, so
    // the argument the tool gets holds the raw byte.
    byName.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$1/$(printf '\\311')LIO-FINAL.twe\""),
                                              QStringLiteral(VELMORA_EXPORT_BIN), dir.path()});
    QVERIFY(byName.waitForFinished(60000));
    const Run inFolder = exportTool({dir.path()});
    // The shell run is checked the same way as the folder run; a Run made this way counts as
    // finished by its default.
    for (const Run& run : {inFolder, Run{byName.exitCode(), byName.readAllStandardOutput(), byName.readAllStandardError()}}) {
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QJsonArray all = QJsonDocument::fromJson(run.out).array();
        QCOMPARE(all.size(), 1);
        QCOMPARE(all[0][QStringLiteral("file")].toString(), shown);
        QCOMPARE(all[0][QStringLiteral("fields")][QStringLiteral("stage")].toString(), QStringLiteral("FINAL"));
        QCOMPARE(all[0][QStringLiteral("results")][QStringLiteral("andiscres")].toString(), QStringLiteral("-10.4"));
    }

    QTemporaryDir out;
    const Run pdf = exportTool({QStringLiteral("--pdf"), out.path(), QStringLiteral("--data"),
                                QStringLiteral(VELMORA_DATA_DIR), dir.path()});
    QCOMPARE(pdf.exitCode, 0);
    // The report's name is written in UTF-8, not with the raw byte.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{QString::fromUtf8("\xc3\x89LIO-FINAL.pdf")});
}

void ExportTest::anOutputFolderThatCannotBeMadeIsNamed_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("folder");  // under a scratch folder holding a regular file "FILE"
    QTest::addColumn<QString>("reason");
    for (const char* option : {"--pdf", "--csv"}) {
        // The output folder's own path is a regular file.
        QTest::addRow("%s where a file is", option) << option << "FILE" << "cannot create this folder: this is a file";
        // A parent of the output folder is a regular file, and the message names that parent's
        // full path.
        QTest::addRow("%s below a file", option) << option << "FILE/out"
                                                 << "cannot create this folder: {}/FILE: this is a file";
    }
}

void ExportTest::anOutputFolderThatCannotBeMadeIsNamed()
{
    QFETCH(QString, option);
    QFETCH(QString, folder);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("FILE"));
    replaceFile(file, "kept");
    const QString out = dir.filePath(folder);
    // folder_ has analyses to export, so without the failure something would be written.
    const Run run = exportTool({option, out, QStringLiteral("--data"), QStringLiteral(VELMORA_DATA_DIR), folder_});
    QCOMPARE(run.exitCode, 1);
    const QByteArray message = (out + QStringLiteral(": ") + reason.replace(QStringLiteral("{}"), dir.path())).toUtf8();
    QVERIFY2(run.err.contains(message), run.err.constData());
    QVERIFY(run.out.isEmpty());  // nothing is written when a folder is missing
    // The file in the folder's place is neither replaced nor emptied.
    QCOMPARE(readFileBytes(file), QByteArray("kept"));
}

void ExportTest::aFullDiskKeepsTheOldFiles_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("kept");    // a file of an earlier export, in the full folder
    QTest::addColumn<QString>("failed");  // the first file the tool names
    // In the PDF row, the kept file is also the first output, so the new ANA.pdf must fail to
    // replace it.
    QTest::newRow("PDF") << "--pdf" << "ANA.pdf" << "ANA.pdf";
    // tweed.csv is written first and fails, and the old bolton.csv must still be whole.
    QTest::newRow("CSV") << "--csv" << "bolton.csv" << "tweed.csv";
}

void ExportTest::aFullDiskKeepsTheOldFiles()
{
    QFETCH(QString, option);
    QFETCH(QString, kept);
    QFETCH(QString, failed);
    // The output folder becomes a one-page file system, filled by the earlier
    // export's file; the mount lives only in the child's own namespace, and
    // the child lists the folder before that namespace goes.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    // The shell's $0 is the tool, $1 the output folder, $2 the kept file, $3 the option, $4 the
    // data folder and $5 the analyses. Exit code 99 means the mount failed. The tool's standard
    // output is dropped, and the listing and the kept file's content are printed after the tool's
    // own exit status is saved.
    const QString script = QStringLiteral(
        "mount -t tmpfs -o size=4k tmpfs \"$1\" || exit 99; printf old > \"$1/$2\"; "
        "\"$0\" $3 \"$1\" --data \"$4\" \"$5\" > /dev/null; status=$?; "
        "ls -A \"$1\"; cat \"$1/$2\"; exit $status");
    QProcess p;
    // The 4 KiB tmpfs is mounted in a private mount namespace, so it is seen only by this shell
    // and its children and is gone when they end.
    p.start(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                                        QStringLiteral("sh"), QStringLiteral("-c"), script,
                                        QStringLiteral(VELMORA_EXPORT_BIN), out, kept, option,
                                        QStringLiteral(VELMORA_DATA_DIR), folder_});
    // The test is skipped when the mount could not be made or the helper could not run at all,
    // since then no full disk was ever there to test.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() == 99
        || p.error() == QProcess::FailedToStart)
        QSKIP("cannot mount a small file system here (needs unshare and the right to mount)");
    const QByteArray err = p.readAllStandardError();
    QCOMPARE(p.exitCode(), 1);
    // The failure names the first output that did not fit, with the system's reason for it.
    QVERIFY2(err.contains(QDir(out).filePath(failed).toUtf8() + ": No space left on device"), err.constData());
    // No temporary file is left, and the earlier file is whole.
    QCOMPARE(p.readAllStandardOutput(), kept.toUtf8() + "\nold");
}

void ExportTest::everyOutputIsSyncedThenItsFolder_data()
{
    QTest::addColumn<QStringList>("args");  // "{}" stands for the output folder, "{analyses}" for the analyses
    QTest::addColumn<QStringList>("outputs");
    const QString data = QStringLiteral(VELMORA_DATA_DIR);
    QTest::newRow("CSV") << QStringList{"--csv", "{}", "--data", data, "{analyses}"} << QStringList{"tweed.csv", "bolton.csv"};
    QTest::newRow("PDF") << QStringList{"--pdf", "{}", "--data", data, "{analyses}"}
                         << QStringList{"ANA.pdf", "MARIA SILVA-FINAL.pdf", "MARIA SILVA-PRE-TX.pdf"};
    // The progress spreadsheet needs no data folder, so this row has no --data.
    QTest::newRow("progress CSV") << QStringList{"--progress", "--csv", "{}", "{analyses}"} << QStringList{"progress.csv"};
    QTest::newRow("progress PDF") << QStringList{"--progress", "--pdf", "{}", "--data", data, "{analyses}"}
                                  << QStringList{"MARIA SILVA - Treatment Progress.pdf"};
}

// A power cut just after a run keeps what it wrote: each file is synced
// under its temporary name, renamed into place, and then its folder is
// synced, which is what puts the new name itself on the disk. The syncs and
// renames are watched from inside the tool, in the order it makes them.
void ExportTest::everyOutputIsSyncedThenItsFolder()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, outputs);
    QTemporaryDir out;
    // The log sits beside the output folder, not in it, so its own writes never appear as outputs.
    const QString log = out.filePath(QStringLiteral("sync.log"));
    const QString folder = QDir(out.path()).filePath(QStringLiteral("out"));
    for (QString& arg : args)
        arg.replace(QStringLiteral("{analyses}"), folder_).replace(QStringLiteral("{}"), folder);
    const Run run = exportTool(args, [&log](QProcess& p) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The preloaded library is loaded into the tool and writes one line for each call it
        // watches to the file named by VELMORA_SYNC_LOG; lines of the forms "rename FROM TO" and
        // "fsync PATH" are the ones matched below.
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELMORA_SYNCLOG));
        env.insert(QStringLiteral("VELMORA_SYNC_LOG"), log);
        // A sanitized build must let the watcher load before its runtime.
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
        p.setProcessEnvironment(env);
    });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QFile file(log);
    // With no log, the library was never loaded, so nothing can be said about the syncs.
    if (!file.open(QIODevice::ReadOnly))
        QSKIP("the watcher was not loaded into the tool (LD_PRELOAD has no effect here)");
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The fsync lines are matched against the folder's fully resolved path, and the rename lines
    // against the path as given.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    for (const QString& name : outputs) {
        const QString target = QDir(folder).filePath(name);
        // The pattern is anchored and escaped, so it matches only a rename whose target is exactly
        // this output, even when the name has spaces or dots.
        const qsizetype renamed = lines.indexOf(QRegularExpression(
            QStringLiteral("^rename .* %1$").arg(QRegularExpression::escape(target))));
        QVERIFY2(renamed >= 0, qPrintable(name + QStringLiteral(" was not renamed into place:\n") + lines.join('\n')));
        // section(' ', 1) keeps "FROM TO", and chopping one space plus the target leaves FROM,
        // which works even when the paths hold spaces; for "rename D/T D/ANA.pdf" this gives the
        // temporary name T.
        const QString temporary = QFileInfo(lines[renamed].section(QLatin1Char(' '), 1).chopped(target.size() + 1)).fileName();
        // The temporary file's fsync must come before the rename, so the data is on the disk
        // before the name points to it.
        const qsizetype synced = lines.indexOf(QStringLiteral("fsync %1/%2").arg(canonical, temporary));
        QVERIFY2(synced >= 0 && synced < renamed, qPrintable(name + QStringLiteral(" was not synced before its rename:\n")
                                                              + lines.join('\n')));
        // The search starts at the rename's line, so only a sync of the folder made after the
        // rename counts.
        QVERIFY2(lines.indexOf(QStringLiteral("fsync ") + canonical, renamed) > renamed,
                 qPrintable(name + QStringLiteral(": its folder was not synced after the rename:\n") + lines.join('\n')));
    }
}

void ExportTest::somethingInAnOutputsPlaceIsKept_data()
{
    QTest::addColumn<QStringList>("args");  // "{}" stands for the output folder
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("fifo");  // otherwise a folder
    QTest::addColumn<QString>("reason");
    const QString data = QStringLiteral(VELMORA_DATA_DIR);
    // A FIFO where tweed.csv goes: a tool that opened it for writing would wait for a reader.
    QTest::newRow("a FIFO as a spreadsheet") << QStringList{"--csv", "{}", "--data", data} << "tweed.csv" << true
                                             << "this is a FIFO (named pipe), not a regular file";
    QTest::newRow("a folder as a report") << QStringList{"--pdf", "{}", "--data", data} << "ANA.pdf" << false
                                          << "this is a folder, not a file";
}

// What is not an ordinary file where an output goes is named and left as it
// is, as the program leaves one in a patient file's place.
void ExportTest::somethingInAnOutputsPlaceIsKept()
{
    QFETCH(QStringList, args);
    QFETCH(QString, output);
    QFETCH(bool, fifo);
    QFETCH(QString, reason);
    QTemporaryDir out;
    const QString path = out.filePath(output);
    // The test is skipped when the FIFO or the folder cannot be made here.
    if (fifo ? ::mkfifo(QFile::encodeName(path).constData(), 0600) != 0 : !QDir().mkdir(path))
        QSKIP("cannot make what stands in the output's place");
    for (QString& arg : args)
        arg.replace(QStringLiteral("{}"), out.path());
    // The analyses folder is added as the last argument, and the 10-second limit catches a tool
    // that blocks on the FIFO.
    const Run run = exportTool(args << folder_, {}, kHangLimitMs);
    QVERIFY2(run.finished, "the export waited on the FIFO");
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains((path + QStringLiteral(": ") + reason).toUtf8()), run.err.constData());
    const QFileInfo kept(path);
    // The FIFO is still there and still neither a file nor a folder, and the folder is still a
    // folder: nothing was put in their place.
    QVERIFY(fifo ? kept.exists() && !kept.isFile() && !kept.isDir() : kept.isDir());
}

void ExportTest::anAnalysisThatCannotBePrintedIsNamed()
{
    QTemporaryDir dir;
    TweedRecord failing = tweedCase(false);
    // A zero AFH fails the tool's check, so this analysis can give no report.
    failing.entries[10] = QStringLiteral("0");  // AFH
    replaceFile(dir.filePath(QStringLiteral("ZERO-PRE-TX.twe")), failing.toBytes());
    replaceFile(dir.filePath(QStringLiteral("GOOD-PRE-TX.twe")), tweedCase(false).toBytes());
    replaceFile(dir.filePath(QStringLiteral("ANA.bol")), boltonCase().toBytes());
    // Layouts without the Bolton report.
    const QString data = dir.filePath(QStringLiteral("data"));
    copyData(data);
    const QString rav = QDir(data).filePath(QString::fromUtf8("An\xc3\xa1lises.rav"));
    QByteArray layouts = readFileBytes(rav);
    QVERIFY(layouts.contains("<report name=\"report2\""));
    // Renaming the layout leaves no "report2", which is the report the Bolton message below names,
    // so the Bolton file cannot be printed.
    replaceFile(rav, layouts.replace("<report name=\"report2\"", "<report name=\"renamed\""));

    QTemporaryDir out;
    const Run run = exportTool({QStringLiteral("--pdf"), out.path(), QStringLiteral("--data"), data, dir.path()});
    // Exit code 1 because two analyses were not printed, though the good one was.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(dir.filePath(QStringLiteral("ZERO-PRE-TX.twe")).toUtf8()
                              + ": not printed: AFA value must be different than ZERO!"),
             run.err.constData());
    QVERIFY2(run.err.contains(dir.filePath(QStringLiteral("ANA.bol")).toUtf8() + ": not printed: " + rav.toUtf8()
                              + " has no report \"report2\""),
             run.err.constData());
    // Only the analysis that could be printed has a PDF, and nothing is written for the two that
    // failed.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"GOOD-PRE-TX.pdf"});
}

void ExportTest::filesOfOneNameGiveDistinctPdfs()
{
    QTemporaryDir dir;
    const QStringList folders{dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("b"))};
    for (const QString& folder : folders) {
        QDir().mkpath(folder);
        TweedRecord r = tweedCase(false);
        // Each folder's file gets its own patient name, so the PDF's text shows which file made
        // it.
        r.patient = QFileInfo(folder).fileName() == QLatin1String("a") ? QStringLiteral("FIRST") : QStringLiteral("SECOND");
        replaceFile(QDir(folder).filePath(QStringLiteral("SAME-PRE-TX.twe")), r.toBytes());
    }
    auto patientIn = [](const QString& pdf) {
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        text.waitForFinished(30000);
        const QByteArray content = text.readAllStandardOutput();
        // This returns the patient found in the PDF's text, or an empty string when neither name
        // appears.
        return content.contains("FIRST") ? QStringLiteral("FIRST") : content.contains("SECOND") ? QStringLiteral("SECOND") : QString();
    };
    // In the order given, whichever that is.
    for (const bool reversed : {false, true}) {
        QTemporaryDir out;
        const Run run = exportTool({QStringLiteral("--pdf"), out.path(), QStringLiteral("--data"),
                                    QStringLiteral(VELMORA_DATA_DIR), folders[reversed ? 1 : 0], folders[reversed ? 0 : 1]});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QDir(out.path()).entryList(QDir::Files, QDir::Name), (QStringList{"SAME-PRE-TX (2).pdf", "SAME-PRE-TX.pdf"}));
        QCOMPARE(patientIn(QDir(out.path()).filePath(QStringLiteral("SAME-PRE-TX.pdf"))),
                 reversed ? QStringLiteral("SECOND") : QStringLiteral("FIRST"));
        QCOMPARE(patientIn(QDir(out.path()).filePath(QStringLiteral("SAME-PRE-TX (2).pdf"))),
                 reversed ? QStringLiteral("FIRST") : QStringLiteral("SECOND"));
        // Standard error says which file's report was renamed, and to what.
        QVERIFY2(run.err.contains("its report is SAME-PRE-TX (2).pdf"), run.err.constData());
    }
}

void ExportTest::reportsOnEveryCoreKeepTheirNamesAndOrder()
{
    // Printable and unprintable analyses mixed, names repeated across two
    // folders: made one at a time and four at a time, the same files come
    // out, each with its own patient, and stderr tells the same in the same order.
    QTemporaryDir dir;
    const QStringList folders{dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("b"))};
    for (const QString& folder : folders) {
        QDir().mkpath(folder);
        for (int i = 0; i < 12; ++i) {
            TweedRecord r = tweedCase(false);
            // The patient joins the folder's name and the index, so folder b with i = 7 gives
            // "Pb7".
            r.patient = QStringLiteral("P%1%2").arg(QFileInfo(folder).fileName()).arg(i);
            // i = 0, 5 and 10 fail the check: 3 of the 12 files in each folder give no report.
            if (i % 5 == 0)
                r.entries[10] = QStringLiteral("0");  // AFH: not printed
            replaceFile(QDir(folder).filePath(QStringLiteral("N%1-PRE-TX.twe").arg(i)), r.toBytes());
        }
    }
    QByteArray errors[2];
    QStringList files[2];
    for (int run = 0; run < 2; ++run) {
        QTemporaryDir out;
        const Run r = exportTool({QStringLiteral("--pdf"), out.path(), QStringLiteral("--jobs"),
                                  run == 0 ? QStringLiteral("1") : QStringLiteral("4"), QStringLiteral("--data"),
                                  QStringLiteral(VELMORA_DATA_DIR), folders[0], folders[1]});
        // Exit code 1 because some analyses were not printed.
        QCOMPARE(r.exitCode, 1);
        errors[run] = r.err;
        files[run] = QDir(out.path()).entryList(QDir::Files, QDir::Name);
        // The second folder's reports carry its patients.
        QProcess text;
        // N7 in folder b shares its name with a's N7, which takes the plain name since folder a is
        // given first, so b's report is "(2)".
        text.start(QStringLiteral("pdftotext"), {QDir(out.path()).filePath(QStringLiteral("N7-PRE-TX (2).pdf")), QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        QVERIFY(text.readAllStandardOutput().contains("Pb7"));
    }
    // 24 analyses minus the 6 that fail the check gives 18 reports.
    QCOMPARE(files[0].size(), 2 * 12 - 2 * 3);
    QCOMPARE(files[1], files[0]);
    // Standard error is the same byte for byte with 1 job and with 4, so the messages follow the
    // order of the files given and not the order in which the jobs finish.
    QCOMPARE(errors[1], errors[0]);
    QVERIFY2(errors[0].indexOf("a/N0-PRE-TX.twe: not printed") < errors[0].indexOf("b/N0-PRE-TX.twe: not printed"),
             errors[0].constData());
}

void ExportTest::csvCellsCannotRunAsFormulas_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cell");
    // Each of these texts starts with a character that a spreadsheet program reads as the start of
    // a formula; the expected cell is the same text with an apostrophe in front.
    const QStringList formulas{"=HYPERLINK(\"http://x\",\"ANA\")", "+1", "-1+1", "-", "-A", "@SUM(A1)", "\t=1", "\r=1"};
    for (const QString& f : formulas)
        QTest::addRow("%s", qPrintable(f.toUtf8().toPercentEncoding())) << f << QLatin1Char('\'') + f;
    // Numbers are data, negative ones too; an '=' inside is harmless.
    for (const char* data : {"-2.0", "-10.4", "-0.0", "-2.", "-.5", "101.3 %", "-1.2 %", "12", "A=B", ""})
        QTest::addRow("%s", data) << data << data;
}

void ExportTest::csvCellsCannotRunAsFormulas()
{
    QFETCH(QString, text);
    QFETCH(QString, cell);
    // The text as a crafted file's patient name, and as a message (the one
    // column that keeps a CR).
    ExportedAnalysis a;
    a.kind = QStringLiteral("bolton");
    a.file = QStringLiteral("ANA.bol");
    a.fields = {{QStringLiteral("bpaciente"), text}};
    a.messages = {text};
    const QList<QStringList> rows = parseCsv(csvHeader(QStringLiteral("bolton")) + csvRow(a));
    QCOMPARE(rows.size(), 2);
    // Where the text holds a CR, the patient cell does not keep it, so it would not equal `cell`;
    // only the messages cell is compared then.
    if (!text.contains(QLatin1Char('\r')))
        QCOMPARE(rows[1][rows[0].indexOf(QStringLiteral("Patient"))], cell);
    QCOMPARE(rows[1][rows[0].indexOf(QStringLiteral("Messages"))], cell);
}

namespace {

// A patient's stage file, the FMA given.
QString writeStage(const QString& folder, const QString& patient, Stage stage, const char* fma)
{
    TweedRecord r = tweedCase(false);
    r.patient = patient;
    r.entries[0] = QLatin1String(fma);
    QDir().mkpath(folder);
    // stageSuffix gives the hyphen, stage word and suffix, so MARIA with Stage::Final gives
    // MARIA-FINAL.twe, the name used later in progressOfAFolder.
    const QString path = QDir(folder).filePath(patient + stageSuffix(stage));
    QFile f(path);
    // The helper returns a value, which QVERIFY cannot be used in, so a failed write aborts the
    // whole run with qFatal instead of going on with a missing file.
    if (!f.open(QIODevice::WriteOnly) || f.write(r.toBytes()) != TweedRecord::kSize)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A stage file for each stage given, with its FMA.
void writeStages(const QString& folder, const QString& patient,
                 std::initializer_list<std::pair<Stage, const char*>> stages)
{
    // This writes one file for each stage given, in the order listed; the output's stage order
    // does not depend on it.
    for (const auto& [stage, fma] : stages)
        writeStage(folder, patient, stage, fma);
}

Run exportProgress(const QStringList& args)
{
    return exportTool(QStringList{QStringLiteral("--progress")} + args);
}

QJsonArray jsonOf(const QByteArray& out)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(out, &error);
    // Bad JSON only gives a warning, and the empty array returned makes the later checks fail on
    // counts instead.
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        qWarning("not a JSON array: %s", qPrintable(error.errorString()));
    return doc.array();
}

// One patient's object in the JSON of --progress.
struct Compared {
    QJsonObject json;

    QString patient() const { return json.value("patient").toString(); }
    QJsonArray stages() const { return json.value("stages").toArray(); }
    QJsonArray rows() const { return json.value("rows").toArray(); }
    // The first row, FMA: its values by stage and its change.
    QJsonObject fma() const { return rows()[0].toObject(); }
    QJsonObject fmaValues() const { return fma().value("values").toObject(); }
    QString fmaChange() const { return fma().value("change").toString(); }
};

// The patients compared, in the order written.
QList<Compared> comparedPatients(const Run& run)
{
    QList<Compared> patients;
    // This keeps the array's order, so each index matches the tool's patient order.
    for (const QJsonValue& patient : jsonOf(run.out))
        patients.append({patient.toObject()});
    return patients;
}

QStringList namesOf(const QList<Compared>& patients)
{
    QStringList names;
    for (const Compared& p : patients)
        names << p.patient();
    return names;
}

// progress.csv as written to `folder`.
QList<QStringList> progressCsv(const QString& folder)
{
    // This reads the spreadsheet through parseCsv, which drops the byte-order mark and any text
    // after the last CR LF.
    return parseCsv(readFileBytes(QDir(folder).filePath(QStringLiteral("progress.csv"))));
}

}  // namespace

void ExportTest::progressOfAFolder()
{
    QTemporaryDir dir;
    const QString analyses = dir.filePath(QStringLiteral("Analyses"));
    // The stages are written out of order, and the output lists them in stage order all the same.
    writeStages(analyses, QStringLiteral("MARIA"), {{Stage::Final, "23.0"}, {Stage::PreTx, "25.0"}});
    writeStages(analyses, QStringLiteral("ANA"),
                {{Stage::PreTx, "31.0"}, {Stage::Progress, "29.5"}, {Stage::Final, "28.0"}, {Stage::PostTx, "28.5"}});
    // Another patient, whose name differs only in case, with one stage.
    writeStage(analyses, QStringLiteral("Maria"), Stage::Progress, "20.0");
    // A file named again beside its folder is still one stage.
    const Run run = exportProgress({analyses, QDir(analyses).filePath(QStringLiteral("MARIA-FINAL.twe"))});
    QCOMPARE(run.exitCode, 0);
    // A patient with a single stage is named and passed over, and the run still exits with 0.
    QVERIFY2(run.err.contains("Maria: only one stage (PROGRESS); skipped"), run.err.constData());

    const QList<Compared> patients = comparedPatients(run);
    QCOMPARE(namesOf(patients), (QStringList{"ANA", "MARIA"}));
    const Compared& ana = patients[0];
    const Compared& maria = patients[1];
    // The stage order is PRE-TX, PROGRESS, FINAL, POST-TX, whatever order the files were written
    // in.
    QCOMPARE(ana.stages(), (QJsonArray{"PRE-TX", "PROGRESS", "FINAL", "POST-TX"}));
    QCOMPARE(maria.stages(), (QJsonArray{"PRE-TX", "FINAL"}));
    // The "problems" key is present only when some stage could not be read.
    QVERIFY(!maria.json.contains("problems"));

    // The rows in the table's order, by the Tweed tab's control names.
    const QJsonArray rows = maria.rows();
    QCOMPARE(rows.size(), progressRows().size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        QCOMPARE(rows[i].toObject().value("name").toString(), QLatin1String(progressRows()[i].control));
    QCOMPARE(maria.fmaValues(), (QJsonObject{{"PRE-TX", "25.0"}, {"FINAL", "23.0"}}));
    // The change is the last stage minus the first: 23.0 − 25.0 = −2.0.
    QCOMPARE(maria.fmaChange(), QStringLiteral("-2.0"));
    // ANA's last stage is POST-TX, 28.5 − 31.0 = −2.5, not FINAL's 28.0.
    QCOMPARE(ana.fmaChange(), QStringLiteral("-2.5"));
    // Exactly what the core compares, row by row.
    const TweedProgress core = compareStages(
        QStringLiteral("MARIA"), {readProgressStage(QDir(analyses).filePath(QStringLiteral("MARIA-PRE-TX.twe"))),
                                  readProgressStage(QDir(analyses).filePath(QStringLiteral("MARIA-FINAL.twe")))});
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QJsonObject row = rows[i].toObject();
        // values[1] is MARIA's FINAL column, the second of the two stages passed to compareStages.
        QCOMPARE(row.value("values").toObject().value("FINAL").toString(), core.rows[i].values[1]);
        QCOMPARE(row.value("change").toString(), core.rows[i].change);
    }
}

void ExportTest::progressReadsNamesAsOpenDoes()
{
    // Each name is the stage OPEN would open it as: a stage word in lower
    // case is no stage word (the name is another patient's, Pre-TX), a name
    // without one is Pre-TX, and a suffix in capitals is taken all the same.
    QTemporaryDir dir;
    const QDir analyses(dir.filePath(QStringLiteral("Analyses")));
    auto put = [&](const char* name, Stage stage, const char* fma) {
        // The file is written as TEMP and then renamed, so only the new name decides the patient
        // and stage; the record is the same apart from its FMA.
        const QString written = writeStage(analyses.path(), QStringLiteral("TEMP"), stage, fma);
        QVERIFY(QFile::rename(written, analyses.filePath(QLatin1String(name))));
    };
    put("ROSA-PRE-TX.twe", Stage::PreTx, "25.0");
    // The lower-case word is no stage word, so this is patient "ROSA-progress" at PRE-TX, alone,
    // and passed over.
    put("ROSA-progress.twe", Stage::Progress, "24.0");
    // The capital suffix is taken, so ROSA has PRE-TX and FINAL.
    put("ROSA-FINAL.TWE", Stage::Final, "23.0");
    // A name without a stage word is PRE-TX.
    put("LIA.twe", Stage::PreTx, "30.0");
    put("LIA-POST-TX.twe", Stage::PostTx, "27.5");
    const Run run = exportProgress({analyses.path()});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains("ROSA-progress: only one stage (PRE-TX); skipped"), run.err.constData());
    const QList<Compared> patients = comparedPatients(run);
    QCOMPARE(namesOf(patients), (QStringList{"LIA", "ROSA"}));
    QCOMPARE(patients[0].stages(), (QJsonArray{"PRE-TX", "POST-TX"}));
    QCOMPARE(patients[1].stages(), (QJsonArray{"PRE-TX", "FINAL"}));
    // ROSA's change is FINAL minus PRE-TX: 23.0 − 25.0 = −2.0.
    QCOMPARE(patients[1].fmaChange(), QStringLiteral("-2.0"));
}

void ExportTest::progressRefusesTwoFilesOfOneStage()
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a"));
    const QString b = dir.filePath(QStringLiteral("b"));
    writeStages(a, QStringLiteral("MARIA"), {{Stage::PreTx, "25.0"}, {Stage::Final, "23.0"}});
    // MARIA's PRE-TX now exists in both folders, and the tool cannot choose between them.
    writeStage(b, QStringLiteral("MARIA"), Stage::PreTx, "26.0");
    writeStages(b, QStringLiteral("ANA"), {{Stage::PreTx, "26.0"}, {Stage::PostTx, "24.0"}});
    const Run run = exportProgress({a, b});
    // Both paths are named, MARIA is left out entirely, and the run exits with 1, yet ANA is still
    // compared.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QDir(a).filePath(QStringLiteral("MARIA-PRE-TX.twe")).toUtf8()), run.err.constData());
    QVERIFY(run.err.contains(QDir(b).filePath(QStringLiteral("MARIA-PRE-TX.twe")).toUtf8()));
    QVERIFY(run.err.contains("MARIA skipped"));
    QCOMPARE(namesOf(comparedPatients(run)), QStringList{"ANA"});
}

void ExportTest::progressWithAStageCutShort()
{
    QTemporaryDir dir;
    writeStages(dir.path(), QStringLiteral("ANA"),
                {{Stage::PreTx, "31.0"}, {Stage::Progress, "29.5"}, {Stage::Final, "28.0"}});
    // Cut to 120 bytes, short of the 199 that a record needs.
    QVERIFY(QFile(dir.filePath(QStringLiteral("ANA-PROGRESS.twe"))).resize(120));
    const Run run = exportProgress({dir.path()});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("ANA-PROGRESS.twe"), run.err.constData());
    const Compared ana = comparedPatients(run).value(0);
    // The stage that cannot be read is still listed among the stages.
    QCOMPARE(ana.stages(), (QJsonArray{"PRE-TX", "PROGRESS", "FINAL"}));
    // Its reason is kept under its stage word in "problems".
    QVERIFY(!ana.json.value("problems").toObject().value("PROGRESS").toString().isEmpty());
    QCOMPARE(ana.fmaValues(), (QJsonObject{{"PRE-TX", "31.0"}, {"FINAL", "28.0"}}));
    // The change uses only the stages that have values: 28.0 − 31.0 = −3.0.
    QCOMPARE(ana.fmaChange(), QStringLiteral("-3.0"));

    // A patient whose one stage cannot be read is named with the reason and
    // fails the run; one whose one stage reads is passed over as before.
    QTemporaryDir lone;
    writeStage(lone.path(), QStringLiteral("BIA"), Stage::PreTx, "31.0");
    QVERIFY(QFile(writeStage(lone.path(), QStringLiteral("CAU"), Stage::Final, "28.0")).resize(120));
    const Run alone = exportProgress({lone.path()});
    QCOMPARE(alone.exitCode, 1);
    // CAU's only stage cannot be read, so the run names the file and fails, instead of passing CAU
    // over as a one-stage patient.
    QVERIFY2(alone.err.contains("CAU-FINAL.twe") && !alone.err.contains("CAU: only one stage"), alone.err.constData());
    QVERIFY2(alone.err.contains("BIA: only one stage (PRE-TX); skipped"), alone.err.constData());

    // The spreadsheet's change heading says which stages it compares once
    // the last stage has none; patients that compare different stages are
    // told apart by the rule.
    QTemporaryDir other;
    writeStage(other.path(), QStringLiteral("ANA"), Stage::PreTx, "31.0");
    writeStage(other.path(), QStringLiteral("ANA"), Stage::Progress, "29.5");
    // ANA's last stage, FINAL, is cut short, so its change can only compare PROGRESS with PRE-TX.
    QVERIFY(QFile(writeStage(other.path(), QStringLiteral("ANA"), Stage::Final, "28.0")).resize(120));
    QTemporaryDir out;
    const QString csv = out.path();
    const auto heading = [&] {
        // The exit code is not checked: the stage cut short makes it 1, and the spreadsheet is
        // still written.
        exportTool({QStringLiteral("--progress"), QStringLiteral("--csv"), csv, other.path()});
        // The header's index 7 is the change column, after Patient, Row, Measurement and the four
        // stages.
        return parseCsv(readFileBytes(QDir(csv).filePath(QStringLiteral("progress.csv")))).value(0).value(7);
    };
    QCOMPARE(heading(), QStringLiteral("Change (PROGRESS \u2212 PRE-TX)"));
    // The stage cut short carries its reason where its values would be.
    const QStringList fmaRow = parseCsv(readFileBytes(QDir(csv).filePath(QStringLiteral("progress.csv")))).value(1);
    // Index 3 through 6 are the four stage columns: the FINAL cell holds the read error, and
    // POST-TX, which has no file, is empty.
    QCOMPARE(fmaRow.mid(3, 4), (QStringList{"31.0", "29.5", "the file is shorter than 199 bytes (it has 120)", ""}));
    writeStage(other.path(), QStringLiteral("BIA"), Stage::PreTx, "31.0");
    writeStage(other.path(), QStringLiteral("BIA"), Stage::Final, "28.0");
    // BIA compares FINAL with PRE-TX while ANA compares PROGRESS with PRE-TX, so no one pair of
    // stages fits the heading, and the general rule is given instead.
    QCOMPARE(heading(), QStringLiteral("Change (last \u2212 first stage with values)"));
}

void ExportTest::progressSpreadsheetAndReports()
{
    QTemporaryDir dir;
    const QString analyses = dir.filePath(QStringLiteral("Analyses"));
    // The name starts with a letter, so its "=HYPERLINK" inside does not get the apostrophe that a
    // leading '=' would.
    writeStages(analyses, QStringLiteral("ANA, \"=HYPERLINK\""), {{Stage::PreTx, "25.0"}, {Stage::PostTx, "27.5"}});
    copyData(dir.filePath(QStringLiteral("data")));
    const QString csv = dir.filePath(QStringLiteral("csv"));
    QCOMPARE(exportProgress({QStringLiteral("--csv"), csv, analyses}).exitCode, 0);
    // The file starts with the UTF-8 byte-order mark and then the header's first heading.
    QVERIFY(readFileBytes(QDir(csv).filePath(QStringLiteral("progress.csv"))).startsWith("\xEF\xBB\xBFPatient,"));
    const QList<QStringList> rows = progressCsv(csv);
    // A header plus one row for each progress measurement, for the one patient.
    QCOMPARE(rows.size(), 1 + progressRows().size());
    QCOMPARE(rows[0], (QStringList{"Patient", "Row", "Measurement", "PRE-TX", "PROGRESS", "FINAL", "POST-TX", "Change"}));
    // PROGRESS and FINAL have no files, so they are empty, and the change 27.5 − 25.0 is shown
    // with an explicit plus sign.
    QCOMPARE(rows[1], (QStringList{"ANA, \"=HYPERLINK\"", "twfma", "FMA", "25.0", "", "", "27.5", "+2.5"}));

    // The reports, written to `folder`.
    const auto reports = [&](const QString& folder) {
        return exportProgress({QStringLiteral("--pdf"), folder, QStringLiteral("--data"),
                               dir.filePath(QStringLiteral("data")), analyses});
    };
    const QString pdf = dir.filePath(QStringLiteral("pdf"));
    QCOMPARE(reports(pdf).exitCode, 0);
    // The report's file name is the patient's name followed by " - Treatment Progress.pdf", comma
    // and quotes included.
    const QByteArray report = readFileBytes(QDir(pdf).filePath(QStringLiteral("ANA, \"=HYPERLINK\" - Treatment Progress.pdf")));
    QVERIFY(report.startsWith("%PDF"));
    // The PDF's title uses an em dash where the file name uses a hyphen.
    QCOMPARE(vel::test::pdfTitle(report), QStringLiteral("ANA, \"=HYPERLINK\" \u2014 Treatment Progress"));

    // Two patients whose names differ only in case, one of them hidden: two
    // reports a case-blind disk keeps apart, neither hidden.
    for (const QString& patient : {QStringLiteral(".Maria"), QStringLiteral(".MARIA")})
        writeStages(analyses, patient, {{Stage::PreTx, "25.0"}, {Stage::Final, "23.0"}});
    const QString more = dir.filePath(QStringLiteral("more"));
    const Run two = reports(more);
    QCOMPARE(two.exitCode, 0);
    // The leading dots are dropped, and the two names then differ only in case, so .MARIA keeps
    // the plain name and .Maria gets " (2)".
    QCOMPARE(QDir(more).entryList(QDir::Files, QDir::Name),
             (QStringList{"ANA, \"=HYPERLINK\" - Treatment Progress.pdf", "MARIA - Treatment Progress.pdf",
                          "Maria - Treatment Progress (2).pdf"}));
    QVERIFY2(two.err.contains(".Maria: the report is Maria - Treatment Progress (2).pdf"), two.err.constData());
    // One output at a time.
    QCOMPARE(exportProgress({QStringLiteral("--json"), QStringLiteral("--pdf"), pdf, analyses}).exitCode, 2);
}

void ExportTest::progressOfNumbersAFileCanHold()
{
    // FMA as a crafted or damaged file may hold it: the texts as the Tweed
    // tab shows them, and no change made up from one that is no number.
    QTemporaryDir dir;
    const QString analyses = dir.filePath(QStringLiteral("Analyses"));
    writeStages(analyses, QStringLiteral("ANA"),
                {{Stage::PreTx, "25.0"}, {Stage::Progress, "nan"}, {Stage::Final, "1e308"}, {Stage::PostTx, "inf"}});
    writeStages(analyses, QStringLiteral("BIA"), {{Stage::PreTx, "25.0"}, {Stage::Final, "1e308"}});
    const Run run = exportProgress({analyses});
    QCOMPARE(run.exitCode, 0);
    const QList<Compared> patients = comparedPatients(run);
    QCOMPARE(patients.size(), 2);
    QCOMPARE(patients[0].fmaValues(),
             (QJsonObject{{"PRE-TX", "25.0"}, {"PROGRESS", "nan"}, {"FINAL", "1e308"}, {"POST-TX", "inf"}}));
    // ANA's last stage holds "inf", so no change is given.
    QCOMPARE(patients[0].fmaChange(), QString());
    // A number however large: its whole difference, as data.
    const QString bia = patients[1].fmaChange();
    // The whole difference 1e308 − 25.0 is written out: the plus sign, the 309 integer digits of
    // the double, and ".0" make 312 characters.
    QVERIFY2(bia.startsWith(QStringLiteral("+1000000000000000010979063629")) && bia.endsWith(QStringLiteral("336.0"))
                 && bia.size() == 312,
             qPrintable(bia));
    // A plain decimal number only: an optional sign, digits and an optional fraction, so no
    // exponent, nan or inf can pass.
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9]+(\\.[0-9]+)?$"));
    for (const Compared& patient : patients) {
        for (const QJsonValue& row : patient.rows()) {
            const QString change = row.toObject().value("change").toString();
            QVERIFY2(change.isEmpty() || number.match(change).hasMatch(), qPrintable(change));
        }
    }

    const QString csv = dir.filePath(QStringLiteral("csv"));
    QCOMPARE(exportProgress({QStringLiteral("--csv"), csv, analyses}).exitCode, 0);
    const QList<QStringList> rows = progressCsv(csv);
    QCOMPARE(rows[1], (QStringList{"ANA", "twfma", "FMA", "25.0", "nan", "1e308", "inf", ""}));
    // BIA's FMA row follows the header and all of ANA's rows.
    const qsizetype biaFma = 1 + progressRows().size();
    QCOMPARE(rows[biaFma].mid(0, 3), (QStringList{"BIA", "twfma", "FMA"}));
    // The spreadsheet holds the same long change text as the JSON.
    QCOMPARE(rows[biaFma].constLast(), bia);
    for (const QStringList& r : rows.mid(1))
        QVERIFY2(r.constLast().isEmpty() || number.match(r.constLast()).hasMatch(), qPrintable(r.join(',')));
}

// The main function creates a QCoreApplication without a GUI, since these tests only start
// processes and read files.
QTEST_GUILESS_MAIN(ExportTest)
#include "tst_export.moc"
