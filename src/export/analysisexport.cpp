#include "export/analysisexport.h"

#include "bolton/boltonanalysis.h"
#include "bolton/boltonfile.h"
#include "bolton/boltonworkflow.h"
#include "guidance/guidancerules.h"
#include "tweed/tweedanalysis.h"
#include "tweed/tweedcalc.h"
#include "tweed/tweedfile.h"
#include "tweed/tweedworkflow.h"

#include <QRegularExpression>

#include <algorithm>

namespace vel {

namespace {

using Pairs = QList<std::pair<QString, QString>>;

QString name(const char* s) { return QLatin1String(s); }

// JSON is written in place: room is made at the end of the output for the
// longest form of a piece (six bytes a character: "\u001f"; no character
// takes more in UTF-8), the piece is written, and the room cut back to it.

// One byte of a string that JSON wants escaped (a quote, a backslash, a
// control character), written at `p`; returns its end.
char* writeEscape(char* p, unsigned c)
{
    *p++ = '\\';
    switch (c) {
    case '"': *p++ = '"'; break;
    case '\\': *p++ = '\\'; break;
    case '\r': *p++ = 'r'; break;
    case '\n': *p++ = 'n'; break;
    case '\t': *p++ = 't'; break;
    default: {
        static constexpr char kHex[] = "0123456789abcdef";
        *p++ = 'u';
        *p++ = '0';
        *p++ = '0';
        *p++ = kHex[c >> 4];
        *p++ = kHex[c & 0xf];
    }
    }
    return p;
}

bool needsEscape(unsigned c)
{
    return c < 0x20 || c == '"' || c == '\\';
}

// A text as a JSON string in UTF-8, written at `p`; returns its end.
char* writeJsonString(char* p, const QString& text)
{
    char* const start = p;
    *p++ = '"';
    // Most texts are ASCII (the names, the numbers, the program's words), and
    // their UTF-16 units are their UTF-8 bytes. Any other is written again
    // from its UTF-8.
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit >= 0x80) {
            p = start + 1;
            for (const char byte : text.toUtf8()) {
                const auto b = static_cast<unsigned char>(byte);
                if (needsEscape(b))
                    p = writeEscape(p, b);
                else
                    *p++ = byte;
            }
            break;
        }
        if (needsEscape(unit))
            p = writeEscape(p, unit);
        else
            *p++ = static_cast<char>(unit);
    }
    *p++ = '"';
    return p;
}

constexpr qsizetype kMostPerCharacter = 6;

qsizetype roomFor(const QString& text)
{
    return 2 + kMostPerCharacter * text.size();
}

void appendJsonString(QByteArray& out, const QString& text)
{
    const qsizetype start = out.size();
    out.resize(start + roomFor(text));
    out.resize(writeJsonString(out.data() + start, text) - out.constData());
}

void appendJsonObject(QByteArray& out, const Pairs& pairs)
{
    qsizetype room = 2;
    for (const auto& [key, value] : pairs)
        room += 2 + roomFor(key) + roomFor(value);
    const qsizetype start = out.size();
    out.resize(start + room);
    char* p = out.data() + start;
    *p++ = '{';
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        if (i > 0)
            *p++ = ',';
        p = writeJsonString(p, pairs[i].first);
        *p++ = ':';
        p = writeJsonString(p, pairs[i].second);
    }
    *p++ = '}';
    out.resize(p - out.constData());
}

// A spreadsheet runs a cell that begins with = + - @ (or a tab or CR, which
// it may skip) as a formula, and a crafted patient file can carry one: such a
// cell gets a leading apostrophe, which the spreadsheet shows as text. A plain
// number is data, not a formula ("-2.0" is how a signed entry looks), and
// stays as it is, so the columns of numbers stay numbers.
bool mightRunAsFormula(const QString& text)
{
    static const QString leads = QStringLiteral("=+-@\t\r");
    if (text.isEmpty() || !leads.contains(text.front()))
        return false;
    static const QRegularExpression number(QStringLiteral("^-?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)( %)?$"));
    return !number.match(text).hasMatch();
}

// A change the program computed ("+2.5") is a number with its sign; only
// such a cell keeps a leading plus.
bool isSignedChange(const QString& text)
{
    static const QRegularExpression change(QStringLiteral("^[-+][0-9]+(\\.[0-9]+)?$"));
    return change.match(text).hasMatch();
}

