#pragma once
// The export tool's own input and output, every step of it checked: a
// batch run has no one watching, so a write that did not happen must end
// in a message and a failing exit status, never in a quiet half result.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

namespace exporttool {

// Paths are kept as the bytes the system gives: a folder copied from an old
// Windows disk has names that are not UTF-8, and such a name, once decoded,
// could not open its file again.

// Writing.

// Creates the folder and the folders above it; throws vel::FileError naming
// the folder, with the part that could not be made and why.
void makeFolder(const QByteArray& folder);
// Writes a temporary file beside `path`, syncs it, and only then renames it
// over `path`, so a failed write leaves the old file (or none) and no
// temporary one. Throws vel::FileError naming the path.
void writeFileWhole(const QByteArray& path, const QByteArray& content);

// The same, written piece by piece: the content goes to a temporary file
// beside `path` as it comes, and `commit` syncs it and renames it over
// `path`. Until then the old file stays; a file never committed (a failed
// write, an early return) leaves no temporary one. Every member throws
// vel::FileError naming `path`.
class StreamedFile {
public:
    explicit StreamedFile(const QByteArray& path);
    ~StreamedFile();
    StreamedFile(const StreamedFile&) = delete;
    StreamedFile& operator=(const StreamedFile&) = delete;
    void append(const QByteArray& bytes);
    void commit();

private:
    void flush();
    void writeAll(const QByteArray& bytes);
    [[noreturn]] void fail(int error);
    QByteArray path_;
    QByteArray temporary_;
    QString shown_;
    QByteArray buffer_;
    int fd_ = -1;
};

// Standard output.

// Call once at start, before anything is opened. A closed descriptor 0, 1
// or 2 is taken by /dev/null so that no file the tool opens later becomes
// one of them (messages would land in a PDF); a closed standard output is
// remembered, and writing to it fails.
void guardStandardStreams();
// False, with the reason, when standard output is closed or the write or
// its flush fails (a full disk, /dev/full, a closed pipe).
bool writeStandardOutput(const QByteArray& bytes, QString& reason);
// Closes standard output at the end; false, with the reason, when what was
// still buffered could not be written.
bool closeStandardOutput(QString& reason);

}  // namespace exporttool
