#include "app/mainwindow.h"
#include "common/fileio.h"
#include "entry/entryfield.h"
#include "patients/patientindex.h"
#include "patients/patientswindow.h"
#include "progress/progresswindow.h"
#include "report/reportviewer.h"
#include "support/appfixture.h"
#include "support/pdftext.h"
#include "tweed/tweedfile.h"
#include "tweed/tweedtab.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

using namespace vel;
using namespace vel::test;

namespace {

const char* const kCase[] = {"25.0", "62.0", "95.0", "10.0", "83.0", "79.5", "2.0", "72.0", "15.0", "12.0",
                             "110.0", "75.0", "30.5", "27.0", "15.0", "14.0", "-2.0", "-1.5", "20.0", "18.0"};

QByteArray stageBytes(const QString& patient, const char* fma, const char* afh = "110.0", const char* sna = "83.0")
{
    TweedRecord r;
    r.patient = patient;
    r.age = QStringLiteral("12");
    for (int i = 0; i < 20; ++i)
        r.entries[i] = QLatin1String(kCase[i]);
    r.entries[0] = QLatin1String(fma);
    r.entries[4] = QLatin1String(sna);
    r.entries[10] = QLatin1String(afh);
    return r.toBytes();
}

// Written in place, as a file copied over or mended by hand is.
void writeInPlace(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QString writeStage(const AppFixture& f, const QString& patient, Stage stage, const char* fma, const char* afh = "110.0",
                   const char* sna = "83.0")
{
    const QString path = f.analyses(patient + stageSuffix(stage));
    writeInPlace(path, stageBytes(patient, fma, afh, sna));
    return path;
}

// The window showing `patient`, opened from the Modules menu.
ProgressWindow* openProgress(const AppFixture& f, const QString& patient)
{
    f.main()->tweed()->entry(QStringLiteral("twPaciente"))->setText(patient);
    f.main()->findChild<QAction*>(QStringLiteral("moduleProgress"))->trigger();
    // The name typed to find the stages is no work to keep.
    f.main()->tweed()->entry(QStringLiteral("twPaciente"))->clear();
    return f.main()->progressWindow();
}

// Records what the preview would have shown.
struct RecordingViewer : ReportViewer {
    QStringList pdfNames;
    QStringList titles;
    void show(const Report&, const ReportParameters&, int, const QString&, const QString& pdfName,
              const QString& title) override
    {
        pdfNames << pdfName;
        titles << title;
    }
};

QStringList shownStages(const ProgressModel& m)
{
    QStringList words;
    for (int c = 1; c < m.changeColumn(); ++c)
        words << m.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return words;
}

}  // namespace

class ProgressWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowShowsWhatOpenShows();
    void progressNeedsTwoStages();
    void numbersAFileCanHold();
    void theWindowFollowsTheFolder();
    void keys();
    void lookUpIgnoresAccentsAndCase();
    void reportNamesThePatient();
};

