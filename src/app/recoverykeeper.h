#pragma once
#include "common/recovery.h"
#include "widgets/tabpage.h"

#include <QMap>
#include <QObject>
#include <QTimer>

#include <optional>

namespace vel {

class Messenger;

// Keeps a recovery copy of every tab's unsaved work in the folder `Recovery`:
// written a little after the last change and at the end of the program,
// removed as soon as the tab holds nothing unsaved (saved, opened, cleared).
// The program still ends at once on every way out; this is what it keeps.
class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 2000;

    RecoveryKeeper(const WorkingFolder& folder, Messenger& messenger, QObject* parent = nullptr);

    // The tabs that keep copies, by the key their file is named after.
    static QString keyOf(Page p);
    static std::optional<Page> pageOf(const QString& key);
    static QStringList keys();

    RecoveryFolder& folder() { return folder_; }
    // At start: a Recovery that is a link (or no folder) is named once; no
    // copy is kept until it is a plain folder, and no further box is raised
    // for it.
    void checkFolder();
    // Runs the writes after the last change; tests fire it by hand.
    QTimer* timer() { return &timer_; }

    void tabChanged(Page p, TabPage* tab);
    // Every tab's unsaved work to its file now. A failure is told once, not
    // again until a write succeeds.
    void flush();
    // The end of the program: as flush, with no box (there is no one to
    // answer it), and the timer stopped.
    void flushAtExit();
    // A copy restored into its tab: it is the tab's copy again, as written.
    void adopt(Page p, TabPage* tab, const RecoveryCopy& copy);

private:
    void write(Page p, TabPage* tab, bool tell);

    RecoveryFolder folder_;
    Messenger& messenger_;
    QTimer timer_;
    QMap<Page, TabPage*> tabs_;
    // What each tab's copy holds, its time aside.
    QMap<Page, RecoveryCopy> written_;
    bool failing_ = false;
};

}  // namespace vel
