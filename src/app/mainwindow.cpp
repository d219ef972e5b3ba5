/*
 * Builds the main window: a fixed-size page control with its tabs down the left side, inside a
 * scroll area, under File, Modules and Help menus. Each page is a LazyPage that asks makeTab for
 * its TabPage the first time it is shown or asked for; makeTab wires the new tab's signals to the
 * window and runs any callback left for it through whenMade. Menu actions run through guarded with
 * the messenger and the active tab's caption, and File actions go to the current tab only if it
 * offers them. The Patients and Progress windows are made on first use, hide with the main window,
 * and have their open requests routed to the tab for the file's kind. Closing the window emits
 * quitRequested instead of closing it.
 */
#include "app/mainwindow.h"

#include "app/pages.h"
#include "app/referencestab.h"
#include "common/usagestats.h"
#include "bolton/boltontab.h"
#include "steiner/steinertab.h"
#include "notes/historytab.h"
#include "notes/outlinetab.h"
#include "tweed/tweedtab.h"
#include "entry/entryfield.h"
#include "patients/patientindex.h"
#include "patients/patientswindow.h"
#include "progress/progresswindow.h"
#include "progress/progressname.h"
#include "widgets/placement.h"
#include "progress/tweedprogress.h"
#include "common/actionguard.h"
#include "common/desktop.h"
#include "common/messenger.h"
#include "common/texts.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHideEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>

namespace vel {

namespace {

// Fixed size of the page control; the window adds the menu bar's height to it.
constexpr QSize kClientSize{1016, 692};

const QString kMakerSite = QStringLiteral("https://velmora.example");
const QString kContactMail = QStringLiteral(
    "mailto:Velmora Support <support@velmora.example>?cc=Velmora Clinical Desk <clinical@velmora.example>"
    "&Subject=Contact - Software Velmora&Body=");

}  // namespace

// A page of the page control that makes its tab the first time it is shown
// or asked for, and keeps the tab filling it.
class LazyPage : public QWidget {
public:
    // The object name is the spec's tab name; make is only called the first time tab() runs.
    LazyPage(const QString& name, std::function<TabPage*()> make) : make_(std::move(make)) { setObjectName(name); }

    // True once tab() has run; callers that must not create a tab check this first.
    bool made() const { return tab_ != nullptr; }
    // The first call makes the tab, parents it to this page, sizes it to the page and shows it;
    // every later call returns that same tab.
    TabPage* tab()
    {
        if (!tab_) {
            tab_ = make_();
            tab_->setParent(this);
            tab_->setGeometry(rect());
            tab_->show();
        }
        return tab_;
    }

protected:
    // The tab is made before the page is shown, so a page first shown by a tab change is already
    // filled.
    void showEvent(QShowEvent* event) override
    {
        tab();
        QWidget::showEvent(event);
    }
    // Before the tab exists there is nothing to resize; tab() sizes it when it is made.
    void resizeEvent(QResizeEvent* event) override
    {
        if (tab_)
            tab_->setGeometry(rect());
        QWidget::resizeEvent(event);
    }

private:
    std::function<TabPage*()> make_;
    // Owned by this page through Qt parenting once made.
    TabPage* tab_ = nullptr;
};

MainWindow::MainWindow(WorkingFolder folder, Messenger& messenger, Desktop& desktop, QWidget* parent)
    : QMainWindow(parent), folder_(std::move(folder)), messenger_(messenger), desktop_(desktop)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Velmora"));
    // Title, system menu, minimise and close only: no maximise, since the window's size is fixed
    // below.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    emptyMenu_ = new QMenu(this);
    emptyMenu_->setObjectName(QStringLiteral("Popdir"));

    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("Analise"));
    tabs_->setTabPosition(QTabWidget::West);
    tabs_->setFixedSize(kClientSize);
    // Six captions must fit down the left side in one column.
    tabs_->tabBar()->setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 8px 4px; margin-left: 2px; border: 1px solid #9a9a9a; border-right: none;"
        " border-top-left-radius: 3px; border-bottom-left-radius: 3px; background: #e4e4e4; }"
        "QTabBar::tab:selected { background: #fbfbfb; margin-left: 0px; }"));
    // Without scroll buttons all six captions must fit in the tab bar at once.
    tabs_->tabBar()->setUsesScrollButtons(false);

    // Shared by every tab; the caption callback reads the current tab each time it is called, not
    // when the tab is made.
    services_ = std::make_unique<TabServices>(
        TabServices{folder_, messenger_, desktop_, [this] { return activeCaption(); }, emptyMenu_});
    for (const PageSpec& spec : pageSpecs()) {
        // The page value is captured by copy, so the page's LazyPage makes the right tab whenever
        // it is first shown.
        auto* lazy = new LazyPage(QLatin1String(spec.tabName), [this, p = spec.page] { return makeTab(p); });
        pages_.insert(spec.page, lazy);
        tabs_->addTab(lazy, QString::fromLatin1(spec.caption));
    }
    // setCurrentPage raises changingFromCode_, so only a change the user makes reaches
    // onUserTabChange; the title follows every change.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (!changingFromCode_)
            onUserTabChange(index);
        updateTitle();
    });

    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("scroller"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(tabs_);
    // Not resizable, so the page control keeps its fixed size and the scroll area scrolls it
    // instead of shrinking it.
    scroll_->setWidgetResizable(false);
    setCentralWidget(scroll_);
    setScrollable(false);

    buildMenus();
    // After buildMenus, since the menu bar's height is only known once its menus exist.
    setFixedSize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());
}

