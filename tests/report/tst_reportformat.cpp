/*
 * Tests the report definition format and its rendering: parsing of the XML layouts, the errors a
 * damaged file gives with its file, line and offending text, and the PDFs renderReportToPdf writes
 * for hand-built and shipped layouts. Rendered PDFs are read back through pdfPages (text per
 * page), pdfWords (words with their boxes in millimetres) and pdfImage (a raster of one page),
 * which need the poppler tools checked in initTestCase. Parameter sets imitate what each tab hands
 * over, each value unlike the others so that a match on the page points to its source. The last
 * tests write Tweed stage files to disk, compare them with compareStages, and check the progress
 * report and the plot layout built from that comparison.
 */
#include "report/reportdefinition.h"
#include "common/fileio.h"
#include "report/plotpainter.h"
#include "report/reportrenderer.h"
#include "progress/progressreport.h"
#include "support/pdftext.h"
#include "tweed/tweedfile.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <sys/stat.h>

using namespace vel;

namespace {

const QString kShipped = QStringLiteral(VELMORA_DATA_DIR) + QString::fromUtf8("/An\xc3\xa1lises.rav");
const QString kOr = QStringLiteral("\r\r\r\ror\r\r");

// One page of a one-report file; the page's items start on line 4.
QByteArray onePage(const QString& items, const QString& reportAttributes = QString())
{
    return QStringLiteral("<reports>\n<report name=\"r\"%1>\n<page>\n%2\n</page>\n</report>\n</reports>\n")
        .arg(reportAttributes, items)
        .toUtf8();
}

Report parseOne(const QByteArray& xml)
{
    // The source name given is the one errors would quote; the dereference needs a report "r",
    // which every caller's XML defines.
    const ReportDefinitions d = ReportDefinitions::parse(xml, QStringLiteral("fixture.rav"));
    return *d.find(QStringLiteral("r"));
}

// Reads the shipped file anew on each call; load throws ReportError when it is missing or damaged.
ReportDefinitions shipped()
{
    return ReportDefinitions::load(kShipped);
}

using vel::test::pdfImage;
using vel::test::pdfPages;
using vel::test::pdfWords;
using Word = vel::test::PdfWord;

// Whether the page shows the parameter's text: every line of it, and a
// captioned line ("Caption:  value") as its caption followed on the same line
// by its value, however far the layout sets them apart.
bool shows(const QString& page, const QString& text)
{
    // A value "Upper Lip:  15.0" is simplified to "Upper Lip: 15.0", split at its first ": ", and
    // sought as "Upper Lip", an optional colon, one or more spaces, "15.0"; the anchors at spaces
    // or line ends keep "15.0" from matching inside "115.0".
    QString t = text;
    // Both \r and \n end a line, since report texts break lines with \r.
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& raw : t.split(QLatin1Char('\n'))) {
        const QString line = raw.simplified();
        // Lines that are blank after simplifying, such as the runs of breaks in kOr, demand
        // nothing.
        if (line.isEmpty())
            continue;
        const qsizetype sep = line.indexOf(QLatin1String(": "));
        const QString pattern = sep < 0 ? QRegularExpression::escape(line)
                                        : QRegularExpression::escape(line.left(sep)) + QStringLiteral(":? +")
                                              + QRegularExpression::escape(line.mid(sep + 2));
        // MultilineOption lets ^ and $ match at every line of the extracted page, so a line of the
        // value may sit at the start or end of any page line.
        const QRegularExpression re(QStringLiteral("(^| )") + pattern + QStringLiteral("( |$)"),
                                    QRegularExpression::MultilineOption);
        if (!re.match(page).hasMatch())
            return false;
    }
    return true;
}

using Texts = QList<QPair<QString, QString>>;

// Inserts the pairs in the order given.
ReportParameters toParameters(const Texts& texts)
{
    ReportParameters p;
    for (const auto& [name, text] : texts)
        p.insert(name, text);
    return p;
}

const QString kPatient = QStringLiteral("Patient:  Ana Souza  -  PRE-TX");

// Every line the Tweed print hands over for the analysis page, each value
// different from all the others.
Texts tweedAnalysis()
{
    const QString deg = QString::fromUtf8("\xc2\xb0");
    return {
        {"nome", kPatient},
        {"idade", "Age:  12 years old"},
        {"genero", "Gender:  Female"},
        {"fma", "FMA (22" + deg + " to 28" + deg + "):  25.1" + deg},
        {"fmia", "FMIA (65" + deg + " to 68" + deg + "):  62.2" + deg},
        {"impa", "IMPA (88" + deg + " to 94" + deg + "):  95.3" + deg},
        {"ploc", "Occ Plane (8" + deg + " to 12" + deg + "):  10.4" + deg},
        {"sna", "SNA ( 80" + deg + " to 84" + deg + "):  83.5" + deg},
        {"snb", "SNB (78" + deg + " to 82" + deg + "):  79.6" + deg},
        {"anb", "ANB ( 1" + deg + " to 5" + deg + "):  3.9" + deg},
        {"aobo", "AO - BO ( 0 to 4 mm):  2.8mm"},
        {"angz", "Z Angle ( 70" + deg + " to 80" + deg + "):  72.7" + deg},
        {"ls", "Upper Lip:  15.1"},
        {"qt", "Total Chin:  12.2"},
        {"afa", "AFH:  110.3"},
        {"afp", "PFH:  75.4"},
        {"afpafa", "PFH / AFH ( 65% to 75%):  69%"},
        {"horn", "Orthodontic Treatment"},
        {"ifma", "FMA:  101"},
        {"ianb", "ANB:  102"},
        {"iangz", "Z Angle:  103"},
        {"iploc", "Occ Plane:  104"},
        {"isnb", "SNB:  105"},
        {"iif", "PFH/AFH:  106"},
        {"isub1", "C F Difficulty Total:  107"},
        {"idma", "Ant Tooth Arch Disc:  22.5"},
        {"idc", "Headfilm Disc:  6.6"},
        {"imtm", "Soft Tissue Mod:  0.7"},
        {"idmm", "Mid Tooth Arch Disc:  3.8"},
        {"ispee", "C. Spee:  3.9"},
        {"icorr", "Molar Correction:  4.1"},
        {"idmp", "Post Area Total Disc:  27.2"},
        {"isub2", "S A Difficulty Total:  65.3"},
        {"itot", "Difficulty Index:  75.5"},
        {"aer", "RS:  30.1"},
        {"aep", "AS:  27.2"},
        {"adm", "Tooth Arch Disc:  -3.3"},
        {"adc", "Headfilm Disc:  -6.4"},
        {"amtm", "Soft Tissue Mod:  0.5"},
        {"adisc", "Surplus/Deficit:  -9.6"},
        {"mer", "RS:  20.7"},
        {"mep", "AS:  18.8"},
        {"mdm", "Tooth Arch Disc:  -2.9"},
        {"spee", "C. Spee:  -1.1"},
        {"corr", "Molar Correction:  -2.2"},
        {"mdisc", "Surplus/Deficit:  -5.3"},
        {"per", "RS:  15.4"},
        {"pep", "AS:  14.5"},
        {"pdm", "Tooth Arch Disc:  -1.6"},
        {"cres", "Estim Increase:  2.7"},
        {"pdisc", "Surplus/Deficit:  1.8"},
        {"total", "Total Surplus/Deficit:  -14.9"},
        {"dcfma", "FMA:  24.1"},
        {"dcfmia", "FMIA:  65.2"},
        {"dcimpa", "IMPA:  90.3"},
        {"dcdc", "Headfilm Disc:  -6.8"},
        {"dif", "DIFFICULTY INDEX  MODERATE: 75.5"},
    };
}

// The suggested diagnosis: two midarch and three skeletal alternatives, the
// longest texts the guidance writes.
Texts tweedDiagnosis()
{
    return {
        {"discantinfo", "Anterior Surplus/Deficit"},
        {"discant", "Extract:"},
        {"discmedinfo", "Midarch Surplus/Deficit"},
        {"discmed", "Non-Extraction" + kOr + "Extract:"},
        {"discposinfo", "Posterior Surplus/Deficit"},
        {"discpos", "Await full development of the\rthird molars"},
        {"desarminfo", "Skeletal Disharmony"},
        {"desarm", "Extractions and Intrusive\rdirectional force treatment" + kOr
                       + "Bite plates, U and D elastics and\rother extrusive directional forces.\rSurgery and Orthodontics"
                       + kOr + "Can be compensated by tooth\rpositioning"},
    };
}

