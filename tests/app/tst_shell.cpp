/*
 * Drives the whole application shell through Qt Test, one fresh Fixture per slot, by finding
 * widgets, actions and timers by object name and then clicking, triggering or resizing them. The
 * Fixture builds a Shell over a scratch folder, a scripted messenger that records every box, a
 * fake desktop that records opened addresses, and a modal gate, then shows it. Checks read back
 * visibility, enabled state of the tray items, tab captions and focus order, plus what the
 * messenger and desktop recorded. Data-driven slots pair a _data method, which adds columns and
 * rows, with a body that QFETCHes them.
 */
#include "app/mainwindow.h"
#include "app/referencestab.h"
#include "guidance/guidewindow.h"
#include "guidance/worksheetwindow.h"
#include "app/shell.h"
#include "app/tray.h"
#include "notes/historytab.h"
#include "common/usagestats.h"
#include "common/fileio.h"
#include "common/recovery.h"
#include "entry/entryfield.h"
#include "support/fakes.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

using namespace vel;
using namespace vel::test;

namespace {

// Per-test world. Since shell is declared last it is destroyed first, while the scratch folder,
// messenger, desktop and gate it was given still exist.
struct Fixture {
    ScratchFolder scratch;
    ScriptedMessenger messenger;
    FakeDesktop desktop;
    ModalGate gate;
    std::unique_ptr<Shell> shell;

    // The tray flag goes into the fake desktop and the gate into the messenger before the Shell is
    // built, so both are in place when it is constructed; show() brings up the splash.
    explicit Fixture(bool tray = true)
    {
        desktop.tray = tray;
        messenger.setGate(&gate);
        shell = std::make_unique<Shell>(scratch.folder(), messenger, desktop, gate);
        shell->show();
    }
    MainWindow* main() const { return shell->mainWindow(); }
    SplashWindow* launcher() const { return shell->launcher(); }
    Tray* tray() const { return shell->tray(); }
    QTabWidget* tabs() const { return main()->pages(); }
    // Launcher controls first, then the main window's: a few names (Button3,
    // Label1) stand in both, as they do in the field tables.
    template <typename T = QWidget>
    T* find(const char* name, bool mainFirst = false) const
    {
        // Example: find("Label1") returns the launcher's label, find("Label1", true) the main
        // window's, because the first match in list order wins.
        QList<QWidget*> tops{launcher(), main()};
        if (mainFirst)
            std::reverse(tops.begin(), tops.end());
        for (QWidget* top : tops) {
            // The top-level window itself is checked by name, since findChild only searches its
            // children; qobject_cast gives null if the type does not match.
            if (top->objectName() == QLatin1String(name))
                return qobject_cast<T*>(top);
            if (T* w = top->findChild<T*>(QLatin1String(name)))
                return w;
        }
        // Null when neither window holds the name; callers that dereference the result rely on the
        // name existing.
        return nullptr;
    }
    // On a missing button QVERIFY2 records the failure with the name and returns from this helper
    // only, so the calling test goes on.
    void click(const char* name, bool mainFirst = false) const
    {
        auto* b = find<QPushButton>(name, mainFirst);
        QVERIFY2(b, name);
        b->click();
    }
    // Actions are searched in the main window alone, where the menus live.
    void trigger(const char* name) const
    {
        auto* a = main()->findChild<QAction*>(QLatin1String(name));
        QVERIFY2(a, name);
        a->trigger();
    }
    // The splash keeps every launcher button hidden, so the launcher state is set first.
    void openFromLauncher(const char* button)
    {
        launcher()->becomeLauncher();
        click(button);
    }
    // Caption of the active tab, used to compare against menu texts and box titles.
    QString currentCaption() const { return tabs()->tabText(tabs()->currentIndex()); }
    // References views count as shown only when the launcher-first Fteor and the main window's
    // Label1 are both visible.
    bool referencesShown() const { return find("Fteor")->isVisible() && find("Label1", true)->isVisible(); }
    bool abstractShown() const { return find("obj")->isVisible(); }
};

}  // namespace