void appendCsvCell(QByteArray& out, const QString& cell, bool change = false)
{
    const QString text = mightRunAsFormula(cell) && !(change && isSignedChange(cell)) ? QLatin1Char('\'') + cell : cell;
    const QByteArray utf8 = text.toUtf8();
    if (utf8.contains(',') || utf8.contains('"') || utf8.contains('\r') || utf8.contains('\n')) {
        out += '"';
        out += QByteArray(utf8).replace("\"", "\"\"");
        out += '"';
    } else {
        out += utf8;
    }
}

// A column: its heading and the control (field or result) it shows.
struct Column {
    const char* heading;
    const char* control;
};

// The spreadsheet's columns for Tweed: the patient, the entries, the IMPA
// option, then the results box by box in the order the analysis is read.
QList<Column> tweedColumns()
{
    QList<Column> columns{{"Patient", "twPaciente"}, {"Age", "Idade"}, {"Gender", "gender"}, {"Stage", "stage"}};
    for (const TweedEntry& e : kTweedEntries)
        columns.append(Column{e.exportHeading, e.control});
    columns.append(Column{"Keep IMPA", "impaOption"});
    columns.append(Column{"Replacement IMPA", "dcopcres"});
    for (const TweedBox box : {TweedBox::Cephalometric, TweedBox::Headfilm, TweedBox::Space, TweedBox::Difficulty}) {
        for (const TweedResult& r : kTweedResults) {
            if (r.box == box && r.exportHeading)
                columns.append(Column{r.exportHeading, r.control});
        }
    }
    return columns;
}

// A suggestion as one readable cell: each line's text, then its chart's
// marks, alternatives joined by "or".
QString suggestion(const QMap<QString, QString>& c, const QStringList& texts, const QStringList& firstMarks)
{
    QStringList parts;
    for (int i = 0; i < texts.size(); ++i) {
        QString text = c.value(texts[i]);
        if (text.isEmpty())
            continue;
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        if (i < firstMarks.size() && !firstMarks[i].isEmpty()) {
            const QString prefix = firstMarks[i].left(1);
            const int first = firstMarks[i].mid(1).toInt();
            QStringList marks;
            for (int m = 0; m < 4; ++m)
                marks << c.value(QStringLiteral("%1%2").arg(prefix).arg(first + m, 2, 10, QLatin1Char('0')));
            if (!marks.join(QString()).isEmpty())
                text += QStringLiteral(" [%1 %2 / %3 %4]").arg(marks[0], marks[1], marks[2], marks[3]);
        }
        parts << text;
    }
    return parts.join(QStringLiteral(" or "));
}

}  // namespace

QMap<QString, QString> ExportedAnalysis::controls() const
{
    QMap<QString, QString> c;
    for (const auto& [k, v] : fields)
        c.insert(k, v);
    for (const auto& [k, v] : results)
        c.insert(k, v);
    return c;
}

ExportedAnalysis exportTweedFile(const FilePath& path)
{
    const TweedRecord record = readTweedFile(path);
    return exportTweedRecord(path.shown(), record);
}

namespace {

// The Tweed fields' names in the order they are listed, made once: every
// analysis lists them.
const QStringList& tweedFieldNames()
{
    static const QStringList names = [] {
        QStringList n{QStringLiteral("twPaciente"), QStringLiteral("Idade"), QStringLiteral("gender"),
                      QStringLiteral("stage")};
        for (const TweedEntry& e : kTweedEntries)
            n << QLatin1String(e.control);
        n << QStringLiteral("impaOption") << QStringLiteral("dcopcres");
        return n;
    }();
    return names;
}

// The name after the last slash: the stage is read from the file's name,
// never from a folder's.
QString fileNameOf(const QString& path)
{
    return path.sliced(path.lastIndexOf(QLatin1Char('/')) + 1);
}

}  // namespace

