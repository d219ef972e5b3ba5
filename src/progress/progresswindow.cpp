/*
 * Shows one patient's saved Tweed stages as a table, with one column per stage and a change
 * column, next to a plot of the rows ticked in that table. ProgressModel holds the compared stages
 * and the set of ticked row controls; any change to either emits plottedChanged, which the window
 * turns into a new ProgressPlot for ProgressPlotView. showPatient sets the patient and readStages
 * reads the stage files, resets the model and sizes the table. While the window is visible, the
 * Analyses folders and each stage file are watched, and changes reach refresh through a short
 * single-shot timer. A non-spontaneous hide stops the watching and marks the stages stale for the
 * next show.
 */
#include "progress/progresswindow.h"

#include "common/actionguard.h"
#include "common/messenger.h"
#include "progress/progressname.h"
#include "progress/progressreport.h"
#include "report/plotpainter.h"
#include "report/reportengine.h"

#include <QFile>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace vel {

// Ticks are kept by control name and setProgress never clears them, so a ticked row stays ticked
// across patients and rereads.
ProgressModel::ProgressModel(QObject* parent) : QAbstractTableModel(parent)
{
    for (const QString& c : defaultPlotRows())
        plotted_.insert(c);
}

void ProgressModel::setProgress(const TweedProgress& progress)
{
    beginResetModel();
    progress_ = progress;
    endResetModel();
    // Emitted even when no tick changed, because the plot has to follow the new values.
    Q_EMIT plottedChanged();
}

// The ticked controls in the table's row order; a ticked control that the current progress has no
// row for is left out but stays ticked.
QStringList ProgressModel::plotted() const
{
    QStringList rows;
    for (const ProgressRow& r : progress_.rows) {
        if (plotted_.contains(QLatin1String(r.spec.control)))
            rows.append(QLatin1String(r.spec.control));
    }
    return rows;
}

int ProgressModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(progress_.rows.size());
}

int ProgressModel::columnCount(const QModelIndex& parent) const
{
    // The caption column, one column per stage, and the change column last: three stages give five
    // columns.
    return parent.isValid() ? 0 : int(progress_.stages.size()) + 2;
}

QVariant ProgressModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= progress_.rows.size())
        return {};
    const ProgressRow& row = progress_.rows[index.row()];
    const int column = index.column();
    if (column == 0) {
        if (role == Qt::DisplayRole)
            return QString::fromUtf8(row.spec.caption);
        if (role == Qt::CheckStateRole && row.spec.kind != ProgressKind::Text)
            return plotted_.contains(QLatin1String(row.spec.control)) ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::ToolTipRole)
            return row.spec.kind == ProgressKind::Text ? QString() : QStringLiteral("Show this row on the plot");
        return {};
    }
    // Column n stands for stage n-1; the change column is tested first so that it never indexes
    // past the stages.
    const bool warning = column != changeColumn() && !progress_.stages[column - 1].hasValues();
    if (role == Qt::TextAlignmentRole) {
        // A warning spans its whole column: centred down it, it would sit
        // far below the rows in view.
        if (warning)
            return int(Qt::AlignHCenter | Qt::AlignTop);
        return row.spec.kind == ProgressKind::Text ? int(Qt::AlignCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (column == changeColumn())
        return role == Qt::DisplayRole ? row.change : QVariant();
    const ProgressStage& stage = progress_.stages[column - 1];
    if (warning) {
        // The stage's column holds its warning instead of values.
        if (role == Qt::DisplayRole && index.row() == 0)
            return stage.problem;
        if (role == Qt::ToolTipRole)
            return stage.problem;
        return {};
    }
    // Text rows also give their value as a tooltip, since a wrapped value can still be cut short
    // in its cell.
    if (role == Qt::DisplayRole || (role == Qt::ToolTipRole && row.spec.kind == ProgressKind::Text))
        return row.values.value(column - 1);
    return {};
}

QVariant ProgressModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == 0)
        return QStringLiteral("Measurement");
    if (section == changeColumn())
        return changeHeading(progress_);
    if (section - 1 < progress_.stages.size())
        return stageWord(progress_.stages[section - 1].stage);
    return {};
}

