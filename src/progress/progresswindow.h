#pragma once
#include "common/analyseswatch.h"
#include "common/patientfile.h"
#include "common/workingfolder.h"
#include "progress/tweedprogress.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QWidget>

#include <optional>
#include <utility>

class QFileSystemWatcher;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableView;
class QTimer;

namespace vel {

class Messenger;
class ReportEngine;

// The progress table: a row per measurement and result, a column per stage
// and the change; the caption's box chooses the rows the plot shows.
class ProgressModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ProgressModel(QObject* parent = nullptr);

    void setProgress(const TweedProgress& progress);
    const TweedProgress& progress() const { return progress_; }
    // The rows the plot shows, by control, in table order.
    QStringList plotted() const;
    int changeColumn() const { return int(progress_.stages.size()) + 1; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

Q_SIGNALS:
    void plottedChanged();

private:
    TweedProgress progress_;
    QSet<QString> plotted_;
};

// The plot beside the table, painted by the same routine the report uses.
class ProgressPlotView : public QWidget {
    Q_OBJECT
public:
    explicit ProgressPlotView(QWidget* parent = nullptr);
    void setPlot(const ProgressPlot& plot);
    const ProgressPlot& plot() const { return plot_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // As tall as every panel needs at full size; the window scrolls it.
    void fitHeight();
    ProgressPlot plot_;
};

// A patient's Tweed stages side by side, with what treatment changed, a
// plot of the chosen rows and the report. While it is up it follows the
// Analyses folder: a stage saved, mended or removed is read again. The rows
// ticked for the plot stay ticked, for every patient, while the program runs.
class ProgressWindow : public QWidget {
    Q_OBJECT
public:
    ProgressWindow(WorkingFolder folder, Messenger& messenger, QWidget* parent = nullptr);

    void setReports(ReportEngine* reports) { reports_ = reports; }
    // Reads the patient's stage files again and shows them. `typed` is the
    // name the patient was looked up by; when it is spelt otherwise, the
    // window says which name it shows.
    void showPatient(const QString& patient, const QString& typed = QString());
    const QString& patient() const { return patient_; }

    ProgressModel* model() const { return model_; }
    QTableView* table() const { return table_; }
    ProgressPlotView* plotView() const { return plot_; }
    QScrollArea* plotArea() const { return plotArea_; }
    void printClicked();

public Q_SLOTS:
    // Reads the shown patient's stage files again, keeping the current cell
    // and what is scrolled into view.
    void refresh();

Q_SIGNALS:
    // A stage's column or heading was double-clicked: its file, for the
    // Tweed tab.
    void openRequested(const QString& path, const vel::PatientFileName& name);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openStage(int column);
    void readStages();
    void watchFolder(const QStringList& files);
    void stopWatching();
    void folderChanged(const QString& path);

    WorkingFolder folder_;
    Messenger& messenger_;
    ReportEngine* reports_ = nullptr;
    ProgressModel* model_;
    QTableView* table_;
    ProgressPlotView* plot_;
    QScrollArea* plotArea_;
    QLabel* heading_;
    QLabel* foundAs_;
    QString patient_;
    QFileSystemWatcher* watcher_;
    AnalysesWatch watch_;
    QTimer* changed_;
    // Hidden since the stages were last read: the folder was not followed.
    bool stale_ = false;
};

}  // namespace vel