// Qt Test runs these slots in declaration order, each building its own Fixture, so no state
// carries between them.
class ShellTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowsAreCreatedOnceAndOnlyTheSplashShows();
    void tabsAreMadeWhenFirstNeeded();
    void splashTurnsIntoLauncherOnlyByItsTimer();
    void launcherButtonsOpenTheirTab_data();
    void launcherButtonsOpenTheirTab();
    void abstractViewAndTheTabChangeRule();
    void modulesMenuReachesEveryTab();
    void menuReturnsToTheLauncher();
    void trayHidesRestoresAndAnimates();
    void withoutATrayMinimisingIsOrdinary();
    void hideItemIsDisabledWhileABoxIsUp();
    void hideItemAfterABoxFollowsTheWindows_data();
    void hideItemAfterABoxFollowsTheWindows();
    void fileMenuForwarding_data();
    void fileMenuForwarding();
    void abstractMemoRefusesKeys();
    void statisticsBoxReadsTheFileEachTime();
    void everyWayOutEndsTheProgram();
    void linksAndHelpOpenTheirAddresses();
};

// At start only the splash is visible; the main window is hidden and disabled, and of the tray
// items only close is enabled.
void ShellTest::windowsAreCreatedOnceAndOnlyTheSplashShows()
{
    Fixture f;
    QCOMPARE(f.launcher()->objectName(), QStringLiteral("TForm1"));
    QCOMPARE(f.main()->objectName(), QStringLiteral("TForm2"));
    QCOMPARE(f.shell->guide()->objectName(), QStringLiteral("TForm3"));
    QCOMPARE(f.shell->worksheet()->objectName(), QStringLiteral("TForm4"));
    QVERIFY(f.launcher()->isVisible());
    QVERIFY(!f.main()->isVisible());
    QVERIFY(!f.main()->isEnabled());
    QVERIFY(!f.shell->guide()->isVisible());
    QVERIFY(!f.shell->worksheet()->isVisible());
    QVERIFY(!f.tray()->restoreItem()->isEnabled());
    QVERIFY(!f.tray()->hideItem()->isEnabled());
    QVERIFY(f.tray()->closeItem()->isEnabled());
    QCOMPARE(f.main()->windowTitle(), QStringLiteral("Velmora"));

    // Each entry pairs a caption with the page's object name, so the expected list pins down tab
    // order independent of the sheet numbering, e.g. index 0 is TabSheet3.
    QStringList captions;
    for (int i = 0; i < f.tabs()->count(); ++i)
        captions << f.tabs()->tabText(i) + QLatin1Char('=') + f.tabs()->widget(i)->objectName();
    QCOMPARE(captions, (QStringList{"References=TabSheet3", "Tweed Analysis=TabSheet1", "Bolton Analysis=TabSheet2",
                                    "Steiner Analysis=TabSheet6", "Treatment Outline=TabSheet5",
                                    "Treatment History=TabSheet4"}));
    // The tab widget keeps a fixed size before any tab is made.
    QCOMPARE(f.tabs()->size(), QSize(1016, 692));
}