// The cross groups in chart order, by the names of their four marks.
const QList<QStringList> kCrossMarks = {
    {"a1", "a2", "a3", "a4"},     {"m1", "m2", "m3", "m4"},     {"m5", "m6", "m7", "m8"},
    {"p1", "p2", "p3", "p4"},     {"d1", "d2", "d3", "d4"},     {"d5", "d6", "d7", "d8"},
    {"d9", "d10", "d11", "d12"}, {"d13", "d14", "d15", "d16"},
};

// A mark no other text on the page contains.
QString markText(int group, int quadrant) { return QStringLiteral("G%1Q%2").arg(group + 1).arg(quadrant + 1); }

// Bolton parameters: widths such as s3 = "8.03" and i3 = "7.03", the zero padding keeping every
// width distinct from every other value.
Texts bolton()
{
    Texts t{{"nome", "Patient:  Ana Souza"}};
    for (int i = 1; i <= 12; ++i) {
        t.append({QStringLiteral("s%1").arg(i), QStringLiteral("8.%1").arg(i, 2, 10, QLatin1Char('0'))});
        t.append({QStringLiteral("i%1").arg(i), QStringLiteral("7.%1").arg(i, 2, 10, QLatin1Char('0'))});
    }
    // Totals, searches, remainders and diagnoses for both the 12 and the 6 groups named in the
    // keys, each a distinct text.
    t += Texts{
        {"rs12", "95.4"},           {"rs6", "45.7"},           {"ri12", "87.0"},           {"ri6", "36.1"},
        {"busca12", "+ 91.3 :"},    {"busca6", "- 77.2 :"},    {"busca12res", "95.5"},     {"busca6res", "36.2"},
        {"infobusca12res", "Max 12"}, {"infobusca6res", "Mnd 06"}, {"res12info", "Exc Max"}, {"res6info", "Exc Mnd"},
        {"tab12res", "95.3"},       {"tab6res", "46.8"},       {"res12", "0.2"},           {"res6", "-1.3"},
        {"contai12", "87.1"},       {"contas12", "95.6"},      {"contai6", "36.3"},        {"contas6", "45.8"},
        {"contatotal12", "91.1 %"}, {"contatotal6", "79.2 %"},
        {"diag12", "Sum of mesiodistal diameters\r\r654321 | 123456\r\rExcessive maxillary\rdiscrepancy of 0.2mm"},
        {"diag6", "Sum of mesiodistal diameters\r\r   321 | 123   \r\rExcessive mandibular\rdiscrepancy of 1.3mm"},
    };
    return t;
}

// A memo of numbered lines, each ended by a break as the tabs hand it over.
QString memo(int lines)
{
    QString text;
    for (int i = 1; i <= lines; ++i)
        text += QStringLiteral("Line %1 of the notes: archwire changed, elastics checked.\r").arg(i, 3, 10, QLatin1Char('0'));
    return text;
}

QByteArray renderShipped(const QString& name, const ReportParameters& params, int lastPage)
{
    // qFatal ends the whole run, not only the current test, when the shipped file lacks the
    // report; the file's folder is passed so pictures named relative to it are found.
    const ReportDefinitions d = shipped();
    const Report* report = d.find(name);
    if (!report)
        qFatal("no %s in the shipped file", qPrintable(name));
    return renderReportToPdf(*report, params, lastPage, d.baseDir());
}

// The darkest grey in a square of `radius` pixels around a point in mm.
int darkest(const QImage& image, QPointF mm, int dpi, int radius = 2)
{
    // Millimetres to pixels: 50 mm at 100 dpi gives 50 · 100 / 25.4 ≈ 196.9, rounded to 197; the
    // square spans 2 · radius + 1 pixels each way, and 255 means all white.
    const QPoint c = (mm * dpi / 25.4).toPoint();
    int dark = 255;
    for (int y = c.y() - radius; y <= c.y() + radius; ++y) {
        for (int x = c.x() - radius; x <= c.x() + radius; ++x)
            dark = std::min(dark, qGray(image.pixel(x, y)));
    }
    return dark;
}

// MARIA SILVA's analysis at one stage, each entry given by its place; a
// stage that fails its checks has an AFH of 0.
TweedRecord mariasStage(const std::function<QString(int)>& entry, bool failing)
{
    TweedRecord r;
    r.patient = QStringLiteral("MARIA SILVA");
    r.age = QStringLiteral("12");
    // entry(i) supplies the text for each of the kTweedEntryCount positions.
    for (int i = 0; i < int(kTweedEntryCount); ++i)
        r.entries[i] = entry(i);
    // Position 10 is the entry a failing stage zeroes.
    if (failing)
        r.entries[10] = QStringLiteral("0.0");
    return r;
}

// A patient's Tweed file for one stage, written where the progress window
// looks for it and read back as that window reads it; nothing when the file
// could not be written whole.
std::optional<ProgressStage> writtenStage(const QTemporaryDir& dir, const TweedRecord& record, Stage stage)
{
    const QString path = dir.filePath(record.patient + stageSuffix(stage));
    QFile f(path);
    // A short write counts as failure: the record must come out as exactly TweedRecord::kSize
    // bytes.
    if (!f.open(QIODevice::WriteOnly) || f.write(record.toBytes()) != TweedRecord::kSize)
        return std::nullopt;
    // Closed before reading back, so the bytes are on disk when readProgressStage opens the path.
    f.close();
    return readProgressStage(path);
}

// The progress report printed from a comparison, with the parameters it was
// given. VELMORA_KEEP_PDF=FILE keeps the page to look at.
QByteArray progressPdf(const TweedProgress& progress, ReportParameters& params)
{
    // params is filled here, so the caller can check every parameter that reached the page.
    for (const auto& [name, text] : progressReportParameters(progress))
        params.insert(name, text);
    // report5 is rendered with a last page of 1.
    const QByteArray pdf = renderShipped(QStringLiteral("report5"), params, 1);
    if (qEnvironmentVariableIsSet("VELMORA_KEEP_PDF")) {
        QFile keep(QString::fromLocal8Bit(qgetenv("VELMORA_KEEP_PDF")));
        if (keep.open(QIODevice::WriteOnly))
            keep.write(pdf);
    }
    return pdf;
}

// The first word that leaves the landscape page's margins or lies over
// another, described; empty when every word keeps its place.
QString misplacedWord(const QList<Word>& words)
{
    for (qsizetype i = 0; i < words.size(); ++i) {
        const Word& w = words[i];
        // The margins box runs from 11.5 to 285.5 mm across and from 5.5 to 207 mm down the 297 by
        // 210 mm page.
        if (!QRectF(11.5, 5.5, 274, 201.5).contains(w.box))
            return QStringLiteral("\"%1\" outside the margins").arg(w.text);
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            // The other box shrinks by 0.15 mm on each side, so words that merely touch do not
            // count; pages are not compared, so this suits one-page PDFs.
            if (words[j].box.adjusted(0.15, 0.15, -0.15, -0.15).intersects(w.box))
                return QStringLiteral("\"%1\" over \"%2\"").arg(w.text, words[j].text);
        }
    }
    return {};
}

}  // namespace

class ReportFormatTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void readsEveryElement();
    void damagedFile_data();
    void damagedFile();
    void loadNamesTheFile();
    void picturesThatAreNoFilesAreLeftOut();

    void textTransforms_data();
    void textTransforms();
    void flowRunsOverPagesLosingNothing();
    void flowStopsAtItsText();

    void shippedReportsPrintEveryParameter_data();
    void shippedReportsPrintEveryParameter();
    void lastPageLimitsThePages_data();
    void lastPageLimitsThePages();
    void chartsFollowTheirCrosses();
    void artworkOnEveryPage();
    void unknownReportFindsNothing();
    void progressReportOnOnePage_data();
    void progressReportOnOnePage();
    void plotDashesAcrossAStageWithoutValue();
    void plotKeepsEveryPanelWhateverItsValues();
    void plotOfEveryRowReads_data();
    void plotOfEveryRowReads();
    void progressReportCutsLongTexts();
};

