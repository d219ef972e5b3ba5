/*
 * Tests the Patients list. PatientsModel scans the Analyses folder of a working folder and groups
 * Tweed (.twe, one file per stage), Bolton (.bol), outline (.otl) and history (.pln) files into
 * one row per patient name, marking each file cell absent, readable or unreadable with a reason.
 * Folder fills a temporary Analyses folder with real files and set modification times, and the
 * shared mixed_ folder, built once in initTestCase, holds odd cases such as a FIFO, a dangling
 * link and a name that is not UTF-8. PatientsFilter and PatientsWindow are then checked for
 * accent-blind filtering, sorting, opening by mouse and keyboard, and following the folder through
 * a file system watcher. Unprivileged and openable let a run as root see permissions as another
 * user would.
 */
#include "bolton/boltonfile.h"
#include "common/fileio.h"
#include "notes/notefiles.h"
#include "patients/patientindex.h"
#include "patients/patientswindow.h"
#include "support/fakes.h"
#include "tweed/tweedfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vel;

namespace {

using Model = PatientsModel;

// Default modification time for each file Folder writes. Readable cells' tooltips are expected to
// show it as "saved 2024-03-04 09:15", and Newest values are computed from it.
const QDateTime kMonday = QDateTime(QDate(2024, 3, 4), QTime(9, 15));

// A working folder with its Analyses folder, filled with real files.
struct Folder {
    QTemporaryDir dir;
    // Every Folder starts with an empty Analyses folder inside its temporary directory;
    // WorkingFolder is given the directory above it.
    Folder() { QDir(dir.path()).mkdir(QStringLiteral("Analyses")); }
    WorkingFolder folder() const { return WorkingFolder(dir.path()); }
    QString path(const QString& name) const { return QDir(dir.filePath(QStringLiteral("Analyses"))).filePath(name); }

    // Writes the bytes and sets the modification time. Any failure stops the whole run with
    // qFatal, since later checks depend on exact files and times. Returns the full path, which
    // tests compare against PathRole.
    QString write(const QString& name, const QByteArray& bytes, const QDateTime& modified = kMonday) const
    {
        const QString p = path(name);
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush()
            || !f.setFileTime(modified, QFileDevice::FileModificationTime))
            qFatal("cannot write %s", qPrintable(p));
        return p;
    }
    // The file name is the patient plus the stage's suffix; the record carries the name and an
    // age.
    QString tweed(const QString& patient, Stage stage, const QDateTime& modified = kMonday) const
    {
        TweedRecord r;
        r.patient = patient;
        r.age = QStringLiteral("12");
        return write(patient + stageSuffix(stage), r.toBytes(), modified);
    }
    QString bolton(const QString& patient, const QDateTime& modified = kMonday) const
    {
        BoltonRecord r;
        r.patient = patient;
        return write(patient + QStringLiteral(".bol"), r.toBytes(), modified);
    }
    QString outline(const QString& patient, const QDateTime& modified = kMonday) const
    {
        // A name line and one memo line, written with encodeLines as the outline tab writes them.
        return write(patient + QStringLiteral(".otl"), encodeLines({patient, QStringLiteral("Extract 14, 24.")}),
                     modified);
    }
    QString history(const QString& patient, const QDateTime& modified = kMonday) const
    {
        // A history in the saved shape: name, date, empty line, one text line, and a separator of
        // kHistorySeparatorLength hyphens.
        return write(patient + QStringLiteral(".pln"),
                     encodeLines({patient, QStringLiteral("04/03/2024"), QString(), QStringLiteral("Bands placed."),
                                  QString(kHistorySeparatorLength, QLatin1Char('-'))}),
                     modified);
    }
};

// The seven file cells of a row: R readable, U unreadable, - absent.
QString marks(const Model& model, int row)
{
    // Walks the seven file columns from PreTxColumn to HistoryColumn through StateRole. For
    // example, "----R--" is a readable Bolton file alone and "-U-----" an unreadable PROGRESS
    // file; any state other than Readable or Unreadable shows as '-'.
    QString s;
    for (int c = Model::PreTxColumn; c <= Model::HistoryColumn; ++c) {
        const int state = model.index(row, c).data(Model::StateRole).toInt();
        s += state == Model::Readable ? QLatin1Char('R') : state == Model::Unreadable ? QLatin1Char('U') : QLatin1Char('-');
    }
    return s;
}

// PatientColumn text of every row in the model's current order, so filters and sorts can be
// compared as plain lists.
QStringList shownNames(const QAbstractItemModel& m)
{
    QStringList names;
    for (int r = 0; r < m.rowCount(); ++r)
        names << m.index(r, Model::PatientColumn).data().toString();
    return names;
}

// Reads the files as a user without special rights would: as root, whom no
// permission stops, through the file system's own user id, which the kernel
// checks without root's override.
class Unprivileged {
public:
    // Changes only the file system ids, not the real or effective ones, and only when running as
    // root; otherwise permissions already apply and nothing changes.
    Unprivileged()
    {
        if (::geteuid() != 0)
            return;
        ::setfsgid(65534);
        ::setfsuid(65534);
        // Remembers the switch, so the destructor restores ids only when they were changed.
        changed_ = true;
    }
    // Puts the file system user and group back to 0, in the reverse order of the constructor.
    ~Unprivileged()
    {
        if (changed_) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }
    // Not copyable, so each switch has one owner and is restored once.
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

private:
    bool changed_ = false;
};

// Whether a file can be opened for reading, as the list would open it.
bool openable(const QString& path)
{
    // The ids are switched only for the open call. O_NONBLOCK keeps a FIFO from waiting for a
    // writer, and the descriptor is closed at once because only the success of open matters.
    const Unprivileged user;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

}  // namespace

// The shared mixed folder and model are built in initTestCase and read by
// everyPatientFileIsListed; the other tests make their own Folder so they can change files freely.
class PatientsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    // The list.
    void everyPatientFileIsListed_data();
    void everyPatientFileIsListed();
    void unrelatedFilesAreIgnored();
    void patientAndNewestOpenTheNewestReadableFile();
    void aMissingFolderIsAMessage();
    void namesThatOnlyLookAlikeAreBothListed();
    void aRefreshReadsOnlyTheFilesThatChanged();
    void tenThousandFiles();

    // Finding and sorting.
    void foldIgnoresAccentsAndCase_data();
    void foldIgnoresAccentsAndCase();
    void filterMatchesNamesAsTyped_data();
    void filterMatchesNamesAsTyped();
    void sortsByEveryColumn_data();
    void sortsByEveryColumn();

    // The window.
    void newestSortsNewestFirstOnItsFirstClick();
    void typingInTheFilterNarrowsTheList();
    void openingACellAsksForItsFile();
    void downFromTheFilterEntersTheList();
    void refreshKeepsFilterSortingAndSelection();
    void theFolderIsWatchedWhileTheWindowIsUp();
    void theListFollowsAnalysesRenamedOrReplaced();

    void cleanupTestCase();

