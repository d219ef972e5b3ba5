#include "progress/tweedprogress.h"
#include "tweed/tweedanalysis.h"
#include "tweed/tweedfile.h"
#include "common/textconv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace vel;

namespace {

// A girl of 12 whose FMA, IMPA and ANB move with treatment.
const char* const kCase[] = {"25.0", "62.0", "95.0", "10.0", "83.0", "79.5", "2.0", "72.0", "15.0", "12.0",
                             "110.0", "75.0", "30.5", "27.0", "15.0", "14.0", "-2.0", "-1.5", "20.0", "18.0"};

struct StageValues {
    const char* fma;
    const char* impa;
    const char* sna;
    const char* afh;
};

QString writeStage(const QTemporaryDir& dir, const QString& patient, Stage stage, const StageValues& v)
{
    TweedRecord r;
    r.patient = patient;
    r.age = QStringLiteral("12");
    for (int i = 0; i < 20; ++i)
        r.entries[i] = QLatin1String(kCase[i]);
    r.entries[0] = QLatin1String(v.fma);
    r.entries[2] = QLatin1String(v.impa);
    r.entries[4] = QLatin1String(v.sna);
    r.entries[10] = QLatin1String(v.afh);
    const QString path = dir.filePath(patient + stageSuffix(stage));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(r.toBytes()) != TweedRecord::kSize)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

const ProgressRow& row(const TweedProgress& p, const char* control)
{
    for (const ProgressRow& r : p.rows) {
        if (QLatin1String(r.spec.control) == QLatin1String(control))
            return r;
    }
    qFatal("no row %s", control);
}

}  // namespace

class ProgressTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void changeIsTheShownDifference_data();
    void changeIsTheShownDifference();
    void rowsCoverTheAnalysisOnce();
    void normsAreTheCaptions();
    void stagesSideBySide_data();
    void stagesSideBySide();
    void plotOfTheChosenRows();
    void changeHeadingNamesItsStages_data();
    void changeHeadingNamesItsStages();
    void numbersAFileCanHold_data();
    void numbersAFileCanHold();
};

void ProgressTest::changeIsTheShownDifference_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("change");
    const int number = int(ProgressKind::Number);
    const int percent = int(ProgressKind::Percent);
    QTest::newRow("up") << "25.0" << "27.5" << number << "+2.5";
    QTest::newRow("down") << "95.0" << "94.0" << number << "-1.0";
    QTest::newRow("none") << "2.0" << "2.0" << number << "0.0";
    QTest::newRow("negatives") << "-2.0" << "-1.5" << number << "+0.5";
    QTest::newRow("through zero") << "1.5" << "-2.0" << number << "-3.5";
    QTest::newRow("whole texts keep one decimal") << "10" << "12" << number << "+2.0";
    QTest::newRow("the more precise text decides") << "92.25" << "92.3" << number << "+0.05";
    // 1.15 is held as 1.1499999…: the change is still the shown 0.15.
    QTest::newRow("held below its half") << "1.0" << "1.15" << number << "+0.15";
    // 0.3 - 0.1 is held as 0.1999…, 1.1 - 1.05 as 0.0499…: each is still the shown tenth or half-tenth.
    QTest::newRow("held below the shown tenth") << "0.1" << "0.3" << number << "+0.2";
    QTest::newRow("held below the half-tenth") << "1.1" << "1.05" << number << "-0.05";
    QTest::newRow("equal at different precision") << "0.10" << "0.1" << number << "0.00";
    QTest::newRow("percent up") << "68%" << "71%" << percent << "+3";
    QTest::newRow("percent none") << "70%" << "70%" << percent << "0";
    QTest::newRow("percent down") << "75%" << "62%" << percent << "-13";
    QTest::newRow("not a number") << "Balanced Face" << "2.0" << number << "";
    // The tab reads these as 0; a change from them would be made up.
    QTest::newRow("nan") << "25.0" << "nan" << number << "";
    QTest::newRow("inf") << "inf" << "25.0" << number << "";
    QTest::newRow("INF%") << "68%" << "INF%" << percent << "";
    QTest::newRow("beyond a double") << "-1e308" << "1e308" << number << "";
    QTest::newRow("exponents") << "25e-1" << "2.5e1" << number << "+22.5";
    QTest::newRow("empty") << "" << "2.0" << number << "";
    QTest::newRow("text row") << "MILD" << "SEVERE" << int(ProgressKind::Text) << "";
}

