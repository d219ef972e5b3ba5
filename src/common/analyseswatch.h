#pragma once
#include "common/workingfolder.h"

#include <QFileSystemWatcher>
#include <QString>

#include <optional>
#include <utility>

namespace vel {

// The watch a window keeps on the patient files: the working folder, for
// "Analyses" renamed, replaced, removed or made (a watch on "Analyses" itself
// stays with the folder it was put on and says nothing when that folder is
// renamed away), and "Analyses" for files saved or removed. The window adds
// any files of its own to the same watcher.
class AnalysesWatch {
public:
    AnalysesWatch(const WorkingFolder& folder, QFileSystemWatcher* watcher) : folder_(folder), watcher_(watcher) {}

    // Watches both folders, "Analyses" again when the name now stands for
    // another folder.
    void watchFolders();
    // Whether a change reported for the folder `path` may change what
    // "Analyses" holds: in the working folder only "Analyses" counts, since
    // the usage counts and the recovery copies are written there all the
    // time.
    bool concernsAnalyses(const QString& path) const;
    // Nothing is watched any more, files included.
    void stop();

private:
    const WorkingFolder& folder_;
    QFileSystemWatcher* watcher_;
    std::optional<std::pair<quint64, quint64>> watched_;
};

}  // namespace vel