private:
    Folder mixed_;
    // Parented to the test object, so it lives as long as the object does.
    Model* mixedModel_ = nullptr;
    // Set by initTestCase when the FIFO and the non-UTF-8 name could be made; the matching rows
    // are skipped otherwise.
    bool fifo_ = false;
    bool badName_ = false;
};

// Fills mixed_ with the cases everyPatientFileIsListed checks row by row, then reads them once.
// Steps that can fail on some systems record their result in fifo_ and badName_ instead of
// stopping the run.
void PatientsTest::initTestCase()
{
    const Folder& f = mixed_;
    for (const Stage s : {Stage::PreTx, Stage::Progress, Stage::Final, Stage::PostTx})
        f.tweed(QStringLiteral("MARIA SILVA"), s);
    f.bolton(QStringLiteral("MARIA SILVA"));
    f.outline(QStringLiteral("MARIA SILVA"));
    f.history(QStringLiteral("MARIA SILVA"));
    f.bolton(QString::fromUtf8("JOÃO PEREIRA"));
    f.outline(QStringLiteral("ANA COSTA"));
    f.history(QStringLiteral("ANA COSTA"));
    // 10 bytes is too short for a Tweed record, so the PROGRESS cell is unreadable; the row's
    // reason quotes the required length.
    f.write(QStringLiteral("SHORT-PROGRESS.twe"), QByteArray(10, '\0'));
    // One byte short of a Bolton record, the boundary case.
    f.write(QStringLiteral("SHORT BOLTON.bol"), QByteArray(BoltonRecord::kSize - 1, '\0'));
    // A folder named like a Bolton file is listed as an unreadable Bolton cell, not skipped.
    QDir().mkdir(f.path(QStringLiteral("FOLDER.bol")));
    // mkfifo may fail on some file systems; its result decides whether the PIPE row runs.
    fifo_ = ::mkfifo(QFile::encodeName(f.path(QStringLiteral("PIPE.otl"))).constData(), 0600) == 0;
    f.bolton(QString::fromUtf8("ZHĀNG 张伟"));
    f.tweed(QStringLiteral("MARIA"), Stage::PreTx);
    f.tweed(QStringLiteral("Maria"), Stage::Final);
    // Renamed by hand: the Tweed tab would take it for a FINAL analysis.
    f.write(QStringLiteral("OLD-FINAL-PRE-TX.twe"), TweedRecord().toBytes());
    // A symbolic link to a target that does not exist, listed with the "No such file" reason.
    QFile::link(f.path(QStringLiteral("nowhere")), f.path(QStringLiteral("GONE.pln")));
    // Mode 0 makes it unreadable for anyone but root.
    f.write(QStringLiteral("LOCKED.pln"), encodeLines({QStringLiteral("LOCKED")}));
    ::chmod(QFile::encodeName(f.path(QStringLiteral("LOCKED.pln"))).constData(), 0);
    // A name in Windows-1252 bytes, as copied from an old disk: not UTF-8.
    const QByteArray raw = QFile::encodeName(f.path(QString())) + "/\xC9LIO.bol";
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        const QByteArray bytes = BoltonRecord().toBytes();
        badName_ = ::write(fd, bytes.constData(), bytes.size()) == bytes.size();
        ::close(fd);
    }

    // One refresh reads everything; everyPatientFileIsListed only queries the model afterwards.
    mixedModel_ = new Model(f.folder(), this);
    mixedModel_->refresh();
}

// Qt cannot name the file that is not UTF-8 to remove it.
void PatientsTest::cleanupTestCase()
{
    ::unlink((QFile::encodeName(mixed_.path(QString())) + "/\xC9LIO.bol").constData());
}

// Each row: the patient as displayed, the seven marks, and text the unreadable cell's tooltip must
// contain.
void PatientsTest::everyPatientFileIsListed_data()
{
    QTest::addColumn<QString>("patient");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QString>("reason");  // of the unreadable file, if any

    QTest::newRow("all four stages and every note") << "MARIA SILVA" << "RRRRRRR" << "";
    QTest::newRow("Bolton only") << QString::fromUtf8("JOÃO PEREIRA") << "----R--" << "";
    QTest::newRow("notes only") << "ANA COSTA" << "-----RR" << "";
    // SHORT-PROGRESS.twe is listed as patient SHORT, with the stage taken from the suffix.
    QTest::newRow("Tweed file too short") << "SHORT" << "-U-----" << "shorter than 199 bytes (it has 10)";
    QTest::newRow("Bolton file one byte short") << "SHORT BOLTON" << "----U--" << "shorter than 219 bytes (it has 218)";
    QTest::newRow("a folder named like a file") << "FOLDER" << "----U--" << "this is a folder, not a file";
    QTest::newRow("a FIFO, never waited on") << "PIPE" << "-----U-" << "not an ordinary file";
    QTest::newRow("outside Windows-1252") << QString::fromUtf8("ZHĀNG 张伟") << "----R--" << "";
    QTest::newRow("capitals") << "MARIA" << "R------" << "";
    QTest::newRow("same name, other case") << "Maria" << "--R----" << "";
    // OLD-FINAL-PRE-TX.twe is listed as OLD in the FINAL column, as OPEN reads the name, though it
    // ends in -PRE-TX.
    QTest::newRow("a name that holds another stage") << "OLD" << "--R----" << "";
    QTest::newRow("a link to nothing") << "GONE" << "------U" << "No such file";
    QTest::newRow("no permission") << "LOCKED" << "------U" << "Permission denied";
    QTest::newRow("a name that is not UTF-8") << QString::fromUtf8("ÉLIO") << "----U--" << "not valid text";
}

