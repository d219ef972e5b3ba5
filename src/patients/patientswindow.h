#pragma once
#include "common/analyseswatch.h"
#include "common/patientfile.h"
#include "common/workingfolder.h"

#include <QWidget>

#include <optional>
#include <utility>

class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace vel {

class PatientsFilter;
class PatientsModel;

// Every patient in the Analyses folder with the files each one has, to find
// a patient by name and open a file. The list is read whenever the window is
// shown and follows the folder while it is up.
class PatientsWindow : public QWidget {
    Q_OBJECT
public:
    explicit PatientsWindow(WorkingFolder folder, QWidget* parent = nullptr);

    PatientsModel* model() const { return model_; }
    PatientsFilter* filter() const { return filter_; }
    QLineEdit* filterEdit() const { return filterEdit_; }
    QTableView* view() const { return view_; }
    QLabel* countLabel() const { return count_; }

public Q_SLOTS:
    // Reads the folder again, keeping the filter, the sorting and the
    // selected cell where its patient is still there.
    void refresh();

Q_SIGNALS:
    // A cell was opened (double-click, Enter or Return) that has a file to open.
    void openRequested(const QString& path, const vel::PatientFileName& name);
    // The chosen patient's Tweed stages side by side.
    void progressRequested(const QString& patient);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openCell(const QModelIndex& index);
    void showCount();
    // The patient of the current cell, and whether two stages can be compared.
    QString currentPatient(int* stages = nullptr) const;
    void folderChanged(const QString& path);

    WorkingFolder folder_;
    PatientsModel* model_;
    PatientsFilter* filter_;
    QLineEdit* filterEdit_;
    QTableView* view_;
    QLabel* count_;
    QPushButton* progress_;
    QFileSystemWatcher* watcher_;
    AnalysesWatch watch_;
    QTimer* changed_;
};

}  // namespace vel