void ProgressWindowTest::windowShowsWhatOpenShows()
{
    AppFixture f("Button3");
    const QStringList paths{writeStage(f, QStringLiteral("MARIA"), Stage::PreTx, "31.0"),
                            writeStage(f, QStringLiteral("MARIA"), Stage::Final, "28.0"),
                            writeStage(f, QStringLiteral("MARIA"), Stage::Progress, "29.5", "0.0")};
    f.main()->tweed()->entry(QStringLiteral("twPaciente"))->setText(QStringLiteral("MARIA"));
    f.main()->findChild<QAction*>(QStringLiteral("moduleProgress"))->trigger();
    ProgressWindow* w = f.main()->progressWindow();
    QVERIFY(w->isVisible());
    QVERIFY(f.messenger.boxes.isEmpty());
    ProgressModel* m = w->model();
    QCOMPARE(m->columnCount(), 5);
    QCOMPARE(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("PRE-TX"));
    QCOMPARE(m->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("PROGRESS"));
    QCOMPARE(m->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("FINAL"));
    QCOMPARE(m->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Change"));
    // The stage that fails its checks shows its warning down its column.
    QVERIFY(!m->index(0, 2).data().toString().isEmpty());
    QCOMPARE(w->table()->rowSpan(0, 2), m->rowCount());
    QCOMPARE(m->index(0, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter | Qt::AlignTop));

    // Each column is what OPEN of its file shows on the Tweed tab: a
    // double-click on its heading or a cell opens it there, as the patients
    // list does, and asks first for the name typed on the tab.
    const TweedProgress& p = m->progress();
    QHeaderView* header = w->table()->horizontalHeader();
    f.messenger.answers = {Messenger::Answer::Yes};
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
                       QPoint(header->sectionViewportPosition(1) + 4, header->height() / 2));
    QCOMPARE(f.messenger.boxes.size(), 1);
    QCOMPARE(f.messenger.last().text(),
             QStringLiteral("The Tweed Analysis tab holds unsaved work for MARIA. Open MARIA (PRE-TX) and discard it?"));
    QCOMPARE(f.main()->tweed()->shownKind(), QStringLiteral("PRE-TX"));
    const QRect finalCell = w->table()->visualRect(m->index(2, 3));
    // As the system sends a double-click: a click, then the second press.
    QTest::mouseClick(w->table()->viewport(), Qt::LeftButton, {}, finalCell.center());
    QTest::mouseDClick(w->table()->viewport(), Qt::LeftButton, {}, finalCell.center());
    QCOMPARE(f.messenger.boxes.size(), 1);
    QCOMPARE(f.main()->tweed()->shownKind(), QStringLiteral("FINAL"));
    for (const int column : {1, 3}) {
        f.main()->openPatientFile(p.stages[column - 1].path);
        const ControlTexts shown = f.main()->tweed()->controlTexts();
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString control = QLatin1String(p.rows[r].spec.control);
            QString expected = shown.value(control);
            expected.replace(QLatin1Char('\r'), QLatin1Char(' '));
            QCOMPARE(m->index(r, column).data().toString(), expected);
        }
    }
    QCOMPARE(m->index(0, 4).data().toString(), QStringLiteral("-3.0"));
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("FMA"));

    // The plot shows the ticked rows; a tick more is a line more.
    QCOMPARE(w->plotView()->plot().series.size(), 4);
    QCOMPARE(w->plotView()->plot().series[0].values,
             (QList<std::optional<double>>{31.0, std::nullopt, 28.0}));
    QVERIFY(m->setData(m->index(4, 0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(w->plotView()->plot().series.size(), 5);
    QCOMPARE(w->plotView()->plot().series[3].name, QStringLiteral("SNA"));
}

void ProgressWindowTest::progressNeedsTwoStages()
{
    AppFixture f("Button3");
    QAction* progress = f.main()->findChild<QAction*>(QStringLiteral("moduleProgress"));
    progress->trigger();
    QCOMPARE(f.messenger.last().icon, Messenger::Icon::Warning);
    QVERIFY(f.messenger.last().text().contains(QStringLiteral("Tweed Analysis tab")));

    writeStage(f, QStringLiteral("ANA"), Stage::PreTx, "25.0");
    f.main()->tweed()->entry(QStringLiteral("twPaciente"))->setText(QStringLiteral("ANA"));
    progress->trigger();
    QVERIFY(f.messenger.last().text().contains(QStringLiteral("one Tweed stage")));
    QVERIFY(!f.main()->findChild<ProgressWindow*>() || !f.main()->progressWindow()->isVisible());

    // From the Patients window, only for a patient with two stages or more.
    writeStage(f, QStringLiteral("ANA"), Stage::PostTx, "24.0");
    writeStage(f, QStringLiteral("BIA"), Stage::PreTx, "24.0");
    f.main()->showPatients();
    PatientsWindow* list = f.main()->patientsWindow();
    auto* button = list->findChild<QPushButton*>(QStringLiteral("patientsProgress"));
    auto cell = [&](const QString& patient) {
        return list->filter()->mapFromSource(list->model()->index(list->model()->rowOf(patient), 0));
    };
    list->view()->setCurrentIndex(cell(QStringLiteral("BIA")));
    QVERIFY(!button->isEnabled());
    list->view()->setCurrentIndex(cell(QStringLiteral("ANA")));
    QVERIFY(button->isEnabled());
    button->click();
    QVERIFY(f.main()->progressWindow()->isVisible());
    QCOMPARE(f.main()->progressWindow()->model()->progress().patient, QStringLiteral("ANA"));
    QCOMPARE(f.main()->progressWindow()->model()->index(0, 3).data().toString(), QStringLiteral("-1.0"));
    ProgressModel* ana = f.main()->progressWindow()->model();
    QCOMPARE(ana->headerData(ana->changeColumn(), Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Change"));
}

void ProgressWindowTest::numbersAFileCanHold()
{
    // Stage files as a damaged or crafted file may hold them: the Tweed tab
    // shows "inf", "nan" and "1e308" as they are, reads the first two as 0
    // in its calculation (an AFH of "inf" fails its check), and computes
    // results of 300 digits from the third.
    AppFixture f("Button3");
    writeStage(f, QStringLiteral("MARIA"), Stage::PreTx, "31.0");
    writeStage(f, QStringLiteral("MARIA"), Stage::Progress, "inf");
    writeStage(f, QStringLiteral("MARIA"), Stage::Final, "1e308", "110.0", "nan");
    writeStage(f, QStringLiteral("MARIA"), Stage::PostTx, "28.0", "inf");
    f.main()->tweed()->entry(QStringLiteral("twPaciente"))->setText(QStringLiteral("MARIA"));
    f.main()->findChild<QAction*>(QStringLiteral("moduleProgress"))->trigger();
    ProgressWindow* w = f.main()->progressWindow();
    QVERIFY(w->isVisible());
    ProgressModel* m = w->model();
    const TweedProgress p = m->progress();
    QCOMPARE(m->columnCount(), 6);
    // The name typed to find the stages is no work to keep.
    f.main()->tweed()->entry(QStringLiteral("twPaciente"))->clear();

    // Each column shows what OPEN of its file shows on the tab, its warning
    // for the stage whose check fails.
    for (int column = 1; column <= 4; ++column) {
        f.messenger.clear();
        f.main()->openPatientFile(p.stages[column - 1].path);
        if (column == 4) {
            QCOMPARE(f.messenger.last().text(), QStringLiteral("AFA value must be different than ZERO!"));
            QCOMPARE(m->index(0, column).data().toString(), f.messenger.last().text());
            continue;
        }
        QVERIFY(f.messenger.boxes.isEmpty());
        const ControlTexts shown = f.main()->tweed()->controlTexts();
        for (int r = 0; r < m->rowCount(); ++r) {
            QString expected = shown.value(QLatin1String(p.rows[r].spec.control));
            expected.replace(QLatin1Char('\r'), QLatin1Char(' '));
            QCOMPARE(m->index(r, column).data().toString(), expected);
        }
    }
    QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("inf"));
    QCOMPARE(m->index(0, 3).data().toString(), QStringLiteral("1e308"));

    // The change runs from PRE-TX to FINAL: none from a text that is no
    // number, the whole difference from a huge one.
    const int change = m->changeColumn();
    // POST-TX has no values: the heading says what is compared.
    QCOMPARE(m->headerData(change, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Change (FINAL \u2212 PRE-TX)"));
    QVERIFY(m->index(4, change).data().toString().isEmpty());  // SNA "nan"
    const QString fmaChange = m->index(0, change).data().toString();
    QVERIFY2(fmaChange.startsWith(QStringLiteral("+10000000000000000109")) && fmaChange.size() == 312,
             qPrintable(fmaChange));
    for (int r = 0; r < m->rowCount(); ++r) {
        const QString c = m->index(r, change).data().toString();
        QVERIFY2(!c.contains(QStringLiteral("inf"), Qt::CaseInsensitive), qPrintable(c));
    }

    // The plot keeps its four panels; a stage without a number has no point.
    const ProgressPlot& plot = w->plotView()->plot();
    QCOMPARE(plot.series.size(), 4);
    QCOMPARE(plot.series[0].values, (QList<std::optional<double>>{31.0, std::nullopt, 1e308, std::nullopt}));
    QCOMPARE(plot.series[3].values, (QList<std::optional<double>>{3.5, 3.5, -79.5, std::nullopt}));

    // On screen a long text is cut short with "…" inside its cell.
    QTableView* table = w->table();
    int headfilm = -1;
    for (int r = 0; r < m->rowCount(); ++r) {
        if (QLatin1String(p.rows[r].spec.control) == QLatin1String("dcfmares"))
            headfilm = r;
    }
    table->scrollTo(m->index(headfilm, 3));
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72);  // a pixel of the table to a point of the page
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(table->size()), QPageSize::Point), QPageLayout::Portrait,
                                         QMarginsF(), QPageLayout::Point));
        QPainter painter(&writer);
        table->render(&painter);
    }
    const QList<PdfWord> words = pdfWords(pdf);
    constexpr double pointsPerMm = 72 / 25.4;
    for (const QModelIndex& cell : {m->index(headfilm, 3), m->index(headfilm, change)}) {
        QRect rect = table->visualRect(cell);
        rect.moveTopLeft(table->viewport()->mapTo(table, rect.topLeft()));
        QStringList inCell;
        for (const PdfWord& word : words) {
            const QRectF box(word.box.topLeft() * pointsPerMm, word.box.size() * pointsPerMm);
            if (rect.toRectF().adjusted(-0.5, -0.5, 0.5, 0.5).contains(box))
                inCell << word.text;
        }
        QCOMPARE(inCell.size(), 1);
        QVERIFY2(inCell[0].endsWith(QChar(0x2026)) && cell.data().toString().startsWith(inCell[0].chopped(1)),
                 qPrintable(inCell[0]));
    }
}

