// The keyboard and the placement of the windows around the tabs: Escape on
// each window that opens over the main window, the launcher worked from the
// keyboard, and where the windows open.
#include "app/splashwindow.h"
#include "entry/entryfield.h"
#include "guidance/guidewindow.h"
#include "guidance/worksheetwindow.h"
#include "patients/patientindex.h"
#include "patients/patientswindow.h"
#include "support/appfixture.h"
#include "tweed/tweedtab.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <QtTest>

using namespace vel;
using namespace vel::test;

namespace {

// Opens the application through AppFixture and adds shortcuts. click and patients look children up
// by object name and dereference the result unchecked, so a renamed widget crashes the test.
struct Fixture : AppFixture {
    Fixture() : AppFixture("Button3") {}
    TweedTab* tweed() const { return main()->tweed(); }
    void click(QWidget* in, const char* name) const { in->findChild<QPushButton*>(QLatin1String(name))->click(); }
    void patients() const { main()->findChild<QAction*>(QStringLiteral("filePatients"))->trigger(); }
    // An accepted Tweed case, and CALCULATE again brings the guide up.
    void openGuide() const
    {
        // Pairs of entry name and the text typed into that entry, filled in order before the
        // gender choice and the two clicks.
        const std::pair<const char*, const char*> entries[] = {
            {"twPaciente", "MARIA SILVA"}, {"Idade", "12"},    {"twfma", "25.0"},   {"twfmia", "62.0"},
            {"twimpa", "95.0"},            {"twploc", "10.0"}, {"twsna", "83.0"},   {"twsnb", "79.5"},
            {"twaobo", "2.0"},             {"twangz", "72.0"}, {"twls", "15.0"},    {"twqt", "12.0"},
            {"twafa", "110.0"},            {"twafp", "75.0"},  {"anmspee", "-2.0"}, {"anmcorr", "-1.5"},
            {"anaer", "10.0"},             {"anaep", "8.0"},   {"anmer", "20.0"},   {"anmep", "19.0"},
            {"anper", "30.0"},             {"anpep", "31.0"},
        };
        for (const auto& [name, value] : entries)
            tweed()->entry(QLatin1String(name))->setText(QLatin1String(value));
        tweed()->findChild<QRadioButton*>(QStringLiteral("GenFem"))->setChecked(true);
        click(tweed(), "tCalcular");
        click(tweed(), "tCalcular");
    }
};

// QRect::center rounds down. For a rect at x 0 that is 101 wide, the right edge is 100 and the
// centre is 50, so equal placements can differ by one pixel; the centring checks allow for that.
QPoint centreOf(const QRect& r)
{
    return r.center();
}

// The launcher as the clinician meets it after the splash, in front.
struct LauncherFixture {
    ScratchFolder scratch;
    ScriptedMessenger messenger;
    FakeDesktop desktop;
    ModalGate gate;
    // Declared last, so it is destroyed first, while the gate, desktop and messenger it was given
    // are still alive.
    std::unique_ptr<Shell> shell;

    LauncherFixture()
    {
        // The messenger is given the gate before the shell exists, so any box the shell raises
        // goes through it.
        messenger.setGate(&gate);
        shell = std::make_unique<Shell>(scratch.folder(), messenger, desktop, gate);
        shell->show();
        shell->launcher()->becomeLauncher();
        shell->launcher()->activateWindow();
    }
    SplashWindow* launcher() const { return shell->launcher(); }
    QPushButton* button(const char* name) const { return launcher()->findChild<QPushButton*>(QLatin1String(name)); }
};

}  // namespace

class KeysTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void escapeLeavesEachSecondaryWindow_data();
    void escapeLeavesEachSecondaryWindow();
    void launcherShowsTheFocusedButton();
    void launcherEnterPressesTheFocusedButton_data();
    void launcherEnterPressesTheFocusedButton();
    void patientsOpenCentredOnTheMainWindowWithRoomForALongName();
    void worksheetAndGuideOpenWithTheirFrameCentred_data();
    void worksheetAndGuideOpenWithTheirFrameCentred();
};

void KeysTest::escapeLeavesEachSecondaryWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("worksheet, from a field") << "worksheet";
    QTest::newRow("guide") << "guide";
    QTest::newRow("patients, from the filter") << "patients";
    QTest::newRow("patients, from the list") << "patients list";
}

