/*
 * Tests the shared helpers behind the program's files: number text in both directions,
 * Windows-1252 text, fixed-length strings inside records, whole-file writes and reads, usage
 * counts, history entries, and the reading of patient file names. Each private slot of CommonTest
 * is one test, and a slot with an `_data` companion runs once per row that companion adds, taking
 * the row's values with QFETCH. The file tests each work in their own QTemporaryDir, so no slot
 * sees another's files. The full-disk slot snapshots a folder, hands a LimitedDisk to one writer,
 * and then requires the folder to match the snapshot byte for byte.
 */
#include "common/patientfile.h"
#include "common/cp1252.h"
#include "common/fileio.h"
#include "common/usagestats.h"
#include "notes/notefiles.h"
#include "common/recordfield.h"
#include "common/textconv.h"
#include "support/fakes.h"

#include <QFile>
#include <QRandomGenerator>
#include <cmath>
#include <cstdio>
#include <string>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace vel;

// QTest runs these slots in the order they are declared, and never runs an `_data` slot as a test
// of its own; it only uses it to supply rows to the slot of the same name.
class CommonTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void patientFileNames_data();
    void patientFileNames();
    void aPatientsStageFiles();
    void textToReal_data();
    void textToReal();
    void textToInt_data();
    void textToInt();
    void realToText_data();
    void realToText();
    void realToTextAgreesWithTheExactExpansion();
    void cp1252RoundTripsEveryByte();
    void cp1252MapsTheHighControls();
    void shortStringsCutOnWriteAndClampOnRead();
    void replaceFileLeavesNoPartialFile();
    void readFileHeadNamesFileAndReason();
    void fullDiskLeavesEveryFileAsItWas_data();
    void fullDiskLeavesEveryFileAsItWas();
    void onlyOrdinaryFilesAreUsed();
    void aFolderThatCannotBeWrittenIsNamed();
};

void CommonTest::textToReal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // Every text the parser refuses reads as 0.0, the same value an empty field gives, so the rows
    // below can only tell a refusal from a zero by the text they start from.
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("plain") << "12.5" << 12.5;
    QTest::newRow("trailing point") << "12." << 12.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("negative") << "-2.5" << -2.5;
    // Leading spaces are read past, but anything after the number is not: compare the "trailing
    // garbage" and "percent label" rows, which both give 0.0.
    QTest::newRow("padded label") << "  3.0" << 3.0;
    QTest::newRow("lone minus") << "-" << 0.0;
    QTest::newRow("minus point") << "-." << 0.0;
    // Only the point separates the fraction, whatever the system locale is, so "2,5" is refused
    // rather than read as two and a half.
    QTest::newRow("comma is not a separator") << "2,5" << 0.0;
    QTest::newRow("two points") << "1.2.3" << 0.0;
    QTest::newRow("trailing garbage") << "12a" << 0.0;
    QTest::newRow("percent label") << "91.4 %" << 0.0;
    // Text that would give a value that is not finite is refused: both "inf" and "1e999", which
    // overflows a double, read as 0.0 rather than infinity.
    QTest::newRow("infinity") << "inf" << 0.0;
    QTest::newRow("overflow") << "1e999" << 0.0;
}

void CommonTest::textToReal()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // QCOMPARE on doubles treats the two values as equal when they agree to within a small
    // relative error, but every expected value here is exact in binary.
    QCOMPARE(vel::textToReal(text), value);
}

void CommonTest::textToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("plain") << "42" << 42;
    QTest::newRow("negative") << "-7" << -7;
    // Unlike textToReal, the integer reader refuses a decimal point, even when the fraction is
    // zero.
    QTest::newRow("decimal") << "4.0" << 0;
    QTest::newRow("max") << "2147483647" << 2147483647;
    // The expected value goes through a long long literal because 2147483648 does not fit in an
    // int, so `-2147483648` would be the negation of a wider type; the cast gives INT_MIN.
    QTest::newRow("min") << "-2147483648" << int(-2147483648LL);
    // One past INT_MAX is refused and reads 0 instead of wrapping round to a negative number.
    QTest::newRow("beyond 32 bits") << "2147483648" << 0;
    QTest::newRow("letters") << "12x" << 0;
}