void ReportFormatTest::initTestCase()
{
    // Both tools must be on the search path; a failure here stops the run before any PDF is read,
    // with a hint of what to install.
    for (const char* tool : {"pdftotext", "pdftoppm"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                 "poppler-utils is missing: run scripts/setup");
}

// One page naming every element and most attributes; defaults are checked on the item that omits
// them.
void ReportFormatTest::readsEveryElement()
{
    // The comment is skipped rather than counted, so the six elements give six items.
    const Report r = parseOne(onePage(
        "<!-- a comment is allowed anywhere -->\n"
        "<text param=\"nome\" x=\"15\" y=\"20.5\" w=\"180\" h=\"6\" size=\"12\" bold=\"true\" italic=\"true\""
        " align=\"right\" valign=\"middle\" wrap=\"false\" cut=\"true\" color=\"#6b3e1f\" if=\"cruzh1\"/>\n"
        "<text value=\"Page {page}\" paragraph=\"3\" split=\":  \" part=\"after\" x=\"1\" y=\"2\" w=\"3\" h=\"4\""
        " font=\"DejaVu Serif\"/>\n"
        "<line x=\"15\" y=\"31\" x2=\"195\" y2=\"31.5\" width=\"0.6\"/>\n"
        "<rect x=\"1\" y=\"2\" w=\"3\" h=\"4\" width=\"0\" fill=\"#f3ece3\"/>\n"
        "<image src=\":/velmora.svg\" x=\"15\" y=\"10\" w=\"18\" h=\"18\"/>\n"
        "<flow param=\"memo1\" x=\"15\" y=\"47\" w=\"180\" h=\"231\" continue-y=\"40\"/>",
        " width=\"297\" height=\"210\" font=\"TeX Gyre Heros\""));

    QCOMPARE(r.name, QStringLiteral("r"));
    QCOMPARE(r.pageWidth, 297.0);
    QCOMPARE(r.pageHeight, 210.0);
    QCOMPARE(r.pages.size(), 1);
    const QList<ReportItem>& items = r.pages.first().items;
    QCOMPARE(items.size(), 6);

    const ReportItem& text = items[0];
    QCOMPARE(text.kind, ReportItem::Kind::Text);
    QCOMPARE(QList<double>({text.x, text.y, text.w, text.h}), QList<double>({15, 20.5, 180, 6}));
    QCOMPARE(text.param, QStringLiteral("nome"));
    QCOMPARE(text.size, 12.0);
    QVERIFY(text.bold && text.italic && !text.wrap && text.cut);
    QCOMPARE(text.align, ReportItem::Align::Right);
    QCOMPARE(text.valign, ReportItem::VAlign::Middle);
    QCOMPARE(text.color, QStringLiteral("#6b3e1f"));
    QCOMPARE(text.showIf, QStringLiteral("cruzh1"));
    QCOMPARE(text.font, QStringLiteral("TeX Gyre Heros"));  // the report's font

    const ReportItem& literal = items[1];
    QCOMPARE(literal.value, QStringLiteral("Page {page}"));
    QCOMPARE(literal.paragraph, 3);
    QCOMPARE(literal.split, QStringLiteral(":  "));
    QCOMPARE(literal.part, ReportItem::Part::After);
    QCOMPARE(literal.font, QStringLiteral("DejaVu Serif"));  // its own
    QCOMPARE(literal.align, ReportItem::Align::Left);           // defaults
    QCOMPARE(literal.size, 10.0);
    QVERIFY(literal.wrap && !literal.cut);

    const ReportItem& line = items[2];
    QCOMPARE(line.kind, ReportItem::Kind::Line);
    QCOMPARE(QList<double>({line.x, line.y, line.x2, line.y2, line.width}), QList<double>({15, 31, 195, 31.5, 0.6}));
    QCOMPARE(items[3].kind, ReportItem::Kind::Rect);
    QCOMPARE(items[3].width, 0.0);
    QCOMPARE(items[3].fill, QStringLiteral("#f3ece3"));
    QCOMPARE(items[4].kind, ReportItem::Kind::Image);
    QCOMPARE(items[4].src, QStringLiteral(":/velmora.svg"));

    const ReportItem& flow = items[5];
    QCOMPARE(flow.kind, ReportItem::Kind::Flow);
    QCOMPARE(flow.continueY, 40.0);
    QCOMPARE(flow.continueH, 231.0);  // defaults to the first page's height
    // Compared by address: flow() points at the item held in items, not at a copy.
    QCOMPARE(r.pages.first().flow(), &flow);
}

void ReportFormatTest::damagedFile_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("says");

    QTest::newRow("empty") << QByteArray() << 1 << "empty";
    QTest::newRow("blank") << QByteArray("\n  \n") << 1 << "empty";
    QTest::newRow("not XML") << QByteArray("<reports>\n<report name=\"r\">\n<page>\n</report>\n") << 4 << "XML";
    QTest::newRow("plain text") << QByteArray("report1 = tweed\n") << 1 << "XML";
    QTest::newRow("wrong root") << QByteArray("<?xml version=\"1.0\"?>\n<layouts/>\n") << 2 << "<reports>";
    QTest::newRow("unknown element") << onePage("<text value=\"a\" x=\"1\" y=\"1\" w=\"1\" h=\"1\"/>\n<circle/>") << 5
                                     << "<circle>";
    QTest::newRow("unknown attribute") << onePage("<text value=\"a\" x=\"1\" y=\"1\" w=\"1\" h=\"1\" colour=\"red\"/>")
                                       << 4 << "colour";
    // A decimal comma is no number; the message quotes it as written.
    QTest::newRow("bad number") << onePage("<line x=\"12,5\" y=\"1\" x2=\"2\" y2=\"1\"/>") << 4 << "12,5";
    QTest::newRow("negative size") << onePage("<rect x=\"1\" y=\"1\" w=\"-3\" h=\"1\"/>") << 4 << "w=";
    QTest::newRow("font too large") << onePage("<text value=\"a\" size=\"1e9\" x=\"1\" y=\"1\" w=\"1\" h=\"1\"/>") << 4
                                    << "size=";
    QTest::newRow("fractional paragraph") << onePage("<text param=\"a\" paragraph=\"1.5\" x=\"1\" y=\"1\" w=\"1\" h=\"1\"/>")
                                          << 4 << "whole";
    // The leading newline moves the line to 5, and the message names the missing attribute.
    QTest::newRow("missing attribute") << onePage("\n<line x=\"1\" y=\"1\" x2=\"2\"/>") << 5 << "y2";
    QTest::newRow("tag over lines") << onePage("<line x=\"1\"\n y=\"1\"\n x2=\"2\" y2=\"a\"/>") << 4 << "\"a\"";
    QTest::newRow("after non-ASCII text")
        << onePage(QString::fromUtf8("<text value=\"An\xc3\xa1lises \xc2\xb0\" x=\"1\" y=\"1\" w=\"1\" h=\"1\"/>\n"
                                     "<text value=\"b\" x=\"1\" y=\"1\" w=\"-1\" h=\"1\"/>"))
        << 5 << "w=";
    QTest::newRow("plot with a typo") << onePage("<plot param=\"plot\" x=\"1\" y=\"1\" w=\"9\" h=\"9\" size=\"7\"/>")
                                      << 4 << "size";
    QTest::newRow("plot without its data") << onePage("<plot x=\"1\" y=\"1\" w=\"9\" h=\"9\"/>") << 4 << "param";
    QTest::newRow("text without source") << onePage("<text x=\"1\" y=\"1\" w=\"1\" h=\"1\"/>") << 4 << "param";
    QTest::newRow("text with two sources") << onePage("<text param=\"a\" value=\"b\" x=\"1\" y=\"1\" w=\"1\" h=\"1\"/>")
                                           << 4 << "param";
    QTest::newRow("split without part") << onePage("<text param=\"a\" split=\":\" x=\"1\" y=\"1\" w=\"1\" h=\"1\"/>") << 4
                                        << "part";
    QTest::newRow("bad choice") << onePage("<text param=\"a\" align=\"middle\" x=\"1\" y=\"1\" w=\"1\" h=\"1\"/>") << 4
                                << "middle";
    QTest::newRow("bad flag") << onePage("<text param=\"a\" bold=\"yes\" x=\"1\" y=\"1\" w=\"1\" h=\"1\"/>") << 4 << "yes";
    QTest::newRow("bad colour") << onePage("<line x=\"1\" y=\"1\" x2=\"2\" y2=\"1\" color=\"#12345\"/>") << 4 << "#12345";
    QTest::newRow("stray text") << onePage("Velmora") << 4 << "Velmora";
    // Non-breaking spaces are no blanks to XML: shown by their code, not as nothing.
    QTest::newRow("non-breaking spaces") << onePage("\xc2\xa0\xc2\xa0") << 4 << "\"<U+00A0><U+00A0>\"";
    QTest::newRow("a word between non-breaking spaces") << onePage("  \xc2\xa0page\xc2\xa0 ") << 4 << "\"<U+00A0>page<U+00A0>\"";
    QTest::newRow("two flows") << onePage("<flow param=\"a\" x=\"1\" y=\"1\" w=\"1\" h=\"1\"/>\n"
                                          "<flow param=\"b\" x=\"1\" y=\"1\" w=\"1\" h=\"1\"/>")
                               << 5 << "one <flow>";
    // A report without pages is reported on the line of its own tag.
    QTest::newRow("report without pages") << QByteArray("<reports>\n<report name=\"r\">\n</report>\n</reports>") << 2
                                          << "no <page>";
    QTest::newRow("duplicate name") << QByteArray("<reports>\n<report name=\"r\"><page/></report>\n\n"
                                                  "<report name=\"r\"><page/></report>\n</reports>")
                                    << 4 << "\"r\"";
}