// The 5000 ms single-shot timer is not waited for; becomeLauncher is called directly, the same
// step the timer leads to.
void ShellTest::splashTurnsIntoLauncherOnlyByItsTimer()
{
    Fixture f;
    QTimer* timer = f.launcher()->timer();
    QCOMPARE(timer->objectName(), QStringLiteral("Timer"));
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 5000);
    QCOMPARE(f.launcher()->size(), QSize(699, 381));
    QVERIFY(f.find("Image2")->isVisible());
    for (const char* name : {"Button6", "Button2", "Button3", "Button4", "Button9", "Button8", "Button7", "Button5"})
        QVERIFY(!f.find(name)->isVisible());

    // Becoming the launcher stops the timer, hides Image2, shows the title label and the buttons,
    // and keeps Button1 hidden.
    f.launcher()->becomeLauncher();
    QVERIFY(!timer->isActive());
    QVERIFY(!f.find("Image2")->isVisible());
    QCOMPARE(f.find<QLabel>("Label1")->text(), QStringLiteral("VELMORA"));
    QVERIFY(f.find("Label1")->isVisible());
    QVERIFY(!f.find("Button1")->isVisible());

    // The keyboard walks the buttons with the history before the outline.
    QStringList order;
    // Starting from Button6, the inner loop skips every non-button and hidden widget in the focus
    // chain, collecting eight captions.
    QWidget* w = f.find("Button6");
    for (int i = 0; i < 8; ++i) {
        order << static_cast<QPushButton*>(w)->text();
        w = w->nextInFocusChain();
        while (!qobject_cast<QPushButton*>(w) || !w->isVisible())
            w = w->nextInFocusChain();
    }
    QCOMPARE(order, (QStringList{"ABSTRACT", "REFERENCES", "TWEED ANALYSIS", "BOLTON ANALYSIS", "STEINER ANALYSIS",
                                 "TREATMENT HISTORY", "TREATMENT OUTLINE", "EXIT"}));
    // The first and last buttons of the chain share size and left edge.
    for (const char* name : {"Button6", "Button5"}) {
        QCOMPARE(f.find(name)->geometry().size(), QSize(260, 45));
        QCOMPARE(f.find(name)->x(), 22);
    }

    // Once the launcher, never the splash again.
    f.launcher()->becomeLauncher();
    // A second becomeLauncher must not bring the splash image back.
    QVERIFY(!f.find("Image2")->isVisible());
}

// ABSTRACT and REFERENCES both land on TabSheet3; they differ only in which view is shown and in
// the caption of tab 0.
void ShellTest::launcherButtonsOpenTheirTab_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("tab");
    QTest::newRow("ABSTRACT") << "Button6" << "TabSheet3";
    QTest::newRow("REFERENCES") << "Button2" << "TabSheet3";
    QTest::newRow("TWEED") << "Button3" << "TabSheet1";
    QTest::newRow("BOLTON") << "Button4" << "TabSheet2";
    QTest::newRow("STEINER") << "Button9" << "TabSheet6";
    QTest::newRow("OUTLINE") << "Button8" << "TabSheet5";
    QTest::newRow("HISTORY") << "Button7" << "TabSheet4";
}

// Whichever button is used, the launcher ends hidden and disabled, the main window visible and
// enabled, and only the hide item is on.
void ShellTest::launcherButtonsOpenTheirTab()
{
    QFETCH(QString, button);
    QFETCH(QString, tab);
    Fixture f;
    f.openFromLauncher(button.toLatin1().constData());
    QCOMPARE(f.tabs()->currentWidget()->objectName(), tab);
    QVERIFY(!f.launcher()->isVisible());
    QVERIFY(!f.launcher()->isEnabled());
    QVERIFY(f.main()->isVisible());
    QVERIFY(f.main()->isEnabled());
    QVERIFY(f.tray()->hideItem()->isEnabled());
    QVERIFY(!f.tray()->restoreItem()->isEnabled());
    // Only REFERENCES shows the references views and only ABSTRACT the memo, which also renames
    // tab 0 to Abstract.
    QCOMPARE(f.referencesShown(), button == QLatin1String("Button2"));
    QCOMPARE(f.abstractShown(), button == QLatin1String("Button6"));
    QCOMPARE(f.tabs()->tabText(0), button == QLatin1String("Button6") ? QStringLiteral("Abstract")
                                                                       : QStringLiteral("References"));
}