Qt::ItemFlags ProgressModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only numeric rows get a tick box, so a text row can never be put on the plot.
    if (index.column() == 0 && progress_.rows.value(index.row()).spec.kind != ProgressKind::Text)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool ProgressModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Going through flags keeps text rows and every column but the first from being ticked.
    if (role != Qt::CheckStateRole || index.column() != 0 || !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    const QString control = QLatin1String(progress_.rows[index.row()].spec.control);
    // Any check state other than Checked, partial included, removes the row from the plot.
    if (value.toInt() == Qt::Checked)
        plotted_.insert(control);
    else
        plotted_.remove(control);
    // dataChanged redraws the box; plottedChanged rebuilds the plot.
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    Q_EMIT plottedChanged();
    return true;
}

ProgressPlotView::ProgressPlotView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("progressPlot"));
    // The same 360 is the floor that fitHeight keeps.
    setMinimumSize(300, 360);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

namespace {

const double kPlotMargin = 12;

}  // namespace

void ProgressPlotView::setPlot(const ProgressPlot& plot)
{
    plot_ = plot;
    fitHeight();
    update();
}

void ProgressPlotView::fitHeight()
{
    // The plot's height at the width left inside the margins; logicalDpiY/72 turns points into
    // pixels, 96 dpi giving a scale of about 1.33. A needed height of 512.3 becomes 513, and
    // anything under 360 becomes 360.
    const double needed =
        progressPlotHeight(width() - 2 * kPlotMargin, plot_, logicalDpiY() / 72.0, this, font()) + 2 * kPlotMargin;
    setMinimumHeight(std::max(360, int(std::ceil(needed))));
}

void ProgressPlotView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Narrower, a long name wraps onto more lines.
    fitHeight();
}

void ProgressPlotView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Painted inside the same margins and at the same scale fitHeight measured with, so the
    // drawing fits the height it asked for.
    paintProgressPlot(p, QRectF(rect()).adjusted(kPlotMargin, kPlotMargin, -kPlotMargin, -kPlotMargin), plot_,
                      logicalDpiY() / 72.0);
}

ProgressWindow::ProgressWindow(WorkingFolder folder, Messenger& messenger, QWidget* parent)
    : QWidget(parent, Qt::Window),
      folder_(std::move(folder)),
      messenger_(messenger),
      watcher_(new QFileSystemWatcher(this)),
      watch_(folder_, watcher_),
      changed_(new QTimer(this))
{
    setObjectName(QStringLiteral("TFormProgress"));
    setWindowTitle(QStringLiteral("Treatment Progress"));
    resize(1000, 680);

    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("progressPatient"));
    QFont bold = heading_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading_->setFont(bold);
    heading_->setTextFormat(Qt::PlainText);
    foundAs_ = new QLabel(this);
    foundAs_->setObjectName(QStringLiteral("progressFoundAs"));
    foundAs_->setTextFormat(Qt::PlainText);
    foundAs_->hide();

    model_ = new ProgressModel(this);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("progressTable"));
    table_->setModel(model_);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setAlternatingRowColors(true);
    table_->setWordWrap(true);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A starting height only: readStages sets each row's height once the rows are known.
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    table_->horizontalHeader()->setHighlightSections(false);
    // Lets eventFilter take Space from the table before the view handles it.
    table_->installEventFilter(this);

    plot_ = new ProgressPlotView(this);
    plot_->setMinimumWidth(300);
    // Every row ticked is a tall plot: it scrolls rather than squeezing
    // its names and values together.
    plotArea_ = new QScrollArea(this);
    plotArea_->setObjectName(QStringLiteral("progressPlotArea"));
    plotArea_->setWidget(plot_);
    plotArea_->setWidgetResizable(true);
    plotArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    plotArea_->setMinimumWidth(320);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(table_);
    splitter->addWidget(plotArea_);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setChildrenCollapsible(false);
    splitter->setSizes({620, 360});

    auto* print = new QPushButton(QStringLiteral("PRINT"), this);
    print->setObjectName(QStringLiteral("progressPrint"));
    auto* close = new QPushButton(QStringLiteral("CLOSE"), this);
    close->setObjectName(QStringLiteral("progressClose"));
    auto* hint = new QLabel(QStringLiteral("Tick a row to show it on the plot. "
                                           "Change: the last stage with values minus the first. "
                                           "Double-click a stage to open it."),
                            this);
    hint->setForegroundRole(QPalette::PlaceholderText);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hint, 1);
    buttons->addWidget(print);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(foundAs_);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    // The plot is rebuilt from the model's whole progress and its ticked rows, in table order.
    connect(model_, &ProgressModel::plottedChanged, this,
            [this] { plot_->setPlot(progressPlot(model_->progress(), model_->plotted())); });
    connect(print, &QPushButton::clicked, this,
            guarded(messenger_, [] { return QStringLiteral("Treatment Progress"); }, [this] { printClicked(); }));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // The caption and change columns open nothing, because openStage ignores them.
    connect(table_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) { openStage(index.column()); });
    connect(table_->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &ProgressWindow::openStage);

    // A save is several changes in a row (the new copy written, then renamed
    // over the old one): the stages are read once they have settled.
    changed_->setSingleShot(true);
    // Every change restarts the timer, so refresh runs only after 100 ms without further changes.
    changed_->setInterval(100);
    connect(changed_, &QTimer::timeout, this, &ProgressWindow::refresh);
    // Only changes that the watch reports as concerning the Analyses folders restart the timer.
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &ProgressWindow::folderChanged);
    // A stage file written over in place changes no name in the folder.
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] { changed_->start(); });
}