// For each file column, a present cell's tooltip starts with the file's name and either gives the
// reason it cannot be read or the time it was saved. Its text is a cross or a check mark, and an
// absent cell has neither text nor path.
void PatientsTest::everyPatientFileIsListed()
{
    QFETCH(QString, patient);
    QFETCH(QString, marks);
    QFETCH(QString, reason);
    // Skips only rows whose setup failed or that a run as root would see differently.
    if (patient == QLatin1String("PIPE") && !fifo_)
        QSKIP("cannot make a FIFO in the scratch folder");
    if (patient == QLatin1String("LOCKED") && ::geteuid() == 0)
        QSKIP("running as root, which reads any file whatever its permissions");
    if (patient == QString::fromUtf8("ÉLIO") && !badName_)
        QSKIP("this file system refuses a name that is not UTF-8");

    const Model& m = *mixedModel_;
    const int row = m.rowOf(patient);
    QVERIFY2(row >= 0, qPrintable(patient));
    QCOMPARE(m.index(row, Model::PatientColumn).data().toString(), patient);
    QCOMPARE(::marks(m, row), marks);
    const QString analyses = mixed_.path(QString());
    for (int c = Model::PreTxColumn; c <= Model::HistoryColumn; ++c) {
        const QModelIndex cell = m.index(row, c);
        // Maps the column back to a kind and stage and rebuilds the name the patient's file would
        // have, for the tooltip and path checks.
        const PatientFileName named = fileNameOf(patient, Model::kindOf(c));
        // A name OPEN reads as another stage than its suffix says is listed
        // where OPEN would put it.
        const QString file = patient == QLatin1String("OLD") ? QStringLiteral("OLD-FINAL-PRE-TX.twe")
                                                             : patientFileName(named.patient, named.kind, named.stage);
        const int state = cell.data(Model::StateRole).toInt();
        // Text is empty exactly when the state is Absent.
        QCOMPARE(cell.data().toString().isEmpty(), state == Model::Absent);
        if (state == Model::Absent) {
            QVERIFY(cell.data(Model::PathRole).toString().isEmpty());
            continue;
        }
        const QString tip = cell.data(Qt::ToolTipRole).toString();
        QVERIFY2(tip.startsWith(file), qPrintable(tip));
        if (state == Model::Unreadable) {
            QVERIFY2(tip.contains(QStringLiteral(" cannot be read: ")) && tip.contains(reason), qPrintable(tip));
            QCOMPARE(cell.data().toString(), QStringLiteral("\u2717"));
        } else {
            QVERIFY2(tip.contains(QStringLiteral("saved 2024-03-04 09:15")), qPrintable(tip));
            QCOMPARE(cell.data().toString(), QStringLiteral("\u2713"));
        }
        // A name that cannot go back to the system has no path to open.
        const QString expected = patient == QString::fromUtf8("ÉLIO") ? QString() : mixed_.path(file);
        QCOMPARE(cell.data(Model::PathRole).toString(), expected);
    }
}

// Only names ending in exactly one of the patient suffixes, with a non-empty patient part that
// does not start with a dot, make rows; a folder without such a suffix is ignored.
void PatientsTest::unrelatedFilesAreIgnored()
{
    Folder f;
    f.bolton(QStringLiteral("KEPT"));
    // Each of these holds a valid Tweed record, so they are ignored by name, not by content: an
    // upper-case .BOL, an extra .bak, an empty patient part, a bare suffix, and names starting
    // with a dot.
    for (const char* name : {"notes.txt", "KEPT.BOL", "KEPT-PRE-TX.twe.bak", "-PRE-TX.twe", ".bol", ".HIDDEN.otl",
                             ".velmora-new-Ab12Cd"})
        f.write(QLatin1String(name), TweedRecord().toBytes());
    QDir().mkdir(f.path(QStringLiteral("Old analyses")));
    // Names OPEN takes for a Tweed file are listed as OPEN reads them: a
    // stage word it does not know is part of the patient's name, and no
    // stage word is Pre-TX.
    for (const char* name : {"KEPT.twe", "KEPT-pre-tx.twe", "KEPT-PRE_TX.twe"})
        f.write(QLatin1String(name), TweedRecord().toBytes());
    // Three rows: KEPT from KEPT.bol and KEPT.twe (no stage word, so PRE-TX), and two names whose
    // stage words OPEN does not recognise, each with a PRE-TX file.
    Model m(f.folder());
    m.refresh();
    QCOMPARE(shownNames(m), (QStringList{"KEPT", "KEPT-pre-tx", "KEPT-PRE_TX"}));
    QCOMPARE(marks(m, 0), QStringLiteral("R---R--"));
    QCOMPARE(marks(m, 1), QStringLiteral("R------"));
    // None of the ignored files counts as unreadable, and the folder itself raises no problem.
    QCOMPARE(m.unreadableCount(), 0);
    QVERIFY(m.folderProblem().isEmpty());
}

// The Patient and Newest cells point at the newest readable file, not the newest file: ROSA's
// damaged Bolton file at +60 days is passed over for the FINAL at +30.
void PatientsTest::patientAndNewestOpenTheNewestReadableFile()
{
    Folder f;
    f.tweed(QStringLiteral("ROSA"), Stage::PreTx, kMonday);
    const QString final = f.tweed(QStringLiteral("ROSA"), Stage::Final, kMonday.addDays(30));
    f.outline(QStringLiteral("ROSA"), kMonday.addDays(2));
    // Newer still, but it would not open.
    f.write(QStringLiteral("ROSA.bol"), "damaged", kMonday.addDays(60));
    f.write(QStringLiteral("LUIS.bol"), "damaged");

    Model m(f.folder());
    m.refresh();
    QCOMPARE(shownNames(m), (QStringList{"LUIS", "ROSA"}));
    // Both damaged Bolton files count as unreadable.
    QCOMPARE(m.unreadableCount(), 2);
    const int rosa = m.rowOf(QStringLiteral("ROSA"));
    for (const int c : {int(Model::PatientColumn), int(Model::NewestColumn)})
        QCOMPARE(m.index(rosa, c).data(Model::PathRole).toString(), final);
    // kMonday plus 30 days is 3 April 2024 at 9:15; the sort role is that time in milliseconds,
    // not the text.
    QCOMPARE(m.index(rosa, Model::NewestColumn).data().toString(), QStringLiteral("2024-04-03 09:15"));
    QCOMPARE(m.index(rosa, Model::NewestColumn).data(Model::SortRole).toLongLong(),
             kMonday.addDays(30).toMSecsSinceEpoch());

    // LUIS has no readable file, so Patient and Newest offer no path and Newest is blank, while
    // the Bolton cell itself still has its path.
    const int luis = m.rowOf(QStringLiteral("LUIS"));
    for (const int c : {int(Model::PatientColumn), int(Model::NewestColumn)})
        QVERIFY(m.index(luis, c).data(Model::PathRole).toString().isEmpty());
    QVERIFY(m.index(luis, Model::NewestColumn).data().toString().isEmpty());
    QCOMPARE(m.index(luis, Model::BoltonColumn).data(Model::PathRole).toString(), f.path(QStringLiteral("LUIS.bol")));
}