// Abstract mode lasts only until the tab changes: leaving tab 0 restores its caption and hides the
// memo, and coming back shows the references views, not the abstract.
void ShellTest::abstractViewAndTheTabChangeRule()
{
    Fixture f;
    f.openFromLauncher("Button6");
    QCOMPARE(f.currentCaption(), QStringLiteral("Abstract"));

    f.tabs()->setCurrentIndex(1);  // as a click on "Tweed Analysis"
    QCOMPARE(f.tabs()->tabText(0), QStringLiteral("References"));
    QVERIFY(!f.abstractShown());
    QVERIFY(!f.find("Fteor")->isVisible());

    f.tabs()->setCurrentIndex(0);
    QCOMPARE(f.currentCaption(), QStringLiteral("References"));
    QVERIFY(f.referencesShown());
    QVERIFY(!f.abstractShown());

    // The Modules menu makes a tab active without that rule's caption change.
    f.trigger("moduleSteiner");
    QCOMPARE(f.tabs()->currentWidget()->objectName(), QStringLiteral("TabSheet6"));
    QVERIFY(!f.referencesShown());
    f.trigger("moduleReferences");
    QCOMPARE(f.tabs()->currentWidget()->objectName(), QStringLiteral("TabSheet3"));
    QVERIFY(f.referencesShown());
}

// Each item is rendered as objectName=text=shortcut, a separator as "-"; every expected shortcut
// string is empty.
void ShellTest::modulesMenuReachesEveryTab()
{
    Fixture f;
    f.openFromLauncher("Button3");
    auto* modules = f.main()->findChild<QMenu*>(QStringLiteral("menuModules"));
    QVERIFY(modules);
    QStringList items;
    for (const QAction* a : modules->actions())
        items << (a->isSeparator() ? QStringLiteral("-")
                                   : a->objectName() + QLatin1Char('=') + a->text() + QLatin1Char('=')
                                         + a->shortcut().toString());
    QCOMPARE(items, (QStringList{"moduleReferences=&References=", "moduleTweed=&Tweed Analysis=",
                                 "moduleBolton=&Bolton Analysis=", "moduleSteiner=&Steiner Analysis=",
                                 "moduleOutline=Treatment &Outline=", "moduleHistory=Tr&eatment History=", "-",
                                 "moduleProgress=Treatment &Progress...="}));

    // Each page's item makes the tab it names the active one, whichever was.
    for (int from : {0, 5}) {
        for (QAction* a : modules->actions()) {
            // The separator and moduleProgress are left out of the caption check.
            if (a->isSeparator() || a->objectName() == QLatin1String("moduleProgress"))
                continue;
            f.tabs()->setCurrentIndex(from);
            a->trigger();
            // Mnemonic ampersands are stripped before comparing: "Treatment &Outline" becomes
            // "Treatment Outline", the caption of tab 4.
            QCOMPARE(f.currentCaption(), QString(a->text()).remove(QLatin1Char('&')));
        }
    }
}

// With mainFirst, Button3 is the main window's MENU button rather than the launcher's Tweed button
// of the same name.
void ShellTest::menuReturnsToTheLauncher()
{
    Fixture f;
    f.openFromLauncher("Button6");
    f.click("Button3", true);  // the References tab's MENU
    QVERIFY(f.launcher()->isVisible());
    QVERIFY(f.launcher()->isEnabled());
    QVERIFY(!f.main()->isVisible());
    QVERIFY(!f.main()->isEnabled());
    QVERIFY(!f.tray()->hideItem()->isEnabled());
    QVERIFY(!f.tray()->restoreItem()->isEnabled());
    // Going back to the launcher also undoes abstract mode: caption References, memo and Fteor
    // hidden.
    QCOMPARE(f.tabs()->tabText(0), QStringLiteral("References"));
    QVERIFY(!f.abstractShown());
    QVERIFY(!f.find("Fteor")->isVisible());
    // A double-click on the tray is ignored while the launcher is up.
    f.shell->trayDoubleClicked();
    QVERIFY(!f.main()->isVisible());
}

