#include "patients/patientswindow.h"

#include "patients/patientindex.h"

#include <QFile>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>


namespace vel {

namespace {

// A file that cannot be read is shown, but greyed, so that it does not read
// as one that opens: halfway between the text and its background, which
// stays legible in a light or a dark palette (the disabled colour of some
// styles nearly vanishes on the alternate rows).
class MarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(PatientsModel::StateRole).toInt() != PatientsModel::Unreadable)
            return;
        const QColor text = option->palette.color(QPalette::Text);
        const QColor base = option->palette.color(QPalette::Base);
        option->palette.setColor(QPalette::Text, QColor((text.red() + base.red()) / 2, (text.green() + base.green()) / 2,
                                                        (text.blue() + base.blue()) / 2));
    }
};

QString patientsText(int n)
{
    return n == 1 ? QStringLiteral("1 patient") : QStringLiteral("%1 patients").arg(n);
}

// Room for a name of forty capitals, as long a name as a clinic writes: the
// capitals at their average width, a wide one to spare, and the cell's
// margins on both sides.
int patientColumnWidth(const QWidget* view)
{
    const QFontMetrics metrics = view->fontMetrics();
    const QString capitals = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return metrics.horizontalAdvance(capitals) * 40 / capitals.size() + metrics.horizontalAdvance(QLatin1Char('M'))
           + 2 * margin;
}

}  // namespace

PatientsWindow::PatientsWindow(WorkingFolder folder, QWidget* parent)
    : QWidget(parent, Qt::Window),
      folder_(std::move(folder)),
      model_(new PatientsModel(folder_, this)),
      filter_(new PatientsFilter(this)),
      filterEdit_(new QLineEdit(this)),
      view_(new QTableView(this)),
      count_(new QLabel(this)),
      watcher_(new QFileSystemWatcher(this)),
      watch_(folder_, watcher_),
      changed_(new QTimer(this))
{
    setObjectName(QStringLiteral("TFormPatients"));
    setWindowTitle(QStringLiteral("Patients"));

    filterEdit_->setObjectName(QStringLiteral("patientsFilter"));
    filterEdit_->setPlaceholderText(QStringLiteral("Filter by name"));
    filterEdit_->setClearButtonEnabled(true);
    filterEdit_->installEventFilter(this);
    connect(filterEdit_, &QLineEdit::textChanged, this, [this](const QString& text) {
        filter_->setFilterText(text);
        showCount();
    });

    filter_->setSourceModel(model_);
    view_->setObjectName(QStringLiteral("patientsList"));
    view_->setModel(filter_);
    view_->setItemDelegate(new MarkDelegate(view_));
    view_->setSelectionBehavior(QAbstractItemView::SelectItems);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setAlternatingRowColors(true);
    view_->setWordWrap(false);
    view_->setShowGrid(false);
    view_->setSortingEnabled(true);
    // Arrows move between the cells; Tab leaves the list for the buttons.
    view_->setTabKeyNavigation(false);
    view_->sortByColumn(PatientsModel::PatientColumn, Qt::AscendingOrder);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    view_->installEventFilter(this);
    QHeaderView* header = view_->horizontalHeader();
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignCenter);
    // Each mark's column as wide as its heading with room for the sort arrow,
    // so that no heading is cut short when the list is sorted by it; the
    // date's as its text; the name takes the rest.
    for (int c = PatientsModel::PreTxColumn; c < PatientsModel::ColumnCount; ++c)
        header->resizeSection(c, header->sectionSizeHint(c));
    const int padding = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    header->resizeSection(PatientsModel::NewestColumn,
                          std::max(header->sectionSizeHint(PatientsModel::NewestColumn),
                                   fontMetrics().horizontalAdvance(QStringLiteral("8888-88-88 88:88")) + 2 * padding));
    header->setSectionResizeMode(PatientsModel::PatientColumn, QHeaderView::Stretch);
    connect(view_, &QAbstractItemView::activated, this, &PatientsWindow::openCell);
    // The list opens wide enough for a long name in full beside every mark.
    int marks = 0;
    for (int c = PatientsModel::PreTxColumn; c < PatientsModel::ColumnCount; ++c)
        marks += header->sectionSize(c);
    const int frame = 2 * view_->frameWidth();
    const int scrollBar = view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_);
    view_->setMinimumWidth(marks + patientColumnWidth(view_) + frame + scrollBar);

    count_->setObjectName(QStringLiteral("patientsCount"));
    count_->setWordWrap(true);
    auto* hint = new QLabel(QStringLiteral("Double-click or Enter opens the file (on a name, the newest)"), this);
    hint->setForegroundRole(QPalette::PlaceholderText);

    progress_ = new QPushButton(QStringLiteral("Treatment Progress..."), this);
    progress_->setObjectName(QStringLiteral("patientsProgress"));
    progress_->setToolTip(QStringLiteral("The chosen patient's Tweed stages side by side (two or more needed)"));
    progress_->setEnabled(false);
    connect(progress_, &QPushButton::clicked, this, [this] {
        int stages = 0;
        const QString patient = currentPatient(&stages);
        if (showsProgress(stages))
            Q_EMIT progressRequested(patient);
    });
    auto offerProgress = [this] {
        int stages = 0;
        currentPatient(&stages);
        progress_->setEnabled(showsProgress(stages));
    };
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, offerProgress);
    connect(filter_, &QAbstractItemModel::modelReset, this, offerProgress);
    connect(filter_, &QAbstractItemModel::layoutChanged, this, offerProgress);

    auto* status = new QHBoxLayout;
    status->addWidget(count_, 1);
    status->addWidget(hint, 0, Qt::AlignRight | Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(filterEdit_, 1);
    top->addWidget(progress_);
    layout->addLayout(top);
    layout->addWidget(view_, 1);
    layout->addLayout(status);

    connect(filter_, &QAbstractItemModel::rowsInserted, this, &PatientsWindow::showCount);
    connect(filter_, &QAbstractItemModel::rowsRemoved, this, &PatientsWindow::showCount);
    connect(filter_, &QAbstractItemModel::modelReset, this, &PatientsWindow::showCount);
    connect(filter_, &QAbstractItemModel::layoutChanged, this, &PatientsWindow::showCount);

    // A save is several changes in a row (the new copy written, then renamed
    // over the old one): the list is read once they have settled.
    changed_->setSingleShot(true);
    changed_->setInterval(100);
    connect(changed_, &QTimer::timeout, this, &PatientsWindow::refresh);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &PatientsWindow::folderChanged);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    filterEdit_->setFocus();
    showCount();
    resize(sizeHint().expandedTo(QSize(900, 560)));
}

