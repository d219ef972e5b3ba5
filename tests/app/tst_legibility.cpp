/*
 * Checks that each named result, locked field and editable field reads at a contrast of at least
 * 4.5:1, measured from the window's grabbed pixels rather than from palette settings. Each data
 * row gives a Setup, which drives a fresh fixture into a state and returns the widget to search,
 * plus three lists of object names. read() takes the commonest colour of a control's text area as
 * its background and the colour that contrasts most with it as its text. The test also requires
 * every locked field's background to be darker than every editable field's background in the same
 * row.
 */
#include "app/mainwindow.h"
#include "notes/historytab.h"
#include "bolton/boltontab.h"
#include "entry/entryfield.h"
#include "guidance/worksheetwindow.h"
#include "steiner/steinertab.h"
#include "support/appfixture.h"
#include "support/cases.h"
#include "tweed/tweedtab.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QtTest>
#include <cmath>
#include <functional>

using namespace vel;
using namespace vel::test;

namespace {

// WCAG 2 relative luminance and contrast ratio.
double luminance(QColor c)
{
    // Linearises one 0–255 sRGB channel. A value at or below 0.03928 of full scale uses the linear
    // segment, and the rest use the 2.4 power curve. For example, 255 gives 1.0 and 0 gives 0.
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    // The weights sum to 1, so white gives 1.0 and black gives 0.0; alpha plays no part.
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(QColor a, QColor b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // Taking max over min makes the ratio symmetric and never below 1. Black on white gives (1 +
    // 0.05) / (0 + 0.05) = 21, and two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a control shows, read from the window's pixels: its background is
// the commonest colour of the area its text is drawn in, its text the pixel
// that stands out most from it (the core of a stroke).
struct Reading {
    QColor background;
    QColor text;
    // Starts at 1. In a uniform area every pixel equals the background, so the ratio stays 1 and
    // the text stays the background colour, which fails the 4.5 threshold.
    double ratio = 1;
};

// Returns the rectangle, in the widget's own coordinates, where its text is painted, so that
// indicators and frames don't sway the pixel count. Buttons use the style's contents rectangle,
// scroll areas use their viewport, line edits use a 3-pixel inset, and anything else uses its
// whole rect.
QRect textArea(QWidget* w)
{
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // Any button that is not a radio button is measured with the check-box contents element,
        // push buttons included.
        const bool radio = button->inherits("QRadioButton");
        return w->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option,
                                          w);
    }
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
        return area->viewport()->geometry();
    if (qobject_cast<QLineEdit*>(w))
        return w->rect().adjusted(3, 3, -3, -3);  // inside the frame
    return w->rect();
}

Reading read(QWidget* w)
{
    // Grabs the whole top-level window, so the pixels include whatever ancestors paint behind the
    // control. The text area is then mapped into window coordinates and clipped to the image. An
    // area clipped to nothing leaves counts empty, the background an invalid QColor and the ratio
    // 1.
    const QImage shot = w->window()->grab().toImage();
    const QRect area = textArea(w).translated(w->mapTo(w->window(), QPoint(0, 0))) & shot.rect();
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[shot.pixel(x, y) & RGB_MASK];
    Reading r;
    int most = 0;
    // When two colours have the same count, the one met first in QHash's unspecified order wins.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            r.background = QColor(it.key());
        }
    }
    r.text = r.background;
    // A second pass over the same histogram picks the pixel that contrasts most with the
    // background. A stroke's solid core beats its antialiased edges this way.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ratio = contrast(QColor(it.key()), r.background);
        if (ratio > r.ratio) {
            r.ratio = ratio;
            r.text = QColor(it.key());
        }
    }
    return r;
}

QString describe(const char* name, const Reading& r)
{
    // Builds the failure message, for example "obj: text #000000 on #ffffff, 21.00 : 1"; the
    // second arg() prints the ratio with two decimals.
    return QStringLiteral("%1: text %2 on %3, %4 : 1")
        .arg(QLatin1String(name), r.text.name(), r.background.name())
        .arg(r.ratio, 0, 'f', 2);
}

using Setup = std::function<QWidget*(AppFixture&)>;

// Looks a child up by objectName and returns null when there is none. The type defaults to QWidget
// so callers that need no particular type can omit it.
template <typename T = QWidget>
T* child(QWidget* in, const char* name)
{
    return in->findChild<T*>(QLatin1String(name));
}

