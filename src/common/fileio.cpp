#include "common/fileio.h"

#include "common/cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vel {

FileError::FileError(QString path, QString reason, std::optional<NodeType> notAFile)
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

NodeType kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return NodeType::Regular;
    if (S_ISDIR(mode))
        return NodeType::Folder;
    if (S_ISFIFO(mode))
        return NodeType::Pipe;
    if (S_ISSOCK(mode))
        return NodeType::Socket;
    return NodeType::Device;
}

FileError notAFile(const FilePath& path, mode_t mode)
{
    const NodeType kind = kindOfMode(mode);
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
    return isUtf8 ? decoded : fromCp1252(name);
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

NodeType fileKind(const FilePath& path, int* error)
{
    struct stat st {};
    if (::stat(path.bytes().constData(), &st) != 0) {
        const int why = errno;
        if (error)
            *error = why;
        return why == ENOENT ? NodeType::Missing : NodeType::Unreachable;
    }
    return kindOfMode(st.st_mode);
}

QString notAFileReason(NodeType kind)
{
    if (kind == NodeType::Folder)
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

namespace {

// Pieces are gathered to this size before they are written.
constexpr qsizetype kWriteChunk = 256 * 1024;

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// Writes all of `bytes` or throws with the system's reason.
void writeAll(Disk& disk, int fd, const FilePath& path, QByteArrayView bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = disk.write(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileError(path.shown(), systemReason(errno));
        done += n;
    }
}

// Makes what was renamed or linked into a folder survive a power cut.
void syncFolder(Disk& disk, const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        disk.sync(fd);
        ::close(fd);
    }
}

// Why a new file could not be made in `folder` for `path`: the folder itself
// may be what cannot be written, although the file there could be.
FileError cannotWriteBeside(const FilePath& path, const QByteArray& folder, int error)
{
    QByteArray probe = joinPath(folder, ".velmora-probe-XXXXXX");
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) {
        // Named as the path was given, unless a link led elsewhere.
        const QString shown = folder == folderOf(path.bytes()) ? QFileInfo(path.shown()).absolutePath()
                                                               : QFileInfo(displayPath(folder)).absoluteFilePath();
        return FileError(path.shown(), QStringLiteral("the folder %1 cannot be written (%2). A file is replaced by "
                                                      "writing its new copy beside it first, so the folder must "
                                                      "allow new files.")
                                           .arg(QDir::toNativeSeparators(shown), systemReason(errno)));
    }
    ::close(fd);
    ::unlink(probe.constData());
    return FileError(path.shown(), systemReason(error));
}

// The file a link names, and the one it names in turn; a chain too long to
// end is written over as it stands.
QByteArray linkedFile(const QByteArray& path)
{
    QByteArray target = path;
    for (int depth = 0; depth < 127; ++depth) {
        struct stat st {};
        if (::lstat(target.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return target;
        QByteArray next(PATH_MAX, '\0');
        const ssize_t n = ::readlink(target.constData(), next.data(), static_cast<size_t>(next.size()));
        if (n < 0)
            return target;
        next.truncate(n);
        target = next.startsWith('/') ? next : joinPath(folderOf(target), next);
    }
    return path;
}

}  // namespace

// A file of its own in a folder, made as any new file is made (0666 under
// the user's umask and the folder's default rules) unless `mode` is
// narrower, so that the name it is given later carries the mode every new
// file of the user gets. Removed when it goes out of scope, unless it was
// given its name by then.
class TemporaryFile {
public:
    TemporaryFile(const FilePath& path, const QByteArray& folder, mode_t mode)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            name_ = joinPath(folder, ".velmora-new-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36));
            fd_ = ::open(name_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fd_ >= 0)
                return;
            if (errno != EEXIST)
                throw cannotWriteBeside(path, folder, errno);
        }
        throw cannotWriteBeside(path, folder, EEXIST);
    }
    ~TemporaryFile()
    {
        close();
        if (!named_)
            ::unlink(name_.constData());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }
    const QByteArray& name() const { return name_; }
    // Syncs and closes the file; the system's error number, or 0.
    int syncAndClose(Disk& disk)
    {
        const int synced = disk.sync(fd_) == 0 ? 0 : errno;
        const int closed = close();
        return synced != 0 ? synced : closed;
    }
    // It took its name: nothing to remove.
    void named() { named_ = true; }

private:
    int close()
    {
        if (fd_ < 0)
            return 0;
        const int closed = ::close(fd_) == 0 ? 0 : errno;
        fd_ = -1;
        return closed;
    }
    QByteArray name_;
    int fd_ = -1;
    bool named_ = false;
};

ssize_t Disk::write(int fd, const char* data, size_t size)
{
    return ::write(fd, data, size);
}

int Disk::sync(int fd)
{
    return ::fsync(fd);
}

Disk& Disk::system()
{
    static Disk disk;
    return disk;
}

FileReplacement::FileReplacement(const FilePath& path, Disk& disk) : path_(path), disk_(disk)
{
    const QByteArray& name = path.bytes();
    struct stat old {};
    const bool replacing = ::stat(name.constData(), &old) == 0;
    // A file in the way that is not an ordinary file is never written over,
    // nor one its owner made read-only.
    if (replacing && !S_ISREG(old.st_mode))
        throw notAFile(path, old.st_mode);
    if (replacing && ::access(name.constData(), W_OK) != 0)
        throw FileError(path.shown(), QStringLiteral("Existing file %1 is not writable").arg(path.shown()));
    // Through a link, the file it names is replaced, in its own folder.
    target_ = linkedFile(name);
    temporary_ = std::make_unique<TemporaryFile>(path, folderOf(target_), replacing ? 0600 : 0666);
    // A file replaced keeps its permissions.
    if (replacing && ::fchmod(temporary_->fd(), old.st_mode & 0777) != 0)
        fail(errno);
    buffer_.reserve(kWriteChunk);
}

FileReplacement::~FileReplacement() = default;

void FileReplacement::fail(int error)
{
    temporary_.reset();
    throw FileError(path_.shown(), systemReason(error));
}

void FileReplacement::append(QByteArrayView bytes)
{
    if (!temporary_)
        fail(EBADF);  // a write already failed
    try {
        if (buffer_.isEmpty() && bytes.size() >= kWriteChunk) {
            writeAll(disk_, temporary_->fd(), path_, bytes);  // a whole report: no copy into the buffer first
            return;
        }
        buffer_ += bytes;
        if (buffer_.size() >= kWriteChunk) {
            writeAll(disk_, temporary_->fd(), path_, buffer_);
            buffer_.resize(0);
        }
    } catch (const FileError&) {
        temporary_.reset();
        throw;
    }
}

void FileReplacement::commit()
{
    if (!temporary_)
        fail(EBADF);  // a write already failed
    try {
        writeAll(disk_, temporary_->fd(), path_, buffer_);
    } catch (const FileError&) {
        temporary_.reset();
        throw;
    }
    buffer_.clear();
    if (const int error = temporary_->syncAndClose(disk_))
        fail(error);
    if (::rename(temporary_->name().constData(), target_.constData()) != 0)
        fail(errno);
    temporary_->named();
    temporary_.reset();
    syncFolder(disk_, folderOf(target_));
}

void replaceFile(const FilePath& path, const QByteArray& content, Disk& disk)
{
    FileReplacement file(path, disk);
    file.append(content);
    file.commit();
}

void createNewFile(const FilePath& path, const QByteArray& content, Disk& disk)
{
    const QByteArray& name = path.bytes();
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0) {
        struct stat target {};
        const bool reached = ::stat(name.constData(), &target) == 0;
        if (S_ISLNK(st.st_mode) && !reached)
            throw FileError(path.shown(), QStringLiteral("this is a link to a file that is not there (%1). Remove the "
                                                         "link and try again.")
                                              .arg(QFileInfo(path.shown()).symLinkTarget()));
        if (reached && !S_ISREG(target.st_mode))
            throw notAFile(path, target.st_mode);
        throw FileError(path.shown(), QStringLiteral("the file already exists"));
    }
    // The whole content is written and synced under a temporary name, then
    // given its name in one step that fails if the name was taken meanwhile:
    // nobody ever sees a part of the file under its name.
    const QByteArray folder = folderOf(name);
    TemporaryFile temp(path, folder, 0666);
    writeAll(disk, temp.fd(), path, content);
    if (const int error = temp.syncAndClose(disk))
        throw FileError(path.shown(), systemReason(error));
    if (::link(temp.name().constData(), name.constData()) != 0) {
        const int error = errno;
        if (error == EEXIST)
            throw FileError(path.shown(), QStringLiteral("the file already exists"));
        if (error != EPERM && error != ENOTSUP && error != EOPNOTSUPP)
            throw FileError(path.shown(), systemReason(error));
        // A file system without hard links: create the name exclusively and
        // take it away again if the content does not reach the disk.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            throw FileError(path.shown(), errno == EEXIST ? QStringLiteral("the file already exists")
                                                          : systemReason(errno));
        try {
            writeAll(disk, fd, path, content);
            if (disk.sync(fd) != 0)
                throw FileError(path.shown(), systemReason(errno));
        } catch (const FileError&) {
            ::close(fd);
            ::unlink(name.constData());
            throw;
        }
        ::close(fd);
    }
    syncFolder(disk, folder);
}

void makeFolders(const FilePath& folder)
{
    const QByteArray& path = folder.bytes();
    // Each folder on the way, from the top: "a", "a/b", "a/b/c".
    qsizetype end = 0;
    do {
        end = path.indexOf('/', end + 1);
        const QByteArray part = end < 0 ? path : path.left(end);
        if (::mkdir(part.constData(), 0777) == 0)
            continue;
        const int error = errno;
        const NodeType kind = fileKind(part);
        if (error == EEXIST && kind == NodeType::Folder)
            continue;
        QString reason = systemReason(error);
        if (error == EEXIST)
            reason = kind == NodeType::Regular ? QStringLiteral("this is a file, not a folder")
                                               : QStringLiteral("this is not a folder");
        if (part != path)
            reason = displayPath(part) + QStringLiteral(": ") + reason;
        throw FileError(folder.shown(), QStringLiteral("cannot create this folder: ") + reason);
    } while (end >= 0);
}

}  // namespace vel
