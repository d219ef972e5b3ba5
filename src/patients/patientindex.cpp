/*
 * Builds the patients list from the Analyses folder and serves it as a table model with a filter
 * on top. listPatients walks the folder's raw names once and classifies each into a patient and a
 * column, keeping one file per cell. It then reads each listed file with its tab's reader, unless
 * the previous listing read it well under the same stamp, and sorts patients by a folded name key.
 * PatientsModel::refresh passes its current listing as the previous one, then rebuilds its name
 * and key lookups inside a model reset. PatientsFilter matches typed text against the folded name
 * and sorts by SortRole.
 */
#include "patients/patientindex.h"

#include "bolton/boltonfile.h"
#include "common/fileio.h"
#include "notes/notefiles.h"
#include "tweed/tweedfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <system_error>
#include <vector>
#include <sys/stat.h>

namespace vel {

namespace {

const QString kReadableMark = QStringLiteral("\u2713");    // ✓
const QString kUnreadableMark = QStringLiteral("\u2717");  // ✗

// Shown in local time, for the file tooltips and the Newest column.
QString shownTime(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Names sort with accents and case ignored, and names that fold alike
// ("MARIA", "Maria") in a fixed order among themselves; of two that look
// alike, the one that is valid text first.
QString nameSortKey(const PatientEntry& p)
{
    // NUL separators sort a name before any longer name it begins, and the last part breaks ties:
    // "MARIA" and "Maria" fold alike, then sort by name, "MARIA" first since capitals come before
    // small letters in UTF-16.
    return p.folded + QChar(0) + p.name + QChar(0) + (p.key == p.name ? QChar(u'0') : QChar(u'1')) + p.key;
}

// The list's column for what a name stands for.
PatientFileKind columnOf(const PatientFileName& name)
{
    switch (name.kind) {
    // Relies on the stage's integer values lining up with PreTx, Progress, Final and PostTx, the
    // first four kinds.
    case FileKind::Tweed: return static_cast<PatientFileKind>(static_cast<int>(name.stage));
    case FileKind::Bolton: return PatientFileKind::Bolton;
    case FileKind::Outline: return PatientFileKind::Outline;
    case FileKind::History: return PatientFileKind::History;
    }
    return PatientFileKind::Bolton;
}

// Reads the file as its tab would; the reason when that fails.
QString readProblem(const QString& path, PatientFileKind kind)
{
    // The file is read and the result thrown away; an empty string means it read well.
    try {
        switch (kind) {
        case PatientFileKind::PreTx:
        case PatientFileKind::Progress:
        case PatientFileKind::Final:
        case PatientFileKind::PostTx: readTweedFile(path); break;
        case PatientFileKind::Bolton: readBoltonFile(path); break;
        case PatientFileKind::Outline:
        case PatientFileKind::History: readNoteFile(path); break;
        }
    } catch (const FileError& e) {
        return e.reason();
    } catch (const std::exception& e) {
        // A standard exception's message is taken as local 8-bit text; anything else thrown gets a
        // fixed reason.
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("it could not be read");
    }
    return QString();
}

FileStamp stampOf(const struct stat& st)
{
    // The modification time in nanoseconds: 1 s and 5 ns give 1000000005, so two saves within one
    // second still differ.
    return FileStamp{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                     qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

QString folderProblem(const WorkingFolder& folder, int error)
{
    const QString root = QDir::toNativeSeparators(folder.root());
    // ENOENT and ENOTDIR name the folder holding Analyses; any other error names Analyses itself
    // with the system's text for the error.
    if (error == ENOENT)
        return QStringLiteral("The patients' folder is missing: there is no folder named \"Analyses\" in %1. Create "
                              "it (or restore it from a backup) and the list fills in.")
            .arg(root);
    if (error == ENOTDIR)
        return QStringLiteral("\"Analyses\" in %1 is a file, not a folder. The patients' files are kept in a folder "
                              "of that name: move the file away and put the folder back (or restore it from a "
                              "backup).")
            .arg(root);
    return QStringLiteral("The patients' folder %1 cannot be read (%2).")
        .arg(QDir::toNativeSeparators(folder.analyses()), qt_error_string(error));
}

}  // namespace

PatientFileName fileNameOf(const QString& patient, PatientFileKind kind)
{
    // The reverse of columnOf: the four Tweed kinds take their stage from kStages at the kind's
    // index.
    switch (kind) {
    case PatientFileKind::PreTx:
    case PatientFileKind::Progress:
    case PatientFileKind::Final:
    case PatientFileKind::PostTx: return {patient, FileKind::Tweed, kStages[static_cast<int>(kind)]};
    case PatientFileKind::Bolton: return {patient, FileKind::Bolton};
    case PatientFileKind::Outline: return {patient, FileKind::Outline};
    case PatientFileKind::History: return {patient, FileKind::History};
    }
    return {};
}

QString foldForSearch(const QString& text)
{
    // Decomposition splits an accented letter into its base and a combining mark, which the loop
    // drops: "É" becomes "E" plus U+0301, then "E", then "e" once case-folded.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining
            && category != QChar::Mark_Enclosing)
            kept += c;
    }
    return kept.toCaseFolded();
}

PatientListing listPatients(const WorkingFolder& folder, const PatientListing* previous)
{
    PatientListing listing;
    const QDir shown(folder.analyses());
    // Maps each patient key to its index in listing.patients; the indices hold for the whole pass
    // because sorting happens only afterwards.
    QHash<QString, int> rows;
    // The callback gets each name's raw bytes and a descriptor for the folder, so fstatat below
    // finds the file even when its name does not decode.
    const int error = forEachName(folder.analyses(), [&](QByteArrayView name, int folderFd) {
        const QByteArray bytes = name.toByteArray();
        // Hidden names are no patient's: a name cannot start with a dot, and
        // the tabs' own half-written files are hidden.
        if (bytes.startsWith('.'))
            return;
        bool decodable = false;
        const QString fileName = decodeFileName(bytes, &decodable);
        // Names that classify turns down are not patient files and are skipped.
        const std::optional<PatientFileName> c = classify(fileName);
        if (!c)
            return;
        const PatientFileKind column = columnOf(*c);

        PatientFile file;
        file.exists = true;
        file.fileName = fileName;
        file.diskName = bytes;
        struct stat st {};
        // When fstatat fails, modified stays 0 and the stamp stays empty, which makes the file
        // read again on every refresh.
        if (::fstatat(folderFd, bytes.constData(), &st, 0) == 0) {
            // Milliseconds for display: 1700000000 s and 250000000 ns give 1700000000250.
            file.modified = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
            file.stamp = stampOf(st);
        }
        // An undecodable name gets no path and a problem at once, so it counts as unreadable and
        // is never read.
        if (decodable) {
            file.path = shown.filePath(fileName);
        } else {
            file.problem = QStringLiteral("its name is not valid text on this system (it may come from an old "
                                          "Windows disk), so it cannot be opened. Rename the file to open it.");
        }

        // The suffix is ASCII: as many bytes as characters.
        const QString key = decodable ? c->patient
                                      : QChar(0) + QString::fromLatin1(bytes.left(c->patient.size()));
        auto row = rows.constFind(key);
        // The first file seen for a key creates the patient's entry; later files only fill its
        // cells.
        if (row == rows.constEnd()) {
            row = rows.insert(key, int(listing.patients.size()));
            PatientEntry p;
            p.name = c->patient;
            p.folded = foldForSearch(c->patient);
            p.key = key;
            listing.patients.append(std::move(p));
        }
        // Two names OPEN takes for one stage ("MARIA.twe" beside
        // "MARIA-PRE-TX.twe"): the one SAVE writes is listed, otherwise the
        // first by name.
        PatientFile& cell = listing.patients[*row].files[static_cast<int>(column)];
        const QString own = patientFileName(c->patient, c->kind, c->stage);
        // Keeps the cell when it already holds the name SAVE writes, or when neither file is that
        // name and the cell's sorts first; otherwise the new file replaces it, whatever order the
        // folder yields names in.
        if (cell.exists && (cell.fileName == own || (file.fileName != own && cell.fileName < file.fileName)))
            return;
        cell = std::move(file);
    });
    if (error != 0)
        listing.problem = folderProblem(folder, error);

    // Read on the program's one thread: 10,000 small files are read in well
    // under the time the window may take to come up, and a look at the folder
    // after a save reads only the file saved.
    for (PatientEntry& p : listing.patients) {
        for (int k = 0; k < kPatientFileKinds; ++k) {
            PatientFile& file = p.files[k];
            // Absent files and ones already refused, such as undecodable names, are not read.
            if (!file.exists || !file.problem.isEmpty())
                continue;
            bool unchanged = false;
            // A file is skipped only when it has a stamp and the previous listing read the same
            // bytes of name well under an equal stamp.
            if (previous && file.stamp) {
                const auto seen = previous->readWell.constFind(file.diskName);
                unchanged = seen != previous->readWell.constEnd() && *seen == *file.stamp;
            }
            if (!unchanged)
                file.problem = readProblem(file.path, static_cast<PatientFileKind>(k));
        }
    }
    // Runs after every read, so readWell, the unreadable count and newest all reflect the final
    // problems.
    for (PatientEntry& p : listing.patients) {
        for (int k = 0; k < kPatientFileKinds; ++k) {
            const PatientFile& file = p.files[k];
            if (file.readable() && file.stamp)
                listing.readWell.insert(file.diskName, *file.stamp);
            if (file.exists && !file.readable())
                ++listing.unreadable;
            // The strict comparison keeps the earlier kind on a tie: a PreTx and a Bolton file
            // saved in the same millisecond leave newest at PreTx.
            if (file.readable() && (p.newest < 0 || file.modified > p.files[p.newest].modified))
                p.newest = k;
        }
    }

    // Sorts indices against keys built once per patient, then moves each entry once into its
    // sorted place.
    QList<QString> keys;
    std::vector<int> order(listing.patients.size());
    for (int i = 0; i < int(order.size()); ++i) {
        order[i] = i;
        keys.append(nameSortKey(listing.patients[i]));
    }
    std::sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[a] < keys[b]; });
    QList<PatientEntry> sorted;
    sorted.reserve(listing.patients.size());
    for (const int i : order)
        sorted.append(std::move(listing.patients[i]));
    listing.patients = std::move(sorted);
    return listing;
}