void ReportFormatTest::damagedFile()
{
    // parse must throw ReportError; the error keeps the full path in file(), but its text begins
    // with the file name alone, as "Layouts.rav, line N: ".
    QFETCH(QByteArray, xml);
    QFETCH(int, line);
    QFETCH(QString, says);
    try {
        ReportDefinitions::parse(xml, QStringLiteral("/somewhere/Layouts.rav"));
        QFAIL("no error");
    } catch (const ReportError& e) {
        QCOMPARE(e.file(), QStringLiteral("/somewhere/Layouts.rav"));
        QCOMPARE(e.line(), line);
        QVERIFY2(e.text().startsWith(QStringLiteral("Layouts.rav, line %1: ").arg(line)), qPrintable(e.text()));
        QVERIFY2(e.text().contains(says), qPrintable(e.text()));
    }
}

void ReportFormatTest::loadNamesTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf8("An\xc3\xa1lises.rav"));
    QVERIFY_THROWS_EXCEPTION(ReportError, ReportDefinitions::load(path));

    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<reports>\n<report name=\"r\">\n<page><text/></page>\n</report>\n</reports>\n");
    file.close();
    try {
        ReportDefinitions::load(path);
        QFAIL("no error");
    } catch (const ReportError& e) {
        QCOMPARE(e.file(), path);
        QVERIFY2(e.text().startsWith(QString::fromUtf8("An\xc3\xa1lises.rav, line 3: ")), qPrintable(e.text()));
    }

    const ReportDefinitions d = shipped();
    QCOMPARE(d.names(), QStringList({"report1", "report2", "report3", "report4", "report5"}));
    QCOMPARE(d.baseDir(), QStringLiteral(VELMORA_DATA_DIR));
}

// A picture beside the layouts that is a pipe, a folder or absurdly large is
// left out (its place empty) and never waited on; the text still prints.
void ReportFormatTest::picturesThatAreNoFilesAreLeftOut()
{
    QTemporaryDir dir;
    // mkfifo makes a named pipe, which blocks a reader while no writer has it open.
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.png"))).constData(), 0600) == 0);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.svg")));
    QFile huge(dir.filePath(QStringLiteral("huge.png")));
    // One byte over readCap::kImage, the limit the picture must exceed.
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(readCap::kImage + 1));
    huge.close();
    const ReportDefinitions d = ReportDefinitions::parse(
        onePage("<image src=\"pipe.png\" x=\"1\" y=\"1\" w=\"10\" h=\"10\"/>\n"
                "<image src=\"folder.svg\" x=\"1\" y=\"20\" w=\"10\" h=\"10\"/>\n"
                "<image src=\"huge.png\" x=\"1\" y=\"40\" w=\"10\" h=\"10\"/>\n"
                "<text param=\"nome\" x=\"20\" y=\"60\" w=\"100\" h=\"8\"/>"),
        dir.filePath(QStringLiteral("Layouts.rav")));
    // The layout's path given to parse makes d.baseDir() the temporary folder holding the three
    // entries.
    const QStringList pages = pdfPages(renderReportToPdf(*d.find(QStringLiteral("r")), {{"nome", "Patient:  ANA"}}, 1,
                                                         d.baseDir()));
    QCOMPARE(pages.size(), 1);
    // Either spacing is accepted, as the text extraction may keep or collapse the two spaces after
    // the colon.
    QVERIFY(pages[0].contains(QStringLiteral("Patient: ANA")) || pages[0].contains(QStringLiteral("Patient:  ANA")));
}

void ReportFormatTest::textTransforms_data()
{
    // Each row: the item's attributes, the text of parameter p, what must show before END and a
    // text that must not; an empty "hidden" checks nothing.
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("value");  // of the parameter "p"
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("hidden");

    const QString alternatives = "Non-Extraction" + kOr + "Surgery and Orthodontics";
    // Whole parameter: the breaks of kOr put each alternative and the "or" on lines of their own.
    QTest::newRow("whole") << "param=\"p\"" << alternatives << "Non-Extraction\nor\nSurgery and Orthodontics" << "";
    // Runs of breaks separate paragraphs: the two alternatives and the "or" between them are
    // paragraphs 1, 2 and 3, so paragraph 5 does not exist and nothing prints.
    QTest::newRow("first paragraph") << "param=\"p\" paragraph=\"1\"" << alternatives << "Non-Extraction"
                                     << "Surgery";
    QTest::newRow("between") << "param=\"p\" paragraph=\"2\"" << alternatives << "or" << "Extraction";
    QTest::newRow("third paragraph") << "param=\"p\" paragraph=\"3\"" << alternatives << "Surgery and Orthodontics"
                                     << "Extraction";
    QTest::newRow("no such paragraph") << "param=\"p\" paragraph=\"5\"" << alternatives << "" << "Extraction";
    // split cuts at the separator, part picks the side.
    QTest::newRow("caption") << "param=\"p\" split=\":  \" part=\"before\"" << "Upper Lip:  15.0" << "Upper Lip"
                             << "15.0";
    QTest::newRow("value") << "param=\"p\" split=\":  \" part=\"after\"" << "Upper Lip:  15.0" << "15.0" << "Lip";
    // Only the first separator counts; "A:  B" prints whole after it.
    QTest::newRow("value keeps later separators")
        << "param=\"p\" split=\":  \" part=\"after\"" << "Patient:  A:  B" << "A: B" << "Patient";
    // No separator in the text: all of it counts as before, nothing as after.
    QTest::newRow("no caption: all of it before") << "param=\"p\" split=\":  \" part=\"before\"" << "Balanced Face"
                                                  << "Balanced Face" << "";
    QTest::newRow("no caption: nothing after") << "param=\"p\" split=\":  \" part=\"after\"" << "Balanced Face" << ""
                                               << "Balanced";
    // \r, \r\n and \n each make one break; "first second" must not appear as one line.
    QTest::newRow("line breaks") << "param=\"p\"" << "first\rsecond\r\nthird\nfourth" << "first\nsecond\nthird\nfourth"
                                 << "first second";
    // {page} and {pages} are filled in only in value=; a parameter's own braces print as given.
    QTest::newRow("placeholders") << "value=\"Page {page} of {pages}\"" << "" << "Page 1 of 1" << "{page";
    QTest::newRow("parameter text is not a template") << "param=\"p\"" << "{page}" << "{page}" << "";
    // if= hides the item unless the named parameter is set; "q" is never given.
    QTest::newRow("condition unset") << "value=\"chart\" if=\"q\"" << "" << "" << "chart";
    QTest::newRow("condition set") << "value=\"chart\" if=\"p\"" << "____" << "chart" << "";
}

void ReportFormatTest::textTransforms()
{
    QFETCH(QString, attributes);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QFETCH(QString, hidden);
    // The item under test sits in a tall box above an END marker at y 200, so everything extracted
    // before END belongs to it.
    const Report r = parseOne(onePage("<text " + attributes + " x=\"20\" y=\"20\" w=\"150\" h=\"60\"/>\n"
                                      "<text value=\"END\" x=\"20\" y=\"200\" w=\"20\" h=\"5\"/>"));
    // No base folder is given; this layout has no pictures.
    const QStringList pages = pdfPages(renderReportToPdf(r, {{"p", value}}, 1));
    QCOMPARE(pages.size(), 1);
    QString text = pages.first();
    QVERIFY(text.contains(QLatin1String("END")));
    // Text from END on is dropped; trimmed so that an item printing nothing compares equal to an
    // empty string.
    text = text.left(text.indexOf(QLatin1String("END"))).trimmed();
    if (shown.isEmpty())
        QCOMPARE(text, QString());
    else
        QVERIFY2(shows(text, shown), qPrintable(text));
    if (!hidden.isEmpty())
        QVERIFY2(!text.contains(hidden), qPrintable(text));
}

