#pragma once
#include "common/workingfolder.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <stdexcept>

namespace vel {

// What the clinician typed or ticked on a tab, control by control, in the
// order a restore sets them back: a text, or "1"/"0" for a box or a button.
using TypedEntries = QList<QPair<QString, QString>>;

// The unsaved work of one tab, kept so that a program killed or ended with
// work on screen loses nothing typed.
struct RecoveryCopy {
    QString tab;      // the tab's key: "tweed", "bolton", "steiner", "outline", "history"
    QString patient;  // as typed, possibly empty
    QDateTime written;
    TypedEntries entries;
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

// The folder `Recovery` of the working folder: one file per tab, apart from
// the patients' files. Made when the first copy is written.
class RecoveryFolder {
public:
    explicit RecoveryFolder(const WorkingFolder& folder);

    const QString& path() const { return path_; }
    QString fileFor(const QString& tab) const;

    // Written aside and renamed: a crash keeps the last whole copy.
    void write(const RecoveryCopy& copy) const;
    void remove(const QString& tab) const;

    struct Found {
        QString file;
        RecoveryCopy copy;
    };
    struct SetAside {
        QString file;    // as it was named
        QString reason;
        QString keptAs;  // where it is now; empty if it could not be moved
    };
    struct Contents {
        QList<Found> copies;
        QList<SetAside> damaged;
    };
    // Every copy found, in the tabs' order. A damaged file, one of another
    // version or one that names no tab of this program is renamed aside
    // (never deleted) and listed with its reason.
    Contents read(const QStringList& tabs) const;

private:
    QString path_;
};

}  // namespace vel
