#include "common/fileio.h"

#include "common/cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vel {

FileError::FileError(QString path, QString reason, std::optional<FileKind> notAFile)
    : std::runtime_error((path + QStringLiteral(": ") + reason).toStdString()),
      path_(std::move(path)),
      reason_(std::move(reason)),
      notAFile_(notAFile)
{
}

QString FileError::message() const
{
    return QFileInfo(path_).fileName() + QStringLiteral(": ") + reason_;
}

namespace {

std::atomic<qint64> diskRoom{-1};

FileKind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::Pipe;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    return FileKind::Device;
}

FileError notAFile(const FilePath& path, mode_t mode)
{
    const FileKind kind = kindOfMode(mode);
    return FileError(path.shown(), notAFileReason(kind), kind);
}

FileError tooLarge(const FilePath& path, qint64 size, qint64 cap)
{
    return FileError(path.shown(), QStringLiteral("the file has %1 bytes, more than the %2 a file of its kind can "
                                                  "have, so it is not read")
                                       .arg(size)
                                       .arg(cap));
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads up to `limit` bytes; fewer than `minimum` or more than `maximumSize`
// (when not negative) is an error. What is not a regular file is refused
// before it is opened, and again once open (something may have been put in
// its place meanwhile), so a pipe or a device is never waited on.
QByteArray readChecked(const FilePath& path, qint64 limit, qint64 minimum, qint64 maximumSize)
{
    // Named only when something fails: most reads succeed.
    const char* name = path.bytes().constData();
    struct stat st {};
    if (::stat(name, &st) != 0)
        throw FileError(path.shown(), systemReason(errno));
    if (!S_ISREG(st.st_mode))
        throw notAFile(path, st.st_mode);
    const Descriptor fd(::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        throw FileError(path.shown(), systemReason(errno));
    if (::fstat(fd.get(), &st) != 0)
        throw FileError(path.shown(), systemReason(errno));
    if (!S_ISREG(st.st_mode))
        throw notAFile(path, st.st_mode);
    if (maximumSize >= 0 && st.st_size > maximumSize)
        throw tooLarge(path, st.st_size, maximumSize);
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    QByteArray bytes;
    bytes.reserve(std::min<qint64>(limit, st.st_size + 1));
    char buffer[65536];
    while (bytes.size() < limit) {
        const qint64 want = std::min<qint64>(sizeof buffer, limit - bytes.size());
        const ssize_t got = ::read(fd.get(), buffer, static_cast<size_t>(want));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw FileError(path.shown(), systemReason(errno));
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    // Grown beyond its cap since it was looked at.
    if (maximumSize >= 0 && bytes.size() > maximumSize) {
        qint64 size = bytes.size();
        if (::fstat(fd.get(), &st) == 0)
            size = std::max<qint64>(size, st.st_size);
        throw tooLarge(path, size, maximumSize);
    }
    if (bytes.size() < minimum)
        throw FileError(path.shown(), QStringLiteral("the file is shorter than %1 bytes (it has %2)")
                                          .arg(minimum)
                                          .arg(bytes.size()));
    return bytes;
}

// Writes, flushes and syncs, or throws with the system's reason. The room
// left for tests stands for the disk's own.
void writeToDisk(QFileDevice& file, const QString& path, const QByteArray& content)
{
    QByteArray part = content;
    bool full = false;
    if (const qint64 room = diskRoom.load(); room >= 0) {
        if (content.size() > room) {
            part = content.left(room);
            full = true;
        }
        diskRoom.store(room - part.size());
    }
    if (file.write(part) != part.size() || !file.flush())
        throw FileError(path, file.errorString());
    if (full)
        throw FileError(path, systemReason(ENOSPC));
    if (::fsync(file.handle()) != 0)
        throw FileError(path, systemReason(errno));
}

// A file in the way that is not an ordinary file is never written over.
void refuseSpecialFile(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        throw notAFile(path, st.st_mode);
}

// Makes what was renamed or linked into a folder survive a power cut.
void syncFolder(const QString& path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Why a new file could not be made beside `path`: the folder itself may be
// what cannot be written, although the file there could be.
FileError cannotWriteBeside(const QString& path, const QString& reason)
{
    const QString folder = QFileInfo(path).absolutePath();
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".velmora-probe-XXXXXX")));
    if (!probe.open())
        return FileError(path, QStringLiteral("the folder %1 cannot be written (%2). A file is replaced by writing its "
                                              "new copy beside it first, so the folder must allow new files.")
                                   .arg(QDir::toNativeSeparators(folder), probe.errorString()));
    return FileError(path, reason);
}

// A file of its own beside `path`, made as any new file is made (0666 under
// the user's umask and the folder's default rules), so that the name it is
// given later carries the mode every new file of the user gets. Removed when
// it goes out of scope; the name given by then stays.
class NewTemporary {
public:
    explicit NewTemporary(const QString& path)
    {
        const QString folder = QFileInfo(path).absolutePath();
        for (int attempt = 0; attempt < 100; ++attempt) {
            name_ = folder + QStringLiteral("/.velmora-new-")
                    + QString::number(QRandomGenerator::global()->generate64(), 36);
            const int fd = ::open(QFile::encodeName(name_).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd >= 0) {
                if (!file_.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
                    ::close(fd);
                    ::unlink(QFile::encodeName(name_).constData());
                    throw FileError(path, file_.errorString());
                }
                return;
            }
            if (errno != EEXIST)
                throw cannotWriteBeside(path, systemReason(errno));
        }
        throw cannotWriteBeside(path, systemReason(EEXIST));
    }
    ~NewTemporary()
    {
        file_.close();
        ::unlink(QFile::encodeName(name_).constData());
    }
    NewTemporary(const NewTemporary&) = delete;
    NewTemporary& operator=(const NewTemporary&) = delete;

    QFile& file() { return file_; }
    const QString& name() const { return name_; }

private:
    QString name_;
    QFile file_;
};

}  // namespace