// With a tray, minimising hides the main window, starts the 400 ms animation timer and swaps which
// tray item is enabled.
void ShellTest::trayHidesRestoresAndAnimates()
{
    Fixture f;
    f.openFromLauncher("Button3");
    f.main()->setWindowState(Qt::WindowMinimized);  // minimising sends it to the tray
    QVERIFY(!f.main()->isVisible());
    QVERIFY(f.tray()->animation()->isActive());
    QCOMPARE(f.tray()->animation()->interval(), 400);
    QVERIFY(f.tray()->restoreItem()->isEnabled());
    QVERIFY(!f.tray()->hideItem()->isEnabled());
    // Frames alternate 0 and 1: from 0, two steps give 1 then 0; the third leaves 1, and restoring
    // resets it to 0.
    f.tray()->nextFrame();
    QCOMPARE(f.tray()->frame(), 1);
    f.tray()->nextFrame();
    QCOMPARE(f.tray()->frame(), 0);
    f.tray()->nextFrame();

    f.tray()->restoreItem()->trigger();
    QVERIFY(f.main()->isVisible());
    QVERIFY(!f.main()->isMinimized());
    QVERIFY(!f.tray()->animation()->isActive());
    QCOMPARE(f.tray()->frame(), 0);
    QVERIFY(!f.tray()->restoreItem()->isEnabled());
    QVERIFY(f.tray()->hideItem()->isEnabled());

    // Hiding through the tray item behaves like minimising, and a double-click on the tray
    // restores the window and stops the animation.
    f.tray()->hideItem()->trigger();
    QVERIFY(!f.main()->isVisible());
    QVERIFY(f.tray()->animation()->isActive());
    f.shell->trayDoubleClicked();
    QVERIFY(f.main()->isVisible());
    QVERIFY(!f.tray()->animation()->isActive());
}

// Without a tray the minimised window stays visible to Qt, no animation starts and restore stays
// off.
void ShellTest::withoutATrayMinimisingIsOrdinary()
{
    Fixture f(false);
    f.openFromLauncher("Button3");
    f.main()->setWindowState(Qt::WindowMinimized);
    QVERIFY(f.main()->isVisible());
    QVERIFY(!f.tray()->animation()->isActive());
    QVERIFY(!f.tray()->restoreItem()->isEnabled());
}

// whileShown runs while each box is up, recording the hide item's state; print on the References
// tab and the statistics item each raise one box.
void ShellTest::hideItemIsDisabledWhileABoxIsUp()
{
    Fixture f;
    f.openFromLauncher("Button2");
    QList<bool> duringBox;
    f.messenger.whileShown = [&](const ScriptedMessenger::Box&) {
        duringBox << f.tray()->hideItem()->isEnabled();
    };
    f.trigger("filePrint");
    f.trigger("helpStatistics");
    QCOMPARE(duringBox, (QList<bool>{false, false}));
    QVERIFY(f.tray()->hideItem()->isEnabled());
}

namespace {

// Situations in which a box comes up, each a row of the data-driven test below.
enum class BoxAt {
    RestoreDeclined, RestoreClosed, RestoreAccepted, DamagedCopy,  // over the launcher at start
    FailedCopyAtLauncher, FailedCopyInTray, BoxWhileWorking,
};

}  // namespace

// Needed at global scope so Qt Test can hold BoxAt in a data column.
Q_DECLARE_METATYPE(BoxAt)

// The item comes back after a box only where the windows call for it: not
// beside the launcher, where pressing it once left a disabled main window
// behind, nor with the window already in the tray.
void ShellTest::hideItemAfterABoxFollowsTheWindows_data()
{
    // working means the main window is visible afterwards; restoreAfter means the restore item is
    // enabled afterwards.
    QTest::addColumn<BoxAt>("at");
    QTest::addColumn<bool>("working");
    QTest::addColumn<bool>("restoreAfter");
    QTest::newRow("restore question, No") << BoxAt::RestoreDeclined << false << false;
    QTest::newRow("restore question, closed") << BoxAt::RestoreClosed << false << false;
    QTest::newRow("restore question, Yes opens the main window") << BoxAt::RestoreAccepted << true << false;
    QTest::newRow("damaged copy warning") << BoxAt::DamagedCopy << false << false;
    QTest::newRow("failed recovery write, launcher") << BoxAt::FailedCopyAtLauncher << false << false;
    QTest::newRow("failed recovery write, in the tray") << BoxAt::FailedCopyInTray << false << true;
    QTest::newRow("a box while working") << BoxAt::BoxWhileWorking << true << false;
}