void MainWindow::buildMenus()
{
    auto title = [this] { return activeCaption(); };
    // Every action goes through guarded, which reports through the messenger under the caption of
    // the tab current when it runs.
    auto add = [this, title](QMenu* menu, const char* name, const QString& text, auto fn) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, guarded(messenger_, title, fn));
        return action;
    };

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("menuFile"));
    add(file, "fileNew", QStringLiteral("&New"), [this] { runFileAction(FileAction::New); });
    // Open, Save and Print answer the platform's chords too; New and Exit get
    // none, since both throw away what is on screen without asking.
    add(file, "fileOpen", QStringLiteral("&Open..."), [this] { runFileAction(FileAction::Open); })
        ->setShortcut(QKeySequence::Open);
    add(file, "fileSave", QStringLiteral("&Save"), [this] { runFileAction(FileAction::Save); })
        ->setShortcut(QKeySequence::Save);
    file->addSeparator();
    add(file, "filePrint", QStringLiteral("&Print..."), [this] { runFileAction(FileAction::Print); })
        ->setShortcut(QKeySequence::Print);
    file->addSeparator();
    add(file, "fileExit", QStringLiteral("E&xit"), [this] { Q_EMIT quitRequested(); });
    file->addSeparator();
    add(file, "filePatients", QStringLiteral("Pa&tients..."), [this] { showPatients(); })
        ->setShortcut(patientsChord());

    QMenu* modules = menuBar()->addMenu(QStringLiteral("&Modules"));
    modules->setObjectName(QStringLiteral("menuModules"));
    // Built from the same pageSpecs as the tabs, so the Modules menu lists the pages in tab order.
    for (const PageSpec& spec : pageSpecs())
        add(modules, spec.moduleName, QString::fromLatin1(spec.moduleText), [this, p = spec.page] { openModule(p); });
    modules->addSeparator();
    add(modules, "moduleProgress", QStringLiteral("Treatment &Progress..."), [this] { showProgress(); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("menuHelp"));
    add(help, "helpStatistics", QStringLiteral("St&atistics"), [this] { showStatistics(); });
    add(help, "helpContact", QStringLiteral("&Contact Us"), [this] { desktop_.openUrl(kContactMail); });
    add(help, "helpWebsite", QStringLiteral("Visit our W&ebsite"), [this] { desktop_.openUrl(kMakerSite); });
    add(help, "helpAbout", QStringLiteral("Ab&out..."), [this] {
        messenger_.information(QStringLiteral("About Velmora"),
                               {QStringLiteral("Velmora %1").arg(QStringLiteral(VELMORA_VERSION)),
                                QStringLiteral("Tweed-Merrifield, Bolton and Steiner analyses for orthodontists."),
                                QString(),
                                QStringLiteral("Written by the Velmora development team.")});
    });
}