// Brings the Tweed tab to a calculated state. It types the shared case, applies changes as
// name/value pairs, and queues Yes for the question the calculation asks before clicking
// calculate.
QWidget* tweedCalculated(AppFixture& f, const QStringList& changes)
{
    f.main()->setCurrentPage(Page::Tweed);
    typeTweedCase(f.main());
    // The bound i + 1 < size walks whole pairs only: {"twafp", "88.0"} sets twafp to 88.0, and an
    // odd trailing name would be skipped.
    for (int i = 0; i + 1 < changes.size(); i += 2)
        f.main()->tweed()->entry(changes[i])->setText(changes[i + 1]);
    // Assigning replaces any answers still queued, so exactly one Yes is waiting.
    f.messenger.answers = {Messenger::Answer::Yes};
    child<QPushButton>(f.main()->tweed(), "tCalcular")->click();
    return f.main()->tweed();
}

QWidget* boltonCalculated(AppFixture& f, bool lockTransfer)
{
    f.main()->setCurrentPage(Page::Bolton);
    typeBoltonCase(f.main(), QStringLiteral("ANA"), true);
    BoltonTab* bolton = f.main()->bolton();
    if (lockTransfer) {
        // Molars that sum to nothing: the calculation asks, and Yes locks them.
        for (const char* name : {"termole", "segmole", "segmold", "termold"})
            bolton->field(QLatin1String(name))->setText(QStringLiteral("0"));
        f.messenger.answers = {Messenger::Answer::Yes};
    }
    // Calls the slot directly rather than clicking the button.
    bolton->calculateClicked();
    return bolton;
}

// Clears the Steiner tab, then types a patient, an age and three values, and clicks calculate only
// when asked. With calculate false, the "measuring" row sees the tab before any result.
QWidget* steinerExample(AppFixture& f, bool calculate)
{
    f.main()->setCurrentPage(Page::Steiner);
    SteinerTab* steiner = f.main()->steiner();
    child<QPushButton>(steiner, "stlimpar")->click();
    child<QLineEdit>(steiner, "stpaciente")->setText(QStringLiteral("PEDRO"));
    child<QLineEdit>(steiner, "stidade")->setText(QStringLiteral("13"));
    for (const auto& [name, text] : {std::pair{"stsna", "82"}, {"stsnb", "78"}, {"stsnd", "76"}})
        child<QLineEdit>(steiner, name)->setText(QLatin1String(text));
    if (calculate)
        child<QPushButton>(steiner, "stcalcular")->click();
    return steiner;
}

}  // namespace

// Registers the std::function type so that QTest::addColumn and QFETCH can carry it through the
// data table.
Q_DECLARE_METATYPE(Setup)

class LegibilityTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lockedValuesReadAndLookLocked_data();
    void lockedValuesReadAndLookLocked();
};