void ShellTest::hideItemAfterABoxFollowsTheWindows()
{
    QFETCH(BoxAt, at);
    QFETCH(bool, working);
    QFETCH(bool, restoreAfter);
    Fixture f;
    // Path where the recovery folder lives inside the scratch folder.
    const QString recovery = f.scratch.path(QStringLiteral("Recovery"));
    QList<bool> duringBox;
    f.messenger.whileShown = [&](const ScriptedMessenger::Box&) { duringBox << f.tray()->hideItem()->isEnabled(); };
    switch (at) {
    case BoxAt::RestoreDeclined:
    case BoxAt::RestoreClosed:
    case BoxAt::RestoreAccepted:
        // A saved history record with a patient and text makes the launcher ask whether to restore
        // it.
        RecoveryFolder(f.scratch.folder())
            .write({QStringLiteral("history"), QStringLiteral("ANA"), QDateTime::currentDateTime(),
                    {{QStringLiteral("plpaciente"), QStringLiteral("ANA")}, {QStringLiteral("insere"), QStringLiteral("draft")}},
                    {},
                    std::nullopt});
        // One scripted answer per row: Yes, a closed box, or No.
        f.messenger.answers = {at == BoxAt::RestoreAccepted ? Messenger::Answer::Yes
                               : at == BoxAt::RestoreClosed ? Messenger::Answer::Closed
                                                            : Messenger::Answer::No};
        f.launcher()->becomeLauncher();
        QCoreApplication::processEvents();  // the question comes once the launcher is up
        break;
    // A truncated JSON file in the recovery folder gives the damaged copy warning instead of the
    // question.
    case BoxAt::DamagedCopy: {
        QVERIFY(QDir().mkpath(recovery));
        QFile damaged(recovery + QStringLiteral("/history.json"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("{\"format\": ");
        damaged.close();
        f.launcher()->becomeLauncher();
        QCoreApplication::processEvents();
        break;
    }
    // Typing a patient name gives the history tab something to save before the window is left for
    // the launcher or the tray.
    case BoxAt::FailedCopyAtLauncher:
    case BoxAt::FailedCopyInTray: {
        f.openFromLauncher("Button7");
        f.main()->history()->patient()->setText(QStringLiteral("ANA"));
        if (at == BoxAt::FailedCopyAtLauncher)
            f.click("Button3", true);  // MENU
        else
            f.tray()->hideItem()->trigger();
        // A plain file named Recovery keeps the folder from being made, so the forced flush fails
        // and shows a box.
        QFile blocker(recovery);  // a file where the folder would be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        f.shell->recovery().flush();
        break;
    }
    case BoxAt::BoxWhileWorking:
        f.openFromLauncher("Button3");
        f.trigger("helpStatistics");
        break;
    }
    // Every row raises exactly one box, and the hide item is disabled while it is up.
    QCOMPARE(duringBox, QList<bool>{false});
    QCOMPARE(f.main()->isVisible(), working);
    // The launcher is up afterwards unless the main window is working or has gone to the tray.
    QCOMPARE(f.launcher()->isVisible(), at != BoxAt::FailedCopyInTray && !working);
    QCOMPARE(f.tray()->hideItem()->isEnabled(), working);
    QCOMPARE(f.tray()->restoreItem()->isEnabled(), restoreAfter);
}

// refused is a space-separated list of items; an empty string means the tab handles all four.
void ShellTest::fileMenuForwarding_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("refused");  // the File items that answer "Action not available!"
    QTest::newRow("References") << 0 << "fileNew fileOpen fileSave filePrint";
    QTest::newRow("Tweed") << 1 << "";
    QTest::newRow("Bolton") << 2 << "";
    QTest::newRow("Steiner") << 3 << "fileOpen fileSave filePrint";
    QTest::newRow("Outline") << 4 << "";
    QTest::newRow("History") << 5 << "";
}

void ShellTest::fileMenuForwarding()
{
    QFETCH(int, tab);
    QFETCH(QString, refused);
    Fixture f;
    f.openFromLauncher("Button2");
    f.tabs()->setCurrentIndex(tab);
    for (const char* item : {"fileNew", "fileOpen", "fileSave", "filePrint"}) {
        // Cleared per item so boxes holds only what this item raised.
        f.messenger.clear();
        f.trigger(item);
        // For an empty list, split gives one empty string, which matches no item name, so every
        // item takes the else branch.
        if (refused.split(QLatin1Char(' ')).contains(QLatin1String(item))) {
            QCOMPARE(f.messenger.boxes.size(), 1);
            QCOMPARE(f.messenger.last().icon, Messenger::Icon::Error);
            // The refusal box is titled with the active tab's caption.
            QCOMPARE(f.messenger.last().title, f.currentCaption());
            QCOMPARE(f.messenger.last().lines, QStringList{QStringLiteral("Action not available!")});
        } else {
            // The tab's own operation ran: whatever it said, it was not a refusal.
            for (const auto& box : f.messenger.boxes)
                QVERIFY2(box.lines != QStringList{QStringLiteral("Action not available!")}, item);
        }
    }
}

// The abstract memo is read-only to typing: "x" and Return each raise one refusal box, two in all,
// and the text stays unchanged.
void ShellTest::abstractMemoRefusesKeys()
{
    Fixture f;
    f.openFromLauncher("Button6");
    auto* memo = f.find<QTextEdit>("obj");
    const QString before = memo->toPlainText();
    QTest::keyClicks(memo, QStringLiteral("x"));
    QTest::keyClick(memo, Qt::Key_Return);
    QCOMPARE(memo->toPlainText(), before);
    QCOMPARE(f.messenger.boxes.size(), 2);
    QCOMPARE(f.messenger.last().title, QStringLiteral("Abstract"));
    QCOMPARE(f.messenger.last().lines, QStringList{QStringLiteral("Action not available!")});
    QVERIFY(before.startsWith(QStringLiteral("ABSTRACT")));
}

// The statistics box reads Stats.cef anew each time, so a count written between two openings shows
// up in the second.
void ShellTest::statisticsBoxReadsTheFileEachTime()
{
    Fixture f;
    f.openFromLauncher("Button2");
    f.trigger("helpStatistics");
    QCOMPARE(f.messenger.last().title, QStringLiteral("Statistics"));
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Information);
    QVERIFY(f.messenger.last().text().contains(QStringLiteral("Tweed Analysis : 0")));

    // Adds one guidance use to the file; the next box shows that count as 1.
    countUsage(f.scratch.path(QStringLiteral("Stats.cef")), UsageKind::Guidance);
    f.trigger("helpStatistics");
    QVERIFY(f.messenger.last().text().contains(QStringLiteral("Space Tx Guidance : 1")));

    // Gone during the run: an error box names it, and the program goes on.
    QFile::remove(f.scratch.path(QStringLiteral("Stats.cef")));
    f.trigger("helpStatistics");
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Error);
    QVERIFY(f.messenger.last().text().startsWith(QStringLiteral("Stats.cef: ")));
    QVERIFY(f.main()->isVisible());
}