void ReportFormatTest::flowRunsOverPagesLosingNothing()
{
    // A box of ten lines or so, continued higher up on the following pages,
    // a second page after the flowing one, and a word longer than the box.
    const QByteArray xml = QStringLiteral("<reports>\n<report name=\"r\">\n<page>\n"
                                          "<text value=\"Sheet {page}/{pages}\" x=\"10\" y=\"5\" w=\"100\" h=\"5\"/>\n"
                                          "<flow param=\"m\" x=\"10\" y=\"100\" w=\"120\" h=\"45\" continue-y=\"20\" "
                                          "continue-h=\"45\"/>\n"
                                          "</page>\n<page>\n"
                                          "<text value=\"Sheet {page}/{pages}\" x=\"10\" y=\"5\" w=\"100\" h=\"5\"/>\n"
                                          "<text value=\"Closing page\" x=\"10\" y=\"20\" w=\"100\" h=\"5\"/>\n</page>\n</report>\n</reports>")
                               .toUtf8();
    const Report r = parseOne(xml);
    // Forty memo lines, a 300-letter word wider than the box, and a closing line; with lastPage 50
    // nothing cuts the flow short.
    const QString unbroken(300, QLatin1Char('W'));
    const ReportParameters params{{"m", memo(40) + unbroken + "\rAfter the long word.\r"}};

    const QStringList pages = pdfPages(renderReportToPdf(r, params, 50));
    QVERIFY2(pages.size() > 3, qPrintable(QString::number(pages.size())));
    // countReportPages must agree with the pages actually rendered.
    QCOMPARE(countReportPages(r, params, 50), pages.size());
    QVERIFY(pages.constLast().contains(QLatin1String("Closing page")));
    QString all;
    for (int i = 0; i < pages.size(); ++i) {
        QVERIFY(pages[i].contains(QStringLiteral("Sheet %1/%2").arg(i + 1).arg(pages.size())));
        all += pages[i] + "\n";
    }
    // Every line once, in order; the long word broken but complete.
    qsizetype at = 0;
    // Each line must be found after the previous one and nowhere after that.
    for (int i = 1; i <= 40; ++i) {
        const QString line = QStringLiteral("Line %1 of").arg(i, 3, 10, QLatin1Char('0'));
        const qsizetype found = all.indexOf(line, at);
        QVERIFY2(found >= 0, qPrintable(line));
        QCOMPARE(all.indexOf(line, found + 1), -1);
        at = found;
    }
    // No other text on these pages contains a capital W, so the count measures the long word
    // alone.
    QCOMPARE(all.count(QLatin1Char('W')), 300);
    QVERIFY(all.indexOf(QLatin1String("After the long word."), at) > all.lastIndexOf(QLatin1Char('W')));

    // The flow keeps to its box: low on the first page, higher up on the
    // following ones, never below either.
    const QList<Word> words = pdfWords(renderReportToPdf(r, params, 50));
    // Pages count from 1 and the loop stops before the closing page; the first page's flow starts
    // at y 100, later ones at continue-y 20, and words above 12 mm belong to the sheet number at y
    // 5.
    for (int page = 1; page < pages.size(); ++page) {
        const double top = page == 1 ? 100 : 20;
        double first = 1000, last = 0;
        for (const Word& w : words) {
            if (w.page == page && w.box.top() > 12) {  // below the sheet number
                first = std::min(first, w.box.top());
                last = std::max(last, w.box.bottom());
            }
        }
        QVERIFY2(qAbs(first - top) < 0.5, qPrintable(QStringLiteral("page %1 starts at %2 mm").arg(page).arg(first)));
        // Each flow page ends inside its 45 mm box, 0.1 mm allowed, and is filled to within 10 mm
        // of its bottom.
        QVERIFY2(last <= top + 45 + 0.1, qPrintable(QStringLiteral("page %1 ends at %2 mm").arg(page).arg(last)));
        QVERIFY2(last > top + 45 - 10, qPrintable(QStringLiteral("page %1 ends at %2 mm").arg(page).arg(last)));
    }

    // The last page to print cuts the flow short.
    QCOMPARE(pdfPages(renderReportToPdf(r, params, 2)).size(), 2);
    // lastPage 2 cuts the memo at two pages, and the count agrees.
    QCOMPARE(countReportPages(r, params, 2), 2);
}

void ReportFormatTest::flowStopsAtItsText()
{
    // Trailing line breaks (every memo line ends with one) start no page;
    // an empty memo still prints its one page with the patient on it.
    const Report r = parseOne(onePage("<text param=\"nome\" x=\"10\" y=\"5\" w=\"100\" h=\"5\"/>\n"
                                      "<flow param=\"m\" x=\"10\" y=\"20\" w=\"120\" h=\"30\"/>"));
    // Grows the memo one line at a time until a second page is needed, so fits ends as the most
    // lines one page holds; the cap of 100 ends the loop should the box never overflow.
    int fits = 0;
    while (fits < 100 && countReportPages(r, {{"m", memo(fits + 1)}}, 50) == 1)
        ++fits;
    QVERIFY(fits > 1 && fits < 100);
    // Eight more breaks after those lines still leave the memo on one page.
    QCOMPARE(countReportPages(r, {{"m", memo(fits) + "\r\r\r\r\r\r\r\r"}}, 50), 1);
    QCOMPARE(countReportPages(r, {{"m", memo(fits + 1)}}, 50), 2);

    // With no "m" at all the flow prints nothing, yet the page with the patient is still produced.
    const QStringList pages = pdfPages(renderReportToPdf(r, {{"nome", kPatient}}, 50));
    QCOMPARE(pages.size(), 1);
    QVERIFY(shows(pages.first(), kPatient));
}

void ReportFormatTest::shippedReportsPrintEveryParameter_data()
{
    // For each shipped report, the parameter sets each page must show in page order, and a
    // lastPage that lets every page print.
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("lastPage");
    QTest::addColumn<QList<Texts>>("pages");  // what each page must show

    QTest::newRow("report1") << "report1" << 2
                             << QList<Texts>{tweedAnalysis(), Texts{{"nome", kPatient}} + tweedDiagnosis()};
    QTest::newRow("report2") << "report2" << 1 << QList<Texts>{bolton()};
    for (const char* name : {"report3", "report4"}) {
        // A history entry as the tabs hand it over: a date, two breaks, the text, a rule of 145
        // dashes and a break.
        const Texts notes{{"nome", "Patient:  Ana Souza"},
                          {"memo1", "12/03/2024\r\rBands cemented on the first molars.\r" + QString(145, '-') + "\r"}};
        QTest::newRow(name) << name << 50 << QList<Texts>{notes};
    }
}

void ReportFormatTest::shippedReportsPrintEveryParameter()
{
    QFETCH(QString, report);
    QFETCH(int, lastPage);
    QFETCH(QList<Texts>, pages);
    ReportParameters params;
    // All pages' sets are merged into one parameter set, as a print hands them over.
    for (const Texts& page : pages)
        params.insert(toParameters(page));

    const QStringList printed = pdfPages(renderShipped(report, params, lastPage));
    QCOMPARE(printed.size(), pages.size());
    for (int p = 0; p < pages.size(); ++p) {
        for (const auto& [name, text] : pages[p])
            QVERIFY2(shows(printed[p], text), qPrintable(QStringLiteral("page %1 lacks %2").arg(p + 1).arg(name)));
        // The footer numbers count only the pages printed.
        QVERIFY(printed[p].contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size())));
    }
    // Every word on the paper inside the margins, none printed over another.
    const QList<Word> words = pdfWords(renderShipped(report, params, lastPage));
    for (qsizetype i = 0; i < words.size(); ++i) {
        const Word& w = words[i];
        // Portrait margins: 14.5 to 195.5 mm across, 9.5 to 290.5 mm down; overlap is checked on
        // the same page only, the other box shrunk by 0.2 mm on each side.
        QVERIFY2(QRectF(14.5, 9.5, 181, 281).contains(w.box), qPrintable(w.text));
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            const Word& other = words[j];
            if (other.page == w.page && other.box.adjusted(0.2, 0.2, -0.2, -0.2).intersects(w.box))
                QFAIL(qPrintable(QStringLiteral("\"%1\" over \"%2\"").arg(w.text, other.text)));
        }
    }
    // Nothing of the diagnosis leaks onto the analysis page.
    if (pages.size() == 2) {
        // Only report1 has two pages here; none of its diagnosis texts may show on page 1.
        for (const auto& [name, text] : tweedDiagnosis())
            QVERIFY2(!shows(printed[0], text), qPrintable(name));
    }
}

