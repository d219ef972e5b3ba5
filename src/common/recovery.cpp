/*
 * Keeps each tab's unsaved work as a JSON recovery copy in a session folder under Recovery, which
 * the running program holds locked through an "owner" file. At start, claimLeftBehind() locks the
 * session folders no running program holds, along with loose copies of the older layout, parses
 * each copy, offers the newest per tab and renames damaged ones aside. Each offered copy is then
 * passed to take() or discard(), and finishWith() gives up a claimed folder once it is empty. The
 * destructor releases the remaining claims and ends the program's own session.
 */
#include "common/recovery.h"

#include "common/fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vel {

namespace {

// parseRecovery() checks this first, so any other JSON file is refused as not a copy.
const QString kFormat = QStringLiteral("Velmora recovery");
// 1: the entries alone; 2: with what the tab knew of its file.
constexpr int kVersion = 2;
// copiesIn() lists only names ending in this, and the tab's name is the file name with it chopped
// off.
const QString kExtension = QStringLiteral(".json");
const QString kSessionPrefix = QStringLiteral("session-");
const QString kOwner = QStringLiteral("owner");
// Far more than every field of a tab holds; anything bigger is not ours.
constexpr qint64 kMaximumSize = readCap::kAny;

// Each entry becomes a two-element [name, value] array, so the order of the entries is kept as
// given.
QJsonArray pairsToJson(const TypedEntries& entries)
{
    QJsonArray array;
    for (const auto& [name, value] : entries)
        array.append(QJsonArray{name, value});
    return array;
}

// A value that is not an array (for example the state of a version-1 copy) gives no entries; any
// element that is not a pair of strings throws, naming `what`.
TypedEntries pairsFromJson(const QJsonValue& value, const QString& what)
{
    TypedEntries entries;
    for (const QJsonValue& e : value.toArray()) {
        const QJsonArray pair = e.toArray();
        if (!e.isArray() || pair.size() != 2 || !pair.at(0).isString() || !pair.at(1).isString())
            throw DamagedRecovery(QStringLiteral("%1 in it is damaged").arg(what));
        entries.append({pair.at(0).toString(), pair.at(1).toString()});
    }
    return entries;
}

// Reads errno, so callers take it before any cleanup that could change it (see newSession()).
QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Uses lstat, so a link to a folder does not count as a plain folder.
bool isPlainFolder(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isLink(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The copies a session folder holds, by name.
QStringList copiesIn(const QString& folder)
{
    // Folders are listed too: a folder named like a copy keeps its session from being removed and
    // is set aside when read, since readFileBytes() refuses it.
    return QDir(folder).entryList({QLatin1Char('*') + kExtension},
                                  QDir::Files | QDir::System | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Locked for good by whoever holds it; -1 when another process holds it or
// it cannot be opened. The lock goes with the descriptor, so with the process
// however it ends, and no child started later inherits it.
int lockOwner(const QString& folder)
{
    const QByteArray owner = QFile::encodeName(QDir(folder).filePath(kOwner));
    // O_NOFOLLOW makes a link in the owner's place fail to open, and LOCK_NB makes a lock held by
    // another program fail at once instead of waiting.
    const int fd = ::open(owner.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

bool isFlagText(const QString& text)
{
    // Only these two exact texts count as flags.
    return text == QLatin1String("1") || text == QLatin1String("0");
}

DamagedRecovery::DamagedRecovery(const QString& reason) : std::runtime_error(reason.toStdString()), reason_(reason) {}

QByteArray recoveryBytes(const RecoveryCopy& copy)
{
    const QJsonObject o{
        {QStringLiteral("format"), kFormat},
        {QStringLiteral("version"), kVersion},
        {QStringLiteral("tab"), copy.tab},
        {QStringLiteral("patient"), copy.patient},
        {QStringLiteral("written"), copy.written.toString(Qt::ISODate)},
        {QStringLiteral("entries"), pairsToJson(copy.entries)},
        {QStringLiteral("state"), pairsToJson(copy.state)},
        {QStringLiteral("shown"), copy.shown ? QJsonValue(pairsToJson(*copy.shown)) : QJsonValue()},
    };
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

// Checks run in order: the JSON itself, the format, a version of 1 or 2, the fields both versions
// share, then the state and shown fields that version 2 requires.
RecoveryCopy parseRecovery(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw DamagedRecovery(QStringLiteral("it is damaged or cut short (%1 at byte %2)")
                                  .arg(error.errorString())
                                  .arg(error.offset));
    // A document that is not an object gives an empty object here, so the format check below
    // refuses it.
    const QJsonObject o = doc.object();
    if (!doc.isObject() || o.value(QStringLiteral("format")).toString() != kFormat)
        throw DamagedRecovery(QStringLiteral("it is not a recovery copy of Velmora"));
    const QJsonValue version = o.value(QStringLiteral("version"));
    if (!version.isDouble() || (version.toDouble() != 1 && version.toDouble() != kVersion))
        throw DamagedRecovery(QStringLiteral("it was written by another version of Velmora"));
    const QJsonValue tab = o.value(QStringLiteral("tab"));
    const QJsonValue patient = o.value(QStringLiteral("patient"));
    const QJsonValue written = o.value(QStringLiteral("written"));
    const QJsonValue entries = o.value(QStringLiteral("entries"));
    const QJsonValue state = o.value(QStringLiteral("state"));
    const QJsonValue shown = o.value(QStringLiteral("shown"));
    if (!tab.isString() || !patient.isString() || !written.isString() || !entries.isArray())
        throw DamagedRecovery(QStringLiteral("a part of it is missing"));
    // A version-1 copy lacks state and shown; their undefined values give an empty state and no
    // shown below.
    if (version.toDouble() == kVersion && (!state.isArray() || !(shown.isArray() || shown.isNull())))
        throw DamagedRecovery(QStringLiteral("a part of it is missing"));
    RecoveryCopy copy;
    copy.tab = tab.toString();
    copy.patient = patient.toString();
    copy.written = QDateTime::fromString(written.toString(), Qt::ISODate);
    if (!copy.written.isValid())
        throw DamagedRecovery(QStringLiteral("its time of writing is damaged"));
    copy.entries = pairsFromJson(entries, QStringLiteral("an entry"));
    copy.state = pairsFromJson(state, QStringLiteral("the state of its file"));
    if (shown.isArray())
        copy.shown = pairsFromJson(shown, QStringLiteral("the state of its file"));
    return copy;
}

// Owns the descriptor that holds the folder's lock: the destructor only closes it, leaving the
// folder for a later start, while end() also removes the folder when it holds no copy.
struct RecoveryFolder::Session {
    QString path;
    int fd = -1;
    Session(QString p, int f) : path(std::move(p)), fd(f) {}
    ~Session()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Gone from the disk once it holds no copy; otherwise left, unlocked,
    // for the next start.
    void end()
    {
        // The plain-folder test keeps a link put in the folder's place from being followed when
        // removing.
        if (copiesIn(path).isEmpty() && isPlainFolder(path)) {
            // Emptied of anything else a crash could have left first.
            const QStringList rest = QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::System);
            for (const QString& name : rest) {
                if (name != kOwner)
                    QFile::remove(QDir(path).filePath(name));
            }
            // The owner file goes last, and its descriptor still holds the lock until it is closed
            // below; rmdir leaves the folder if anything else remains in it.
            QFile::remove(QDir(path).filePath(kOwner));
            QDir().rmdir(path);
        }
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

RecoveryFolder::RecoveryFolder(const WorkingFolder& folder)
    : path_(folder.file(QStringLiteral("Recovery"))), disk_(folder.disk())
{
}

// Claims are released first; the program's own session folder is then removed only if every tab
// has removed its copy.
RecoveryFolder::~RecoveryFolder()
{
    releaseClaims();
    if (own_)
        own_->end();
}

// An empty reason means usable; a Recovery that does not exist yet counts as usable, since
// requirePlainFolder() makes it.
QString RecoveryFolder::unusableReason() const
{
    if (isLink(path_))
        return QStringLiteral("it is a link to %1; unsaved work is kept only in a plain folder. Make Recovery a "
                              "folder of the working folder")
            .arg(QFileInfo(path_).symLinkTarget());
    if (QFileInfo::exists(path_) && !QFileInfo(path_).isDir())
        return QStringLiteral("this is not a folder");
    return {};
}

void RecoveryFolder::requirePlainFolder() const
{
    if (const QString reason = unusableReason(); !reason.isEmpty())
        throw FileError(path_, reason);
    if (!QFileInfo::exists(path_) && !QDir().mkpath(path_))
        throw FileError(path_, QStringLiteral("the folder could not be made"));
}

std::unique_ptr<RecoveryFolder::Session> RecoveryFolder::newSession() const
{
    requirePlainFolder();
    // Made under a name no other program reads, locked, and only then given
    // its name: a folder of this kind is never seen unlocked while its
    // program runs.
    QByteArray temporary = QFile::encodeName(QDir(path_).filePath(QStringLiteral(".new-XXXXXX")));
    // mkdtemp fills in the six X of `temporary` in place, and the leading dot keeps the folder out
    // of the "session-*" listing in claimLeftBehind().
    if (!::mkdtemp(temporary.data()))
        throw FileError(path_, QStringLiteral("a folder for the copies could not be made (%1)").arg(systemReason()));
    const QString made = QFile::decodeName(temporary);
    const int fd = lockOwner(made);
    if (fd < 0) {
        // The reason is taken before the cleanup, which could change errno.
        const QString reason = systemReason();
        QDir(made).removeRecursively();
        throw FileError(path_, QStringLiteral("a folder for the copies could not be locked (%1)").arg(reason));
    }
    // mid(5) drops ".new-", so ".new-Ab12Cd" is renamed "session-Ab12Cd", already locked.
    const QString named = QDir(path_).filePath(kSessionPrefix + QFileInfo(made).fileName().mid(5));
    if (::rename(temporary.constData(), QFile::encodeName(named).constData()) != 0) {
        const QString reason = systemReason();
        ::close(fd);
        QDir(made).removeRecursively();
        throw FileError(path_, QStringLiteral("a folder for the copies could not be made (%1)").arg(reason));
    }
    return std::make_unique<Session>(named, fd);
}

// Made lazily, on the first write or take; replacing a session that vanished destroys the old one,
// which closes its descriptor.
RecoveryFolder::Session& RecoveryFolder::ownSession()
{
    requirePlainFolder();
    // Made again if it was taken away while the program ran.
    if (!own_ || !isPlainFolder(own_->path))
        own_ = newSession();
    return *own_;
}

QString RecoveryFolder::fileFor(const QString& tab) const
{
    // Empty before the first write, when no session exists yet.
    return own_ ? QDir(own_->path).filePath(tab + kExtension) : QString();
}

void RecoveryFolder::write(const RecoveryCopy& copy)
{
    const QString file = QDir(ownSession().path).filePath(copy.tab + kExtension);
    // A link in a copy's place is not followed out of the folder: the copy
    // takes the link's place instead.
    if (isLink(file) && !QFile::remove(file))
        throw FileError(file, QStringLiteral("a link in the recovery copy's place could not be removed"));
    replaceFile(file, recoveryBytes(copy), disk_);
}

void RecoveryFolder::remove(const QString& tab)
{
    // With no session yet, no copy was ever written.
    if (!own_)
        return;
    const QString file = fileFor(tab);
    // A copy already gone is not an error.
    if ((QFileInfo(file).isFile() || isLink(file)) && !QFile::remove(file))
        throw FileError(file, QStringLiteral("the recovery copy could not be removed"));
}

RecoveryFolder::Contents RecoveryFolder::claimLeftBehind(const QStringList& tabs)
{
    Contents contents;
    // Nothing is read through a link: what it points to is not this
    // program's to rename or remove.
    if (!unusableReason().isEmpty() || !isPlainFolder(path_))
        return contents;
    const QDir dir(path_);

    // Copies of the earlier version lie straight in the folder. They are
    // taken into a locked folder first, one rename each, so that of two
    // programs starting together only one offers each of them.
    const QStringList loose = copiesIn(path_);
    // Maps each moved copy to the path it lay at, so a damaged one is set aside under its first
    // name.
    QHash<QString, QString> origins;
    if (!loose.isEmpty()) {
        try {
            std::shared_ptr<Session> claim = newSession();
            for (const QString& name : loose) {
                const QString to = QDir(claim->path).filePath(name);
                // A failed rename, for example after another program moved the copy first, leaves
                // that copy out without an error.
                if (::rename(QFile::encodeName(dir.filePath(name)).constData(), QFile::encodeName(to).constData()) == 0)
                    origins.insert(to, dir.filePath(name));
            }
            // Kept even when nothing was moved; claims that offer nothing are given up below.
            claimed_.append(claim);
        } catch (const FileError&) {
            // Left where they are, for a start that can claim them.
        }
    }

    const QStringList sessions =
        dir.entryList({kSessionPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : sessions) {
        const QString session = dir.filePath(name);
        if (!isPlainFolder(session) || (own_ && own_->path == session))
            continue;
        if (std::any_of(claimed_.cbegin(), claimed_.cend(), [&](const auto& c) { return c->path == session; }))
            continue;
        // The lock succeeds only when no running program holds the folder; a program that ended,
        // even by a crash, has released it with its descriptor.
        const int fd = lockOwner(session);
        if (fd >= 0)
            claimed_.append(std::make_shared<Session>(session, fd));
    }

    QList<Found> found;
    for (const auto& session : std::as_const(claimed_)) {
        for (const QString& name : copiesIn(session->path)) {
            const QString file = QDir(session->path).filePath(name);
            const QString tab = name.chopped(kExtension.size());
            // The origin is the loose path the copy was moved from, or the file itself.
            const Found f{file, {}, origins.value(file, file)};
            try {
                if (!tabs.contains(tab))
                    throw DamagedRecovery(QStringLiteral("it names no tab of this version of Velmora"));
                if (isLink(file))
                    throw DamagedRecovery(QStringLiteral("it is a link, not a copy"));
                // A folder named like a copy fails here with a FileError, caught below and set
                // aside like a damaged copy.
                RecoveryCopy copy = parseRecovery(readFileBytes(file, 0, kMaximumSize));
                if (copy.tab != tab)
                    throw DamagedRecovery(QStringLiteral("it belongs to another tab than its name says"));
                found.append({file, std::move(copy), f.origin});
            } catch (const DamagedRecovery& e) {
                contents.damaged.append(setAside(f, e.reason()));
            } catch (const FileError& e) {
                contents.damaged.append(setAside(f, e.reason()));
            }
        }
    }
    // One copy a tab, the newest; an older one stays for a later start.
    for (const QString& tab : tabs) {
        // Strictly newer wins, so of two copies with the same time the first found is offered; the
        // older copy's session is unlocked below but kept, because it still holds a copy.
        const Found* newest = nullptr;
        for (const Found& f : std::as_const(found)) {
            if (f.copy.tab == tab && (!newest || f.copy.written > newest->copy.written))
                newest = &f;
        }
        if (newest)
            contents.copies.append(*newest);
    }
    // A claim with nothing offered from it is given up at once.
    for (qsizetype i = claimed_.size() - 1; i >= 0; --i) {
        const QString session = claimed_.at(i)->path;
        const bool offered = std::any_of(contents.copies.cbegin(), contents.copies.cend(),
                                         [&](const Found& f) { return QFileInfo(f.file).path() == session; });
        if (!offered) {
            claimed_.at(i)->end();
            claimed_.removeAt(i);
        }
    }
    return contents;
}

// A claim is ended only once its folder holds no copy; while copies remain, the folder stays
// locked.
void RecoveryFolder::finishWith(const QString& file)
{
    const QString session = QFileInfo(file).path();
    for (qsizetype i = 0; i < claimed_.size(); ++i) {
        if (claimed_.at(i)->path == session && copiesIn(session).isEmpty()) {
            claimed_.at(i)->end();
            claimed_.removeAt(i);
            return;
        }
    }
}

void RecoveryFolder::take(const Found& found)
{
    const QString to = QDir(ownSession().path).filePath(found.copy.tab + kExtension);
    // The copy takes the tab's name in the program's own session; rename replaces a copy of that
    // tab already there.
    if (::rename(QFile::encodeName(found.file).constData(), QFile::encodeName(to).constData()) != 0)
        throw FileError(found.file, QStringLiteral("the recovery copy could not be taken over (%1)").arg(systemReason()));
    finishWith(found.file);
}

void RecoveryFolder::discard(const Found& found)
{
    // A copy already gone is not an error.
    if (QFileInfo::exists(found.file) && !QFile::remove(found.file))
        throw FileError(found.file, QStringLiteral("the recovery copy could not be removed"));
    finishWith(found.file);
}

RecoveryFolder::SetAside RecoveryFolder::setAside(const Found& found, const QString& reason)
{
    // Kept straight in the folder under a name no later start reads again.
    const QString base = QDir(path_).filePath(QFileInfo(found.origin).fileName() + QStringLiteral(".damaged"));
    QString keptAs = base;
    for (int n = 2; QFileInfo::exists(keptAs) || isLink(keptAs); ++n)
        keptAs = base + QStringLiteral("-%1").arg(n);
    if (::rename(QFile::encodeName(found.file).constData(), QFile::encodeName(keptAs).constData()) != 0)
        keptAs.clear();
    finishWith(found.file);
    return {found.origin, reason, keptAs};
}

void RecoveryFolder::releaseClaims()
{
    // Each end() removes a folder left empty and unlocks the others for a later start.
    for (const auto& session : std::as_const(claimed_))
        session->end();
    claimed_.clear();
}

}  // namespace vel
