#pragma once
#include "common/fileio.h"

#include <QDir>
#include <QString>

namespace vel {

// The folder the program reads its data files from and keeps the patients'
// files in, and the disk it writes them through. The program uses the
// working directory and the disk itself; tests use a scratch folder, and a
// disk of their own where a write must fail.
class WorkingFolder {
public:
    explicit WorkingFolder(QString root = QDir::currentPath(), Disk& disk = Disk::system())
        : root_(std::move(root)), disk_(&disk)
    {
    }

    const QString& root() const { return root_; }
    Disk& disk() const { return *disk_; }
    QString file(const QString& name) const { return QDir(root_).filePath(name); }

    QString stats() const { return file(QStringLiteral("Stats.cef")); }
    QString boltonTables() const { return file(QStringLiteral("Bolton.cef")); }
    QString reportDefinitions() const { return file(QString::fromUtf8("An\xc3\xa1lises.rav")); }
    QString analyses() const { return file(QStringLiteral("Analyses")); }

private:
    QString root_;
    Disk* disk_;
};

}  // namespace vel
