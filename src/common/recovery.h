#pragma once
#include "common/workingfolder.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace vel {

// What the clinician typed or ticked on a tab, control by control, in the
// order a restore sets them back: a text, or "1"/"0" for a box or a button.
using TypedEntries = QList<QPair<QString, QString>>;

// A tab's hidden flag as its copy keeps it in the state, as a box is kept
// among the entries: "1" set, "0" clear.
QString flagText(bool on);
// Whether a copy's text for a flag is one of those two: anything else comes
// from a damaged or crafted copy and is refused, never read as clear.
bool isFlagText(const QString& text);

// The unsaved work of one tab, kept so that a program killed or ended with
// work on screen loses nothing typed.
struct RecoveryCopy {
    QString tab;      // the tab's key: "tweed", "bolton", "steiner", "outline", "history"
    QString patient;  // as typed, possibly empty
    QDateTime written;
    TypedEntries entries;
    // What the tab knew of its file beyond the entries (which file it shows,
    // the flags its SAVE decides by), so that SAVE after a restore does what
    // it would have done before. Empty in a copy of the first version.
    TypedEntries state;
    // The entries as the file on screen held them, when the tab showed one.
    std::optional<TypedEntries> shown;
    friend bool operator==(const RecoveryCopy&, const RecoveryCopy&) = default;
};

// A recovery file that is not a copy this program can restore.
class DamagedRecovery : public std::runtime_error {
public:
    explicit DamagedRecovery(const QString& reason);
    const QString& reason() const { return reason_; }

private:
    QString reason_;
};

QByteArray recoveryBytes(const RecoveryCopy& copy);
// The copy in the bytes, or DamagedRecovery: not JSON, cut short, another
// format or version, a field missing or of the wrong kind.
RecoveryCopy parseRecovery(const QByteArray& bytes);

// The folder `Recovery` of the working folder, shared by every copy of the
// program running on that folder. Each running program keeps its copies in a
// folder of its own inside it, locked for as long as the program runs (the
// lock goes with the process, however it ends), so two programs never read,
// remove or overwrite each other's copies; the copies of a program that is
// gone are found by the next one to start, which claims them by taking the
// lock. `Recovery` itself must be a plain folder: a link there is refused.
class RecoveryFolder {
public:
    explicit RecoveryFolder(const WorkingFolder& folder);
    ~RecoveryFolder();
    RecoveryFolder(const RecoveryFolder&) = delete;
    RecoveryFolder& operator=(const RecoveryFolder&) = delete;

    const QString& path() const { return path_; }
    // Where this program keeps the copy of a tab (its own folder is made at
    // the first write).
    QString fileFor(const QString& tab) const;

    // Written aside and renamed: a crash keeps the last whole copy.
    void write(const RecoveryCopy& copy);
    void remove(const QString& tab);
    // Why no copy can be kept now, or empty: `Recovery` is a link or no folder.
    QString unusableReason() const;

    struct Found {
        QString file;
        RecoveryCopy copy;
        QString origin;  // where it was found, for the messages
    };
    struct SetAside {
        QString file;    // where it was found
        QString reason;
        QString keptAs;  // where it is now; empty if it could not be moved
    };
    struct Contents {
        QList<Found> copies;
        QList<SetAside> damaged;
    };
    // The copies of programs that are gone (and of earlier versions, kept
    // straight in `Recovery`), claimed by this one until they are taken,
    // discarded or released: at most one per tab, the newest; the others wait
    // for a later start. A damaged file, one of another version or one that
    // names no tab of this program is set aside (never deleted) and listed
    // with its reason.
    Contents claimLeftBehind(const QStringList& tabs);
    // A claimed copy the tab restored becomes this program's own.
    void take(const Found& found);
    // A claimed copy declined.
    void discard(const Found& found);
    // A claimed copy that cannot be used, renamed aside.
    SetAside setAside(const Found& found, const QString& reason);
    // Every claim left is given up, for the next start to find.
    void releaseClaims();

private:
    struct Session;
    std::unique_ptr<Session> newSession() const;
    Session& ownSession();
    void requirePlainFolder() const;
    // The claim a copy's file is in, done with once it holds no copy.
    void finishWith(const QString& file);

    QString path_;
    Disk& disk_;
    std::unique_ptr<Session> own_;
    QList<std::shared_ptr<Session>> claimed_;
};

}  // namespace vel