void ProgressWindowTest::theWindowFollowsTheFolder()
{
    AppFixture f("Button3");
    const QString preTx = writeStage(f, QStringLiteral("MARIA"), Stage::PreTx, "31.0");
    writeStage(f, QStringLiteral("MARIA"), Stage::Final, "28.0");
    writeStage(f, QStringLiteral("ANA"), Stage::PreTx, "25.0");
    writeStage(f, QStringLiteral("ANA"), Stage::PostTx, "24.0");
    ProgressWindow* w = openProgress(f, QStringLiteral("MARIA"));
    QVERIFY(w->isVisible());
    ProgressModel* m = w->model();
    QVERIFY(m->setData(m->index(4, 0), Qt::Checked, Qt::CheckStateRole));  // SNA
    const QStringList ticked = m->plotted();
    w->table()->setCurrentIndex(m->index(5, 2));
    QSignalSpy reset(m, &QAbstractItemModel::modelReset);
    auto waitFor = [&](auto shown) {
        while (!shown()) {
            if (!reset.wait(10000))
                return false;
        }
        return true;
    };

    // Saved by a tab while the window is up: written aside, renamed into place.
    replaceFile(f.analyses(QStringLiteral("MARIA-POST-TX.twe")), stageBytes(QStringLiteral("MARIA"), "27.0"));
    QVERIFY2(waitFor([&] { return shownStages(*m) == QStringList{"PRE-TX", "FINAL", "POST-TX"}; }),
             "a stage saved is not shown");
    QCOMPARE(m->index(0, 3).data().toString(), QStringLiteral("27.0"));
    QCOMPARE(m->index(0, m->changeColumn()).data().toString(), QStringLiteral("-4.0"));
    QCOMPARE(w->table()->currentIndex(), m->index(5, 2));

    // Damaged in place, then mended in place.
    writeInPlace(preTx, "not a Tweed analysis");
    QVERIFY2(waitFor([&] { return !m->progress().stages[0].hasValues(); }), "a stage damaged is still shown");
    QCOMPARE(m->index(0, m->changeColumn()).data().toString(), QStringLiteral("-1.0"));
    writeInPlace(preTx, stageBytes(QStringLiteral("MARIA"), "30.0"));
    QVERIFY2(waitFor([&] { return m->index(0, 1).data().toString() == QStringLiteral("30.0"); }),
             "a stage mended is not read again");
    QCOMPARE(m->index(0, m->changeColumn()).data().toString(), QStringLiteral("-3.0"));

    // Removed.
    QVERIFY(QFile::remove(f.analyses(QStringLiteral("MARIA-FINAL.twe"))));
    QVERIFY2(waitFor([&] { return shownStages(*m) == QStringList{"PRE-TX", "POST-TX"}; }),
             "a stage removed is still shown");
    QCOMPARE(m->plotted(), ticked);

    // Closed, the folder is not followed; shown again, it is read again.
    w->close();
    QVERIFY(w->findChild<QFileSystemWatcher*>()->files().isEmpty());
    QVERIFY(w->findChild<QFileSystemWatcher*>()->directories().isEmpty());
    writeStage(f, QStringLiteral("MARIA"), Stage::Progress, "29.0");
    // The rows ticked stay ticked, for this patient and any other.
    w = openProgress(f, QStringLiteral("MARIA"));
    QCOMPARE(shownStages(*m), (QStringList{"PRE-TX", "PROGRESS", "POST-TX"}));
    QCOMPARE(m->plotted(), ticked);
    w->close();
    w = openProgress(f, QStringLiteral("ANA"));
    QCOMPARE(m->progress().patient, QStringLiteral("ANA"));
    QCOMPARE(m->plotted(), ticked);
    QCOMPARE(w->plotView()->plot().series.size(), 5);
}