// made lists the pages that already hold a TabPage, in tab order rather than creation order.
void ShellTest::tabsAreMadeWhenFirstNeeded()
{
    Fixture f;
    const auto made = [&f] {
        QStringList names;
        for (int i = 0; i < f.tabs()->count(); ++i) {
            if (f.tabs()->widget(i)->findChild<TabPage*>())
                names << f.tabs()->widget(i)->objectName();
        }
        return names;
    };
    // Start-up shows only the launcher, and makes no other window; the main
    // window, once asked for, no tab.
    QStringList windows;
    // Only the splash window exists at start; the other TForm windows are made later.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName().startsWith(QLatin1String("TForm")))
            windows << top->objectName();
    }
    QCOMPARE(windows, QStringList{"TForm1"});
    QCOMPARE(made(), QStringList{});
    f.launcher()->becomeLauncher();
    // Opening Bolton makes its own page and also the References page, which is told to hide its
    // views.
    f.click("Button4");  // BOLTON; the References tab is told to hide its views
    QCOMPARE(made(), (QStringList{"TabSheet3", "TabSheet2"}));
    // A tab made by another window's need is connected as one made by a click:
    // the worksheet, opened from the Tweed tab, imports from the Bolton tab.
    f.main()->setCurrentPage(Page::Tweed);
    QCOMPARE(made(), (QStringList{"TabSheet3", "TabSheet1", "TabSheet2"}));
    // The main window's total button on the Tweed tab opens the worksheet.
    f.click("total", true);
    QVERIFY(f.shell->worksheet()->isVisible());
    // IMPORT, from a Bolton tab with nothing typed.
    f.shell->worksheet()->findChild<QPushButton*>(QStringLiteral("Button4"))->click();
    QCOMPARE(f.messenger.boxes.size(), 1);
    QCOMPARE(f.messenger.boxes.constFirst().lines, QStringList{"Bolton Analysis must be complete before import!"});
    // Every tab is there once asked for, filling its page.
    QVERIFY(f.main()->history());
    QCOMPARE(f.main()->history()->size(), f.tabs()->widget(f.main()->indexOf(Page::History))->size());
}

