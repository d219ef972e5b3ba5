#include "common/recovery.h"

#include "common/fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vel {

namespace {

const QString kFormat = QStringLiteral("Velmora recovery");
constexpr int kVersion = 1;
const QString kExtension = QStringLiteral(".json");
// Far more than every field of a tab holds; anything bigger is not ours.
constexpr qint64 kMaximumSize = readCap::kTextFile + 1024 * 1024;

}  // namespace

DamagedRecovery::DamagedRecovery(const QString& reason) : std::runtime_error(reason.toStdString()), reason_(reason) {}

QByteArray recoveryBytes(const RecoveryCopy& copy)
{
    QJsonArray entries;
    for (const auto& [name, value] : copy.entries)
        entries.append(QJsonArray{name, value});
    const QJsonObject o{
        {QStringLiteral("format"), kFormat},
        {QStringLiteral("version"), kVersion},
        {QStringLiteral("tab"), copy.tab},
        {QStringLiteral("patient"), copy.patient},
        {QStringLiteral("written"), copy.written.toString(Qt::ISODate)},
        {QStringLiteral("entries"), entries},
    };
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

RecoveryCopy parseRecovery(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw DamagedRecovery(QStringLiteral("it is damaged or cut short (%1 at byte %2)")
                                  .arg(error.errorString())
                                  .arg(error.offset));
    const QJsonObject o = doc.object();
    if (!doc.isObject() || o.value(QStringLiteral("format")).toString() != kFormat)
        throw DamagedRecovery(QStringLiteral("it is not a recovery copy of Velmora"));
    const QJsonValue version = o.value(QStringLiteral("version"));
    if (!version.isDouble() || version.toDouble() != kVersion)
        throw DamagedRecovery(QStringLiteral("it was written by another version of Velmora"));
    const QJsonValue tab = o.value(QStringLiteral("tab"));
    const QJsonValue patient = o.value(QStringLiteral("patient"));
    const QJsonValue written = o.value(QStringLiteral("written"));
    const QJsonValue entries = o.value(QStringLiteral("entries"));
    if (!tab.isString() || !patient.isString() || !written.isString() || !entries.isArray())
        throw DamagedRecovery(QStringLiteral("a part of it is missing"));
    RecoveryCopy copy;
    copy.tab = tab.toString();
    copy.patient = patient.toString();
    copy.written = QDateTime::fromString(written.toString(), Qt::ISODate);
    if (!copy.written.isValid())
        throw DamagedRecovery(QStringLiteral("its time of writing is damaged"));
    for (const QJsonValue& e : entries.toArray()) {
        const QJsonArray pair = e.toArray();
        if (!e.isArray() || pair.size() != 2 || !pair.at(0).isString() || !pair.at(1).isString())
            throw DamagedRecovery(QStringLiteral("an entry in it is damaged"));
        copy.entries.append({pair.at(0).toString(), pair.at(1).toString()});
    }
    return copy;
}

RecoveryFolder::RecoveryFolder(const WorkingFolder& folder) : path_(folder.file(QStringLiteral("Recovery"))) {}

QString RecoveryFolder::fileFor(const QString& tab) const
{
    return QDir(path_).filePath(tab + kExtension);
}

void RecoveryFolder::write(const RecoveryCopy& copy) const
{
    const QFileInfo folder(path_);
    if (!folder.exists() && !QDir().mkpath(path_))
        throw FileError(path_, QStringLiteral("the folder could not be made"));
    if (!QFileInfo(path_).isDir())
        throw FileError(path_, QStringLiteral("this is not a folder"));
    // A link in a copy's place is not followed out of the folder: the copy
    // takes the link's place instead.
    const QString file = fileFor(copy.tab);
    if (QFileInfo(file).isSymLink() && !QFile::remove(file))
        throw FileError(file, QStringLiteral("a link in the recovery copy's place could not be removed"));
    replaceFile(file, recoveryBytes(copy));
}

void RecoveryFolder::remove(const QString& tab) const
{
    const QString file = fileFor(tab);
    if (QFileInfo(file).isFile() && !QFile::remove(file))
        throw FileError(file, QStringLiteral("the recovery copy could not be removed"));
}

RecoveryFolder::Contents RecoveryFolder::read(const QStringList& tabs) const
{
    Contents contents;
    const QDir dir(path_);
    if (!QFileInfo(path_).isDir())
        return contents;
    QList<Found> found;
    const QStringList names = dir.entryList({QLatin1Char('*') + kExtension},
                                            QDir::Files | QDir::System | QDir::Hidden | QDir::Dirs
                                                | QDir::NoDotAndDotDot,
                                            QDir::Name);
    for (const QString& name : names) {
        const QString file = dir.filePath(name);
        const QString tab = name.chopped(kExtension.size());
        QString reason;
        try {
            if (!tabs.contains(tab))
                throw DamagedRecovery(QStringLiteral("it names no tab of this version of Velmora"));
            RecoveryCopy copy = parseRecovery(readFileBytes(file, 0, kMaximumSize));
            if (copy.tab != tab)
                throw DamagedRecovery(QStringLiteral("it belongs to another tab than its name says"));
            found.append({file, std::move(copy)});
            continue;
        } catch (const DamagedRecovery& e) {
            reason = e.reason();
        } catch (const FileError& e) {
            reason = e.reason();
        }
        // Kept aside under a name no later start reads again.
        QString keptAs = file + QStringLiteral(".damaged");
        for (int n = 2; QFileInfo::exists(keptAs) || QFileInfo(keptAs).isSymLink(); ++n)
            keptAs = file + QStringLiteral(".damaged-%1").arg(n);
        if (!QFile::rename(file, keptAs))
            keptAs.clear();
        contents.damaged.append({file, reason, keptAs});
    }
    for (const QString& tab : tabs) {
        for (const Found& f : std::as_const(found)) {
            if (f.copy.tab == tab)
                contents.copies.append(f);
        }
    }
    return contents;
}

}  // namespace vel