ExportedAnalysis exportTweedRecord(const QString& path, const TweedRecord& r)
{
    ExportedAnalysis a;
    a.file = path;
    a.kind = QStringLiteral("tweed");

    const QStringList& names = tweedFieldNames();
    a.fields.reserve(names.size());
    const auto field = [&](const QString& text) { a.fields.append({names[a.fields.size()], text}); };
    field(r.patient);
    field(r.age);
    field(r.male ? QStringLiteral("Male") : QStringLiteral("Female"));
    field(stageWord(stageFromFileName(fileNameOf(path))));
    for (const QString& entry : r.entries)
        field(entry);
    field(r.replaceImpa ? QStringLiteral("No") : QStringLiteral("Yes"));
    field(r.replacementImpa);
    Q_ASSERT(a.fields.size() == names.size());

    // Every panel label empty: the same for every analysis without guidance.
    static const QStringList kEmptyPanel = diagnosisControlTexts(Diagnosis{});
    QStringList panel = kEmptyPanel;
    const OpenedTweed o = openTweedRecord(r);
    a.results = tweedResultTexts(o.outcome.results);
    if (!o.outcome.calculated()) {
        a.messages << o.outcome.check.warning;
    } else if (o.runsGuidance) {
        const TweedGuidance g = runTweedGuidance(o.outcome.results, r.answers);
        if (!g.warning.isEmpty())
            a.messages << g.warning;
        else
            panel = diagnosisControlTexts(g.diagnosis);
    }
    const QStringList& panelNames = diagnosisControlNames();
    a.results.reserve(a.results.size() + panelNames.size());
    for (qsizetype i = 0; i < panelNames.size(); ++i)
        a.results.append({panelNames[i], panel[i]});
    return a;
}

ExportedAnalysis exportBoltonFile(const FilePath& path, const BoltonTables& tables)
{
    const BoltonRecord record = readBoltonFile(path);
    return exportBoltonRecord(path.shown(), record, tables);
}

ExportedAnalysis exportBoltonRecord(const QString& path, const BoltonRecord& r, const BoltonTables& tables)
{
    ExportedAnalysis a;
    a.file = path;
    a.kind = QStringLiteral("bolton");
    a.fields = boltonEntryTexts(r);

    const OpenedBolton o = openBoltonRecord(r, tables);
    a.results = boltonResultTexts(o.results);
    if (!o.calculated())
        a.messages << o.warning;
    return a;
}

QByteArray jsonStart()
{
    return QByteArrayLiteral("[");
}

void appendJsonAnalysis(QByteArray& out, const ExportedAnalysis& a, bool first)
{
    out += first ? "\n" : ",\n";
    out += "{\"file\":";
    appendJsonString(out, a.file);
    out += ",\"kind\":";
    appendJsonString(out, a.kind);
    out += ",\"fields\":";
    appendJsonObject(out, a.fields);
    out += ",\"results\":";
    appendJsonObject(out, a.results);
    out += ",\"messages\":[";
    for (qsizetype m = 0; m < a.messages.size(); ++m) {
        if (m > 0)
            out += ',';
        appendJsonString(out, a.messages[m]);
    }
    out += "]}";
}

QByteArray jsonEnd()
{
    return QByteArrayLiteral("\n]\n");
}

namespace {

QList<Column> csvColumns(bool tweed)
{
    if (tweed)
        return tweedColumns();
    QList<Column> columns;
    for (const BoltonEntry& e : kBoltonEntries)
        columns.append(Column{e.exportHeading, e.control});
    for (const BoltonResult& r : kBoltonResults) {
        if (r.exportHeading)
            columns.append(Column{r.exportHeading, r.control});
    }
    return columns;
}

// `changeColumn`: the one column that holds computed changes, if any.
void appendCsvLine(QByteArray& out, const QStringList& cells, qsizetype changeColumn = -1)
{
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out += ',';
        appendCsvCell(out, cells[i], i == changeColumn);
    }
    out += "\r\n";
}

}  // namespace

QByteArray csvHeader(const QString& kind)
{
    const bool tweed = kind == QLatin1String("tweed");
    QStringList headings{QStringLiteral("File")};
    for (const Column& c : csvColumns(tweed))
        headings << QLatin1String(c.heading);
    if (tweed)
        headings << QStringLiteral("Anterior Suggestion") << QStringLiteral("Midarch Suggestion")
                 << QStringLiteral("Posterior Suggestion") << QStringLiteral("Skeletal Suggestion");
    headings << QStringLiteral("Messages");
    QByteArray out;
    appendCsvLine(out, headings);
    return out;
}

