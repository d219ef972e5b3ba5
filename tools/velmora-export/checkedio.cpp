/*
 * Checked file and standard-output writing for the export tool. StreamedFile opens a uniquely
 * named temporary beside the target, gathers appended bytes in a 256 KiB buffer, and commit
 * flushes, syncs, closes and renames it over the target. Before commit, fail or the destructor
 * removes the temporary. makeFolder creates each level of a path in turn. The standard-output
 * functions share two file-scope flags: guardStandardStreams sets stdoutClosed,
 * writeStandardOutput sets stdoutFailed, and closeStandardOutput reads both so that one failure is
 * not reported twice.
 */
#include "checkedio.h"

#include "common/cp1252.h"
#include "common/fileio.h"

#include <QStringDecoder>
#include <QByteArrayView>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace exporttool {

namespace {

bool stdoutClosed = false;
bool stdoutFailed = false;  // reported once, where it happened

}  // namespace

void guardStandardStreams()
{
    // F_GETFD fails with EBADF only for a descriptor that is not open. Any other result leaves the
    // descriptor alone.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        if (fd == STDOUT_FILENO)
            stdoutClosed = true;
        // open() returns the lowest free descriptor, which is this one.
        const int null = ::open("/dev/null", O_RDWR);
        // Lower descriptors were filled earlier in the loop, so null should be fd. Any other
        // descriptor is closed rather than kept.
        if (null != fd && null >= 0)
            ::close(null);
    }
}

void makeFolder(const QByteArray& folder)
{
    // Each folder on the way, from the top: "a", "a/b", "a/b/c".
    qsizetype end = 0;
    do {
        // Searching from end+1 skips a leading slash. For "a/b/c", end becomes 1 ("a"), then 3
        // ("a/b"), then -1 (the whole path, which ends the loop).
        end = folder.indexOf('/', end + 1);
        const QByteArray part = end < 0 ? folder : folder.left(end);
        // In a do-while, continue still tests end, so the last part ends the loop.
        if (::mkdir(part.constData(), 0777) == 0)
            continue;
        const int error = errno;
        const vel::FileKind kind = vel::fileKind(part);
        // An existing folder is accepted. Anything else already under that name is an error with
        // its own reason.
        if (error == EEXIST && kind == vel::FileKind::Folder)
            continue;
        QString reason = vel::systemReason(error);
        if (error == EEXIST)
            reason = kind == vel::FileKind::Regular ? QStringLiteral("this is a file, not a folder")
                                                    : QStringLiteral("this is not a folder");
        // For an intermediate part, the message also names which part failed.
        if (part != folder)
            reason = vel::displayPath(part) + QStringLiteral(": ") + reason;
        throw vel::FileError(vel::displayPath(folder), QStringLiteral("cannot create this folder: ") + reason);
    } while (end >= 0);
}

namespace {

// Pieces are gathered to this size before they are written.
constexpr qsizetype kWriteChunk = 256 * 1024;

}  // namespace

StreamedFile::StreamedFile(const QByteArray& path) : path_(path), shown_(vel::displayPath(path))
{
    // A file being replaced keeps its permissions; a new one gets the umask's.
    struct stat old {};
    const bool replacing = ::stat(path.constData(), &old) == 0 && S_ISREG(old.st_mode);
    for (int attempt = 0; fd_ < 0; ++attempt) {
        // The name is path.tmp-PID-N. With O_EXCL, a leftover of that name fails with EEXIST, so N
        // is raised and tried again; after attempt 100 (101 tries) the constructor throws.
        temporary_ = path + ".tmp-" + QByteArray::number(::getpid()) + '-' + QByteArray::number(attempt);
        fd_ = ::open(temporary_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt >= 100))
            throw vel::FileError(shown_, vel::systemReason(errno));
    }
    // Only the permission bits are copied. On failure, fail closes and removes the temporary.
    if (replacing && ::fchmod(fd_, old.st_mode & 07777) != 0)
        fail(errno);
    buffer_.reserve(kWriteChunk);
}

StreamedFile::~StreamedFile()
{
    // fd_ is -1 after commit or fail, so a renamed file is never unlinked here.
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temporary_.constData());
    }
}

void StreamedFile::fail(int error)
{
    if (fd_ >= 0)
        ::close(fd_);
    // fd_ is reset before the throw so the destructor does not act on the temporary again.
    fd_ = -1;
    ::unlink(temporary_.constData());
    throw vel::FileError(shown_, vel::systemReason(error));
}

void StreamedFile::append(const QByteArray& bytes)
{
    // A large piece bypasses the buffer only when the buffer is empty, which keeps bytes in order.
    if (buffer_.isEmpty() && bytes.size() >= kWriteChunk) {
        writeAll(bytes);  // a whole report: no copy into the buffer first
        return;
    }
    buffer_ += bytes;
    // For example, three 100 KiB appends reach 300 KiB on the third, which triggers a flush.
    if (buffer_.size() >= kWriteChunk)
        flush();
}

void StreamedFile::writeAll(const QByteArray& bytes)
{
    // write may write less than asked, so the loop resumes from done, and EINTR is retried.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(errno);
        done += n;
    }
}

void StreamedFile::flush()
{
    writeAll(buffer_);
    // resize(0) keeps the reserved room for the next pieces.
    buffer_.resize(0);
}

void StreamedFile::commit()
{
    flush();
    // The sync comes before the rename, so the name never points at unwritten data.
    if (::fsync(fd_) != 0)
        fail(errno);
    const int closed = ::close(fd_);
    // fd_ is cleared before checking the close result, so the destructor never closes it twice.
    fd_ = -1;
    if (closed != 0) {
        ::unlink(temporary_.constData());
        throw vel::FileError(shown_, vel::systemReason(errno));
    }
    if (::rename(temporary_.constData(), path_.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary_.constData());
        throw vel::FileError(shown_, vel::systemReason(error));
    }
}

void writeFileWhole(const QByteArray& path, const QByteArray& content)
{
    StreamedFile file(path);
    file.append(content);
    file.commit();
}

bool writeStandardOutput(const QByteArray& bytes, QString& reason)
{
    if (stdoutClosed) {
        stdoutFailed = true;
        reason = QStringLiteral("it is closed");
        return false;
    }
    // Clearing errno means a failure that sets none is reported as "the write failed", not with a
    // stale reason.
    errno = 0;
    const size_t written = std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    // Flushing after each write reports a full disk or closed pipe here, not at exit.
    if (written != static_cast<size_t>(bytes.size()) || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        stdoutFailed = true;
        reason = errno != 0 ? vel::systemReason(errno) : QStringLiteral("the write failed");
        return false;
    }
    return true;
}

bool closeStandardOutput(QString& reason)
{
    if (stdoutClosed || stdoutFailed)
        return true;  // nothing was written to it, or the failure is already told
    errno = 0;
    // The error flag is read before fclose, because the stream cannot be queried afterwards.
    const bool failed = std::ferror(stdout) != 0;
    if (std::fclose(stdout) != 0 || failed) {
        reason = errno != 0 ? vel::systemReason(errno) : QStringLiteral("the write failed");
        return false;
    }
    return true;
}

}  // namespace exporttool