void CommonTest::textToInt()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(vel::textToInt(text), value);
}

void CommonTest::realToText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    // 0.25 is exact in binary, so this is a true half and it rounds away from zero; a formatter
    // that rounds halves to even would give "0.2" here.
    QTest::newRow("exact half up") << 0.25 << 0 << 1 << "0.3";
    QTest::newRow("exact half, sum") << 92.25 << 0 << 1 << "92.3";
    // The product, as a double, lies just below 0.45, so the rounding, which works on the double's
    // exact value, goes down to 0.4.
    QTest::newRow("held below half") << 0.3 * 1.5 << 0 << 1 << "0.4";
    // The double nearest 0.15 is 0.1499999999999999944…, so it rounds down even though the decimal
    // text looks like a half.
    QTest::newRow("0.15 is below half") << 0.15 << 0 << 1 << "0.1";
    QTest::newRow("negative half away") << -0.25 << 0 << 1 << "-0.3";
    // A negative value that rounds to zero keeps its minus sign, while the next row shows that a
    // negative zero does not get one.
    QTest::newRow("negative to zero keeps sign") << -0.04 << 0 << 1 << "-0.0";
    QTest::newRow("negative zero is zero") << -0.0 << 0 << 1 << "0.0";
    // The carry runs through every digit: 9.96 → 99 tenths, plus one → 100 tenths → "10.0".
    QTest::newRow("carry through nines") << 9.96 << 0 << 1 << "10.0";
    QTest::newRow("no decimals") << 2.5 << 0 << 0 << "3";
    QTest::newRow("no decimals, no point") << 17.0 << 0 << 0 << "17";
    // The double nearest 1.005 is slightly below it, so two decimals give "1.00", not "1.01".
    QTest::newRow("two decimals") << 1.005 << 0 << 2 << "1.00";
    QTest::newRow("width fills left") << 3.14159 << 7 << 2 << "   3.14";
    // Width is a minimum only: a value that needs more characters is never cut to fit.
    QTest::newRow("width too small") << 1234.5 << 3 << 1 << "1234.5";
    QTest::newRow("large, no grouping") << 1234567.0 << 0 << 1 << "1234567.0";
    // Where tenths no longer fit in 64 bits, and where a value is far below a unit.
    QTest::newRow("2^63 whole") << 9223372036854775808.0 << 0 << 0 << "9223372036854775808";
    // 1e20 tenths is 1e21, which is past the 2^63 limit, so the digits must be produced without a
    // 64-bit integer count of units.
    QTest::newRow("beyond 64 bits of tenths") << 1e20 << 0 << 1 << "100000000000000000000.0";
    // The smallest subnormal double rounds to zero at two decimals, and because it is negative it
    // keeps its sign: "-0.00".
    QTest::newRow("smallest double") << -5e-324 << 0 << 2 << "-0.00";
}

void CommonTest::realToText()
{
    QFETCH(double, value);
    QFETCH(int, width);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(vel::realToText(value, width, decimals), text);
    // This intToText check does not depend on the row, so it runs once for every realToText row.
    QCOMPARE(vel::intToText(-12), QStringLiteral("-12"));
}