void PatientsWindow::refresh()
{
    changed_->stop();
    QString patient;
    int column = PatientsModel::PatientColumn;
    if (const QModelIndex current = filter_->mapToSource(view_->currentIndex()); current.isValid()) {
        patient = model_->patients().at(current.row()).key;
        column = current.column();
    }
    const int scrolled = view_->verticalScrollBar()->value();

    model_->refresh();

    if (const int row = model_->rowOfKey(patient); row >= 0) {
        const QModelIndex index = filter_->mapFromSource(model_->index(row, column));
        if (index.isValid())
            view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }
    view_->verticalScrollBar()->setValue(scrolled);
    if (isVisible())
        watch_.watchFolders();
    showCount();
}

void PatientsWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Restoring a minimised window is not a new look at the folder; the
    // watcher has kept the list current meanwhile.
    if (!event->spontaneous())
        refresh();
}

void PatientsWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous()) {
        changed_->stop();
        watch_.stop();
    }
}

bool PatientsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Down from the filter goes into the list, Up from its first row back.
        if (watched == filterEdit_ && key->key() == Qt::Key_Down && filter_->rowCount() > 0) {
            if (!view_->currentIndex().isValid())
                view_->selectionModel()->setCurrentIndex(filter_->index(0, PatientsModel::PatientColumn),
                                                         QItemSelectionModel::ClearAndSelect);
            view_->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (watched == view_ && key->key() == Qt::Key_Up && key->modifiers() == Qt::NoModifier
            && view_->currentIndex().row() <= 0) {
            filterEdit_->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString PatientsWindow::currentPatient(int* stages) const
{
    const QModelIndex current = filter_->mapToSource(view_->currentIndex());
    if (stages)
        *stages = 0;
    if (!current.isValid() || current.row() >= model_->patients().size())
        return {};
    const PatientEntry& p = model_->patients().at(current.row());
    if (stages) {
        // Only files that can be named to open them: a name that is not
        // valid text would compare another patient's files.
        for (const PatientFileKind k : {PatientFileKind::PreTx, PatientFileKind::Progress, PatientFileKind::Final,
                                        PatientFileKind::PostTx})
            *stages += p.files[static_cast<int>(k)].path.isEmpty() ? 0 : 1;
    }
    return p.name;
}

void PatientsWindow::openCell(const QModelIndex& index)
{
    const QString path = index.data(PatientsModel::PathRole).toString();
    if (path.isEmpty())
        return;
    const QModelIndex source = filter_->mapToSource(index);
    const PatientEntry& p = model_->patients().at(source.row());
    const auto kind = static_cast<PatientFileKind>(index.data(PatientsModel::KindRole).toInt());
    Q_EMIT openRequested(path, fileNameOf(p.name, kind));
}

void PatientsWindow::showCount()
{
    if (const QString problem = model_->folderProblem(); !problem.isEmpty()) {
        count_->setText(problem);
        return;
    }
    const int total = model_->rowCount();
    const int shown = filter_->rowCount();
    QString text;
    if (total == 0)
        text = QStringLiteral("No patient files in \"Analyses\" yet");
    else if (shown == total)
        text = patientsText(total);
    else
        text = QStringLiteral("%1 of %2").arg(shown).arg(patientsText(total));
    if (const int unreadable = model_->unreadableCount(); unreadable > 0)
        text += (unreadable == 1 ? QStringLiteral(" \u00b7 1 file cannot be read")
                                 : QStringLiteral(" \u00b7 %1 files cannot be read").arg(unreadable))
                + QStringLiteral(" (point at a \u2717 to see why)");
    count_->setText(text);
}

void PatientsWindow::folderChanged(const QString& path)
{
    if (watch_.concernsAnalyses(path))
        changed_->start();
}

}  // namespace vel