// Escape is the close box: the window goes, the main window comes back, and
// whatever was typed or ticked is there when it opens again.
void KeysTest::escapeLeavesEachSecondaryWindow()
{
    QFETCH(QString, window);
    Fixture f;
    QWidget* up = nullptr;
    QWidget* focus = nullptr;
    // Set per row to check, after Escape, that the window's entered state survived.
    std::function<void()> kept;
    if (window == QLatin1String("worksheet")) {
        f.click(f.tweed(), "total");
        up = f.shell->worksheet();
        EntryField* field = f.shell->worksheet()->field(QStringLiteral("s05"));
        field->setText(QStringLiteral("7.0"));
        focus = field;
        // Captures the fixture by reference. That is sound because the closure runs before the
        // fixture goes out of scope.
        kept = [&f, field] {
            QCOMPARE(field->text(), QStringLiteral("7.0"));
            QCOMPARE(f.tweed()->entry(QStringLiteral("anmer"))->text(), QString());  // nothing written
        };
    } else if (window == QLatin1String("guide")) {
        f.openGuide();
        up = f.shell->guide();
        QCheckBox* box = f.shell->guide()->box(QStringLiteral("dpadq"));
        box->setChecked(true);
        focus = box;
        kept = [box] { QVERIFY(box->isChecked()); };
    } else {
        f.patients();
        PatientsWindow* list = f.main()->patientsWindow();
        up = list;
        list->filterEdit()->setText(QStringLiteral("MAR"));
        // The cast gives both branches of the conditional a common QWidget* type.
        focus = window.endsWith(QLatin1String("list")) ? static_cast<QWidget*>(list->view()) : list->filterEdit();
        kept = [list] { QCOMPARE(list->filterEdit()->text(), QStringLiteral("MAR")); };
    }
    QVERIFY(up->isVisible());
    up->activateWindow();
    // The window has to be active so that focus, and with it the Escape key, lands on the chosen
    // child.
    QVERIFY(QTest::qWaitForWindowActive(up));
    focus->setFocus();
    // Only boxes raised by the Escape key itself should count below.
    f.messenger.clear();

    QTest::keyClick(focus, Qt::Key_Escape);

    QVERIFY(!up->isVisible());
    QVERIFY(f.main()->isEnabled());
    // On failure, the text of the first unexpected box becomes the message.
    QVERIFY2(f.messenger.boxes.isEmpty(), qPrintable(f.messenger.boxes.value(0).text()));
    kept();
}

void KeysTest::launcherShowsTheFocusedButton()
{
    LauncherFixture f;
    QVERIFY(QTest::qWaitForWindowActive(f.launcher()));
    // The launcher must open with focus on this button.
    QPushButton* first = f.button("Button6");
    QVERIFY(first->hasFocus());
    const QImage focused = first->grab().toImage();
    // The same button without the focus, moved away by no key at all.
    f.button("Button2")->setFocus(Qt::OtherFocusReason);
    QVERIFY(!first->hasFocus());
    const QImage unfocused = first->grab().toImage();
    QVERIFY2(focused != unfocused, "the focused button is drawn as the others are");
}

void KeysTest::launcherEnterPressesTheFocusedButton_data()
{
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("choice");
    // Each row gives how many Tab presses to make from the initial focus, the key to press, and
    // the choice the launcher must then emit.
    QTest::newRow("Return on the first") << 0 << int(Qt::Key_Return) << int(SplashWindow::Choice::Abstract);
    QTest::newRow("Enter on the third") << 2 << int(Qt::Key_Enter) << int(SplashWindow::Choice::Tweed);
    // The tab order goes to the history before the outline.
    QTest::newRow("Return on the sixth") << 5 << int(Qt::Key_Return) << int(SplashWindow::Choice::History);
}

void KeysTest::launcherEnterPressesTheFocusedButton()
{
    QFETCH(int, tabs);
    QFETCH(int, key);
    QFETCH(int, choice);
    LauncherFixture f;
    QVERIFY(QTest::qWaitForWindowActive(f.launcher()));
    QSignalSpy chosen(f.launcher(), &SplashWindow::chosen);
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // A keypad Enter carries KeypadModifier, unlike Return.
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    // Exactly one choice is emitted, and the main window is visible afterwards.
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).value<SplashWindow::Choice>(), SplashWindow::Choice(choice));
    QVERIFY(f.shell->mainWindow()->isVisible());
}