// A missing Analyses folder, or a file in its place, gives no rows and a message from
// folderProblem. The window shows that message in its count label, and once the folder exists a
// refresh shows the empty-folder text.
void PatientsTest::aMissingFolderIsAMessage()
{
    QTemporaryDir root;
    // Braces rather than parentheses, so the line declares a model and not a function.
    Model m{WorkingFolder(root.path())};
    m.refresh();
    QCOMPARE(m.rowCount(), 0);
    QVERIFY2(m.folderProblem().contains(QStringLiteral("no folder named \"Analyses\"")), qPrintable(m.folderProblem()));

    QFile file(QDir(root.path()).filePath(QStringLiteral("Analyses")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    m.refresh();
    QCOMPARE(m.rowCount(), 0);
    QVERIFY2(m.folderProblem().contains(QStringLiteral("is a file, not a folder")), qPrintable(m.folderProblem()));

    // Showing the window reads the folder by itself, without a call to refresh.
    PatientsWindow window{WorkingFolder(root.path())};
    window.show();
    QCOMPARE(window.countLabel()->text(), m.folderProblem());
    QCOMPARE(window.view()->model()->rowCount(), 0);

    QVERIFY(file.remove());
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("Analyses")));
    window.refresh();
    QCOMPARE(window.countLabel()->text(), QStringLiteral("No patient files in \"Analyses\" yet"));
}

// Two files whose names display the same but differ on disk get two rows with the same name. Only
// the UTF-8 one can be opened, and rowOf returns that row.
void PatientsTest::namesThatOnlyLookAlikeAreBothListed()
{
    Folder f;
    // ÉLIO's Tweed file in UTF-8 and, copied from an old Windows disk, in
    // Windows-1252 bytes: both show as "ÉLIO-PRE-TX.twe".
    const QString utf8 = f.tweed(QString::fromUtf8("ÉLIO"), Stage::PreTx);
    f.tweed(QString::fromUtf8("ÉLIO"), Stage::Final);
    // Made with a raw byte name; the file system may refuse it, and the test is then skipped.
    const QByteArray raw = QFile::encodeName(f.path(QString())) + "/\xC9LIO-PRE-TX.twe";
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        QSKIP("this file system refuses a name that is not UTF-8");
    const QByteArray bytes = TweedRecord().toBytes();
    // Qt cannot name the file to remove it with the folder.
    const auto remove = qScopeGuard([&] { ::unlink(raw.constData()); });
    const bool written = ::write(fd, bytes.constData(), bytes.size()) == bytes.size();
    ::close(fd);
    QVERIFY(written);
    f.bolton(QStringLiteral("ZECA"));

    PatientsWindow window(f.folder());
    window.show();
    const Model& m = *window.model();
    QCOMPARE(shownNames(m), (QStringList{QString::fromUtf8("ÉLIO"), QString::fromUtf8("ÉLIO"), "ZECA"}));
    QCOMPARE(m.unreadableCount(), 1);
    // The name given by rowOf is the one that opens.
    const int opens = m.rowOf(QString::fromUtf8("ÉLIO"));
    QCOMPARE(marks(m, opens), QStringLiteral("R-R----"));
    QCOMPARE(m.index(opens, Model::PreTxColumn).data(Model::PathRole).toString(), utf8);
    const int other = 1 - opens;
    QCOMPARE(marks(m, other), QStringLiteral("U------"));
    QVERIFY(m.index(other, Model::PreTxColumn).data(Model::PathRole).toString().isEmpty());
    QVERIFY(m.index(other, Model::PreTxColumn).data(Qt::ToolTipRole).toString().contains(QStringLiteral("not valid text")));
    // The count label gives the number of rows and of unreadable files, pointing to the cross mark
    // that unreadable cells show.
    QCOMPARE(window.countLabel()->text(), QStringLiteral("3 patients \u00b7 1 file cannot be read (point at a \u2717 to see why)"));

    // Its stages cannot be opened, so they are not offered side by side.
    auto* progress = window.findChild<QPushButton*>(QStringLiteral("patientsProgress"));
    // The Progress button is enabled only for a row whose stages can be opened. The UTF-8 row,
    // with PRE-TX and FINAL readable, enables it; the other row does not.
    window.view()->setCurrentIndex(window.filter()->mapFromSource(m.index(opens, Model::PatientColumn)));
    QVERIFY(progress->isEnabled());
    window.view()->setCurrentIndex(window.filter()->mapFromSource(m.index(other, Model::PatientColumn)));
    QVERIFY(!progress->isEnabled());
}