bool ProgressWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Space ticks the current row from any of its cells, not only from the
    // box in its first one.
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = table_->currentIndex();
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier && current.isValid()) {
            const QModelIndex box = model_->index(current.row(), 0);
            if (model_->flags(box) & Qt::ItemIsUserCheckable)
                model_->setData(box, box.data(Qt::CheckStateRole).toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked,
                                Qt::CheckStateRole);
            // Space is taken even on a text row that has no box, so the view never handles it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ProgressWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape leaves the window as its close box does, from wherever the
    // focus is: none of its controls takes the key for itself.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProgressWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Restoring a minimised window is not a new look at the folder; the
    // watcher has kept the stages current meanwhile.
    if (event->spontaneous() || patient_.isEmpty())
        return;
    // After a real hide the stages may be out of date; refresh rereads them and, since the window
    // is visible by now, watches again.
    if (stale_) {
        refresh();
        return;
    }
    // Not stale: the watcher is set up again on the stage files the model already holds.
    QStringList paths;
    for (const ProgressStage& s : model_->progress().stages)
        paths.append(s.path);
    watchFolder(paths);
}

void ProgressWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Closing or hiding by code stops the watching; minimising is spontaneous and leaves it
    // running.
    if (!event->spontaneous()) {
        stopWatching();
        stale_ = true;
    }
}

void ProgressWindow::stopWatching()
{
    changed_->stop();
    watch_.stop();
}

void ProgressWindow::watchFolder(const QStringList& files)
{
    // The folders for a stage saved or removed, each stage file for one
    // written over in place.
    watch_.watchFolders();
    // Files that are no longer stages of this patient are dropped from the watcher.
    const QStringList old = watcher_->files();
    for (const QString& f : old) {
        if (!files.contains(f))
            watcher_->removePath(f);
    }
    for (const QString& f : files) {
        // A file replaced by a save is a new one under the old name.
        if (old.contains(f))
            watcher_->removePath(f);
        watcher_->addPath(f);
    }
}

void ProgressWindow::folderChanged(const QString& path)
{
    if (watch_.concernsAnalyses(path))
        changed_->start();
}

void ProgressWindow::refresh()
{
    // Stopping the timer keeps a pending timeout from reading the stages a second time.
    changed_->stop();
    if (patient_.isEmpty())
        return;
    // The current cell and both scroll positions are kept so that a reread does not move the
    // user's view.
    const QModelIndex current = table_->currentIndex();
    const int row = current.row();
    const int column = current.column();
    const int down = table_->verticalScrollBar()->value();
    const int across = table_->horizontalScrollBar()->value();
    readStages();
    if (row >= 0)
        table_->setCurrentIndex(model_->index(row, std::min(column, model_->columnCount() - 1)));
    table_->verticalScrollBar()->setValue(down);
    table_->horizontalScrollBar()->setValue(across);
}

void ProgressWindow::openStage(int column)
{
    const TweedProgress& progress = model_->progress();
    // Only the stage columns, 1 to the number of stages, open a file.
    if (column >= 1 && column <= progress.stages.size()) {
        const ProgressStage& s = progress.stages[column - 1];
        Q_EMIT openRequested(s.path, {progress.patient, FileKind::Tweed, s.stage});
    }
}

