#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <sys/types.h>
#include <vector>

// The one way the program and velmora-export read, write and list files.
namespace vel {

// What stands at a path, links followed.
enum class NodeType { Missing, Regular, Folder, Pipe, Socket, Device, Unreachable };

// A file operation that failed inside a user action. It carries the file and
// the system's reason so the error box can name both.
class FileError : public std::runtime_error {
public:
    FileError(QString path, QString reason, std::optional<NodeType> notAFile = std::nullopt);
    const QString& path() const { return path_; }
    const QString& reason() const { return reason_; }
    // "<file name>: <reason>", for the error box.
    QString message() const;
    // What stands in the file's place when that is the fault (a folder, a
    // pipe, a device or a socket), for a message that names it exactly.
    std::optional<NodeType> notAFile() const { return notAFile_; }

private:
    QString path_;
    QString reason_;
    std::optional<NodeType> notAFile_;
};

// A file that would be larger than its kind's cap (below): it is not
// written, since it could not be read back. The action ends with a warning
// that gives the size and the cap, and nothing on disk changes.
class TooLargeToStore : public FileError {
public:
    TooLargeToStore(QString path, QString reason) : FileError(std::move(path), std::move(reason)) {}
};

// The system's words for an error number, as every message gives them.
QString systemReason(int error);
// Why a folder, pipe, device or socket is not used as a file, in the words
// of the program's boxes.
QString notAFileReason(NodeType kind);

// Names and paths.

// A file's name as text: UTF-8 where it is valid, otherwise Windows-1252, as
// the old Windows disks a practice copies its folders from hold it. `valid`
// tells which.
QString decodeFileName(QByteArrayView name, bool* valid = nullptr);
// A path for messages and for what is exported: each name in it decoded as
// above.
QString displayPath(QByteArrayView path);

// A path as the system takes it: its bytes. One given as text is encoded as
// the system's names are; one given as bytes (a script's argument, a name
// read from a folder) is kept as it is, since it need not be valid text, and
// decoded only to be shown.
class FilePath {
public:
    FilePath(const QString& path);
    FilePath(const QByteArray& bytes) : bytes_(bytes) {}
    // Bytes already decoded by the caller for its own messages: `shown` is
    // what displayPath() gives for them.
    FilePath(const QByteArray& bytes, const QString& shown) : bytes_(bytes), text_(shown) {}
    const QByteArray& bytes() const { return bytes_; }
    // As messages name it: the text given, or the bytes decoded.
    QString shown() const { return text_ ? *text_ : displayPath(bytes_); }

private:
    QByteArray bytes_;
    std::optional<QString> text_;
};

// `name` in `folder`, as bytes.
QByteArray joinPath(const QByteArray& folder, const QByteArray& name);

// Reading. Only regular files are read or written. A folder, pipe, device or
// socket in a file's place is refused by name before anything opens it, and
// again on the opened file, so nothing ever waits on one.

// What is at `path`; for Unreachable (it could not be looked at), `error` is
// the system's error number.
NodeType fileKind(const FilePath& path, int* error = nullptr);
void requireRegularFile(const FilePath& path);

// Upper bounds on what is read whole: a file far beyond them is not what its
// name says (or was damaged), and reading it would only exhaust the memory.
// Whatever writes a file of one of these kinds keeps to the same cap.
namespace readCap {
constexpr qint64 kTextFile = 8 * 1024 * 1024;     // an outline or a history
constexpr qint64 kDefinitions = 4 * 1024 * 1024;  // the report layouts
constexpr qint64 kImage = 16 * 1024 * 1024;       // a picture on a report
constexpr qint64 kAny = 64 * 1024 * 1024;         // anything else read whole
}  // namespace readCap

// Reads the whole file; shorter than `minimumSize` or longer than
// `maximumSize` is an error.
QByteArray readFileBytes(const FilePath& path, qint64 minimumSize = 0, qint64 maximumSize = readCap::kAny);
// Reads exactly `size` bytes from the start of the file.
QByteArray readFileHead(const FilePath& path, qint64 size);

// Folders.

// Every name in `folder` but "." and "..", hidden ones too, in the order the
// system lists them; `take` gets each with a descriptor of the open folder,
// to look at the entry without building its path (fstatat). Returns 0, or
// the error number of why the folder could not be opened or read to its end
// (the names before that were given).
int forEachName(const FilePath& folder, const std::function<void(QByteArrayView name, int folderFd)>& take);

// The names of a folder in the order of their shown names, kept in one
// block: a practice's folder may hold a hundred thousand of them.
class FolderListing {
public:
    qsizetype size() const { return static_cast<qsizetype>(entries_.size()); }
    QByteArray name(qsizetype i) const;

private:
    friend FolderListing listFolder(const FilePath&, const std::function<bool(QByteArrayView)>&);
    struct Entry {
        quint32 start;
        quint32 length;
        bool ascii;
    };
    QByteArray names_;
    std::vector<Entry> entries_;
};
// Every name in the folder that `keep` takes (all when it is empty); throws
// FileError naming the folder when it cannot be read.
FolderListing listFolder(const FilePath& folder, const std::function<bool(QByteArrayView)>& keep = {});

// Creates the folder and the folders above it; the error names the folder,
// with the part that could not be made and why.
void makeFolders(const FilePath& folder);

// Writing. Every write below is flushed to the disk and checked before the
// file takes its name, and the folder is synced once it has it, so a crash,
// a power cut or a full disk never leaves half a file behind and a failure is
// never reported as success: on any error the old file is as it was and no
// new or partial file is left.

// What every write goes through on its way to the disk: the system's own
// calls in the program. A test gives one of its own to fail a write as a
// real disk fails (full after so many bytes), and so tries every writer's
// error path on any machine.
class Disk {
public:
    virtual ~Disk() = default;
    // As write(2): the number of bytes written, or -1 with errno set.
    virtual ssize_t write(int fd, const char* data, size_t size);
    // As fsync(2): 0, or -1 with errno set.
    virtual int sync(int fd);
    // The disk itself, as the program writes to it.
    static Disk& system();
};

class TemporaryFile;

// A file written piece by piece: the content goes to a temporary file beside
// it as it comes, and commit() syncs it and renames it over the old one (a
// link is followed: the file it names is replaced). Until then the old file
// stays as it was; one never committed (a failed write, an early return)
// leaves no temporary file. A folder, pipe, device or socket in the file's
// place, or a file that may not be written, is refused before anything is
// written. A file replaced keeps its mode; a new one gets the mode every new
// file of the user gets. Every member throws FileError naming the path.
class FileReplacement {
public:
    explicit FileReplacement(const FilePath& path, Disk& disk = Disk::system());
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    void append(QByteArrayView bytes);
    void commit();

private:
    [[noreturn]] void fail(int error);
    FilePath path_;
    Disk& disk_;
    QByteArray target_;
    std::unique_ptr<TemporaryFile> temporary_;
    QByteArray buffer_;
};

// The whole content at once, as above.
void replaceFile(const FilePath& path, const QByteArray& content, Disk& disk = Disk::system());
// Creates a file that must not exist yet: written whole under a temporary
// name, then linked to its own in one step that fails if the name is taken.
void createNewFile(const FilePath& path, const QByteArray& content, Disk& disk = Disk::system());

}  // namespace vel