// Rounds the full expansion by hand: the slow way nothing can get wrong.
static QString exactRounding(double v, int decimals)
{
    // "%.1100f" prints every digit of any double exactly, because the smallest subnormal has 1074
    // digits after the point; with at most 309 integer digits, the point and the terminator, the
    // text stays under 1500 bytes.
    static char buffer[1500];
    // The magnitude is rounded and the sign is added back at the end, so negative values round
    // away from zero just as positive ones do.
    std::snprintf(buffer, sizeof buffer, "%.1100f", std::fabs(v));
    std::string s(buffer);
    // The precision is nonzero, so the text always has a point, and there are always more than
    // `decimals` (at most 3) digits after it.
    const auto point = s.find('.');
    // This keeps the integer digits plus the first `decimals` fraction digits, with the point
    // removed; for example, 9.96 with one decimal gives "99", and the next character is '6'.
    std::string digits = s.substr(0, point) + s.substr(point + 1, decimals);
    // The expansion is exact, so a next digit of '5' or more means the value is at or above the
    // half: the rounding is half away from zero, done on the true binary value.
    if (s[point + 1 + decimals] >= '5') {
        int i = static_cast<int>(digits.size()) - 1;
        // Trailing nines become zeros and the carry moves left; for 9.96 both nines turn to '0',
        // so i ends at -1 and a leading '1' is inserted, giving "100".
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i];
    }
    // The last `decimals` digits go back after a point: "100" with one decimal gives "10.0". With
    // zero decimals, no point is added.
    std::string out = digits.substr(0, digits.size() - decimals);
    if (decimals > 0)
        out += '.' + digits.substr(digits.size() - decimals);
    // A minus sign is added for any v below zero, including values that round to zero. A negative
    // zero does not compare below zero, so it gets no sign, matching the two realToText rows.
    return (v < 0 ? QStringLiteral("-") : QString()) + QString::fromStdString(out);
}

void CommonTest::realToTextAgreesWithTheExactExpansion()
{
    // A fixed seed draws the same values on every run, so a failure at iteration i can be
    // repeated.
    QRandomGenerator random(20261210);
    for (int i = 0; i < 200000; ++i) {
        // The number of decimals cycles through 0 to 3, and the case below cycles through 0 to 4,
        // so over the run every pairing of the two occurs.
        const int decimals = i % 4;
        // bounded(-3, 6) excludes its upper end, so the scale runs from 1e-3 to 1e5, and v is
        // drawn from the open range (-scale, scale).
        const double scale = std::pow(10.0, random.bounded(-3, 6));
        double v = (random.generateDouble() * 2 - 1) * scale;
        switch (i % 5) {
        case 0: {
            // Exact or nearly exact midpoints, the cases that matter.
            const double unit = std::pow(10.0, -decimals);
            // This moves v onto the midpoint of its decimal unit, computed in binary, so it lands
            // on or within one rounding of a half; for example, 2.37 with one decimal: floor(23.7)
            // = 23, and 23.5 × 0.1 ≈ 2.35.
            v = (std::floor(v / unit) + 0.5) * unit;
            break;
        }
        case 1:
            // This takes the next double toward zero from the random value, which changes only its
            // last bit.
            v = std::nextafter(v, 0.0);
            break;
        case 2:
            // Around where the units stop fitting in 64 bits (2^63 is about 9.2e18).
            v *= 1e14;
            break;
        default:
            break;
        }
        QCOMPARE(vel::realToText(v, 0, decimals), exactRounding(v, decimals));
    }
}

void CommonTest::cp1252RoundTripsEveryByte()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    // Decoding all 256 byte values and encoding the result must give back exactly the same bytes.
    QCOMPARE(toCp1252(fromCp1252(all)), all);
    // A character that Windows-1252 cannot hold is written as '?'.
    QCOMPARE(toCp1252(QStringLiteral("\u4e2d")), QByteArray("?"));
}

void CommonTest::cp1252MapsTheHighControls()
{
    // Bytes 0x80 to 0x9F decode to the code page's printable characters, such as the euro sign,
    // and not to the Latin-1 control characters of the same values.
    QCOMPARE(fromCp1252(QByteArray("\x80\x8a\x9f\xe1", 4)), QString::fromUtf8("€ŠŸá"));
    QCOMPARE(toCp1252(QString::fromUtf8("ÇÃO €")), QByteArray("\xc7\xc3O \x80"));
}

void CommonTest::shortStringsCutOnWriteAndClampOnRead()
{
    // The record is filled with 0x55 so that any byte the write did not touch can be seen.
    QByteArray record(12, '\x55');
    // The field is a length byte followed by up to 5 characters: "JOSÉ MARIA" is cut to "JOSÉ ",
    // its length byte is 5, and É is written as the single byte 0xC9.
    writeShortString(record, 0, 5, QString::fromUtf8("JOSÉ MARIA"));
    QCOMPARE(record.left(6), QByteArray("\x05JOS\xc9 ", 6));
    QCOMPARE(readShortString(record, 0, 5), QString::fromUtf8("JOSÉ "));

    writeShortString(record, 0, 5, QStringLiteral("AB"));
    // A shorter string sets the length to 2 and zeroes the rest of the field, so no bytes of "JOSÉ
    // " are left behind.
    QCOMPARE(record.left(6), QByteArray("\x02" "AB\0\0\0", 6));
    QCOMPARE(record.at(6), '\x55');  // the next field is untouched

    // A damaged length byte never reads into the next field.
    record[0] = '\xff';
    // A length byte of 255 is clamped to the field's 5, so the read stops at the field's end.
    QCOMPARE(readShortString(record, 0, 5).size(), 5);
}

void CommonTest::replaceFileLeavesNoPartialFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.bin"));
    replaceFile(path, "first");
    // The second write is longer than the first, so the check also shows that no bytes of the old
    // content remain.
    replaceFile(path, "second!");
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("second!"));
    // The count includes hidden entries, so a temporary copy left beside the file, even one with a
    // dot name, would make this 2.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // A folder that does not exist: an error naming the file, nothing written.
    try {
        // The parent folder does not exist. The message starts with the file's name alone, not its
        // full path.
        replaceFile(dir.filePath(QStringLiteral("missing/f.bin")), "x");
        QFAIL("no error");
    } catch (const FileError& e) {
        QVERIFY(e.message().startsWith(QStringLiteral("f.bin: ")));
    }
}

void CommonTest::readFileHeadNamesFileAndReason()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Stats.cef"));
    // A 3-byte file, so that asking for a 16-byte head has to report both sizes.
    replaceFile(path, QByteArray(3, '\0'));
    try {
        readFileHead(path, 16);
        QFAIL("no error");
    } catch (const FileError& e) {
        QCOMPARE(e.message(), QStringLiteral("Stats.cef: the file is shorter than 16 bytes (it has 3)"));
    }
    try {
        readFileHead(dir.filePath(QStringLiteral("none.cef")), 16);
        QFAIL("no error");
    } catch (const FileError& e) {
        QVERIFY(e.message().startsWith(QStringLiteral("none.cef: ")));
        // For a file that does not exist, the reason is non-empty, taken from the failed open
        // rather than made up by the test.
        QVERIFY(e.reason().size() > 0);
    }
}

namespace {

// Every entry of a folder, hidden ones included, with its bytes.
QMap<QString, QByteArray> folderContents(const QString& path)
{
    QMap<QString, QByteArray> entries;
    const QDir dir(path);
    // Hidden and system entries are listed too, so a leftover dot-named temporary file, or a FIFO
    // left by a write, would show up in the comparison.
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile f(dir.filePath(name));
        // An entry that cannot be opened (a folder, say) is recorded with a marker text, so it
        // still counts in the comparison.
        entries.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
    }
    return entries;
}

}  // namespace

// A disk with only so much room, given to the writer: the write stops where a
// full disk would stop it. Whatever was there stays byte for byte, nothing
// half written or temporary is left, and the reason is the system's own.
void CommonTest::fullDiskLeavesEveryFileAsItWas_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<qint64>("room");
    // Six operations with three amounts of room each give 18 rows: 0 fails the first byte written,
    // 1 fails the second, and 10 fails partway through the content.
    for (const char* op : {"replace", "create", "append to a history", "start a history", "count", "stream"}) {
        QTest::addRow("%s, no room", op) << QString::fromLatin1(op) << qint64(0);
        QTest::addRow("%s, room for a byte", op) << QString::fromLatin1(op) << qint64(1);
        QTest::addRow("%s, room for part", op) << QString::fromLatin1(op) << qint64(10);
    }
}