QByteArray csvRow(const ExportedAnalysis& a)
{
    const bool tweed = a.kind == QLatin1String("tweed");
    static const QList<Column> tweedColumnList = csvColumns(true);
    static const QList<Column> boltonColumnList = csvColumns(false);
    const QMap<QString, QString> c = a.controls();
    QStringList cells{a.file};
    for (const Column& col : tweed ? tweedColumnList : boltonColumnList)
        cells << QString(c.value(QLatin1String(col.control))).replace(QLatin1Char('\r'), QLatin1Char(' '));
    if (tweed) {
        cells << suggestion(c, {QStringLiteral("dsant")}, {QStringLiteral("a01")})
              << suggestion(c, {QStringLiteral("dsmed"), QStringLiteral("dsmed2")},
                            {QStringLiteral("m01"), QStringLiteral("m05")})
              << suggestion(c, {QStringLiteral("dspos")}, {QStringLiteral("p01")})
              << suggestion(c,
                            {QStringLiteral("dsdesc"), QStringLiteral("dsdesc2"), QStringLiteral("dsdesc3"),
                             QStringLiteral("dsdesc4"), QStringLiteral("dsdesc5")},
                            {QStringLiteral("d01"), QStringLiteral("d05"), QStringLiteral("d09"),
                             QStringLiteral("d13"), QString()});
    }
    cells << a.messages.join(QStringLiteral("; "));
    QByteArray out;
    appendCsvLine(out, cells);
    return out;
}

QByteArray progressJson(const TweedProgress& progress, bool first)
{
    QByteArray out = first ? QByteArray("\n") : QByteArray(",\n");
    out += "{\"patient\":";
    appendJsonString(out, progress.patient);
    out += ",\"stages\":[";
    QStringList words;
    for (const ProgressStage& s : progress.stages)
        words.append(stageWord(s.stage));
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i > 0)
            out += ',';
        appendJsonString(out, words[i]);
    }
    out += ']';
    Pairs problems;
    for (qsizetype i = 0; i < progress.stages.size(); ++i) {
        if (!progress.stages[i].hasValues())
            problems.append({words[i], progress.stages[i].problem});
    }
    if (!problems.isEmpty()) {
        out += ",\"problems\":";
        appendJsonObject(out, problems);
    }
    out += ",\"rows\":[";
    for (qsizetype r = 0; r < progress.rows.size(); ++r) {
        const ProgressRow& row = progress.rows[r];
        out += r > 0 ? ",\n" : "\n";
        out += "{\"name\":";
        appendJsonString(out, name(row.spec.control));
        out += ",\"values\":";
        Pairs values;
        for (qsizetype i = 0; i < progress.stages.size(); ++i) {
            if (progress.stages[i].hasValues())
                values.append({words[i], row.values.value(i)});
        }
        appendJsonObject(out, values);
        out += ",\"change\":";
        appendJsonString(out, row.change);
        out += '}';
    }
    out += "]}";
    return out;
}

QByteArray progressCsvHeader(const QStringList& changeHeadings)
{
    QByteArray out;
    QStringList heading{QStringLiteral("Patient"), QStringLiteral("Row"), QStringLiteral("Measurement")};
    for (const Stage s : kStages)
        heading.append(stageWord(s));
    QStringList kinds = changeHeadings;
    kinds.removeDuplicates();
    if (kinds.size() > 1)
        heading.append(QStringLiteral("Change (last \u2212 first stage with values)"));
    else
        heading.append(kinds.value(0, QStringLiteral("Change")));
    appendCsvLine(out, heading);
    return out;
}

QByteArray progressCsvRows(const TweedProgress& progress)
{
    QByteArray out;
    for (const ProgressRow& row : progress.rows) {
        QStringList cells{progress.patient, name(row.spec.control), QString::fromUtf8(row.spec.caption)};
        for (const Stage stage : kStages) {
            // A stage without values says why, as the JSON's "problems" does.
            QString cell;
            for (qsizetype i = 0; i < progress.stages.size(); ++i) {
                const ProgressStage& s = progress.stages[i];
                if (s.stage == stage)
                    cell = s.hasValues() ? row.values.value(i) : s.problem;
            }
            cells.append(cell);
        }
        cells.append(row.change);
        appendCsvLine(out, cells, cells.size() - 1);
    }
    return out;
}

}  // namespace vel