PatientsModel::PatientsModel(WorkingFolder folder, QObject* parent)
    : QAbstractTableModel(parent), folder_(std::move(folder))
{
}

void PatientsModel::refresh()
{
    // The folder is read before beginResetModel, so views keep showing the old rows while files
    // are being read.
    PatientListing listing = listPatients(folder_, &listing_);
    beginResetModel();
    listing_ = std::move(listing);
    rows_.clear();
    keys_.clear();
    rows_.reserve(listing_.patients.size());
    keys_.reserve(listing_.patients.size());
    for (int i = 0; i < listing_.patients.size(); ++i) {
        const PatientEntry& p = listing_.patients[i];
        keys_.insert(p.key, i);
        // Of two names that look alike, the one that is valid text.
        if (p.key == p.name || !rows_.contains(p.name))
            rows_.insert(p.name, i);
    }
    endResetModel();
}

int PatientsModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no item has children.
    return parent.isValid() ? 0 : int(listing_.patients.size());
}

int PatientsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PatientsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= listing_.patients.size())
        return QVariant();
    const PatientEntry& p = listing_.patients[index.row()];
    const int column = index.column();
    // Answered for every column before the file cells are told apart, so the filter can read it
    // from column 0.
    if (role == FoldedNameRole)
        return p.folded;

    if (isFileColumn(column)) {
        const PatientFile& f = p.files[static_cast<int>(kindOf(column))];
        const FileState state = !f.exists ? Absent : f.readable() ? Readable : Unreadable;
        switch (role) {
        case Qt::DisplayRole:
            return state == Absent ? QString() : state == Readable ? kReadableMark : kUnreadableMark;
        case Qt::ToolTipRole:
        case Qt::AccessibleTextRole:
            if (state == Absent)
                return role == Qt::AccessibleTextRole ? QStringLiteral("none") : QVariant();
            if (state == Unreadable)
                return QStringLiteral("%1 cannot be read: %2").arg(f.fileName, f.problem);
            return QStringLiteral("%1, saved %2").arg(f.fileName, shownTime(f.modified));
        case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
        case PathRole: return f.path;
        case KindRole: return int(kindOf(column));
        case StateRole: return int(state);
        // File cells sort by state, Absent 0 before Unreadable 1 before Readable 2, so ascending
        // puts empty cells first.
        case SortRole: return int(state);
        default: return QVariant();
        }
    }

    const PatientFile* newest = p.newestFile();
    switch (role) {
    case Qt::DisplayRole:
        if (column == PatientColumn)
            return p.name;
        return newest ? shownTime(newest->modified) : QString();
    case Qt::ToolTipRole:
        if (column == PatientColumn)
            return p.name;
        return newest ? newest->fileName : QVariant();
    case Qt::TextAlignmentRole:
        return int(column == PatientColumn ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    case PathRole: return newest ? newest->path : QString();
    // -1 when no file is readable; PathRole is then empty, and openCell stops before using the
    // kind.
    case KindRole: return p.newest;
    case SortRole:
        if (column == PatientColumn)
            return nameSortKey(p);
        // -1 sorts patients with no readable file below every dated one in ascending order.
        return newest ? newest->modified : qint64(-1);
    default: return QVariant();
    }
}