// A refresh keeps the earlier result of a readable file whose time, size and identity are
// unchanged, even after it has become unreadable. A file that was replaced, or has a new time or
// size, is read again. The refreshes run as an unprivileged user, so permissions decide what can
// be read.
void PatientsTest::aRefreshReadsOnlyTheFilesThatChanged()
{
    Folder f;
    // Open to another user, every file readable at first but LOCKED's.
    QVERIFY(QFile::setPermissions(f.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                    | QFile::ReadOther | QFile::ExeOther));
    const QString ana = f.history(QStringLiteral("ANA"));
    const QString bruno = f.bolton(QStringLiteral("BRUNO"));
    const QString carla = f.tweed(QStringLiteral("CARLA"), Stage::PreTx);
    const QString eva = f.history(QStringLiteral("EVA"));
    const QString gone = f.bolton(QStringLiteral("GONE"));
    const QString locked = f.outline(QStringLiteral("LOCKED"));
    for (const QString& p : {ana, bruno, carla, eva, gone})
        QVERIFY(QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
    // If another user cannot open ANA, or can open LOCKED, permissions cannot make the difference
    // this test needs.
    if (!openable(ana))
        QSKIP("the scratch folder lies where another user cannot reach it");
    if (openable(locked))
        QSKIP("a file without permissions can still be read here, so no file can be made unreadable");

    Model m(f.folder());
    {
        // The switch ends right after the refresh, so the test's own file changes run with full
        // rights.
        const Unprivileged user;
        m.refresh();
    }
    QCOMPARE(shownNames(m), (QStringList{"ANA", "BRUNO", "CARLA", "EVA", "GONE", "LOCKED"}));
    QCOMPARE(m.unreadableCount(), 1);

    // Every file is now unreadable; ANA is otherwise as it was, the others
    // changed: replaced by a save, its time or its size changed alone.
    replaceFile(bruno, BoltonRecord().toBytes());
    // CARLA keeps its size and content but gets a new time; EVA grows by two bytes but gets its
    // old time back.
    const QDateTime later = kMonday.addDays(1);
    {
        QFile file(carla);
        QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(later, QFileDevice::FileModificationTime));
    }
    {
        QFile file(eva);
        QVERIFY(file.open(QIODevice::Append) && file.write("\r\n") == 2 && file.flush()
                && file.setFileTime(kMonday, QFileDevice::FileModificationTime));
    }
    for (const QString& p : {ana, bruno, carla, eva})
        QVERIFY(QFile::setPermissions(p, QFileDevice::Permissions()));
    // LOCKED readable again, unchanged; GONE removed; DORA saved.
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    // GONE is removed. DORA is a new file that others can read, and LOCKED, unchanged, becomes
    // readable.
    QVERIFY(QFile::remove(gone));
    QVERIFY(QFile::setPermissions(f.bolton(QStringLiteral("DORA")), QFile::ReadOwner | QFile::ReadOther));
    {
        const Unprivileged user;
        m.refresh();
    }
    QCOMPARE(shownNames(m), (QStringList{"ANA", "BRUNO", "CARLA", "DORA", "EVA", "LOCKED"}));
    // ANA is still R, kept from the first read. BRUNO, CARLA and EVA changed and were read again,
    // now U. LOCKED, unreadable before, was read again and is now R.
    const QHash<QString, QString> expected{{"ANA", "------R"}, {"BRUNO", "----U--"}, {"CARLA", "U------"},
                                           {"DORA", "----R--"}, {"EVA", "------U"}, {"LOCKED", "-----R-"}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(marks(m, m.rowOf(it.key())) == it.value(), qPrintable(it.key() + ": " + marks(m, m.rowOf(it.key()))));
    // The new read of CARLA failed on permissions, not on content.
    const QString reason = m.index(m.rowOf(QStringLiteral("CARLA")), Model::PreTxColumn).data(Qt::ToolTipRole).toString();
    QVERIFY2(reason.contains(QStringLiteral("Permission denied")), qPrintable(reason));

    // ANA was not read again: read afresh, it cannot be.
    Model fresh(f.folder());
    {
        const Unprivileged user;
        fresh.refresh();
    }
    // A new model reads ANA now and finds it unreadable, which proves the first model kept its
    // earlier R without reading the file again.
    QCOMPARE(marks(fresh, fresh.rowOf(QStringLiteral("ANA"))), QStringLiteral("------U"));
}

// 2500 patients with four files each, to check row count, order and a few cells at scale.
void PatientsTest::tenThousandFiles()
{
    Folder f;
    const QByteArray tweed = TweedRecord().toBytes();
    const QByteArray bolton = BoltonRecord().toBytes();
    const QByteArray note = encodeLines({QStringLiteral("PATIENT")});
    // Even patients get a PRE-TX file and odd ones PROGRESS, each a minute later than the one
    // before. All get FINAL and Bolton, and patients whose number divides by 3 get a history, the
    // others an outline.
    for (int i = 0; i < 2500; ++i) {
        const QString name = QStringLiteral("PATIENT %1").arg(i, 4, 10, QLatin1Char('0'));
        f.write(name + stageSuffix(i % 2 ? Stage::Progress : Stage::PreTx), tweed, kMonday.addSecs(i * 60));
        f.write(name + stageSuffix(Stage::Final), tweed, kMonday);
        f.write(name + QStringLiteral(".bol"), bolton, kMonday);
        f.write(name + (i % 3 ? QStringLiteral(".otl") : QStringLiteral(".pln")), note, kMonday);
    }
    QCOMPARE(QDir(f.path(QString())).entryList(QDir::Files).size(), 10000);
    Model m(f.folder());
    m.refresh();
    QCOMPARE(m.rowCount(), 2500);
    QCOMPARE(m.unreadableCount(), 0);
    QCOMPARE(m.index(0, Model::PatientColumn).data().toString(), QStringLiteral("PATIENT 0000"));
    const int row = m.rowOf(QStringLiteral("PATIENT 1234"));
    // Names are zero-padded to four digits, so alphabetical order equals numeric order and row
    // 1234 is PATIENT 1234.
    QCOMPARE(row, 1234);
    // 1234 is even (PRE-TX) and 1234 mod 3 is 1 (outline): PRE-TX, FINAL, Bolton, outline.
    QCOMPARE(marks(m, row), QStringLiteral("R-R-RR-"));
    // 1235 is odd (PROGRESS) and 1235 mod 3 is 2 (outline).
    QCOMPARE(marks(m, m.rowOf(QStringLiteral("PATIENT 1235"))), QStringLiteral("-RR-RR-"));
    QCOMPARE(m.index(row, Model::PatientColumn).data(Model::PathRole).toString(),
             f.path(QStringLiteral("PATIENT 1234-PRE-TX.twe")));
    // The last patient's stage file, at kMonday plus 2499 minutes, is its newest, later than the
    // other three at kMonday.
    QCOMPARE(m.index(2499, Model::NewestColumn).data(Model::SortRole).toLongLong(),
             kMonday.addSecs(2499 * 60).toMSecsSinceEpoch());
}

void PatientsTest::foldIgnoresAccentsAndCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("tilde") << QString::fromUtf8("JOÃO") << "joao";
    QTest::newRow("acute") << QString::fromUtf8("MARÍA") << "maria";
    QTest::newRow("cedilla, circumflex") << QString::fromUtf8("CONCEIÇÃO GONÇALVES, ÊNIO") << "conceicao goncalves, enio";
    QTest::newRow("already composed apart") << QString::fromUtf8("Jose\u0301") << "jose";
    QTest::newRow("macron, Chinese") << QString::fromUtf8("ZHĀNG 张伟") << QString::fromUtf8("zhang 张伟");
    QTest::newRow("diaeresis, ring") << QString::fromUtf8("MÜLLER ÅSA") << "muller asa";
    QTest::newRow("empty") << "" << "";
}

void PatientsTest::foldIgnoresAccentsAndCase()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(foldForSearch(text), folded);
}

// The typed text is trimmed and folded like the names, then matched anywhere in the folded name,
// spaces included; an empty filter keeps every row.
void PatientsTest::filterMatchesNamesAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("kept");
    const QString joao = QString::fromUtf8("JOÃO PEREIRA");
    const QString mariaLopez = QString::fromUtf8("MARÍA LÓPEZ");
    QTest::newRow("no accent finds the accented") << "joao" << QStringList{joao};
    // Rows stay in patient order with accents and case ignored, so "Maria" comes before "MARÍA
    // LÓPEZ" and "MARIA SILVA".
    QTest::newRow("accent or not, any case") << "maria" << QStringList{"Maria", mariaLopez, "MARIA SILVA"};
    QTest::newRow("typed with its accent") << QString::fromUtf8("María") << QStringList{"Maria", mariaLopez, "MARIA SILVA"};
    QTest::newRow("inside the name, spaces around") << "  lopez " << QStringList{mariaLopez};
    // "a s" spans the space in "maria silva" but occurs nowhere in "maria lopez".
    QTest::newRow("across the space") << "a s" << QStringList{"MARIA SILVA"};
    QTest::newRow("Chinese") << QString::fromUtf8("张") << QStringList{QString::fromUtf8("ZHĀNG 张伟")};
    QTest::newRow("nothing typed") << ""
                                   << QStringList{joao, "Maria", mariaLopez, "MARIA SILVA", QString::fromUtf8("ZHĀNG 张伟")};
    QTest::newRow("no such name") << "xyz" << QStringList{};
}