void ProgressWindow::showPatient(const QString& patient, const QString& typed)
{
    patient_ = patient;
    // The second label is shown only when the name as typed differs from the name the stages are
    // saved under.
    foundAs_->setVisible(!typed.isEmpty() && typed != patient);
    foundAs_->setText(QStringLiteral("The stages saved as \u201c%1\u201d, for \u201c%2\u201d as typed")
                          .arg(patient, typed));
    readStages();
}

void ProgressWindow::readStages()
{
    // Cleared first, so a show after this read does not read again.
    stale_ = false;
    const QString patient = patient_;
    const QList<StageFile> files = patientStageFiles(folder_.analyses(), patient);
    // Watched before they are read, so that a change while reading is seen.
    QStringList paths;
    for (const StageFile& file : files)
        paths.append(file.path);
    // A hidden window watches nothing; showEvent rereads the stages when it is shown again.
    if (isVisible())
        watchFolder(paths);
    QList<ProgressStage> stages;
    for (const StageFile& file : files)
        stages.append(readProgressStage(file.path));
    const TweedProgress progress = compareStages(patient, stages);
    model_->setProgress(progress);
    setWindowTitle(QStringLiteral("Treatment Progress \u2014 %1").arg(patient));
    QStringList words;
    for (const ProgressStage& s : progress.stages)
        words.append(stageWord(s.stage));
    heading_->setText(QStringLiteral("%1    %2").arg(
        patient, words.isEmpty() ? QStringLiteral("no Tweed stage saved") : words.join(QStringLiteral(", "))));

    // Every caption whole; the stages' columns as wide as their heading.
    QHeaderView* header = table_->horizontalHeader();
    // The caption column is at least its header's hint, and wide enough for the longest caption
    // plus 44 px for the tick box and padding: a 150 px caption gives 194 px.
    int captions = header->sectionSizeHint(0);
    for (const ProgressRow& r : progress.rows)
        captions = std::max(captions, fontMetrics().horizontalAdvance(QString::fromUtf8(r.spec.caption)) + 44);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->resizeSection(0, captions);
    // Each stage column is as wide as the word for Stage::Progress plus 18 px, or its header's
    // hint if that is wider.
    const int stageWidth = fontMetrics().horizontalAdvance(stageWord(Stage::Progress)) + 18;
    for (int c = 1; c < model_->columnCount(); ++c) {
        header->setSectionResizeMode(c, QHeaderView::Fixed);
        header->resizeSection(c, std::max(header->sectionSizeHint(c), stageWidth));
    }
    // The last section, the change column, takes whatever width is left over.
    header->setStretchLastSection(true);
    // The whole table in view, the plot in the rest of the window.
    int width = 2 * table_->frameWidth() + table_->verticalScrollBar()->sizeHint().width() + 2;
    for (int c = 0; c < model_->columnCount(); ++c)
        width += header->sectionSize(c);
    table_->setMinimumWidth(width);
    // The two text rows wrap over a few lines instead of being cut short.
    const int line = fontMetrics().height();
    // With a 16 px line, text rows are 54 px high (three lines) and numeric rows 22 px.
    for (int r = 0; r < progress.rows.size(); ++r)
        table_->verticalHeader()->resizeSection(r, progress.rows[r].spec.kind == ProgressKind::Text ? 3 * line + 6
                                                                                                    : line + 6);
    // A stage without values shows its reason once, down its whole column.
    table_->clearSpans();
    for (int i = 0; i < progress.stages.size(); ++i) {
        if (!progress.stages[i].hasValues())
            table_->setSpan(0, i + 1, model_->rowCount(), 1);
    }
}

void ProgressWindow::printClicked()
{
    // Without a report engine, PRINT does nothing.
    if (!reports_)
        return;
    const TweedProgress& progress = model_->progress();
    // The report shows the rows the plot on screen shows.
    for (const auto& [name, value] : progressReportParameters(progress, model_->plotted()))
        reports_->setParameter(name, value);
    reports_->setLastPage(1);
    // The preview's title and the PDF's name come from progressname, the same as anywhere else the
    // report is named.
    reports_->print(QStringLiteral("report5"), QStringLiteral("Treatment Progress"), progress.patient, true,
                    ReportEngine::Document{progressTitle(progress.patient),
                                           progressPdfBase(progress.patient) + QStringLiteral(".pdf")});
}

}  // namespace vel