// Called once per page, from its LazyPage. After making the tab it hands it the report engine,
// forwards its exit request, starts its change watch and connects it to the window.
TabPage* MainWindow::makeTab(Page p)
{
    const TabServices& services = *services_;
    TabPage* tab = nullptr;
    switch (p) {
    case Page::References: {
        auto* refs = new ReferencesTab(services);
        connect(refs, &ReferencesTab::menuRequested, this, &MainWindow::menuRequested);
        tab = refs;
        break;
    }
    case Page::Tweed: tab = new TweedTab(services); break;
    case Page::Bolton: tab = new BoltonTab(services); break;
    case Page::Steiner: tab = new SteinerTab(services); break;
    case Page::Outline: tab = new OutlineTab(services); break;
    case Page::History: tab = new HistoryTab(services); break;
    }
    tab->setReports(reports_);
    connect(tab, &TabPage::exitRequested, this, &MainWindow::quitRequested);
    tab->watchForChanges();
    connect(tab, &TabPage::fileShown, this, [this] {
        // A file just saved is in the list at once, not only when the
        // folder's watch tells.
        if (patients_ && patients_->isVisible())
            patients_->refresh();
    });
    // The title is only rebuilt when this tab is current; tabContentsChanged is emitted either
    // way.
    connect(tab, &TabPage::contentsChanged, this, [this, p, tab] {
        if (tabs_->currentWidget() == pages_.value(p))
            updateTitle();
        Q_EMIT tabContentsChanged(p, tab);
    });
    // take removes the callback, so a whenMade callback runs once, for the tab's first making.
    if (const auto connectTab = whenMade_.take(p))
        connectTab(tab);
    return tab;
}

// Rebuilds the title from the current tab, e.g. "MARIA SILVA (PRE-TX)[*] — Velmora"; Qt shows the
// [*] placeholder as a modification mark only while windowModified is set.
void MainWindow::updateTitle()
{
    // "MARIA SILVA (PRE-TX) — Velmora", and the platform's mark of unsaved
    // work; a tab not made yet holds nothing.
    auto* lazy = static_cast<LazyPage*>(tabs_->currentWidget());
    // made() is checked first so that updating the title never makes a tab.
    const TabPage* tab = lazy && lazy->made() ? lazy->tab() : nullptr;
    // A tab that saves nothing (Steiner) has no unsaved work to mark: its
    // entries are still kept in a recovery copy.
    const bool unsaved = tab && tab->offers(FileAction::Save) && tab->hasUnsavedWork();
    // The placeholder only when it is shown: the title reads the same either way.
    const QString mark = unsaved ? QStringLiteral("[*]") : QString();
    QString title = QStringLiteral("Velmora") + mark;
    if (tab && !tab->patientName().isEmpty()) {
        QString subject = tab->patientName();
        if (const QString kind = tab->shownKind(); !kind.isEmpty())
            subject += QStringLiteral(" (%1)").arg(kind);
        title = subject + mark + QStringLiteral(" \u2014 Velmora");
    }
    setWindowTitle(title);
    setWindowModified(unsaved);
}

// Runs connectTab at once on a tab already made; otherwise makeTab runs it when the tab is made.
void MainWindow::whenMade(Page p, std::function<void(TabPage*)> connectTab)
{
    LazyPage* lazy = pages_.value(p);
    if (lazy->made())
        connectTab(lazy->tab());
    else
        whenMade_.insert(p, std::move(connectTab));
}

int MainWindow::indexOf(Page p) const
{
    return tabs_->indexOf(pages_.value(p));
}

// Makes the tab if it has not been made yet; so does each typed accessor below.
TabPage* MainWindow::page(Page p) const
{
    return pages_.value(p)->tab();
}

BoltonTab* MainWindow::bolton() const
{
    // The static casts hold because makeTab makes exactly this class for each page.
    return static_cast<BoltonTab*>(page(Page::Bolton));
}

OutlineTab* MainWindow::outline() const
{
    return static_cast<OutlineTab*>(page(Page::Outline));
}

HistoryTab* MainWindow::history() const
{
    return static_cast<HistoryTab*>(page(Page::History));
}

SteinerTab* MainWindow::steiner() const
{
    return static_cast<SteinerTab*>(page(Page::Steiner));
}

TweedTab* MainWindow::tweed() const
{
    return static_cast<TweedTab*>(page(Page::Tweed));
}