// quitRequested is counted, not acted on: two from the launcher's EXIT and close, then the Tweed
// tab's tSair, four tab exits, the File item, the tray item and closing the main window, ten in
// all.
void ShellTest::everyWayOutEndsTheProgram()
{
    Fixture f;
    QSignalSpy quit(f.shell.get(), &Shell::quitRequested);
    f.launcher()->becomeLauncher();
    f.click("Button5");
    f.launcher()->close();
    QCOMPARE(quit.count(), 2);
    f.click("Button3");
    f.click("tSair");
    // Each tab's EXIT, on the tab as the clinician would see it.
    const std::pair<Page, const char*> exits[] = {
        {Page::Bolton, "bsair"}, {Page::Steiner, "stsair"}, {Page::Outline, "posair"}, {Page::History, "plsair"}};
    for (const auto& [page, exit] : exits) {
        f.main()->setCurrentPage(page);
        f.click(exit);
    }
    f.trigger("fileExit");
    f.tray()->closeItem()->trigger();
    f.main()->close();
    QCOMPARE(quit.count(), 10);
    // None of these ways out raises a box.
    QVERIFY(f.messenger.boxes.isEmpty());  // nobody is asked
}

// Each of the six references labels shows its caption and, when clicked, sends its address to the
// fake desktop, which records them in click order.
void ShellTest::linksAndHelpOpenTheirAddresses()
{
    Fixture f;
    f.openFromLauncher("Button2");
    const auto links = ReferencesTab::links();
    QCOMPARE(links.size(), 6);
    for (const auto& link : links) {
        auto* label = f.find<QLabel>(link.name, true);
        QCOMPARE(label->text(), QString::fromLatin1(link.caption));
        QTest::mouseClick(label, Qt::LeftButton);
    }
    QCOMPARE(f.desktop.openedUrls.size(), 6);
    QVERIFY(f.desktop.openedUrls[0].endsWith(QStringLiteral("/course/Reading_files/Tweed_Reading4.pdf")));
    QVERIFY(f.desktop.openedUrls[5].endsWith(QStringLiteral("/pdfserv/i0003-3219-028-03-0113.pdf")));

    // Contact opens a mail address with a copy recipient, subject and empty body; website opens an
    // https address; About shows an information box.
    f.trigger("helpContact");
    const QString mail = f.desktop.openedUrls.constLast();
    QVERIFY(mail.startsWith(QStringLiteral("mailto:")));
    QVERIFY(mail.contains(QStringLiteral("?cc=")));
    QVERIFY(mail.endsWith(QStringLiteral("&Subject=Contact - Software Velmora&Body=")));
    f.trigger("helpWebsite");
    QVERIFY(f.desktop.openedUrls.constLast().startsWith(QStringLiteral("https://")));
    f.trigger("helpAbout");
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Information);
}

// Creates the application object and runs the slots in declaration order.
QTEST_MAIN(ShellTest)
#include "tst_shell.moc"