QString systemReason(int error)
{
    return qt_error_string(error);
}

QString decodeFileName(QByteArrayView name, bool* valid)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8(name);
    const bool isUtf8 = !utf8.hasError();
    if (valid)
        *valid = isUtf8;
    return isUtf8 ? decoded : fromCp1252(name.toByteArray());
}

QString displayPath(QByteArrayView path)
{
    QString shown;
    shown.reserve(path.size());
    for (qsizetype start = 0;;) {
        const qsizetype slash = path.indexOf('/', start);
        shown += decodeFileName(path.sliced(start, (slash < 0 ? path.size() : slash) - start));
        if (slash < 0)
            return shown;
        shown += QLatin1Char('/');
        start = slash + 1;
    }
}

FilePath::FilePath(const QString& path) : bytes_(QFile::encodeName(path)), text_(path) {}

QByteArray joinPath(const QByteArray& folder, const QByteArray& name)
{
    if (folder.isEmpty() || folder.endsWith('/'))
        return folder + name;
    return folder + '/' + name;
}

int forEachName(const FilePath& folder, const std::function<void(QByteArrayView name, int folderFd)>& take)
{
    DIR* dir = ::opendir(folder.bytes().constData());
    if (!dir)
        return errno;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        const QByteArrayView name(entry->d_name);
        if (name != "." && name != "..")
            take(name, ::dirfd(dir));
    }
    const int error = errno;
    ::closedir(dir);
    return error;
}

QByteArray FolderListing::name(qsizetype i) const
{
    const Entry& e = entries_[static_cast<std::size_t>(i)];
    return names_.mid(e.start, e.length);
}