// A filter over a freshly read model, sorted by name so the kept rows come in a known order.
void PatientsTest::filterMatchesNamesAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, kept);
    Folder f;
    for (const char* name : {"JOÃO PEREIRA", "MARÍA LÓPEZ", "Maria", "MARIA SILVA", "ZHĀNG 张伟"})
        f.bolton(QString::fromUtf8(name));
    Model m(f.folder());
    m.refresh();
    PatientsFilter filter;
    filter.setSourceModel(&m);
    filter.sort(Model::PatientColumn);
    filter.setFilterText(typed);
    QCOMPARE(shownNames(filter), kept);
}

// Each row names a column, a sort order and the names expected in that order.
void PatientsTest::sortsByEveryColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("names");
    const QString alvaro = QString::fromUtf8("ÁLVARO");
    const QString ze = QString::fromUtf8("ZÉ");
    // Names with accents and case ignored; the same name in two cases in
    // one fixed order.
    QTest::newRow("Patient") << int(Model::PatientColumn) << int(Qt::AscendingOrder)
                             << QStringList{alvaro, "ANA", "BRUNO", "Bruno", ze};
    // Descending reverses the fixed order of BRUNO and Bruno too.
    QTest::newRow("Patient, descending") << int(Model::PatientColumn) << int(Qt::DescendingOrder)
                                         << QStringList{ze, "Bruno", "BRUNO", "ANA", alvaro};
    // None, then unreadable, then present; names in order within each.
    QTest::newRow("PRE-TX") << int(Model::PreTxColumn) << int(Qt::AscendingOrder)
                            << QStringList{"BRUNO", "Bruno", ze, alvaro, "ANA"};
    // Descending reverses the groups (present, unreadable, none), but names inside each group stay
    // in ascending order.
    QTest::newRow("PRE-TX, descending") << int(Model::PreTxColumn) << int(Qt::DescendingOrder)
                                        << QStringList{alvaro, "ANA", ze, "BRUNO", "Bruno"};
    QTest::newRow("Bolton") << int(Model::BoltonColumn) << int(Qt::AscendingOrder)
                            << QStringList{alvaro, "ANA", ze, "BRUNO", "Bruno"};
    // By time, not by the text: a year's change and a minute's both count.
    QTest::newRow("Newest") << int(Model::NewestColumn) << int(Qt::AscendingOrder)
                            << QStringList{ze, "BRUNO", "ANA", alvaro, "Bruno"};
    // ZÉ has no readable file and so no newest time: first ascending, last descending. ÁLVARO is
    // one minute after ANA, and Bruno one minute into the next year after ÁLVARO, and both steps
    // sort correctly.
    QTest::newRow("Newest, descending") << int(Model::NewestColumn) << int(Qt::DescendingOrder)
                                        << QStringList{"Bruno", alvaro, "ANA", "BRUNO", ze};
}

// ZÉ's files hold only "short", so both are unreadable though dated 2025; that sets ZÉ apart in
// the PRE-TX, Bolton and Newest orders.
void PatientsTest::sortsByEveryColumn()
{
    QFETCH(int, column);
    QFETCH(int, order);
    QFETCH(QStringList, names);
    Folder f;
    const QString alvaro = QString::fromUtf8("ÁLVARO");
    const QString ze = QString::fromUtf8("ZÉ");
    f.tweed(alvaro, Stage::PreTx, QDateTime(QDate(2023, 12, 31), QTime(23, 59)));
    f.tweed(QStringLiteral("ANA"), Stage::PreTx, QDateTime(QDate(2023, 12, 31), QTime(23, 58)));
    f.bolton(QStringLiteral("BRUNO"), QDateTime(QDate(2023, 6, 1), QTime(8, 0)));
    f.bolton(QStringLiteral("Bruno"), QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    f.write(ze + stageSuffix(Stage::PreTx), "short", QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
    f.write(ze + QStringLiteral(".bol"), "short", QDateTime(QDate(2025, 1, 1), QTime(0, 0)));

    Model m(f.folder());
    m.refresh();
    PatientsFilter filter;
    filter.setSourceModel(&m);
    filter.sort(column, Qt::SortOrder(order));
    QCOMPARE(shownNames(filter), names);
}

// Clicked as a heading is, not sorted from code: the first click on a
// column the list is not sorted by picks the order.
void PatientsTest::newestSortsNewestFirstOnItsFirstClick()
{
    // BRUNO is one minute before ANA and ZECA a day after.
    Folder f;
    f.history(QStringLiteral("ANA"), kMonday);
    f.history(QStringLiteral("ZECA"), kMonday.addDays(1));
    f.history(QStringLiteral("BRUNO"), kMonday.addSecs(-60));
    PatientsWindow window(f.folder());
    window.show();
    QHeaderView* header = window.view()->horizontalHeader();
    // Clicks the middle of a section through the header's viewport, as a user would.
    auto clickHeading = [header](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                 header->height() / 2));
    };
    // The first click on Newest sorts descending, newest first: ZECA, ANA, BRUNO.
    clickHeading(Model::NewestColumn);
    QCOMPARE(header->sortIndicatorSection(), int(Model::NewestColumn));
    QCOMPARE(shownNames(*window.view()->model()), (QStringList{"ZECA", "ANA", "BRUNO"}));
    // A second click on the same heading flips to ascending.
    clickHeading(Model::NewestColumn);
    QCOMPARE(shownNames(*window.view()->model()), (QStringList{"BRUNO", "ANA", "ZECA"}));
    // The names keep the alphabet's order first.
    clickHeading(Model::PatientColumn);
    QCOMPARE(shownNames(*window.view()->model()), (QStringList{"ANA", "BRUNO", "ZECA"}));
}