// Each tab and window in a state where values are locked or disabled: the
// controls whose value must read, those locked, and those still editable.
void LegibilityTest::lockedValuesReadAndLookLocked_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("values");    // results and shown values, locked or not
    QTest::addColumn<QStringList>("locked");    // locked or disabled fields with a value
    QTest::addColumn<QStringList>("editable");  // fields still open, with a value

    // With no field left editable, the Tweed rows' darkness comparison runs no inner loop. It only
    // checks that each locked field really is disabled or read-only.
    const QStringList tweedResults{"twanbres", "hornres", "idtotres", "idlabel", "GenFem", "inicial"};
    const QStringList tweedLocked{"twPaciente", "Idade", "twfma", "twimpa"};
    QTest::newRow("Tweed, mild (green)")
        << Setup([](AppFixture& f) { return tweedCalculated(f, {}); }) << tweedResults << tweedLocked << QStringList{};
    QTest::newRow("Tweed, moderate (olive)")
        << Setup([](AppFixture& f) { return tweedCalculated(f, {"twafp", "88.0", "twfma", "35.0"}); }) << tweedResults
        << tweedLocked << QStringList{};
    QTest::newRow("Tweed, severe (red)")
        << Setup([](AppFixture& f) { return tweedCalculated(f, {"twafp", "50.0", "twfma", "45.0", "twsnb", "70.0"}); })
        << tweedResults << tweedLocked << QStringList{};

    const QStringList boltonResults{"sup12res", "x10012res", "busca12", "tab12res", "res12", "res6",
                                    "res6info", "diag12info", "diag12", "Memo12"};
    // The two Bolton rows differ only in whether termole and segmold end up locked or editable.
    // That decides which side of the darkness comparison they fall on.
    QTest::newRow("Bolton, transfer area locked")
        << Setup([](AppFixture& f) { return boltonCalculated(f, true); }) << boltonResults
        << QStringList{"bpaciente", "s01", "i12", "termole", "segmold"} << QStringList{};
    QTest::newRow("Bolton, transfer area open")
        << Setup([](AppFixture& f) { return boltonCalculated(f, false); }) << boltonResults
        << QStringList{"bpaciente", "s01", "i12"} << QStringList{"termole", "segmold"};

    QTest::newRow("Steiner, calculated")
        << Setup([](AppFixture& f) { return steinerExample(f, true); })
        << QStringList{"s1top", "s1outtop", "s2top", "s3botton", "s4intop", "qd8", "qd81", "qd91"}
        << QStringList{"stsna", "stanb", "st1pna", "stxppog"} << QStringList{"stpaciente", "qd31", "qd7"};
    QTest::newRow("Steiner, measuring")
        << Setup([](AppFixture& f) { return steinerExample(f, false); }) << QStringList{}
        << QStringList{"qd11", "qd6", "qd7", "qd71"} << QStringList{"stpaciente", "stsna", "stanb"};

    QTest::newRow("Treatment History")
        << Setup([](AppFixture& f) {
               f.main()->setCurrentPage(Page::History);
               HistoryTab* history = f.main()->history();
               history->history()->setPlainText(QStringLiteral("12/03 Bands placed, upper arch levelled."));
               // The cast makes the lambda's return type QWidget*, matching Setup.
               return static_cast<QWidget*>(history);
           })
        << QStringList{"historico"} << QStringList{} << QStringList{};
    QTest::newRow("References, abstract")
        << Setup([](AppFixture& f) {
               f.main()->setCurrentPage(Page::References);
               QWidget* refs = f.main()->page(Page::References);
               // obj is shown explicitly because a hidden widget is not painted into the grab.
               child(refs, "obj")->show();
               return refs;
           })
        << QStringList{"obj"} << QStringList{} << QStringList{};
    QTest::newRow("Total Space Analysis")
        << Setup([](AppFixture& f) {
               // The worksheet is its own top-level window reached through the shell, so this row
               // returns it and searches its children instead of a tab's.
               WorksheetWindow* sheet = f.shell->worksheet();
               for (const char* name : {"s01", "s04", "s08", "s16"})
                   child<QLineEdit>(sheet, name)->setText(QStringLiteral("7.5"));
               sheet->show();
               return static_cast<QWidget*>(sheet);
           })
        << QStringList{} << QStringList{} << QStringList{"s01", "s04", "s08", "s16"};
}

void LegibilityTest::lockedValuesReadAndLookLocked()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, values);
    QFETCH(QStringList, locked);
    QFETCH(QStringList, editable);

    // Each row gets a fresh fixture, so no state carries over from one row to the next.
    AppFixture f("Button3");
    QWidget* window = setup(f);
    QVERIFY(window);

    // Returns pass/fail with a message. A missing control fails with its name rather than being
    // dereferenced.
    auto legible = [&](const QString& name) {
        QWidget* w = window->findChild<QWidget*>(name);
        if (!w)
            return std::pair{false, QStringLiteral("%1: no such control").arg(name)};
        const Reading r = read(w);
        return std::pair{r.ratio >= 4.5, describe(qPrintable(name), r)};
    };
    // Every named control in all three lists must reach 4.5:1, the WCAG AA threshold for normal
    // text.
    for (const QStringList* list : {&values, &locked, &editable}) {
        for (const QString& name : *list) {
            const auto [ok, text] = legible(name);
            QVERIFY2(ok, qPrintable(text));
        }
    }

    // A locked field is locked to the eye: never the background of an open
    // one, and an open one is the lighter, as the platform draws them.
    for (const QString& l : locked) {
        auto* lockedField = window->findChild<QWidget*>(l);
        // QObject::property returns an invalid QVariant for a widget with no readOnly property,
        // and that reads false. Such a widget passes only if it is disabled.
        QVERIFY(!lockedField->isEnabled() || lockedField->property("readOnly").toBool());
        const QColor lockedBase = read(lockedField).background;
        for (const QString& e : editable) {
            auto* open = window->findChild<QWidget*>(e);
            QVERIFY2(open->isEnabled() && !open->property("readOnly").toBool(), qPrintable(e));
            const QColor openBase = read(open).background;
            // Compares luminance, not contrast: a white open base (1.0) over any darker locked
            // base passes, and equal bases fail.
            QVERIFY2(luminance(openBase) > luminance(lockedBase),
                     qPrintable(QStringLiteral("%1 open on %2, %3 locked on %4")
                                    .arg(e, openBase.name(), l, lockedBase.name())));
        }
    }
}

// Creates the QApplication and runs each private slot. The moc include is needed because Q_OBJECT
// is declared in this .cpp.
QTEST_MAIN(LegibilityTest)
#include "tst_legibility.moc"