void CommonTest::fullDiskLeavesEveryFileAsItWas()
{
    QFETCH(QString, operation);
    QFETCH(qint64, room);
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("ANA.otl"));
    const QString history = dir.filePath(QStringLiteral("ANA.pln"));
    const QString stats = dir.filePath(QStringLiteral("Stats.cef"));
    replaceFile(old, "ANA\r\nthe outline as it was\r\n");
    replaceFile(history, "ANA\r\n1/3/24\r\n\r\nBonding\r\n");
    replaceFile(stats, QByteArray("\0\0\0\0\x05\0\0\0\x06\0\0\0\x07\0\0\0", 16));
    // The snapshot is taken before the limited disk exists; the files above were written with the
    // overloads that take no disk.
    const auto before = folderContents(dir.path());

    vel::test::LimitedDisk disk;
    disk.setRoom(room);
    // If no error is thrown, `failed` stays empty and the endsWith check below fails, so a write
    // that wrongly succeeds fails the test.
    QString failed;
    try {
        if (operation == QLatin1String("replace")) {
            // The new content is longer than the old, so a file that was truncated or partly
            // rewritten in place would differ from the snapshot.
            replaceFile(old, "ANA\r\nthe outline as typed, much longer than before\r\n", disk);
        } else if (operation == QLatin1String("create")) {
            createNewFile(dir.filePath(QStringLiteral("NEW.otl")), "NEW\r\na new outline of some length\r\n", disk);
        } else if (operation == QLatin1String("append to a history")) {
            appendHistoryEntry(history, QStringLiteral("ANA"), QStringLiteral("2/3/24"), {QStringLiteral("Wire change")},
                               disk);
        } else if (operation == QLatin1String("start a history")) {
            // The history file does not exist yet, so the failure must not leave behind even an
            // empty NEW.pln.
            appendHistoryEntry(dir.filePath(QStringLiteral("NEW.pln")), QStringLiteral("NEW"), QStringLiteral("2/3/24"),
                               {QStringLiteral("Records")}, disk);
        } else if (operation == QLatin1String("count")) {
            // This adds one to the Tweed count inside the 16-byte counts file written above.
            countUsage(stats, UsageKind::Tweed, disk);
        } else {
            // A spreadsheet written row by row over an old one, as the export
            // writes it: more rows than are gathered before a write.
            FileReplacement sheet(old, disk);
            // 20000 rows of 30 bytes each is 600,000 bytes, so the write runs out of room after
            // earlier rows have already been passed on.
            for (int row = 0; row < 20000; ++row)
                sheet.append("ANA,a row of the spreadsheet\r\n");
            sheet.commit();
        }
    } catch (const FileError& e) {
        failed = e.message();
    }
    QVERIFY2(failed.endsWith(QStringLiteral(": No space left on device")), qPrintable(failed));
    // Any temporary file, partly written output or shortened original makes the two maps differ.
    QCOMPARE(folderContents(dir.path()), before);
}

void CommonTest::onlyOrdinaryFilesAreUsed()
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("ANA.pln"));
    // A FIFO in a file's place: opening it for reading would block until some writer appeared.
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    // Each would wait for a writer forever if it opened the pipe.
    const std::function<void()> uses[] = {
        [&] { readFileBytes(pipe); },
        [&] { readFileHead(pipe, 16); },
        [&] { replaceFile(pipe, "x"); },
        [&] { createNewFile(pipe, "x"); },
        [&] { appendHistoryEntry(pipe, QStringLiteral("ANA"), QStringLiteral("1/3/24"), {QStringLiteral("x")}); },
        [&] { requireRegularFile(pipe); },
        [&] { requireRegularFile(dir.path()); },
    };
    // Every call must throw a FileError whose reason calls the entry not an ordinary file, or a
    // folder; a call that returned normally reaches QFAIL.
    for (const auto& use : uses) {
        try {
            use();
            QFAIL("a pipe or folder was used as a file");
        } catch (const FileError& e) {
            QVERIFY2(e.reason().startsWith(QStringLiteral("this is not an ordinary file"))
                         || e.reason() == QStringLiteral("this is a folder, not a file"),
                     qPrintable(e.message()));
        }
    }
    // The pipe is still there and still not a regular file, so none of the writers replaced it
    // with a file.
    QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());

    // Far larger than a file of its kind can be: refused by name, not read.
    const QString huge = dir.filePath(QStringLiteral("HUGE.pln"));
    QFile file(huge);
    // The resize makes a file one byte over the cap without writing its data; the message below
    // shows that the cap is 8388608 bytes.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(readCap::kTextFile + 1));
    file.close();
    try {
        // The size is checked before any byte is read, so the message gives the file's size and
        // the cap.
        readFileBytes(huge, 0, readCap::kTextFile);
        QFAIL("read a file beyond its cap");
    } catch (const FileError& e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("HUGE.pln: the file has 8388609 bytes, more than")),
                 qPrintable(e.message()));
    }

    // A link to nothing is said to be one, not taken for a file that exists.
    const QString dangling = dir.filePath(QStringLiteral("GONE.bol"));
    // The link points to a name that does not exist, so the link itself exists but its target does
    // not.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere.bol")), dangling));
    try {
        createNewFile(dangling, "x");
        QFAIL("wrote through a link to nothing");
    } catch (const FileError& e) {
        QVERIFY2(e.reason().startsWith(QStringLiteral("this is a link to a file that is not there")), qPrintable(e.message()));
    }
    // createNewFile did not create the link's target by writing through the link.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nowhere.bol"))));
}