ReferencesTab* MainWindow::references() const
{
    return static_cast<ReferencesTab*>(page(Page::References));
}

QString MainWindow::activeCaption() const
{
    return tabs_->tabText(tabs_->currentIndex());
}

// The flag is raised only for the call, so the currentChanged handler knows this change came from
// code.
void MainWindow::setCurrentPage(Page p)
{
    changingFromCode_ = true;
    tabs_->setCurrentWidget(pages_.value(p));
    changingFromCode_ = false;
}

void MainWindow::centreOnScreen()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // frameGeometry includes the window's decorations, so the whole frame is centred in the
        // screen's available area.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void MainWindow::setScrollable(bool scrollable)
{
    const Qt::ScrollBarPolicy policy = scrollable ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    scroll_->setHorizontalScrollBarPolicy(policy);
    scroll_->setVerticalScrollBarPolicy(policy);
    // When scrolling is turned on, the fixed size is lifted, down to nothing and up to the
    // screen's available size.
    if (scrollable) {
        // The window may then be smaller than its content, down to the screen.
        setMinimumSize(0, 0);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            setMaximumSize(screen->availableGeometry().size());
    }
}

// Makes the References tab if needed. Leaving it puts its caption back to captionOf(References)
// and hides its views.
void MainWindow::onUserTabChange(int index)
{
    ReferencesTab* refs = references();
    if (index == indexOf(Page::References)) {
        refs->showReferences();
    } else {
        tabs_->setTabText(indexOf(Page::References), captionOf(Page::References));
        refs->hideViews();
    }
}

// setCurrentPage keeps onUserTabChange from running, so the References tab is shown or hidden here
// instead.
void MainWindow::openModule(Page p)
{
    setCurrentPage(p);
    if (p == Page::References)
        references()->showReferences();
    else
        references()->hideViews();
}

void MainWindow::setReports(ReportEngine* reports)
{
    // Tabs made later are given it as they are made.
    reports_ = reports;
    for (LazyPage* lazy : std::as_const(pages_)) {
        if (lazy->made())
            lazy->tab()->setReports(reports);
    }
}

void MainWindow::runFileAction(FileAction action)
{
    auto* lazy = static_cast<LazyPage*>(tabs_->currentWidget());
    // Makes the current tab if needed; a tab that does not offer the action gets an error under
    // its caption instead of a call.
    TabPage* tab = lazy ? lazy->tab() : nullptr;
    if (!tab || !tab->offers(action)) {
        messenger_.error(activeCaption(), {actionNotAvailable()});
        return;
    }
    tab->run(action);
}

PatientsWindow* MainWindow::patientsWindow()
{
    // Made once and parented to this window; later calls return the same window.
    if (!patients_) {
        patients_ = new PatientsWindow(folder_, this);
        connect(patients_, &PatientsWindow::openRequested, this,
                qOverload<const QString&, const PatientFileName&>(&MainWindow::openPatientFile));
        connect(patients_, &PatientsWindow::progressRequested, this, [this](const QString& patient) {
            // Wrapped in guarded here too, so an error while showing the progress is reported
            // under the caption "Patients".
            guarded(messenger_, [] { return QStringLiteral("Patients"); }, [this, patient] { showProgress(patient); })();
        });
    }
    return patients_;
}

void MainWindow::showPatients()
{
    PatientsWindow* w = patientsWindow();
    // Centred on this window only when not already visible, so a list the user has moved stays
    // where it is.
    if (!w->isVisible())
        centreFrame(w, frameGeometry(), this);
    w->show();
    w->raise();
    w->activateWindow();
}

ProgressWindow* MainWindow::progressWindow()
{
    if (!progress_) {
        progress_ = new ProgressWindow(folder_, messenger_, this);
        progress_->setReports(reports_);
        connect(progress_, &ProgressWindow::openRequested, this,
                qOverload<const QString&, const PatientFileName&>(&MainWindow::openPatientFile));
    }
    return progress_;
}