void ReportFormatTest::lastPageLimitsThePages_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<int>("lastPage");
    QTest::addColumn<int>("pages");  // 0: more than two
    QTest::addColumn<QString>("lastLine");  // of the memo that is printed

    // report1 prints its diagnosis page only when lastPage allows it: 1 gives one page although
    // every diagnosis parameter is set.
    QTest::newRow("report1 without diagnosis") << "report1" << "" << 1 << 1 << "";
    QTest::newRow("report1 with diagnosis") << "report1" << "" << 2 << 2 << "";
    QTest::newRow("report1 has two pages") << "report1" << "" << 50 << 2 << "";
    QTest::newRow("report2") << "report2" << "" << 1 << 1 << "";
    // For the memo reports, 5 lines fit one page; 200 lines need more than two pages unless
    // lastPage 2 cuts them.
    for (const QByteArray name : {"report3", "report4"}) {
        QTest::newRow((name + " short").constData()) << QString(name) << memo(5) << 50 << 1 << "Line 005";
        QTest::newRow((name + " long, cut").constData()) << QString(name) << memo(200) << 2 << 2 << "";
        QTest::newRow((name + " long").constData()) << QString(name) << memo(200) << 50 << 0 << "Line 200";
    }
}

void ReportFormatTest::lastPageLimitsThePages()
{
    QFETCH(QString, report);
    QFETCH(QString, memo);
    QFETCH(int, lastPage);
    QFETCH(int, pages);
    QFETCH(QString, lastLine);
    // Every report gets the same full set, analysis, diagnosis and a memo, so page counts depend
    // only on the layout and lastPage.
    ReportParameters params = toParameters(tweedAnalysis() + tweedDiagnosis());
    params.insert("memo1", memo);

    const QStringList printed = pdfPages(renderShipped(report, params, lastPage));
    if (pages > 0)
        QCOMPARE(printed.size(), pages);
    else
        QVERIFY(printed.size() > 2);
    QCOMPARE(countReportPages(*shipped().find(report), params, lastPage), printed.size());
    for (int p = 0; p < printed.size(); ++p) {
        QVERIFY2(shows(printed[p], kPatient), qPrintable(QStringLiteral("page %1").arg(p + 1)));
        QVERIFY(printed[p].contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(printed.size())));
    }
    if (!memo.isEmpty())
        QCOMPARE(printed.join('\n').contains(QLatin1String("Line 200")), lastLine == QLatin1String("Line 200"));
    if (!lastLine.isEmpty())
        QVERIFY(printed.constLast().contains(lastLine));
}

void ReportFormatTest::chartsFollowTheirCrosses()
{
    // Groups 1, 3, 5 and 7 are set as the program sets them; groups 2, 4, 6
    // and 8 carry marks without their cross, which must not show them.
    ReportParameters params = toParameters(Texts{{"nome", kPatient}} + tweedDiagnosis());
    // Groups of even index, 1, 3, 5 and 7 counting from one, get both cross parameters; every
    // group gets its four marks.
    for (int g = 0; g < kCrossMarks.size(); ++g) {
        if (g % 2 == 0) {
            params.insert(QStringLiteral("cruzh%1").arg(g + 1), "____");
            params.insert(QStringLiteral("cruzv%1").arg(g + 1), "||");
        }
        for (int q = 0; q < 4; ++q)
            params.insert(kCrossMarks[g][q], markText(g, q));
    }
    // Page 2 as text and as a 100 dpi raster.
    const QByteArray pdf = renderShipped("report1", params, 2);
    const QString page = pdfPages(pdf).value(1);
    constexpr int dpi = 100;
    const QImage image = pdfImage(pdf, 2, dpi);
    QVERIFY(!image.isNull());

    const ReportDefinitions defs = shipped();
    // The centre comes from the layout: a line gated on cruzhN with x equal to x2 gives the x, any
    // other such line gives the y; both must be found.
    const ReportPage& layout = defs.find("report1")->pages.at(1);
    for (int g = 0; g < kCrossMarks.size(); ++g) {
        const bool set = g % 2 == 0;
        // The two lines of the group's chart meet at its centre.
        const QString cross = QStringLiteral("cruzh%1").arg(g + 1);
        QPointF centre(-1, -1);
        for (const ReportItem& item : layout.items) {
            if (item.kind != ReportItem::Kind::Line || item.showIf != cross)
                continue;
            if (item.x == item.x2)
                centre.setX(item.x);
            else
                centre.setY(item.y);
        }
        QVERIFY2(centre.x() >= 0 && centre.y() >= 0, qPrintable(cross));
        const int dark = darkest(image, centre, dpi);
        // Ink darker than 100 where the cross prints, nothing darker than 230 where it does not.
        QVERIFY2(set ? dark < 100 : dark > 230, qPrintable(QStringLiteral("%1: %2").arg(cross).arg(dark)));

        // Marks print only with their cross, even though their parameters are set.
        for (int q = 0; q < 4; ++q)
            QCOMPARE(page.contains(markText(g, q)), set);
    }
    // The upper marks sit above the lower ones.
    const qsizetype upper = page.indexOf(markText(0, 1));
    QVERIFY(page.indexOf(markText(0, 0)) < upper && upper < page.indexOf(markText(0, 2)));
}

void ReportFormatTest::artworkOnEveryPage()
{
    // The artwork comes from the program's resources: a lost registration
    // would leave every header without it and say nothing.
    const ReportDefinitions d = shipped();
    const ReportParameters params = toParameters(tweedAnalysis() + tweedDiagnosis());
    constexpr int dpi = 60;
    // Every shipped report with lastPage 2; each layout page's first picture must leave ink near
    // its centre, darker than 200 within 6 pixels at 60 dpi.
    for (const QString& name : d.names()) {
        const Report* report = d.find(name);
        const QByteArray pdf = renderReportToPdf(*report, params, 2, d.baseDir());
        for (int p = 0; p < report->pages.size(); ++p) {
            const QImage image = pdfImage(pdf, p + 1, dpi);
            QVERIFY(!image.isNull());
            const auto it = std::find_if(report->pages[p].items.cbegin(), report->pages[p].items.cend(),
                                         [](const ReportItem& i) { return i.kind == ReportItem::Kind::Image; });
            QVERIFY2(it != report->pages[p].items.cend(), qPrintable(name));
            const QPointF centre(it->x + it->w / 2, it->y + it->h / 2);
            QVERIFY2(darkest(image, centre, dpi, 6) < 200, qPrintable(QStringLiteral("%1 page %2").arg(name).arg(p + 1)));
        }
    }
}

void ReportFormatTest::unknownReportFindsNothing()
{
    const ReportDefinitions d = shipped();
    // find is exact and case-sensitive; an unknown, empty or differently cased name gives nullptr.
    QVERIFY(d.find("report1"));
    QCOMPARE(d.find("report6"), nullptr);
    QCOMPARE(d.find(""), nullptr);
    QCOMPARE(d.find("Report1"), nullptr);
}

void ReportFormatTest::progressReportOnOnePage_data()
{
    // stages are indices cast to Stage; failing is the stage written with a zero AFH, or -1; the
    // last row expects the heading to name the two stages compared once the last one fails.
    QTest::addColumn<QList<int>>("stages");
    QTest::addColumn<int>("failing");
    QTest::addColumn<QString>("change");  // the change's heading
    QTest::newRow("four stages") << QList<int>{0, 1, 2, 3} << -1 << "Change";
    QTest::newRow("two stages") << QList<int>{0, 3} << -1 << "Change";
    QTest::newRow("one stage fails its checks") << QList<int>{0, 1, 2} << 1 << "Change";
    QTest::newRow("the last stage fails its checks") << QList<int>{0, 1, 3} << 3 << "Change (PROGRESS \u2212 PRE-TX)";
}