// A file is replaced by writing its copy beside it: with the folder read-only
// the file itself may still be writable, and the message must say what fails.
void CommonTest::aFolderThatCannotBeWrittenIsNamed()
{
    // Permission checks do not stop root, so the read-only folder below could not make the write
    // fail.
    if (::geteuid() == 0)
        QSKIP("running as root, which writes into any folder: a read-only folder can be tried only as a user");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Stats.cef"));
    replaceFile(path, QByteArray(16, '\0'));
    // The owner can list and enter the folder but cannot create files in it, while Stats.cef
    // itself stays writable.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    QString failed;
    try {
        countUsage(path, UsageKind::Tweed);
    } catch (const FileError& e) {
        failed = e.message();
    }
    // Write permission is restored before any check, so a failing QVERIFY, which returns at once,
    // still leaves a folder that QTemporaryDir can remove.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(failed.startsWith(QStringLiteral("Stats.cef: the folder ")) && failed.contains(QStringLiteral("cannot be written")),
             qPrintable(failed));
    // The file still reads as all zeros: the failed count changed nothing.
    QCOMPARE(readUsageStats(path).tweed, 0);
}

void CommonTest::patientFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("anyCase");   // the suffix in any case, as the export takes it
    QTest::addColumn<QString>("expected");  // "PATIENT|kind|STAGE", empty for none
    // The middle field of `expected` is the FileKind as an int: Tweed is 0, Bolton 1, outline 2,
    // history 3.
    QTest::newRow("a stage file") << "MARIA SILVA-PRE-TX.twe" << false << "MARIA SILVA|0|PRE-TX";
    QTest::newRow("each stage") << "JOÃO-POST-TX.twe" << false << "JOÃO|0|POST-TX";
    QTest::newRow("progress") << "ANA-PROGRESS.twe" << false << "ANA|0|PROGRESS";
    // OPEN's own reading of a name: the first stage word found, in its
    // order, case-sensitive; none is Pre-TX.
    QTest::newRow("no stage word: Pre-TX") << "MARIA.twe" << false << "MARIA|0|PRE-TX";
    QTest::newRow("a stage word in lower case: Pre-TX") << "MARIA-progress.twe" << false << "MARIA-progress|0|PRE-TX";
    // FINAL is looked for before PRE-TX, so it is the one taken, and everything before its hyphen
    // is the patient.
    QTest::newRow("two stage words: OPEN's order") << "OLD-FINAL-PRE-TX.twe" << false << "OLD|0|FINAL";
    // POST-TX is looked for before FINAL, so "-FINAL" stays part of the patient's name.
    QTest::newRow("post before final") << "X-FINAL-POST-TX.twe" << false << "X-FINAL|0|POST-TX";
    // Text after the stage word is allowed and does not change the stage.
    QTest::newRow("a word after the stage") << "MARIA-FINAL-2.twe" << false << "MARIA|0|FINAL";
    // A stage word with nothing before it leaves an empty patient, which is no patient file name.
    QTest::newRow("no patient") << "-FINAL.twe" << false << "";
    QTest::newRow("a suffix alone") << ".bol" << false << "";
    QTest::newRow("Bolton") << "ANA.bol" << false << "ANA|1|";
    QTest::newRow("outline") << "ANA.otl" << false << "ANA|2|";
    QTest::newRow("history") << "ANA.pln" << false << "ANA|3|";
    // A leading dot is kept as part of the patient's name.
    QTest::newRow("a hidden one") << ".ANA.bol" << false << ".ANA|1|";
    QTest::newRow("capital suffix, as the tabs never write it") << "OLD-FINAL.TWE" << false << "";
    QTest::newRow("capital suffix, as the export takes it") << "OLD-FINAL.TWE" << true << "OLD|0|FINAL";
    QTest::newRow("stage words stay case-sensitive") << "OLD-final.TWE" << true << "OLD-final|0|PRE-TX";
    // The suffix must end the name, so a backup copy with a further suffix is not a patient file.
    QTest::newRow("a suffix inside the name") << "ANA-PRE-TX.twe.bak" << false << "";
    QTest::newRow("another file") << "notes.txt" << true << "";
}