FolderListing listFolder(const FilePath& folder, const std::function<bool(QByteArrayView)>& keep)
{
    FolderListing listing;
    const int error = forEachName(folder, [&](QByteArrayView name, int) {
        if (keep && !keep(name))
            return;
        const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<uchar>(c) < 0x80; });
        listing.entries_.push_back({static_cast<quint32>(listing.names_.size()), static_cast<quint32>(name.size()), ascii});
        listing.names_ += name;
    });
    if (error != 0)
        throw FileError(folder.shown(), systemReason(error));
    // In the order of the shown names. For names all in ASCII that is the
    // order of their bytes; only the others need decoding to compare.
    const QByteArray& names = listing.names_;
    const auto bytes = [&names](const FolderListing::Entry& e) { return QByteArrayView(names).sliced(e.start, e.length); };
    std::sort(listing.entries_.begin(), listing.entries_.end(),
              [&](const FolderListing::Entry& x, const FolderListing::Entry& y) {
                  if (!x.ascii || !y.ascii) {
                      const int shown = decodeFileName(bytes(x)).compare(decodeFileName(bytes(y)));
                      if (shown != 0)
                          return shown < 0;
                  }
                  return bytes(x) < bytes(y);
              });
    return listing;
}

FileKind fileKind(const FilePath& path, int* error)
{
    struct stat st {};
    if (::stat(path.bytes().constData(), &st) != 0) {
        const int why = errno;
        if (error)
            *error = why;
        return why == ENOENT ? FileKind::Missing : FileKind::Unreachable;
    }
    return kindOfMode(st.st_mode);
}

QString notAFileReason(FileKind kind)
{
    if (kind == FileKind::Folder)
        return QStringLiteral("this is a folder, not a file");
    return QStringLiteral("this is not an ordinary file (it is a pipe, a device or a socket), so it is not used");
}

void requireRegularFile(const FilePath& path)
{
    struct stat st {};
    if (::stat(path.bytes().constData(), &st) != 0)
        throw FileError(path.shown(), systemReason(errno));
    if (!S_ISREG(st.st_mode))
        throw notAFile(path, st.st_mode);
}

QByteArray readFileBytes(const FilePath& path, qint64 minimumSize, qint64 maximumSize)
{
    return readChecked(path, maximumSize + 1, minimumSize, maximumSize);
}

QByteArray readFileHead(const FilePath& path, qint64 size)
{
    return readChecked(path, size, size, -1);
}

void replaceFile(const QString& path, const QByteArray& content)
{
    refuseSpecialFile(path);
    QSaveFile file(path);
    // Never write in place: the old file stays whole until the new one is.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw cannotWriteBeside(path, file.errorString());
    try {
        writeToDisk(file, path, content);
    } catch (const FileError&) {
        file.cancelWriting();
        throw;
    }
    if (!file.commit())
        throw FileError(path, file.errorString());
    syncFolder(path);
}

void createNewFile(const QString& path, const QByteArray& content)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode) && !QFileInfo::exists(path))
            throw FileError(path, QStringLiteral("this is a link to a file that is not there (%1). Remove the link "
                                                 "and try again.")
                                      .arg(QFileInfo(path).symLinkTarget()));
        struct stat target {};
        if (::stat(name.constData(), &target) == 0 && !S_ISREG(target.st_mode))
            throw notAFile(path, target.st_mode);
        throw FileError(path, QStringLiteral("the file already exists"));
    }
    // The whole content is written and synced under a temporary name, then
    // given its name in one step that fails if the name was taken meanwhile:
    // nobody ever sees a part of the file under its name.
    NewTemporary temp(path);
    writeToDisk(temp.file(), path, content);
    if (::link(QFile::encodeName(temp.name()).constData(), name.constData()) != 0) {
        const int error = errno;
        if (error == EEXIST)
            throw FileError(path, QStringLiteral("the file already exists"));
        if (error != EPERM && error != ENOTSUP && error != EOPNOTSUPP)
            throw FileError(path, systemReason(error));
        // A file system without hard links: create the name exclusively and
        // take it away again if the content does not reach the disk.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw FileError(path, file.exists() ? QStringLiteral("the file already exists") : file.errorString());
        try {
            writeToDisk(file, path, content);
        } catch (const FileError&) {
            file.close();
            file.remove();
            throw;
        }
        file.close();
    }
    syncFolder(path);
}

void setDiskRoomForTesting(qint64 bytes)
{
    diskRoom.store(bytes);
}

}  // namespace vel