void ProgressWindowTest::keys()
{
    AppFixture f("Button3");
    writeStage(f, QStringLiteral("MARIA"), Stage::PreTx, "31.0");
    writeStage(f, QStringLiteral("MARIA"), Stage::Final, "28.0");
    ProgressWindow* w = openProgress(f, QStringLiteral("MARIA"));
    ProgressModel* m = w->model();
    QTableView* table = w->table();
    table->setFocus();

    // Space ticks the current row from whichever cell is current, and only
    // once from the box's own cell.
    for (const int column : {0, 1, 2, 3}) {
        table->setCurrentIndex(m->index(4, column));  // SNA
        QTest::keyClick(table, Qt::Key_Space);
        QVERIFY2(m->plotted().contains(QStringLiteral("twsna")), qPrintable(QString::number(column)));
        QTest::keyClick(table, Qt::Key_Space);
        QVERIFY2(!m->plotted().contains(QStringLiteral("twsna")), qPrintable(QString::number(column)));
    }
    // A row of words has no box to tick.
    int grade = -1;
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->progress().rows[r].spec.kind == ProgressKind::Text)
            grade = r;
    }
    const QStringList before = m->plotted();
    table->setCurrentIndex(m->index(grade, 2));
    QTest::keyClick(table, Qt::Key_Space);
    QCOMPARE(m->plotted(), before);

    // Escape closes the window, from the table or its buttons.
    QTest::keyClick(table, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    w = openProgress(f, QStringLiteral("MARIA"));
    auto* print = w->findChild<QPushButton*>(QStringLiteral("progressPrint"));
    print->setFocus();
    QTest::keyClick(print, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QVERIFY(f.messenger.boxes.isEmpty());
}

void ProgressWindowTest::lookUpIgnoresAccentsAndCase()
{
    AppFixture f("Button3");
    const QString joao = QStringLiteral("JO\u00c3O SILVA");
    writeStage(f, joao, Stage::PreTx, "31.0");
    writeStage(f, joao, Stage::Final, "28.0");
    writeStage(f, QStringLiteral("MARIA"), Stage::PreTx, "25.0");

    for (const QString& typed : {QStringLiteral("JOAO SILVA"), QStringLiteral("jo\u00e3o silva"), QStringLiteral("Joao Silva")}) {
        ProgressWindow* w = openProgress(f, typed);
        QVERIFY2(f.messenger.boxes.isEmpty(), qPrintable(typed));
        QVERIFY(w->isVisible());
        QCOMPARE(w->model()->progress().patient, joao);
        QCOMPARE(shownStages(*w->model()), (QStringList{"PRE-TX", "FINAL"}));
        // It says which name it took the typed one for.
        auto* foundAs = w->findChild<QLabel*>(QStringLiteral("progressFoundAs"));
        QVERIFY(foundAs->isVisibleTo(w));
        QVERIFY2(foundAs->text().contains(joao) && foundAs->text().contains(typed), qPrintable(foundAs->text()));
        w->close();
    }
    // Typed as saved, there is nothing to say.
    ProgressWindow* w = openProgress(f, joao);
    QVERIFY(!w->findChild<QLabel*>(QStringLiteral("progressFoundAs"))->isVisibleTo(w));
    w->close();

    // A name that only holds the typed one is another patient.
    openProgress(f, QStringLiteral("JOAO"));
    QCOMPARE(f.messenger.last().text(), QStringLiteral("JOAO has no Tweed analysis saved."));
    // Found, but with one stage: named as it is saved.
    openProgress(f, QStringLiteral("maria"));
    QCOMPARE(f.messenger.last().text(), QStringLiteral("MARIA has one Tweed stage saved; the progress needs two or more."));
    // Two patients whose names read alike: neither is taken for the other.
    writeStage(f, QStringLiteral("Jo\u00e3o Silva"), Stage::PreTx, "30.0");
    writeStage(f, QStringLiteral("Jo\u00e3o Silva"), Stage::PostTx, "29.0");
    f.messenger.clear();
    openProgress(f, QStringLiteral("JOAO SILVA"));
    QCOMPARE(f.messenger.boxes.size(), 1);
    QVERIFY2(f.messenger.last().text().contains(joao) && f.messenger.last().text().contains(QStringLiteral("Jo\u00e3o Silva")),
             qPrintable(f.messenger.last().text()));
    QVERIFY(!f.main()->progressWindow()->isVisible());
}

void ProgressWindowTest::reportNamesThePatient()
{
    RecordingViewer viewer;
    AppFixture f("Button3", &viewer);
    const QString joao = QStringLiteral("JO\u00c3O SILVA");
    writeStage(f, joao, Stage::PreTx, "31.0");
    writeStage(f, joao, Stage::Final, "28.0");
    ProgressWindow* w = openProgress(f, joao);
    w->findChild<QPushButton*>(QStringLiteral("progressPrint"))->click();
    // Titled and offered as a PDF as the export names its report.
    QCOMPARE(viewer.titles, QStringList{joao + QStringLiteral(" \u2014 Treatment Progress")});
    QCOMPARE(viewer.pdfNames, QStringList{joao + QStringLiteral(" - Treatment Progress.pdf")});
}

QTEST_MAIN(ProgressWindowTest)
#include "tst_progresswindow.moc"