void CommonTest::patientFileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, anyCase);
    QFETCH(QString, expected);
    // `c` is empty when the name is not a patient file name, which is what an empty `expected`
    // stands for.
    const auto c = classify(name, anyCase ? SuffixCase::Any : SuffixCase::AsWritten);
    if (expected.isEmpty()) {
        // On failure, the message shows the patient that was wrongly found.
        QVERIFY2(!c, qPrintable(c ? c->patient : QString()));
        return;
    }
    QVERIFY(c);
    // For files other than Tweed, the third field is empty, and it is compared only in the Tweed
    // branch below.
    const QStringList parts = expected.split(QLatin1Char('|'));
    QCOMPARE(c->patient, parts[0]);
    QCOMPARE(int(c->kind), parts[1].toInt());
    if (c->kind == FileKind::Tweed) {
        QCOMPARE(stageWord(c->stage), parts[2]);
        QCOMPARE(c->subject(), parts[2]);
        // OPEN of the name SAVE gives it selects the same stage.
        QCOMPARE(stageFromFileName(patientFileName(c->patient, c->kind, c->stage)), c->stage);
    }
    // What SAVE writes reads back as what it was written for.
    QCOMPARE(classify(patientFileName(c->patient, c->kind, c->stage)), (PatientFileName{c->patient, c->kind, c->stage}));
    // OPEN takes every name the lists give it.
    QVERIFY(openAccepts(name, c->kind) || anyCase);
}

void CommonTest::aPatientsStageFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // This creates an empty file. Only the name matters to patientStageFiles.
    auto touch = [&](const char* name) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    };
    for (const char* name : {"MARIA-PRE-TX.twe", "MARIA.twe", "MARIA-FINAL-copy.twe", "MARIA-POST-TX.twe",
                             "MARIA-POST-TX-old.twe", "MARIANA-PROGRESS.twe", "MARIA-progress.twe", "MARIA.bol"})
        touch(name);
    // A folder with a stage file's name, which must not be taken for MARIA's PROGRESS stage.
    QDir().mkdir(dir.filePath(QStringLiteral("MARIA-PROGRESS.twe")));  // a folder is no stage file
    // Tracing the expected list: PRE-TX comes from MARIA-PRE-TX.twe rather than MARIA.twe, POST-TX
    // from the exact name rather than -old, and FINAL from the -copy file, the only one. MARIANA
    // and "MARIA-progress" are other patients, MARIA.bol is not a Tweed file, and the PROGRESS
    // folder is skipped.
    const QList<StageFile> files = patientStageFiles(dir.path(), QStringLiteral("MARIA"));
    QStringList found;
    for (const StageFile& f : files)
        found.append(stageWord(f.stage) + QLatin1Char('=') + QFileInfo(f.path).fileName());
    // The name SAVE writes where there is one; otherwise another OPEN reads
    // as that stage.
    QCOMPARE(found, (QStringList{"PRE-TX=MARIA-PRE-TX.twe", "FINAL=MARIA-FINAL-copy.twe", "POST-TX=MARIA-POST-TX.twe"}));
}

// The main function makes no application object at all; none of these tests need one.
QTEST_APPLESS_MAIN(CommonTest)
#include "tst_common.moc"