void MainWindow::showProgress(const QString& named)
{
    QString patient = named;
    QString typed;
    QList<StageFile> files;
    // Without a name, the patient is the one typed on the Tweed tab; a name given by the Patients
    // window is used as it stands, and typed stays empty.
    if (patient.isEmpty()) {
        typed = tweed()->patientName();
        if (typed.isEmpty()) {
            messenger_.warning(activeCaption(), {QStringLiteral("Type or open a patient on the Tweed Analysis tab first:"),
                                                 QStringLiteral("the progress compares that patient's saved stages.")});
            return;
        }
        // A name typed need not be spelt as the files are: accents and case
        // are let go, as the Patients window's filter does.
        StageLookup found = lookUpStages(folder_.analyses(), typed);
        // More than one saved name matching the typed one leaves the choice to the user.
        if (!found.alike.isEmpty()) {
            messenger_.warning(activeCaption(),
                               {QStringLiteral("Several patients' names read as %1: %2.").arg(typed, found.alike.join(QStringLiteral(", "))),
                                QStringLiteral("Type the name as it is saved, or choose the patient in the Patients window.")});
            return;
        }
        // An unmatched typed name is kept, so the warning below names what the user typed.
        patient = found.patient.isEmpty() ? typed : found.patient;
        files = found.files;
    } else {
        files = patientStageFiles(folder_.analyses(), patient);
    }
    // With no files the message says nothing is saved; with one it says two or more stages are
    // needed.
    if (!showsProgress(files.size())) {
        messenger_.warning(activeCaption(),
                           {files.isEmpty() ? QStringLiteral("%1 has no Tweed analysis saved.").arg(patient)
                                            : QStringLiteral("%1 has one Tweed stage saved; the progress needs two or more.")
                                                  .arg(patient)});
        return;
    }
    ProgressWindow* w = progressWindow();
    // typed is passed along, empty when the patient came by name.
    w->showPatient(patient, typed);
    w->show();
    w->raise();
    w->activateWindow();
}

void MainWindow::hideEvent(QHideEvent* event)
{
    // Back to the launcher or into the tray: the list goes with the window.
    if (patients_)
        patients_->hide();
    if (progress_)
        progress_->hide();
    QMainWindow::hideEvent(event);
}

void MainWindow::openPatientFile(const QString& path)
{
    // A file name classify does not recognise opens nothing.
    if (const auto name = classify(QFileInfo(path).fileName()))
        openPatientFile(path, *name);
}

void MainWindow::openPatientFile(const QString& path, const PatientFileName& name)
{
    // Only while the clinician could press OPEN: not behind a secondary window.
    if (!isEnabled())
        return;
    // The tab for the file's kind is shown and the window raised before the guarded part, so
    // errors from opening appear over the right tab.
    const Page p = pageOpening(name.kind);
    openModule(p);
    raise();
    activateWindow();
    guarded(messenger_, [this] { return activeCaption(); }, [this, p, path, name] {
        TabPage* tab = page(p);
        // The file on its tab as it is on disk: showing the tab is all.
        if (tab->showsUnchanged(path))
            return;
        // Typed work is replaced only when the clinician says so. The tab's
        // own OPEN asks nothing: its dialog is that decision.
        if (tab->hasUnsavedWork()) {
            const QString whose = tab->patientName().isEmpty() ? QString()
                                                                : QStringLiteral(" for %1").arg(tab->patientName());
            const QString question = QStringLiteral("The %1 tab holds unsaved work%2. Open %3 and discard it?")
                                         .arg(tabs_->tabText(indexOf(p)), whose,
                                              QStringLiteral("%1 (%2)").arg(name.patient, name.subject()));
            // Declining leaves the tab's typed work as it is.
            if (!messenger_.confirm(QStringLiteral("Confirm"), {question}, QStringLiteral("Open")))
                return;
        }
        tab->openFile(path);
    })();
}

void MainWindow::showStatistics()
{
    // Reads the statistics file from the working folder each time, so the figures are current.
    messenger_.information(QStringLiteral("Statistics"), statisticsLines(readUsageStats(folder_.stats())));
}

void MainWindow::changeEvent(QEvent* event)
{
    // Base first; minimised is only emitted on a state change that leaves the window minimised.
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        Q_EMIT minimised();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Ignored so the window stays open: whatever handles quitRequested decides whether and how the
    // program closes.
    event->ignore();
    Q_EMIT quitRequested();
}

}  // namespace vel
