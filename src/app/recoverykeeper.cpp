/*
 * A tab reports each change through `tabChanged`. Unsaved work restarts a single-shot timer, and
 * its timeout flushes every tab registered so far. A tab left with nothing unsaved has its copy
 * file removed. `written_` holds the last content written for each page, with the time cleared, so
 * an unchanged tab is not rewritten. `failing_` keeps a failure warning from repeating until a
 * write succeeds.
 */
#include "app/recoverykeeper.h"

#include "app/pages.h"
#include "common/fileio.h"
#include "common/messenger.h"

#include <QFileInfo>

namespace vel {

RecoveryKeeper::RecoveryKeeper(const WorkingFolder& folder, Messenger& messenger, QObject* parent)
    : QObject(parent), folder_(folder), messenger_(messenger)
{
    // Each change restarts the timer, so the write follows the last change. Changes at 0 ms and
    // 1500 ms lead to one write at 3500 ms.
    timer_.setSingleShot(true);
    timer_.setInterval(kDelayMs);
    connect(&timer_, &QTimer::timeout, this, &RecoveryKeeper::flush);
}

QString RecoveryKeeper::keyOf(Page p)
{
    const char* key = pageSpec(p).recoveryKey;
    return key ? QString::fromLatin1(key) : QString();
}

std::optional<Page> RecoveryKeeper::pageOf(const QString& key)
{
    for (const PageSpec& spec : pageSpecs()) {
        if (spec.recoveryKey && key == QLatin1String(spec.recoveryKey))
            return spec.page;
    }
    return std::nullopt;
}

QStringList RecoveryKeeper::keys()
{
    QStringList keys;
    for (const PageSpec& spec : pageSpecs()) {
        if (spec.recoveryKey)
            keys.append(QString::fromLatin1(spec.recoveryKey));
    }
    return keys;
}

void RecoveryKeeper::tabChanged(Page p, TabPage* tab)
{
    // A page with no recovery key, such as References, is never tracked.
    if (keyOf(p).isEmpty())
        return;
    tabs_.insert(p, tab);
    if (tab->hasUnsavedWork()) {
        timer_.start();
        return;
    }
    // Saved or cleared: nothing of it is left to recover.
    if (written_.contains(p) || QFileInfo::exists(folder_.fileFor(keyOf(p)))) {
        written_.remove(p);
        try {
            folder_.remove(keyOf(p));
        } catch (const FileError&) {
            // A copy left behind is offered once more at the next start; the
            // clinician can decline it there.
        }
    }
}

void RecoveryKeeper::write(Page p, TabPage* tab, bool tell)
{
    if (!tab->hasUnsavedWork())
        return;
    RecoveryCopy copy = tab->recoveryCopy();
    copy.tab = keyOf(p);
    // `written_` holds unstamped copies, so the comparison is made before the time is set. A
    // stamped copy would never compare equal.
    if (written_.contains(p) && written_.value(p) == copy)
        return;
    try {
        const RecoveryCopy unstamped = copy;
        copy.written = QDateTime::currentDateTime();
        folder_.write(copy);
        written_.insert(p, unstamped);
        failing_ = false;
    } catch (const FileError& e) {
        // At exit `tell` is false, so no box is raised there.
        if (tell && !failing_)
            messenger_.warning(QStringLiteral("Velmora"),
                               {QStringLiteral("The recovery copy of your unsaved work could not be written:"),
                                e.message(), QStringLiteral("Save your work to keep it.")});
        failing_ = true;
    }
}

void RecoveryKeeper::flush()
{
    for (auto it = tabs_.cbegin(); it != tabs_.cend(); ++it)
        write(it.key(), it.value(), true);
}

void RecoveryKeeper::flushAtExit()
{
    timer_.stop();
    for (auto it = tabs_.cbegin(); it != tabs_.cend(); ++it)
        write(it.key(), it.value(), false);
}

void RecoveryKeeper::adopt(Page p, TabPage* tab, const RecoveryCopy& copy)
{
    tabs_.insert(p, tab);
    RecoveryCopy unstamped = copy;
    // The time is cleared so that the restored copy compares like the copies `write` stores. An
    // unchanged restored tab is then not written again.
    unstamped.written = {};
    written_.insert(p, unstamped);
}

void RecoveryKeeper::checkFolder()
{
    const QString reason = folder_.unusableReason();
    if (reason.isEmpty())
        return;
    messenger_.warning(QStringLiteral("Velmora"),
                       {QStringLiteral("No copy of unsaved work can be kept while Recovery is as it is:"),
                        QStringLiteral("Recovery: %1.").arg(reason), QStringLiteral("Save your work to keep it.")});
    // This counts as a failure already, so the first failed write that follows raises no second
    // box.
    failing_ = true;
}

}  // namespace vel
