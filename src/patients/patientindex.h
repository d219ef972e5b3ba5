#pragma once
#include "common/patientfile.h"
#include "common/workingfolder.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSortFilterProxyModel>
#include <QString>

#include <array>
#include <optional>

// The patients list: every patient that has a file in the Analyses folder,
// each file read with the reader its tab uses, so the list never promises a
// file that OPEN would refuse.
namespace vel {

// The kinds of patient file, in the order of the list's columns.
enum class PatientFileKind { PreTx, Progress, Final, PostTx, Bolton, Outline, History };
inline constexpr int kPatientFileKinds = 7;

// What a file in a column is: the patient's, of its kind and stage.
PatientFileName fileNameOf(const QString& patient, PatientFileKind kind);

// Accents and case taken away, so that what is typed matches a name however
// either was spelt: "joao" and "JOÃO" both fold to "joao".
QString foldForSearch(const QString& text);

// What a file was when it was listed: a file with the same stamp is taken
// as unchanged. A save replaces the file (a new inode) and dates it.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

struct PatientFile {
    bool exists = false;
    // Empty when absent, or when the name on disk cannot be given back to
    // the system (not valid UTF-8), so there is nothing to open.
    QString path;
    QString fileName;     // as shown
    qint64 modified = 0;  // milliseconds since the epoch
    QString problem;      // why it cannot be read; empty when it can
    QByteArray diskName;  // the name's bytes, as the folder holds them
    std::optional<FileStamp> stamp;  // none when the file could not be looked at

    bool readable() const { return exists && problem.isEmpty(); }
};

struct PatientEntry {
    QString name;    // the file name without its suffix, case kept
    QString folded;  // foldForSearch(name)
    // Tells apart two patients whose names only look alike: the name, or for
    // a name that is not valid text (shown as Windows-1252 would show it)
    // the bytes it was read from.
    QString key;
    std::array<PatientFile, kPatientFileKinds> files;
    int newest = -1;  // the kind of the newest readable file, -1 for none

    const PatientFile* newestFile() const { return newest < 0 ? nullptr : &files[newest]; }
};

struct PatientListing {
    QList<PatientEntry> patients;  // in name order
    int unreadable = 0;            // files listed that cannot be read
    QString problem;               // why the folder itself could not be listed
    // The files that were read without a problem, by their names' bytes,
    // with what each was when it was read.
    QHash<QByteArray, FileStamp> readWell;
};

// One pass over the Analyses folder; every file that names a patient is
// read, except one that `previous` read without a problem and that has not
// changed since (the same stamp). A file that could not be read is read
// again every time: its permissions may have been put right. Never throws:
// a folder that cannot be listed gives no patients and the reason.
PatientListing listPatients(const WorkingFolder& folder, const PatientListing* previous = nullptr);

class PatientsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { PatientColumn, PreTxColumn, ProgressColumn, FinalColumn, PostTxColumn,
                  BoltonColumn, OutlineColumn, HistoryColumn, NewestColumn, ColumnCount };
    enum Role {
        // The file a cell opens: its own for a file cell, the newest readable
        // one for the Patient and Newest cells; empty when there is none.
        PathRole = Qt::UserRole,
        SortRole,        // what the column sorts by
        StateRole,       // a FileState, for the file cells
        FoldedNameRole,  // the row's name folded, on every cell
        KindRole,        // the PatientFileKind of the file PathRole gives
    };
    enum FileState { Absent, Unreadable, Readable };

    explicit PatientsModel(WorkingFolder folder, QObject* parent = nullptr);

    // Looks at the folder again and resets the model; only the files that
    // changed since the last look are read again.
    void refresh();

    const QList<PatientEntry>& patients() const { return listing_.patients; }
    // The row of a patient (names compare exactly; of two that look alike,
    // the one whose files open), -1 if none.
    int rowOf(const QString& name) const { return rows_.value(name, -1); }
    // The row of a PatientEntry::key, -1 if none.
    int rowOfKey(const QString& key) const { return keys_.value(key, -1); }
    int unreadableCount() const { return listing_.unreadable; }
    // Why the folder could not be listed, for the window to show.
    QString folderProblem() const { return listing_.problem; }

    static PatientFileKind kindOf(int column) { return static_cast<PatientFileKind>(column - PreTxColumn); }
    static bool isFileColumn(int column) { return column >= PreTxColumn && column <= HistoryColumn; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    WorkingFolder folder_;
    PatientListing listing_;
    QHash<QString, int> rows_;
    QHash<QString, int> keys_;
};

// Keeps the patients whose name holds the typed text, accents and case
// ignored; sorts by the model's SortRole.
class PatientsFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit PatientsFilter(QObject* parent = nullptr);

    void setFilterText(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString folded_;
};

}  // namespace vel