void KeysTest::patientsOpenCentredOnTheMainWindowWithRoomForALongName()
{
    Fixture f;
    f.patients();
    PatientsWindow* list = f.main()->patientsWindow();
    QVERIFY(QTest::qWaitForWindowExposed(list));
    const QRect room = list->screen()->availableGeometry();
    // A window clipped by the screen cannot be checked for centring, so the test is skipped.
    if (!room.contains(list->frameGeometry()))
        QSKIP("the screen is too small to hold the Patients window");
    const QPoint off = centreOf(list->frameGeometry()) - centreOf(f.main()->frameGeometry());
    // A Manhattan distance of at most 1 allows for the rounding in centreOf.
    QVERIFY2(off.manhattanLength() <= 1, qPrintable(QStringLiteral("off by %1, %2").arg(off.x()).arg(off.y())));

    // Forty letters each, with the cell's margins: an everyday name and one
    // of wide letters.
    QTableView* view = list->view();
    // The focus-frame margin plus one pixel, applied on each side of the cell.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    for (const QString& name : {QStringLiteral("MARIA APARECIDA CONCEI\u00c7\u00c3O DAS NEVES LIMA"),
                                QStringLiteral("WALDEMAR HUMBERTO MONTENEGRO WANDERMUREZ")}) {
        // The two names are compared at equal length, so their widths differ only by letter shape.
        QCOMPARE(name.size(), 40);
        const int needed = view->fontMetrics().horizontalAdvance(name) + 2 * margin;
        QVERIFY2(view->columnWidth(PatientsModel::PatientColumn) >= needed,
                 qPrintable(QStringLiteral("%1 wide for %2").arg(view->columnWidth(PatientsModel::PatientColumn)).arg(needed)));
    }
}

void KeysTest::worksheetAndGuideOpenWithTheirFrameCentred_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("worksheet") << "worksheet";
    QTest::newRow("guide") << "guide";
}

// The first opening too: the frame the window is about to get is reckoned
// in, not only the client area.
void KeysTest::worksheetAndGuideOpenWithTheirFrameCentred()
{
    QFETCH(QString, window);
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(f.main()));
    // With no frame, frame and client geometry coincide and the frame check would prove nothing.
    if (f.main()->frameGeometry() == f.main()->geometry())
        QSKIP("the platform gives the windows no frame to reckon with");
    QWidget* up = nullptr;
    if (window == QLatin1String("worksheet")) {
        f.click(f.tweed(), "total");
        up = f.shell->worksheet();
    } else {
        f.openGuide();
        up = f.shell->guide();
    }
    QVERIFY(QTest::qWaitForWindowExposed(up));
    const QRect screen = up->screen()->availableGeometry();
    // The window's frame centre is compared with the centre of the available area of its screen,
    // not with the main window's centre.
    const QPoint off = centreOf(up->frameGeometry()) - centreOf(screen);
    QVERIFY2(off.manhattanLength() <= 1, qPrintable(QStringLiteral("off by %1, %2").arg(off.x()).arg(off.y())));
}

// The offscreen platform's screen is 800 x 600 unless told otherwise, too
// small for the main window: the clinician's screen is wider.
int main(int argc, char* argv[])
{
    QTemporaryDir dir;
    // Only when the platform is exactly "offscreen" is it switched to a configuration file
    // declaring one 1280 by 1024 screen. If the file cannot be written, the default screen stays.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && dir.isValid()) {
        QFile config(dir.filePath(QStringLiteral("screen.json")));
        if (config.open(QIODevice::WriteOnly)
            && config.write(R"({"screens": [{"name": "clinic", "width": 1280, "height": 1024}]})") > 0) {
            config.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
        }
    }
    // The configuration file must still exist when the application starts, and the temporary
    // folder lives to the end of main.
    QApplication app(argc, argv);
    KeysTest test;
    // Records this source file's location, which QtTest uses when it looks for test data.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keys.moc"
