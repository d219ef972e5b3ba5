/*
 * Keeps a watcher on the working folder and on "Analyses", and remembers the device and inode of
 * the folder watched under that name, so that a rename or replacement can be told apart from a
 * change inside it.
 */
#include "common/analyseswatch.h"

#include <QFile>

#include <sys/stat.h>

namespace vel {

namespace {

// The folder that now bears the name, if it is one.
std::optional<std::pair<quint64, quint64>> folderIdentity(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return std::pair<quint64, quint64>(st.st_dev, st.st_ino);
}

}  // namespace

void AnalysesWatch::watchFolders()
{
    const QString root = folder_.root();
    const QString analyses = folder_.analyses();
    if (!watcher_->directories().contains(root))
        watcher_->addPath(root);
    const auto identity = folderIdentity(analyses);
    const bool watching = watcher_->directories().contains(analyses);
    // Same folder still watched: nothing to redo. Otherwise the old watch is dropped, and watched_
    // stays empty unless the new add succeeds.
    if (identity && identity == watched_ && watching)
        return;
    if (watching)
        watcher_->removePath(analyses);
    watched_.reset();
    if (identity && watcher_->addPath(analyses))
        watched_ = identity;
}

bool AnalysesWatch::concernsAnalyses(const QString& path) const
{
    // A change anywhere counts when the name now stands for another folder, or none.
    return path == folder_.analyses() || folderIdentity(folder_.analyses()) != watched_;
}

void AnalysesWatch::stop()
{
    if (const QStringList watched = watcher_->files() + watcher_->directories(); !watched.isEmpty())
        watcher_->removePaths(watched);
    watched_.reset();
}

}  // namespace vel