// Keys typed into the filter edit narrow the rows at once, and the count label changes to "N of M
// patients".
void PatientsTest::typingInTheFilterNarrowsTheList()
{
    Folder f;
    for (const char* name : {"JOÃO PEREIRA", "MARÍA LÓPEZ", "MARIA SILVA", "ANA COSTA", "RUI"})
        f.bolton(QString::fromUtf8(name));
    // A short FINAL file for RUI gives the one unreadable file the count label reports.
    f.write(QStringLiteral("RUI-FINAL.twe"), "short");
    PatientsWindow window(f.folder());
    window.show();
    QCOMPARE(window.objectName(), QStringLiteral("TFormPatients"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Patients"));
    QLineEdit* edit = window.findChild<QLineEdit*>(QStringLiteral("patientsFilter"));
    auto* view = window.findChild<QTableView*>(QStringLiteral("patientsList"));
    auto* count = window.findChild<QLabel*>(QStringLiteral("patientsCount"));
    QVERIFY(edit && view && count);
    QCOMPARE(edit->placeholderText(), QStringLiteral("Filter by name"));
    QCOMPARE(view->model()->rowCount(), 5);
    QCOMPARE(count->text(), QStringLiteral("5 patients \u00b7 1 file cannot be read (point at a \u2717 to see why)"));

    QTest::keyClicks(edit, QStringLiteral("mar"));
    QCOMPARE(shownNames(*view->model()), (QStringList{QString::fromUtf8("MARÍA LÓPEZ"), "MARIA SILVA"}));
    QVERIFY2(count->text().startsWith(QStringLiteral("2 of 5 patients")), qPrintable(count->text()));
    // Appends to "mar", making "maría s", which matches only MARIA SILVA once folded.
    vel::test::typeText(edit, QString::fromUtf8("ía s"));
    QCOMPARE(shownNames(*view->model()), QStringList{"MARIA SILVA"});
    QVERIFY(count->text().startsWith(QStringLiteral("1 of 5 patients")));
    edit->clear();
    QCOMPARE(view->model()->rowCount(), 5);
}

// A double-click, Return or Enter on a cell emits openRequested with a path. A file cell gives its
// own file, readable or not; Patient and Newest give the newest readable file. An empty cell, or a
// patient with no readable file, emits nothing.
void PatientsTest::openingACellAsksForItsFile()
{
    Folder f;
    const QString boltonPath = f.bolton(QStringLiteral("ANA"));
    const QString finalPath = f.tweed(QStringLiteral("ANA"), Stage::Final, kMonday.addDays(1));
    QDir().mkdir(f.path(QStringLiteral("CARLA.bol")));
    PatientsWindow window(f.folder());
    window.show();
    QTableView* view = window.view();
    // Records each openRequested together with its path argument.
    QSignalSpy opened(&window, &PatientsWindow::openRequested);
    auto cell = [&](const QString& patient, int column) {
        return window.filter()->mapFromSource(window.model()->index(window.model()->rowOf(patient), column));
    };
    // What a double-click delivers: press, release, press, double-click,
    // release (QTest's own leaves out the second press).
    auto doubleClick = [&](const QModelIndex& index) {
        // Sends the whole sequence of events by hand, including the second press.
        QWidget* target = view->viewport();
        const QPoint at = view->visualRect(index).center();
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, at);
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &twice);
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, at);
    };
    // Selects the cell, then sends the key to the view itself.
    auto press = [&](const QModelIndex& index, Qt::Key key) {
        view->setCurrentIndex(index);
        QTest::keyClick(view, key);
    };

    doubleClick(cell(QStringLiteral("ANA"), Model::BoltonColumn));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.takeFirst().at(0).toString(), boltonPath);
    // ANA's FINAL is a day newer than its Bolton file, so Patient and Newest both open the FINAL.
    press(cell(QStringLiteral("ANA"), Model::FinalColumn), Qt::Key_Return);
    press(cell(QStringLiteral("ANA"), Model::PatientColumn), Qt::Key_Enter);
    press(cell(QStringLiteral("ANA"), Model::NewestColumn), Qt::Key_Return);
    QCOMPARE(opened.size(), 3);
    for (const QList<QVariant>& signal : opened)
        QCOMPARE(signal.at(0).toString(), finalPath);
    opened.clear();

    // An unreadable file is asked for too: opening it tells why it fails.
    doubleClick(cell(QStringLiteral("CARLA"), Model::BoltonColumn));
    // CARLA.bol is a folder and unreadable, yet double-clicking its cell still asks for that path.
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.takeFirst().at(0).toString(), f.path(QStringLiteral("CARLA.bol")));

    // Nothing for an empty cell, nor for a patient without a readable file.
    doubleClick(cell(QStringLiteral("ANA"), Model::HistoryColumn));
    // ANA has no PRE-TX or history file, and CARLA has no readable file at all, so none of these
    // four actions emits.
    press(cell(QStringLiteral("ANA"), Model::PreTxColumn), Qt::Key_Return);
    doubleClick(cell(QStringLiteral("CARLA"), Model::PatientColumn));
    press(cell(QStringLiteral("CARLA"), Model::NewestColumn), Qt::Key_Enter);
    QCOMPARE(opened.size(), 0);
}

// The filter edit has focus when the window opens. Down moves into the list at its first row, and
// Up from the first row returns to the edit.
void PatientsTest::downFromTheFilterEntersTheList()
{
    Folder f;
    f.bolton(QStringLiteral("ANA"));
    const QString rosa = f.outline(QStringLiteral("ROSA"));
    f.outline(QStringLiteral("ROSALIA"));
    PatientsWindow window(f.folder());
    window.show();
    QSignalSpy opened(&window, &PatientsWindow::openRequested);
    QLineEdit* edit = window.filterEdit();
    QCOMPARE(window.focusWidget(), edit);

    QTest::keyClicks(edit, QStringLiteral("ros"));
    // "ros" keeps ROSA and ROSALIA; Down lands on the first row, ROSA, and Return opens its
    // outline.
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(window.focusWidget(), window.view());
    QCOMPARE(window.view()->currentIndex().data().toString(), QStringLiteral("ROSA"));
    QTest::keyClick(window.view(), Qt::Key_Return);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.at(0).at(0).toString(), rosa);

    QTest::keyClick(window.view(), Qt::Key_Down);
    QCOMPARE(window.view()->currentIndex().data().toString(), QStringLiteral("ROSALIA"));
    QTest::keyClick(window.view(), Qt::Key_Up);
    QCOMPARE(window.focusWidget(), window.view());
    // A second Up, from the first row, gives focus back to the filter edit.
    QTest::keyClick(window.view(), Qt::Key_Up);
    QCOMPARE(window.focusWidget(), edit);
}