void ProgressTest::changeIsTheShownDifference()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, kind);
    QFETCH(QString, change);
    QCOMPARE(progressChange(first, last, ProgressKind(kind)), change);
}

void ProgressTest::rowsCoverTheAnalysisOnce()
{
    QSet<QString> controls;
    QSet<QString> captions;
    for (const ProgressRowSpec& r : progressRows()) {
        controls.insert(QLatin1String(r.control));
        captions.insert(QString::fromUtf8(r.caption));
    }
    // Every entry and every result the tab shows, once; each caption names one row.
    QCOMPARE(controls.size(), progressRows().size());
    QCOMPARE(captions.size(), progressRows().size());
    QCOMPARE(progressRows().size(), qsizetype(kTweedEntries.size() + kTweedResults.size()));
    QCOMPARE(QLatin1String(progressRows().constFirst().control), QLatin1String("twfma"));
    QCOMPARE(QLatin1String(progressRows().constLast().control), QLatin1String("idlabel"));
}

// The plot's bands come from the norms beside the captions; a caption
// edited without its norm, or the other way round, shows here.
void ProgressTest::normsAreTheCaptions()
{
    // "FMA (22° to 28°)", "AO - BO ( 0 to 4 mm)", "PFH / AFH ( 65% to 75%)"
    static const QRegularExpression stated(
        QStringLiteral("\\(\\s*(-?[0-9.]+)\\s*(?:°|%)?\\s+to\\s+(-?[0-9.]+)\\s*(?:°|%|mm)?\\s*\\)"));
    QVERIFY(stated.match(QStringLiteral("SNA ( 80° to 84°)")).hasMatch());
    auto agree = [](const char* control, const char* caption, const std::optional<TweedNorm>& norm) -> QString {
        const QString text = caption ? QString::fromUtf8(caption) : QString();
        const QRegularExpressionMatch m = stated.match(text);
        const QString what = QStringLiteral("%1 \"%2\"").arg(QLatin1String(control), text);
        if (!m.hasMatch())
            return norm ? QString(what + QStringLiteral(" states no range but has a norm")) : QString();
        if (!norm)
            return what + QStringLiteral(" states a range but has no norm");
        if (norm->low != m.captured(1).toDouble() || norm->high != m.captured(2).toDouble())
            return what + QStringLiteral(" has the norm %1 to %2").arg(norm->low).arg(norm->high);
        return QString();
    };
    QStringList faults;
    for (const TweedEntry& e : kTweedEntries)
        faults << agree(e.control, e.caption, e.norm);
    for (const TweedResult& r : kTweedResults)
        faults << agree(r.control, r.caption, r.norm);
    faults.removeAll(QString());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void ProgressTest::stagesSideBySide_data()
{
    QTest::addColumn<QList<int>>("stages");      // written, in this order
    QTest::addColumn<int>("failing");            // a stage with AFH 0, or -1
    QTest::addColumn<bool>("cutShort");             // the failing stage is a file cut short instead
    QTest::addColumn<QString>("fmaChange");
    QTest::addColumn<QString>("impaChange");
    QTest::addColumn<QString>("ratioChange");
    QTest::newRow("two") << QList<int>{0, 3} << -1 << false << "-3.0" << "-7.0" << "0";
    QTest::newRow("three, out of order") << QList<int>{2, 0, 1} << -1 << false << "-2.0" << "-5.0" << "0";
    QTest::newRow("four") << QList<int>{3, 1, 2, 0} << -1 << false << "-3.0" << "-7.0" << "0";
    // The last stage fails: the change runs to the last one with values.
    QTest::newRow("the last fails its checks") << QList<int>{0, 1, 2, 3} << 3 << false << "-2.0" << "-5.0" << "0";
    QTest::newRow("the first is cut short") << QList<int>{0, 1, 3} << 0 << true << "-2.0" << "-5.0" << "0";
    QTest::newRow("one of two fails: no change") << QList<int>{0, 1} << 1 << false << "" << "" << "";
}

void ProgressTest::stagesSideBySide()
{
    QFETCH(QList<int>, stages);
    QFETCH(int, failing);
    QFETCH(bool, cutShort);
    QFETCH(QString, fmaChange);
    QFETCH(QString, impaChange);
    QFETCH(QString, ratioChange);
    // FMA 25 → 24 → 23 → 22; IMPA 95 → 93 → 90 → 88; SNA stays.
    const StageValues values[] = {
        {"25.0", "95.0", "83.0", "110.0"},
        {"24.0", "93.0", "83.0", "110.0"},
        {"23.0", "90.0", "83.0", "110.0"},
        {"22.0", "88.0", "83.0", "110.0"},
    };
    QTemporaryDir dir;
    QList<ProgressStage> read;
    for (const int s : stages) {
        StageValues v = values[s];
        if (s == failing && !cutShort)
            v.afh = "0.0";
        const QString path = writeStage(dir, QStringLiteral("MARIA"), Stage(s), v);
        if (s == failing && cutShort) {
            QFile f(path);
            QVERIFY(f.resize(100));
        }
        read.append(readProgressStage(path));
    }
    const TweedProgress p = compareStages(QStringLiteral("MARIA"), read);
    QCOMPARE(p.stages.size(), stages.size());
    for (qsizetype i = 1; i < p.stages.size(); ++i)
        QVERIFY(int(p.stages[i - 1].stage) < int(p.stages[i].stage));
    for (qsizetype i = 0; i < p.stages.size(); ++i) {
        const ProgressStage& s = p.stages[i];
        const bool fails = int(s.stage) == failing;
        QCOMPARE(s.hasValues(), !fails);
        QCOMPARE(row(p, "twfma").values[i], fails ? QString() : QLatin1String(values[int(s.stage)].fma));
        if (fails)
            QVERIFY(!s.problem.isEmpty());
    }
    QCOMPARE(row(p, "twfma").change, fmaChange);
    QCOMPARE(row(p, "twimpa").change, impaChange);
    QCOMPARE(row(p, "twsna").change, fmaChange.isEmpty() ? QString() : QStringLiteral("0.0"));
    QCOMPARE(row(p, "twafpafares").change, ratioChange);
    // Text rows show their texts and no change.
    QVERIFY(row(p, "hornres").change.isEmpty());
    QVERIFY(row(p, "idlabel").change.isEmpty());
    const qsizetype firstShown = failing == int(p.stages[0].stage) ? 1 : 0;
    QCOMPARE(row(p, "hornres").values[firstShown], QStringLiteral("Balanced Face"));
    QVERIFY(row(p, "idlabel").values[firstShown].startsWith(QStringLiteral("DIFFICULTY INDEX")));
}

void ProgressTest::changeHeadingNamesItsStages_data()
{
    QTest::addColumn<QList<int>>("stages");
    QTest::addColumn<QList<int>>("without");  // the stages without values
    QTest::addColumn<QString>("heading");
    const QList<int> four{0, 1, 2, 3};
    QTest::newRow("every stage") << four << QList<int>{} << "Change";
    QTest::newRow("two stages") << QList<int>{0, 2} << QList<int>{} << "Change";
    QTest::newRow("a middle stage without") << four << QList<int>{1, 2} << "Change";
    QTest::newRow("the first without") << four << QList<int>{0} << "Change (POST-TX \u2212 PROGRESS)";
    QTest::newRow("the last without") << QList<int>{0, 1, 2} << QList<int>{2} << "Change (PROGRESS \u2212 PRE-TX)";
    QTest::newRow("both ends without") << four << QList<int>{0, 3} << "Change (FINAL \u2212 PROGRESS)";
    QTest::newRow("one stage with values") << four << QList<int>{0, 1, 3} << "Change";
}

// The change runs from the first stage with values to the last; where that
// is not the first and last stage shown, the heading says which.
void ProgressTest::changeHeadingNamesItsStages()
{
    QFETCH(QList<int>, stages);
    QFETCH(QList<int>, without);
    QFETCH(QString, heading);
    QList<ProgressStage> read;
    for (const int s : stages) {
        ProgressStage stage;
        stage.stage = Stage(s);
        stage.path = QStringLiteral("ANA") + stageSuffix(stage.stage);
        if (without.contains(s))
            stage.problem = QStringLiteral("The file is damaged.");
        read.append(stage);
    }
    QCOMPARE(changeHeading(compareStages(QStringLiteral("ANA"), read)), heading);
}

void ProgressTest::plotOfTheChosenRows()
{
    QTemporaryDir dir;
    const QList<ProgressStage> stages{
        readProgressStage(writeStage(dir, QStringLiteral("ANA"), Stage::Final, {"23.0", "90.0", "83.0", "110.0"})),
        readProgressStage(writeStage(dir, QStringLiteral("ANA"), Stage::PreTx, {"25.0", "95.0", "83.0", "110.0"})),
        readProgressStage(writeStage(dir, QStringLiteral("ANA"), Stage::Progress, {"24.0", "93.0", "83.0", "0.0"})),
    };
    const TweedProgress p = compareStages(QStringLiteral("ANA"), stages);
    const ProgressPlot plot = progressPlot(p);
    QCOMPARE(plot.stages, (QStringList{"PRE-TX", "PROGRESS", "FINAL"}));
    QCOMPARE(plot.series.size(), 4);
    const PlotSeries& fma = plot.series[0];
    QCOMPARE(fma.name, QStringLiteral("FMA"));
    QCOMPARE(fma.normLow, std::optional<double>(22));
    QCOMPARE(fma.normHigh, std::optional<double>(28));
    // The stage that fails its checks has no point.
    QCOMPARE(fma.values, (QList<std::optional<double>>{25.0, std::nullopt, 23.0}));
    QCOMPARE(plot.series[3].name, QStringLiteral("ANB"));
    QCOMPARE(plot.series[3].values[0], std::optional<double>(textToReal(row(p, "twanbres").values[0])));
    // Any numeric row can be plotted; a text row cannot.
    const ProgressPlot other = progressPlot(p, {QStringLiteral("twafpafares"), QStringLiteral("hornres")});
    QCOMPARE(other.series.size(), 1);
    QVERIFY(!other.series[0].normLow);
    QCOMPARE(other.series[0].values[0], std::optional<double>(68));

    // The report receives it as one text and draws the same.
    QCOMPARE(parsePlotText(plotText(plot)), plot);
    QCOMPARE(parsePlotText(QStringLiteral("stages|A|B\nFMA|x|28|1|2|3\n|||\nbroken")).series.size(), 1);
}

void ProgressTest::numbersAFileCanHold_data()
{
    // What a stage file's FMA and SNA hold at FINAL, as the Tweed tab shows
    // them; the change of FMA and of ANB (SNA - SNB on the tab, which reads
    // a text that is no number as 0).
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("fmaChange");
    QTest::addColumn<QString>("anbChange");
    QTest::addColumn<bool>("plotted");  // the FINAL FMA is a point of the plot
    QTest::newRow("nan") << "nan" << "" << "-83.0" << false;
    QTest::newRow("inf") << "inf" << "" << "-83.0" << false;
    QTest::newRow("-inf") << "-inf" << "" << "-83.0" << false;
    QTest::newRow("INF") << "INF" << "" << "-83.0" << false;
    QTest::newRow("too large for a double") << "1e999" << "" << "-83.0" << false;
    // A number, however large: the change is its exact difference.
    QTest::newRow("1e308") << "1e308" << "+1000000000000000010979063629440455417404923096773118463368106829031575854049"
                                         "114915371633289784946888990612496697211725156115902837431400883283070091981"
                                         "460460312716645029330271856974896995885590433383844661650011784268976262129"
                                         "451776280911957867074581227839701717844151052918028932078732729748857154302"
                                         "23118336.0"
                           // 1e308 - 79.5 and 1e308 - 3.5 are 1e308 in a double.
                           << "+1000000000000000010979063629440455417404923096773118463368106829031575854049"
                              "114915371633289784946888990612496697211725156115902837431400883283070091981"
                              "460460312716645029330271856974896995885590433383844661650011784268976262129"
                              "451776280911957867074581227839701717844151052918028932078732729748857154302"
                              "23118336.0"
                           << true;
    QTest::newRow("in exponent form") << "25e-1" << "-22.5" << "-80.5" << true;
}

void ProgressTest::numbersAFileCanHold()
{
    QFETCH(QString, stored);
    QFETCH(QString, fmaChange);
    QFETCH(QString, anbChange);
    QFETCH(bool, plotted);
    QTemporaryDir dir;
    const QByteArray v = stored.toLatin1();
    const TweedProgress p = compareStages(
        QStringLiteral("ANA"),
        {readProgressStage(writeStage(dir, QStringLiteral("ANA"), Stage::PreTx, {"25.0", "95.0", "83.0", "110.0"})),
         readProgressStage(writeStage(dir, QStringLiteral("ANA"), Stage::Final, {v.constData(), "90.0", v.constData(),
                                                                                 "110.0"}))});
    QVERIFY2(p.stages[1].hasValues(), qPrintable(p.stages[1].problem));
    // Shown as the tab shows it.
    QCOMPARE(row(p, "twfma").values[1], stored);
    QCOMPARE(row(p, "twfma").change, fmaChange);
    QCOMPARE(row(p, "twanbres").change, anbChange);
    // No change is made up from a text that is no number (the difficulty
    // of a huge FMA reads "INF"), and every change is a number.
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9]+(\\.[0-9]+)?$"));
    for (const ProgressRow& r : p.rows) {
        QVERIFY2(r.change.isEmpty() || number.match(r.change).hasMatch(),
                 qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(r.spec.caption), r.change)));
        const bool both = !textToNumber(r.values[0]).has_value() || !textToNumber(r.values[1]).has_value();
        if (both && r.spec.kind == ProgressKind::Number)
            QVERIFY2(r.change.isEmpty(), qPrintable(QString::fromUtf8(r.spec.caption)));
    }

    // The plot: every panel kept, a value that is no number left out (the
    // line dashes across it), a number drawn where it is.
    const ProgressPlot plot = progressPlot(p);
    QCOMPARE(plot.series.size(), 4);
    const auto fma = plot.series[0].values;
    QCOMPARE(fma[0], std::optional<double>(25.0));
    QCOMPARE(fma[1].has_value(), plotted);
    if (plotted)
        QCOMPARE(*fma[1], textToReal(stored));
    for (const PlotSeries& s : plot.series) {
        for (const auto& value : s.values)
            QVERIFY2(!value || std::isfinite(*value), qPrintable(s.name));
    }
    QCOMPARE(parsePlotText(plotText(plot)), plot);
}

QTEST_MAIN(ProgressTest)
#include "tst_progress.moc"