void ReportFormatTest::progressReportOnOnePage()
{
    QFETCH(QList<int>, stages);
    QFETCH(int, failing);
    QFETCH(QString, change);
    // Every stage gets these entries except position 0, which takes kFma for its stage, so FMA
    // moves from stage to stage and the rest stay.
    const char* const kCase[] = {"25.0", "62.0", "95.0", "10.0", "83.0", "79.5", "2.0", "72.0", "15.0", "12.0",
                                 "110.0", "75.0", "30.5", "27.0", "15.0", "14.0", "-2.0", "-1.5", "20.0", "18.0"};
    const char* const kFma[] = {"31.0", "29.5", "28.0", "28.5"};
    QTemporaryDir dir;
    QList<ProgressStage> read;
    for (const int s : stages) {
        TweedRecord r = mariasStage([&](int i) { return QString::fromLatin1(i == 0 ? kFma[s] : kCase[i]); },
                                    s == failing);
        const std::optional<ProgressStage> stage = writtenStage(dir, r, Stage(s));
        QVERIFY(stage);
        read.append(*stage);
    }
    const TweedProgress progress = compareStages(QStringLiteral("MARIA SILVA"), read);
    ReportParameters params;
    const QByteArray pdf = progressPdf(progress, params);
    const QStringList printed = pdfPages(pdf);
    QCOMPARE(printed.size(), 1);
    // Every parameter except plot, which is drawn rather than printed as text.
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (it.key() == QLatin1String("plot"))
            continue;
        // A stage's warning, and the change's heading naming its stages, wrap in their narrow columns.
        const bool isProblem = (failing >= 0 && it.value() == progress.stages[stages.indexOf(failing)].problem)
                               || it.key() == QLatin1String("changehead");
        if (!isProblem) {
            QVERIFY2(shows(printed[0], it.value()), qPrintable(QStringLiteral("the page lacks %1").arg(it.key())));
            continue;
        }
        // A stage's warning wraps in its narrow column: every word is there.
        for (const QString& word : it.value().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            QVERIFY2(printed[0].contains(word), qPrintable(word));
    }
    QVERIFY(printed[0].contains(QStringLiteral("Page 1 of 1")));
    QCOMPARE(params.value(QStringLiteral("changehead")), change);
    // The plot's names and stages are drawn on the page as text too.
    for (const char* word : {"FMA", "FMIA", "IMPA", "ANB", "PRE-TX"})
        QVERIFY2(printed[0].count(QLatin1String(word)) >= 2, word);

    // Every word inside the landscape page's margins, none over another;
    // each row's caption on the line of its values.
    const QList<Word> words = pdfWords(pdf);
    const QString misplaced = misplacedWord(words);
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
    QRectF anb;
    QList<QRectF> anbValues;
    for (const Word& w : words) {
        // The caption word "Total" left of 30 mm; if several match, the last one found is kept.
        if (w.text == QLatin1String("Total") && w.box.left() < 30)
            anb = w.box;
    }
    QVERIFY(anb.isValid());
    for (const Word& w : words) {
        // Values on its line lie between 60 and 172 mm across, their centres within 0.8 mm of the
        // caption's.
        if (w.box.left() > 60 && w.box.right() < 172 && qAbs(w.box.center().y() - anb.center().y()) < 0.8)
            anbValues.append(w.box);
    }
    // "Total Chin" (or the last "Total" caption) has its values beside it.
    QVERIFY2(anbValues.size() >= 2, qPrintable(QString::number(anbValues.size())));
}

namespace {

// The share of the columns strictly between a series' first and last dots in
// which its colour shows: the pixels clearly coloured (not the greys of the
// grid and text nor the pale band).
double linedColumns(const QList<std::optional<double>>& values)
{
    ProgressPlot plot;
    plot.stages = {QStringLiteral("PRE-TX"), QStringLiteral("PROGRESS"), QStringLiteral("FINAL")};
    plot.series = {PlotSeries{QStringLiteral("FMA"), 22.0, 28.0, values}};
    // 900 by 500 pixels on white, so any colour comes from the series.
    QImage image(900, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paintProgressPlot(painter, QRectF(0, 0, image.width(), image.height()), plot, 2.0);
    }
    // The sum of pairwise channel differences must exceed 120: greys give 0, while (200, 50, 50)
    // gives 150 + 0 + 150 = 300.
    const auto coloured = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return std::abs(c.red() - c.green()) + std::abs(c.green() - c.blue()) + std::abs(c.red() - c.blue()) > 120;
    };
    // The columns holding at least one coloured pixel, left to right.
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (coloured(x, y)) {
                columns.append(x);
                break;
            }
        }
    }
    if (columns.size() < 2)
        return -1;
    // Leave out each dot's own columns.
    const int from = columns.first() + 12;
    const int to = columns.last() - 12;
    int lined = 0;
    for (int x = from; x < to; ++x)
        lined += columns.contains(x);
    return to > from ? double(lined) / (to - from) : -1;
}

}  // namespace

void ReportFormatTest::plotDashesAcrossAStageWithoutValue()
{
    // Measured at every stage: one unbroken line.
    const double solid = linedColumns({25.0, 26.5, 28.0});
    // An unbroken line colours nearly every column between the dots.
    QVERIFY2(solid > 0.9, qPrintable(QString::number(solid)));
    // A stage without a value: the trend still drawn, dashed, not as if measured.
    const double dashed = linedColumns({25.0, std::nullopt, 28.0});
    // A dashed line colours between a quarter and three quarters of them.
    QVERIFY2(dashed > 0.25 && dashed < 0.75, qPrintable(QString::number(dashed)));
}

void ReportFormatTest::plotKeepsEveryPanelWhateverItsValues()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // What is no number is no point: the line dashes across it.
    for (const double none : {nan, inf, -inf}) {
        const double dashed = linedColumns({25.0, none, 28.0});
        QVERIFY2(dashed > 0.25 && dashed < 0.75, qPrintable(QStringLiteral("%1: %2").arg(none).arg(dashed)));
    }
    // Numbers near the largest a double holds, of both signs: still a line.
    const double huge = linedColumns({1e308, 26.5, -1e308});
    QVERIFY2(huge > 0.9, qPrintable(QString::number(huge)));

    // Every value written beside its dot, inside the plot and its stage's
    // column, however long its number.
    ProgressPlot plot;
    plot.stages = {QStringLiteral("PRE-TX"), QStringLiteral("PROGRESS"), QStringLiteral("FINAL"),
                   QStringLiteral("POST-TX")};
    plot.series = {PlotSeries{QStringLiteral("FMA"), 22.0, 28.0, {25.0, 1e308, std::nullopt, -1.7e308}},
                   PlotSeries{QStringLiteral("ANB"), 1.0, 5.0, {3.5, nan, 2.0, 1.5}}};
    // The plot's box in millimetres on a 110 by 140 mm page without margins.
    const QRectF box(10, 10, 90, 120);  // millimetres
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(110, 140), QPageSize::Millimeter), QPageLayout::Portrait,
                                         QMarginsF(), QPageLayout::Millimeter));
        QPainter painter(&writer);
        // At 1200 dpi one millimetre is 1200 / 25.4 ≈ 47.2 device units, and one point 1200 / 72 ≈
        // 16.7.
        const double perMm = writer.resolution() / 25.4;
        paintProgressPlot(painter, QRectF(box.topLeft() * perMm, box.size() * perMm), plot, writer.resolution() / 72.0);
    }
    const QList<Word> words = pdfWords(pdf);
    QStringList texts;
    for (const Word& w : words) {
        texts << w.text;
        // Each word inside the box, 0.5 mm allowed, and narrower than a quarter of its width, 22.5
        // mm.
        QVERIFY2(box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(w.box), qPrintable(w.text));
        QVERIFY2(w.box.width() < box.width() / 4, qPrintable(w.text));
    }
    // The huge values are written in exponent form, "1e+308" and "-1.7e+308".
    for (const char* shown : {"FMA", "ANB", "25.0", "1e+308", "-1.7e+308", "3.5", "2.0", "1.5", "POST-TX"})
        QVERIFY2(texts.contains(QLatin1String(shown)), qPrintable(texts.join(QLatin1Char(' '))));
}

