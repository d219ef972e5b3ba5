#include "app/mainwindow.h"
#include "entry/entryfield.h"
#include "patients/patientindex.h"
#include "patients/patientswindow.h"
#include "progress/progresswindow.h"
#include "support/appfixture.h"
#include "support/pdftext.h"
#include "tweed/tweedfile.h"
#include "tweed/tweedtab.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QHeaderView>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace vel;
using namespace vel::test;

namespace {

const char* const kCase[] = {"25.0", "62.0", "95.0", "10.0", "83.0", "79.5", "2.0", "72.0", "15.0", "12.0",
                             "110.0", "75.0", "30.5", "27.0", "15.0", "14.0", "-2.0", "-1.5", "20.0", "18.0"};

QString writeStage(const AppFixture& f, const QString& patient, Stage stage, const char* fma, const char* afh = "110.0",
                   const char* sna = "83.0")
{
    TweedRecord r;
    r.patient = patient;
    r.age = QStringLiteral("12");
    for (int i = 0; i < 20; ++i)
        r.entries[i] = QLatin1String(kCase[i]);
    r.entries[0] = QLatin1String(fma);
    r.entries[4] = QLatin1String(sna);
    r.entries[10] = QLatin1String(afh);
    const QString path = f.analyses(patient + stageSuffix(stage));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(r.toBytes()) != TweedRecord::kSize)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

}  // namespace

class ProgressWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowShowsWhatOpenShows();
    void progressNeedsTwoStages();
    void numbersAFileCanHold();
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

QTEST_MAIN(ProgressWindowTest)
#include "tst_progresswindow.moc"
