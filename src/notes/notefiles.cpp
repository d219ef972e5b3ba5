/*
 * Reads and writes the outline and history note files as Windows-1252 lines ending in CR LF, with
 * the patient name first. Memo text becomes lines through textLines and bytes through encodeLines;
 * decodeLines and readNoteFile reverse this. Writers check the size against kNoteFileCap before
 * touching the disk and throw TooLargeToStore if it is too large. noteStateRefusal checks a
 * recovered tab state.
 */
#include "notes/notefiles.h"

#include "common/cp1252.h"
#include "common/fileio.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace vel {

QStringList textLines(const QString& text)
{
    if (text.isEmpty())
        return {};
    // Pasted text may bring its own line ends; each one ends a file line,
    // and none may survive inside a line to split it differently on reading.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|[\r\n\u2028\u2029]"));
    // Split keeps empty parts, so "a\r\nb\n" becomes "a", "b" and a final empty line.
    return text.split(lineEnd);
}

QString unstorableCharacters(const QString& text)
{
    QList<char32_t> found;
    for (const char32_t c : text.toUcs4()) {
        // Anything above 0xFFFF fails at once. Below it, a character is kept if it is '?' itself
        // or if toCp1252 gives something other than '?'.
        const bool storable = c <= 0xFFFF && (c == U'?' || toCp1252(QChar(char16_t(c))) != '?');
        if (!storable && !found.contains(c))
            found.append(c);
    }
    return QString::fromUcs4(found.constData(), found.size());
}

QByteArray encodeLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += toCp1252(line);
        bytes += "\r\n";
    }
    return bytes;
}

QStringList decodeLines(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    // "a\r\nb\r\n" splits into "a\r", "b\r", "". Only that one trailing empty part is dropped, and
    // the CRs are then chopped, leaving "a", "b".
    QStringList lines = fromCp1252(bytes).split(QLatin1Char('\n'));
    if (lines.constLast().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

NoteFile readNoteFile(const QString& path)
{
    QStringList lines = decodeLines(readFileBytes(path, 0, kNoteFileCap));
    NoteFile note;
    // An empty file yields an empty patient name and no lines.
    if (!lines.isEmpty())
        note.patient = lines.takeFirst();
    note.lines = lines;
    return note;
}

void writeOutlineFile(const QString& path, const QString& patient, const QStringList& lines, Disk& disk)
{
    const QByteArray bytes = encodeLines(QStringList{patient} + lines);
    // The size is checked on the encoded bytes, including the name line and every CR LF, before
    // anything is written.
    if (bytes.size() > kNoteFileCap)
        throw TooLargeToStore(path, QStringLiteral("the outline would make a file of %1 bytes, more than the %2 a file "
                                                   "of its kind can have, so it was not saved. Shorten it and save "
                                                   "again.")
                                        .arg(bytes.size())
                                        .arg(kNoteFileCap));
    replaceFile(path, bytes, disk);
}

namespace {

void refuseLongHistory(const QString& path, qint64 size)
{
    if (size > kNoteFileCap)
        throw TooLargeToStore(path, QStringLiteral("with this entry the history would have %1 bytes, more than the %2 "
                                                   "a file of its kind can have, so the entry was not saved.")
                                        .arg(size)
                                        .arg(kNoteFileCap));
}

QStringList historyEntry(const QString& date, const QStringList& description)
{
    // A description "x" becomes the date, a blank line, "x", and a line of 145 dashes.
    return QStringList{date, QString()} + description + QStringList{QString(kHistorySeparatorLength, QLatin1Char('-'))};
}

}  // namespace

bool appendHistoryEntry(const QString& path, const QString& patient, const QString& date,
                        const QStringList& description, Disk& disk)
{
    const QByteArray entry = encodeLines(historyEntry(date, description));
    // A new history starts with the name line and returns false; only an existing file returns
    // true.
    if (!QFileInfo::exists(path)) {
        const QByteArray bytes = encodeLines({patient}) + entry;
        refuseLongHistory(path, bytes.size());
        createNewFile(path, bytes, disk);
        return false;
    }
    // The history with its new entry replaces the old one whole: a full disk
    // or a crash leaves the old history as it was, never half an entry.
    QByteArray bytes = readFileBytes(path, 0, kNoteFileCap);
    // A history edited by hand may lack its last line end; the entry must not
    // be glued onto that line.
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += "\r\n";
    // The size includes any CR LF added above.
    refuseLongHistory(path, bytes.size() + entry.size());
    replaceFile(path, bytes + entry, disk);
    return true;
}

QString noteStateRefusal(const QList<QPair<QString, QString>>& state, const QString& fileKey,
                         const QStringList& others, const QString& suffix)
{
    for (const auto& [name, value] : state) {
        if (name == fileKey) {
            // The file value may be empty. Otherwise it must contain the suffix and be an absolute
            // path; the message quotes at most 60 characters of it.
            if (!value.isEmpty() && (!value.contains(suffix) || !QFileInfo(value).isAbsolute()))
                return QStringLiteral("the file it names (%1) is not one this tab opens").arg(value.left(60));
        } else if (!others.contains(name)) {
            // The first unknown name refuses the whole state.
            return QStringLiteral("it holds a state (%1) this tab does not have").arg(name);
        }
    }
    return {};
}

}  // namespace vel