void ReportFormatTest::progressReportCutsLongTexts()
{
    // FINAL holds FMA "1e308" and SNA "nan" (a damaged file): the tab shows
    // results of 300 digits, which must not wrap down their columns.
    const char* const kCase[] = {"31.0", "62.0", "95.0", "10.0", "83.0", "79.5", "2.0", "72.0", "15.0", "12.0",
                                 "110.0", "75.0", "30.5", "27.0", "15.0", "14.0", "-2.0", "-1.5", "20.0", "18.0"};
    QTemporaryDir dir;
    QList<ProgressStage> read;
    for (const Stage stage : {Stage::PreTx, Stage::Final}) {
        TweedRecord r;
        r.patient = QStringLiteral("ANA");
        r.age = QStringLiteral("12");
        for (int i = 0; i < 20; ++i)
            r.entries[i] = QLatin1String(kCase[i]);
        // FINAL's positions 0 and 4 get texts that are no plain numbers.
        if (stage == Stage::Final) {
            r.entries[0] = QStringLiteral("1e308");
            r.entries[4] = QStringLiteral("nan");
        }
        const std::optional<ProgressStage> read1 = writtenStage(dir, r, stage);
        QVERIFY(read1);
        read.append(*read1);
    }
    const TweedProgress progress = compareStages(QStringLiteral("ANA"), read);
    ReportParameters params;
    const QByteArray pdf = progressPdf(progress, params);
    const QStringList printed = pdfPages(pdf);
    QCOMPARE(printed.size(), 1);

    // Each row on one line: its caption, each stage's text and the change,
    // a long one cut short with "…".
    int cut = 0;
    for (const ProgressRow& row : progress.rows) {
        if (row.spec.kind == ProgressKind::Text)
            continue;
        QString pattern = QStringLiteral("(^| )") + QRegularExpression::escape(QString::fromUtf8(row.spec.caption));
        // A row's expected line: caption, each stage's non-empty value, then the change; a text
        // over 12 characters must appear as its first four characters, further digits and "…", so
        // a result starting "1000" is sought as "1000[0-9]*…".
        for (const QString& text : row.values + QStringList{row.change}) {
            if (text.isEmpty())
                continue;
            if (text.size() <= 12) {
                pattern += QStringLiteral(" ") + QRegularExpression::escape(text);
            } else {
                pattern += QStringLiteral(" ") + QRegularExpression::escape(text.left(4)) + QStringLiteral("[0-9]*\u2026");
                ++cut;
            }
        }
        const QRegularExpression line(pattern + QStringLiteral("( |$)"), QRegularExpression::MultilineOption);
        QVERIFY2(line.match(printed[0]).hasMatch(), qPrintable(pattern));
    }
    // At least ten values must have been cut.
    QVERIFY2(cut >= 10, qPrintable(QString::number(cut)));
    // The grade's number too, on the grade's line.
    QVERIFY2(printed[0].contains(QRegularExpression(QStringLiteral("SEVERE: 8[0-9]*\u2026"))), qPrintable(printed[0]));

    // Every word inside the page's margins and its own column, none over another.
    const QList<Word> words = pdfWords(pdf);
    const QString misplaced = misplacedWord(words);
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
    for (const Word& w : words) {
        // Cut words right of 60 mm must fit one of three columns, starting at 64, 84.5 and 146 mm
        // and 20.5, 20.5 and 24 mm wide, each shifted 0.5 mm right, narrowed by 0.3 mm, and
        // running from 32.5 to 202.5 mm down.
        if (w.text.endsWith(QChar(0x2026)) && w.box.left() > 60) {
            // PRE-TX, FINAL, the change; the table from y 33 to the grades.
            bool inColumn = false;
            // A cut text keeps clear of the column on its left.
            for (const auto& [x, width] : {std::pair{64.0, 20.5}, std::pair{84.5, 20.5}, std::pair{146.0, 24.0}})
                inColumn = inColumn || QRectF(x + 0.5, 32.5, width - 0.3, 170).contains(w.box);
            QVERIFY2(inColumn, qPrintable(w.text));
        }
    }
}

void ReportFormatTest::plotOfEveryRowReads_data()
{
    QTest::addColumn<QSizeF>("box");   // millimetres, or pixels on screen
    QTest::addColumn<double>("point");  // a point in the device's units
    QTest::addColumn<int>("failing");   // a stage without values, or -1
    // The report's box at 300 dpi, and the window's plot beside the table.
    const double perMm = 300 / 25.4;
    // The report's box, 109 by 168 mm at 300 dpi, is about 1287 by 1984 pixels, and one point is
    // 300 / 72 ≈ 4.17 of them.
    QTest::newRow("report") << QSizeF(109 * perMm, 168 * perMm) << 300 / 72.0 << -1;
    QTest::newRow("report, a stage without values") << QSizeF(109 * perMm, 168 * perMm) << 300 / 72.0 << 1;
    // Window rows give width 340 and height 0; the test fills in the height from
    // progressPlotHeight.
    QTest::newRow("window") << QSizeF(340, 0) << 96 / 72.0 << -1;
    QTest::newRow("window, a stage without values") << QSizeF(340, 0) << 96 / 72.0 << 2;
}

// Every numeric row of the Tweed table on the plot at once, from four stages
// whose values move: each panel named in full, each value inside its panel
// and clear of the lines, the dots and every other text.
void ReportFormatTest::plotOfEveryRowReads()
{
    QFETCH(QSizeF, box);
    QFETCH(double, point);
    QFETCH(int, failing);
    const char* const kCase[] = {"25.0", "62.0", "95.0", "10.0", "83.0", "79.5", "2.0", "72.0", "15.0", "12.0",
                                 "110.0", "75.0", "30.5", "27.0", "15.0", "14.0", "-2.0", "-1.5", "20.0", "18.0"};
    QTemporaryDir dir;
    QList<ProgressStage> read;
    for (int s = 0; s < 4; ++s) {
        TweedRecord r = mariasStage(
            [&](int i) {
                // Each entry moves by (s odd ? 1.5 : -0.5) · s, so the stages shift by 0, +1.5,
                // -1.0 and +4.5, and 25.0 becomes 25.0, 26.5, 24.0 and 29.5.
                return QString::number(QString::fromLatin1(kCase[i]).toDouble() + (s % 2 ? 1.5 : -0.5) * s, 'f', 1);
            },
            s == failing);
        const std::optional<ProgressStage> stage = writtenStage(dir, r, Stage(s));
        QVERIFY(stage);
        read.append(*stage);
    }
    const TweedProgress progress = compareStages(QStringLiteral("MARIA SILVA"), read);
    QStringList every;
    // Every non-text row's control becomes one series.
    for (const ProgressRow& row : progress.rows) {
        if (row.spec.kind != ProgressKind::Text)
            every.append(QLatin1String(row.spec.control));
    }
    const ProgressPlot plot = progressPlot(progress, every);
    QCOMPARE(plot.series.size(), every.size());

    // A 10 by 10 image serves as the paint device for the layout and the font metrics below.
    QImage device(10, 10, QImage::Format_RGB32);
    if (box.height() == 0)
        box.setHeight(progressPlotHeight(box.width(), plot, point, &device));
    const QRectF area(QPointF(0, 0), box);
    const PlotLayout layout = layoutProgressPlot(area, plot, point, &device);
    QCOMPARE(layout.panels.size(), plot.series.size());

    QList<PlotText> texts = layout.stages;
    // Titles measured in the layout's font made bold and wrapped to their box width must fit their
    // box.
    const QFontMetricsF bold([&] {
        QFont f = layout.font;
        f.setBold(true);
        return f;
    }(), &device);
    for (qsizetype k = 0; k < layout.panels.size(); ++k) {
        const PlotPanel& panel = layout.panels[k];
        const QString name = plot.series[k].name;
        // Named as the Tweed table names it, whole: no two panels alike.
        QVERIFY2(panel.title.text.startsWith(name), qPrintable(panel.title.text));
        for (qsizetype j = 0; j < k; ++j)
            QVERIFY2(plot.series[j].name != name, qPrintable(name));
        const QRectF needed = bold.boundingRect(QRectF(panel.title.box.topLeft(), QSizeF(panel.title.box.width(), 1e6)),
                                                Qt::TextWordWrap, panel.title.text);
        QVERIFY2(needed.height() <= panel.title.box.height() + 0.01 && needed.width() <= panel.title.box.width() + 0.01,
                 qPrintable(name));
        QVERIFY2(area.contains(panel.title.box) && area.contains(panel.frame), qPrintable(name));
        texts.append(panel.title);
        for (const PlotText& v : panel.values) {
            const QString where = QStringLiteral("%1: %2").arg(name, v.text);
            QVERIFY2(panel.frame.contains(v.box), qPrintable(where + QStringLiteral(" outside its panel")));
            // Each line and bridge is sampled at 1001 points; a label containing any of them lies
            // over a line.
            for (const QLineF& l : panel.lines + panel.bridges) {
                // Along the line in steps finer than a hair.
                bool over = false;
                for (int t = 0; t <= 1000 && !over; ++t)
                    over = v.box.contains(l.pointAt(t / 1000.0));
                QVERIFY2(!over, qPrintable(where + QStringLiteral(" over a line")));
            }
            // Squares of side 2 · layout.dot around each dot that is present.
            for (const auto& d : panel.dots) {
                if (d)
                    QVERIFY2(!v.box.intersects(QRectF(d->x() - layout.dot, d->y() - layout.dot, 2 * layout.dot,
                                                      2 * layout.dot)),
                             qPrintable(where + QStringLiteral(" over a dot")));
            }
            texts.append(v);
        }
        // A failing stage leaves one value out of every panel.
        QCOMPARE(panel.values.size(), qsizetype(failing >= 0 ? 3 : 4));
    }
    // Stage labels, titles and values all inside the area, no two overlapping.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QVERIFY2(area.contains(texts[i].box), qPrintable(texts[i].text));
        for (qsizetype j = i + 1; j < texts.size(); ++j)
            QVERIFY2(!texts[i].box.intersects(texts[j].box),
                     qPrintable(QStringLiteral("\"%1\" over \"%2\"").arg(texts[i].text, texts[j].text)));
    }
}

QTEST_MAIN(ReportFormatTest)
#include "tst_reportformat.moc"