// window.refresh rebuilds the model but keeps the filter text, the sort column and order, and the
// current cell, which follows its patient to the new row.
void PatientsTest::refreshKeepsFilterSortingAndSelection()
{
    Folder f;
    f.bolton(QStringLiteral("MARIA SILVA"), kMonday);
    f.bolton(QStringLiteral("MARCO"), kMonday.addDays(1));
    f.bolton(QStringLiteral("PAULO"), kMonday.addDays(2));
    PatientsWindow window(f.folder());
    window.show();
    QTableView* view = window.view();
    QTest::keyClicks(window.filterEdit(), QStringLiteral("mar"));
    // Newest, newest first: MARCO's file is a day newer than MARIA SILVA's.
    view->sortByColumn(Model::NewestColumn, Qt::DescendingOrder);
    QCOMPARE(shownNames(*view->model()), (QStringList{"MARCO", "MARIA SILVA"}));
    // Row 1 is MARIA SILVA, in the Bolton column.
    view->setCurrentIndex(view->model()->index(1, Model::BoltonColumn));

    // Saved while the window is up: a new patient, and a newer file for one.
    f.outline(QStringLiteral("MARTA"), kMonday.addDays(3));
    f.history(QStringLiteral("MARIA SILVA"), kMonday.addDays(4));
    f.bolton(QStringLiteral("PEDRO"));
    // Until refresh, the rows are still the two from before.
    QCOMPARE(view->model()->rowCount(), 2);
    window.refresh();

    // MARIA SILVA's history at +4 days now makes hers the newest, then MARTA at +3 and MARCO at
    // +1. PAULO and PEDRO are filtered out but counted.
    QCOMPARE(shownNames(*view->model()), (QStringList{"MARIA SILVA", "MARTA", "MARCO"}));
    QCOMPARE(window.countLabel()->text(), QStringLiteral("3 of 5 patients"));
    const QModelIndex current = view->currentIndex();
    // The current cell moved with MARIA SILVA from row 1 to row 0 and is still selected.
    QCOMPARE(current.row(), 0);
    QCOMPARE(current.column(), int(Model::BoltonColumn));
    QVERIFY(view->selectionModel()->isSelected(current));
    QCOMPARE(view->model()->index(0, Model::HistoryColumn).data(Model::StateRole).toInt(), int(Model::Readable));
}

// The window watches the working folder and its Analyses folder only while it is shown, and a
// reported change reads the list again.
void PatientsTest::theFolderIsWatchedWhileTheWindowIsUp()
{
    Folder f;
    f.bolton(QStringLiteral("ANA"));
    PatientsWindow window(f.folder());
    auto* watcher = window.findChild<QFileSystemWatcher*>();
    QVERIFY(watcher);
    // Nothing is watched before the first show.
    QVERIFY(watcher->directories().isEmpty());
    window.show();
    // The working folder too, for "Analyses" to be renamed or replaced.
    QCOMPARE(watcher->directories(), (QStringList{f.folder().root(), f.folder().analyses()}));
    QCOMPARE(window.model()->rowCount(), 1);

    // A tab saving: the new copy written aside, then renamed into place.
    // The list may be read again between the two; it must end with the file.
    QSignalSpy reset(window.model(), &QAbstractItemModel::modelReset);
    replaceFile(f.path(QStringLiteral("BRUNO.bol")), BoltonRecord().toBytes());
    // Waits through as many resets as needed, up to 10 seconds each, because a read between
    // writing the file aside and renaming it may not show BRUNO yet.
    while (window.model()->rowOf(QStringLiteral("BRUNO")) < 0)
        QVERIFY2(reset.wait(10000), "the list was not read again after a save");
    QCOMPARE(shownNames(*window.view()->model()), (QStringList{"ANA", "BRUNO"}));

    // Hiding drops both watched paths; a file saved while hidden shows on the next show, which
    // reads the folder again.
    window.hide();
    QVERIFY(watcher->directories().isEmpty());
    f.bolton(QStringLiteral("CARLA"));
    window.show();  // read again on every showing
    QCOMPARE(window.model()->rowCount(), 3);
}

// Because the working folder is watched as well, renaming Analyses away, making a new one, or
// moving another folder into its place is noticed, and the watch follows whatever is then named
// Analyses.
void PatientsTest::theListFollowsAnalysesRenamedOrReplaced()
{
    Folder f;
    f.bolton(QStringLiteral("ANA"));
    PatientsWindow window(f.folder());
    window.show();
    QCOMPARE(shownNames(*window.view()->model()), QStringList{"ANA"});
    QSignalSpy reset(window.model(), &QAbstractItemModel::modelReset);
    // Waits for resets until the rows show the given names, and gives up once 10 seconds pass
    // without one.
    auto waitFor = [&](const QStringList& names) {
        while (shownNames(*window.view()->model()) != names) {
            if (!reset.wait(10000))
                return false;
        }
        return true;
    };
    QDir root(f.dir.path());
    const QString analyses = f.folder().analyses();

    // Renamed away: the list says the folder is missing, then shows the new
    // folder made in its place, and goes on following that one.
    QVERIFY(root.rename(QStringLiteral("Analyses"), QStringLiteral("Analyses 2023")));
    // With Analyses renamed, the list empties and the count label gives the missing-folder
    // message.
    QVERIFY2(waitFor({}), "the list still shows the renamed folder");
    QVERIFY2(window.countLabel()->text().contains(QStringLiteral("no folder named \"Analyses\"")),
             qPrintable(window.countLabel()->text()));
    QVERIFY(root.mkdir(QStringLiteral("Analyses")));
    f.bolton(QStringLiteral("BRUNO"));
    QVERIFY2(waitFor({"BRUNO"}), "the new folder is not shown");
    replaceFile(f.path(QStringLiteral("CARLA.bol")), BoltonRecord().toBytes());
    QVERIFY2(waitFor({"BRUNO", "CARLA"}), "a file saved into the new folder is not shown");

    // Replaced by a folder moved into its place (a backup put back).
    QVERIFY(root.mkdir(QStringLiteral("Backup")));
    BoltonRecord dora;
    dora.patient = QStringLiteral("DORA");
    replaceFile(root.filePath(QStringLiteral("Backup/DORA.bol")), dora.toBytes());
    QVERIFY(root.rename(QStringLiteral("Analyses"), QStringLiteral("Analyses old")));
    QVERIFY(root.rename(QStringLiteral("Backup"), QStringLiteral("Analyses")));
    // A folder moved into place with a file already in it is shown at once.
    QVERIFY2(waitFor({"DORA"}), "the list still shows the replaced folder");
    replaceFile(f.path(QStringLiteral("EVA.bol")), BoltonRecord().toBytes());
    QVERIFY2(waitFor({"DORA", "EVA"}), "a file saved into the folder put back is not shown");
    // The folders moved away are no longer followed.
    replaceFile(root.filePath(QStringLiteral("Analyses old/FABIO.bol")), BoltonRecord().toBytes());
    // FABIO's file lands in the folder moved away and is not picked up; GIL's, in the current
    // Analyses, is.
    replaceFile(f.path(QStringLiteral("GIL.bol")), BoltonRecord().toBytes());
    QVERIFY(waitFor({"DORA", "EVA", "GIL"}));
    QCOMPARE(window.model()->rowOf(QStringLiteral("FABIO")), -1);
    // After the folders were swapped, the Analyses path is watched exactly once.
    QCOMPARE(window.findChild<QFileSystemWatcher*>()->directories().count(analyses), 1);
}

QTEST_MAIN(PatientsTest)
#include "tst_patients.moc"