QVariant PatientsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QVariant();
    if (role == Qt::DisplayRole) {
        switch (section) {
        case PatientColumn: return QStringLiteral("Patient");
        case BoltonColumn: return QStringLiteral("Bolton");
        case OutlineColumn: return QStringLiteral("Outline");
        case HistoryColumn: return QStringLiteral("History");
        case NewestColumn: return QStringLiteral("Newest");
        // The stage columns: section minus PreTxColumn gives indices 0 to 3 into kStages.
        default: return stageWord(kStages[section - PreTxColumn]);
        }
    }
    if (role == Qt::TextAlignmentRole)
        return int(section == PatientColumn ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    // The latest work is what a clinician looks for by date.
    if (role == Qt::InitialSortOrderRole && section == NewestColumn)
        return int(Qt::DescendingOrder);
    if (role == Qt::ToolTipRole) {
        switch (section) {
        case PatientColumn: return QStringLiteral("The patient's name, as the files are named");
        case BoltonColumn: return QStringLiteral("Bolton analysis");
        case OutlineColumn: return QStringLiteral("Treatment outline");
        case HistoryColumn: return QStringLiteral("Treatment history");
        case NewestColumn: return QStringLiteral("When the patient's newest file was saved");
        default: return QStringLiteral("Tweed analysis, %1").arg(stageWord(kStages[section - PreTxColumn]));
        }
    }
    return QVariant();
}

Qt::ItemFlags PatientsModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

PatientsFilter::PatientsFilter(QObject* parent) : QSortFilterProxyModel(parent)
{
    setSortRole(PatientsModel::SortRole);
}

void PatientsFilter::setFilterText(const QString& text)
{
    // The text is trimmed and folded as names are, and an unchanged fold skips the refilter.
    const QString folded = foldForSearch(text.trimmed());
    if (folded == folded_)
        return;
    folded_ = folded;
    invalidateRowsFilter();
}

bool PatientsFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // An empty filter keeps every row.
    if (folded_.isEmpty())
        return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return index.data(PatientsModel::FoldedNameRole).toString().contains(folded_);
}

}  // namespace vel
