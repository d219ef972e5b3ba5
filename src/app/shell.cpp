#include "app/shell.h"

#include "common/resources.h"
#include "app/mainwindow.h"
#include "app/pages.h"
#include "bolton/boltontab.h"
#include "app/referencestab.h"
#include "guidance/guidewindow.h"
#include "guidance/worksheetwindow.h"
#include "common/session.h"
#include "app/tray.h"
#include "report/reportengine.h"
#include "report/reportpreview.h"
#include "common/desktop.h"
#include "common/messenger.h"

#include "common/actionguard.h"
#include "widgets/readonlylook.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>

namespace vel {


Shell::Shell(WorkingFolder folder, Messenger& messenger, Desktop& desktop, ModalGate& gate, ReportViewer* viewer)
    : desktop_(desktop),
      boltonOnDemand_([this]() -> const BoltonTransfer* { return mainWindow()->bolton(); }),
      folder_(folder),
      messenger_(messenger),
      gate_(gate),
      recovery_(folder, messenger)
{
    if (!viewer) {
        ownViewer_ = std::make_unique<QtReportViewer>(messenger, desktop);
        viewer = ownViewer_.get();
    }
    reports_ = std::make_unique<ReportEngine>(folder, messenger, *viewer);
    initResources();
    // Before any window: every field locked from now on looks locked.
    new ReadOnlyLook(this);
    launcher_ = new SplashWindow;
    tray_ = new Tray(desktop.hasSystemTray(), this);

    // Off while a box is up; afterwards as the windows call for: on only
    // while the main window is on screen (a secondary window over it counts),
    // never beside the launcher or with the window in the tray.
    gate.setListener([this](bool up) { tray_->hideItem()->setEnabled(!up && main_ && main_->isVisible()); });

    connect(launcher_, &SplashWindow::chosen, this, &Shell::choose);
    connect(launcher_, &SplashWindow::exitRequested, this, &Shell::quitRequested);
    // Once the launcher is on screen, so the question has a window behind it.
    connect(launcher_, &SplashWindow::becameLauncher, this, &Shell::offerRecovery, Qt::QueuedConnection);
    connect(tray_, &Tray::hideRequested, this, &Shell::hideToTray);
    connect(tray_, &Tray::restoreRequested, this, &Shell::restoreFromTray);
    connect(tray_, &Tray::doubleClicked, this, &Shell::trayDoubleClicked);
    connect(tray_, &Tray::closeRequested, this, &Shell::quitRequested);
}

Shell::~Shell()
{
    // Every way out ends the program at once; what was typed is kept.
    recovery_.flushAtExit();
    gate_.setListener({});
    delete worksheet_;
    delete guide_;
    delete main_;
    delete launcher_;
}

void Shell::show()
{
    launcher_->show();
}

void Shell::choose(SplashWindow::Choice choice)
{
    using Choice = SplashWindow::Choice;
    tray_->hideItem()->setEnabled(true);
    launcher_->hide();
    launcher_->setEnabled(false);
    mainWindow()->setEnabled(true);
    ReferencesTab* refs = mainWindow()->references();
    if (choice == Choice::Abstract)
        refs->showAbstract();
    else if (choice == Choice::References)
        refs->showReferences();

    mainWindow()->setCurrentPage(pageChosen(choice));
    if (Session::isSmall(desktop_.displayMode()))
        mainWindow()->setScrollable(true);
    if (choice == Choice::Abstract)
        mainWindow()->pages()->setTabText(mainWindow()->indexOf(Page::References), QStringLiteral("Abstract"));
    mainWindow()->centreOnScreen();
    mainWindow()->show();
}

void Shell::backToLauncher()
{
    tray_->restoreItem()->setEnabled(false);
    tray_->hideItem()->setEnabled(false);
    mainWindow()->pages()->setTabText(mainWindow()->indexOf(Page::References), captionOf(Page::References));
    mainWindow()->hide();
    mainWindow()->references()->hideViews();
    mainWindow()->setEnabled(false);
    launcher_->setEnabled(true);
    launcher_->show();
}

void Shell::hideToTray()
{
    mainWindow()->setWindowState(mainWindow()->windowState() & ~Qt::WindowMinimized);
    mainWindow()->hide();
    tray_->startAnimation();
    tray_->hideItem()->setEnabled(false);
    tray_->restoreItem()->setEnabled(true);
}

void Shell::restoreFromTray()
{
    mainWindow()->showNormal();
    mainWindow()->raise();
    mainWindow()->activateWindow();
    tray_->stopAnimation();
    tray_->restoreItem()->setEnabled(false);
    tray_->hideItem()->setEnabled(true);
}

MainWindow* Shell::mainWindow() const
{
    if (main_)
        return main_;
    // Made on a const call too: whoever asks first, the window is the same.
    auto* self = const_cast<Shell*>(this);
    main_ = new MainWindow(folder_, messenger_, desktop_);
    main_->setEnabled(false);
    main_->setReports(reports_.get());
    // The Tweed tab, the guide and the worksheet are each made when first
    // needed, and connected to each other as they come. The worksheet reads
    // the Bolton tab through the main window, which makes that tab if IMPORT
    // is the first to need it.
    main_->whenMade(Page::Tweed, [self](TabPage* tab) {
        self->tweed_ = static_cast<TweedTab*>(tab);
        self->tweed_->setCompanions(self);
        if (self->guide_)
            self->guide_->setTarget(self->tweed_);
        if (self->worksheet_)
            self->worksheet_->setSources(self->tweed_, &self->boltonOnDemand_);
    });
    connect(main_, &MainWindow::quitRequested, self, &Shell::quitRequested);
    connect(main_, &MainWindow::tabContentsChanged, &self->recovery_, &RecoveryKeeper::tabChanged);
    connect(main_, &MainWindow::menuRequested, self, &Shell::backToLauncher);
    connect(main_, &MainWindow::minimised, self, [self] {
        // Without a tray the window is only minimised, so it stays in reach.
        if (self->tray_->available())
            self->hideToTray();
    });
    return main_;
}

GuideWindow* Shell::guide() const
{
    if (!guide_) {
        guide_ = new GuideWindow(messenger_);
        guide_->setOwner(mainWindow(), &gate_);
        guide_->setTarget(tweed_);
    }
    return guide_;
}

WorksheetWindow* Shell::worksheet() const
{
    if (!worksheet_) {
        worksheet_ = new WorksheetWindow(messenger_);
        worksheet_->setOwner(mainWindow(), &gate_);
        worksheet_->setSources(tweed_, &boltonOnDemand_);
    }
    return worksheet_;
}

void Shell::clearWorksheet()
{
    // A worksheet not made yet is empty already.
    if (worksheet_)
        worksheet_->newClicked();
}

void Shell::resetGuide()
{
    if (guide_)
        guide_->newClicked();
}

void Shell::openWorksheet()
{
    worksheet()->open();
}

void Shell::openGuide()
{
    guide()->open();
}

GuideAnswers Shell::guideAnswers() const
{
    return guide()->answers();
}

void Shell::setGuideAnswers(const GuideAnswers& answers)
{
    guide()->setAnswers(answers);
}

void Shell::runGuidance()
{
    guide()->guidanceOnRestoredAnswers();
}

void Shell::offerRecovery()
{
    recovery_.checkFolder();
    RecoveryFolder& folder = recovery_.folder();
    const RecoveryFolder::Contents found = folder.claimLeftBehind(RecoveryKeeper::keys());
    QList<RecoveryFolder::SetAside> damaged = found.damaged;
    QList<std::pair<Page, RecoveryFolder::Found>> usable;
    for (const RecoveryFolder::Found& f : found.copies) {
        const Page p = *RecoveryKeeper::pageOf(f.copy.tab);
        // Nothing a copy holds reaches a field that typing could not have
        // put there, and a copy is never restored in part.
        const QString refusal = mainWindow()->page(p)->copyRefusal(f.copy);
        if (refusal.isEmpty())
            usable.append({p, f});
        else
            damaged.append(folder.setAside(f, refusal));
    }
    if (!damaged.isEmpty()) {
        QStringList lines;
        const QDir root(folder_.root());
        for (const RecoveryFolder::SetAside& d : std::as_const(damaged)) {
            // The boxes keep their lines as given: short ones, the file by
            // its place in the working folder.
            lines.append(QStringLiteral("The recovery file %1 cannot be used:").arg(root.relativeFilePath(d.file)));
            lines.append(QStringLiteral("    %1.").arg(d.reason));
            lines.append(d.keptAs.isEmpty() ? QStringLiteral("    It could not be moved and was left as it is.")
                                            : QStringLiteral("    It was kept aside as %1.").arg(root.relativeFilePath(d.keptAs)));
        }
        messenger_.warning(QStringLiteral("Velmora"), lines);
    }
    if (usable.isEmpty()) {
        folder.releaseClaims();
        return;
    }

    QStringList lines{QStringLiteral("Velmora ended with work that was not saved:")};
    for (const auto& [p, f] : std::as_const(usable)) {
        lines.append(QStringLiteral("    %1: %2, %3")
                         .arg(mainWindow()->pages()->tabText(mainWindow()->indexOf(p)),
                              f.copy.patient.isEmpty() ? QStringLiteral("no patient named") : f.copy.patient,
                              f.copy.written.toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
    }
    lines.append(QString());
    lines.append(QStringLiteral("Do you want to restore it? The entries come back as they were typed;"));
    lines.append(QStringLiteral("press CALCULATE again for the results. No discards them."));
    const Messenger::Answer answer = messenger_.ask(QStringLiteral("Confirm"), lines);
    if (answer == Messenger::Answer::Closed) {
        folder.releaseClaims();  // asked again at the next start
        return;
    }
    if (answer == Messenger::Answer::No) {
        for (const auto& [p, f] : std::as_const(usable))
            guarded(messenger_, [] { return QStringLiteral("Velmora"); }, [&folder, f = f] { folder.discard(f); })();
        folder.releaseClaims();
        return;
    }
    for (const auto& [p, f] : std::as_const(usable)) {
        TabPage* tab = mainWindow()->page(p);
        tab->restoreCopy(f.copy);
        // The copy is this program's now: a crash from here on offers it again.
        guarded(messenger_, [] { return QStringLiteral("Velmora"); }, [&folder, f = f] { folder.take(f); })();
        recovery_.adopt(p, tab, tab->recoveryCopy());
    }
    folder.releaseClaims();
    choose(pageSpec(usable.constFirst().first).choice);
}

void Shell::trayDoubleClicked()
{
    if (launcher_->isVisible())
        return;
    restoreFromTray();
}

}  // namespace vel
