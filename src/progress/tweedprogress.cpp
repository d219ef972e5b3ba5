#include "progress/tweedprogress.h"

#include "common/fileio.h"
#include "common/textconv.h"
#include "tweed/tweedanalysis.h"
#include "tweed/tweedworkflow.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace vel {

namespace {


// The decimals a number's text shows, or -1 when it is no number by the
// program's own reading: "nan" or "inf" on the tab is read as 0, and a
// change from it would be made up.
int decimalsOf(const QString& text)
{
    if (!textToNumber(text))
        return -1;
    const QString t = text.trimmed();
    const qsizetype e = t.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    const QString mantissa = e < 0 ? t : t.left(e);
    const qsizetype point = mantissa.indexOf(QLatin1Char('.'));
    const int shown = point < 0 ? 0 : int(mantissa.size() - point - 1);
    // "25e-1" shows tenths; a double holds no more than about 15.
    const int exponent = e < 0 ? 0 : std::clamp(t.mid(e + 1).toInt(), -15, 15);
    return std::clamp(shown - exponent, 0, 15);
}

ProgressKind progressKind(TweedShows shows)
{
    switch (shows) {
    case TweedShows::Number: break;
    case TweedShows::Percent: return ProgressKind::Percent;
    case TweedShows::Words: return ProgressKind::Text;
    }
    return ProgressKind::Number;
}

QString signedText(const QString& text)
{
    // A change that rounds to nothing is no change either way.
    if (textToReal(text) == 0.0)
        return text.startsWith(QLatin1Char('-')) ? text.mid(1) : text;
    return text.startsWith(QLatin1Char('-')) ? text : QLatin1Char('+') + text;
}

}  // namespace

const QList<ProgressRowSpec>& progressRows()
{
    static const QList<ProgressRowSpec> rows = [] {
        QList<ProgressRowSpec> r;
        for (const TweedEntry& e : kTweedEntries)
            r.append({e.control, e.exportHeading, ProgressKind::Number, e.norm});
        // The results in the order they are computed, whatever the tab's layout.
        for (const TweedBox box : {TweedBox::Cephalometric, TweedBox::Headfilm, TweedBox::Space, TweedBox::Difficulty}) {
            for (const TweedResult& t : kTweedResults) {
                const char* caption = t.comparedAs ? t.comparedAs : t.exportHeading;
                if (t.box == box)
                    r.append({t.control, caption, progressKind(t.shows), t.norm});
            }
        }
        return r;
    }();
    return rows;
}

QString progressChange(const QString& first, const QString& last, ProgressKind kind)
{
    if (kind == ProgressKind::Text)
        return {};
    QString a = first.trimmed();
    QString b = last.trimmed();
    if (kind == ProgressKind::Percent) {
        if (!a.endsWith(QLatin1Char('%')) || !b.endsWith(QLatin1Char('%')))
            return {};
        a.chop(1);
        b.chop(1);
    }
    const int da = decimalsOf(a);
    const int db = decimalsOf(b);
    if (da < 0 || db < 0)
        return {};
    const int decimals = kind == ProgressKind::Percent ? 0 : std::max({da, db, 1});
    const double change = textToReal(b) - textToReal(a);
    // Two huge numbers of opposite signs: no change a double can hold.
    if (!std::isfinite(change))
        return {};
    return signedText(realToText(change, 0, decimals));
}

namespace {

// A stage file's stage, as OPEN takes it from the name; the suffix in any
// case, as the export accepts it.
Stage stageOf(const QString& path)
{
    const auto name = classify(QFileInfo(path).fileName(), SuffixCase::Any);
    return name ? name->stage : Stage::PreTx;
}

}  // namespace

ProgressStage progressStage(const QString& path, const TweedRecord& record)
{
    ProgressStage s;
    s.path = path;
    s.stage = stageOf(path);
    const OpenedTweed o = openTweedRecord(record);
    if (!o.outcome.calculated()) {
        s.problem = o.outcome.check.warning;
        return s;
    }
    for (const TweedEntry& e : kTweedEntries)
        s.shown.insert(QLatin1String(e.control), o.inputs.*e.input);
    for (const auto& [control, text] : tweedResultTexts(o.outcome.results))
        s.shown.insert(control, text);
    return s;
}

ProgressStage readProgressStage(const QString& path)
{
    QString problem;
    try {
        return progressStage(path, readTweedFile(path));
    } catch (const FileError& e) {
        problem = e.reason();
    } catch (const std::exception& e) {
        problem = QString::fromLocal8Bit(e.what());
    }
    return unreadStage(path, problem);
}

ProgressStage unreadStage(const QString& path, const QString& problem)
{
    ProgressStage s;
    s.path = path;
    s.stage = stageOf(path);
    s.problem = problem;
    return s;
}

int TweedProgress::comparable() const
{
    return int(std::count_if(stages.cbegin(), stages.cend(), [](const ProgressStage& s) { return s.hasValues(); }));
}

TweedProgress compareStages(const QString& patient, QList<ProgressStage> stages)
{
    TweedProgress p;
    p.patient = patient;
    std::stable_sort(stages.begin(), stages.end(),
                     [](const ProgressStage& a, const ProgressStage& b) { return int(a.stage) < int(b.stage); });
    p.stages = std::move(stages);
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < p.stages.size(); ++i) {
        if (p.stages[i].hasValues()) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    for (const ProgressRowSpec& spec : progressRows()) {
        ProgressRow row{spec, {}, {}};
        const QString control = QLatin1String(spec.control);
        for (const ProgressStage& s : std::as_const(p.stages)) {
            // Line breaks in a label read as spaces in a cell.
            QString v = s.shown.value(control);
            v.replace(QLatin1Char('\r'), QLatin1Char(' '));
            row.values.append(v);
        }
        if (first >= 0 && last > first)
            row.change = progressChange(row.values[first], row.values[last], spec.kind);
        p.rows.append(row);
    }
    return p;
}

QString changeHeading(const TweedProgress& progress)
{
    const QString plain = QStringLiteral("Change");
    const auto first = std::find_if(progress.stages.cbegin(), progress.stages.cend(),
                                    [](const ProgressStage& s) { return s.hasValues(); });
    const auto last = std::find_if(progress.stages.crbegin(), progress.stages.crend(),
                                   [](const ProgressStage& s) { return s.hasValues(); });
    // No change at all, or one from the first stage shown to the last.
    if (progress.comparable() < 2 || (first == progress.stages.cbegin() && last == progress.stages.crbegin()))
        return plain;
    return QStringLiteral("%1 (%2 \u2212 %3)").arg(plain, stageWord(last->stage), stageWord(first->stage));
}

QStringList defaultPlotRows()
{
    return {QStringLiteral("twfma"), QStringLiteral("twfmia"), QStringLiteral("twimpa"), QStringLiteral("twanbres")};
}

ProgressPlot progressPlot(const TweedProgress& progress, const QStringList& controls)
{
    // The band is drawn for the Tweed triangle and ANB alone, the norms
    // treatment steers by. The other captions' ranges are for reading, and
    // PFH/AFH's 65% to 75% is not even the 65 to 68 the difficulty index
    // counts as normal.
    static const QStringList banded{QStringLiteral("twfma"), QStringLiteral("twfmia"), QStringLiteral("twimpa"),
                                    QStringLiteral("twanbres")};
    ProgressPlot plot;
    for (const ProgressStage& s : progress.stages)
        plot.stages.append(stageWord(s.stage));
    for (const QString& control : controls) {
        for (const ProgressRow& row : progress.rows) {
            if (control != QLatin1String(row.spec.control) || row.spec.kind == ProgressKind::Text)
                continue;
            PlotSeries series;
            series.name = QString::fromUtf8(row.spec.caption);
            if (row.spec.norm && banded.contains(control)) {
                series.normLow = row.spec.norm->low;
                series.normHigh = row.spec.norm->high;
            }
            // A text that is no number ("nan" on the tab) is no point: the
            // line dashes across its stage.
            for (QString v : row.values) {
                if (row.spec.kind == ProgressKind::Percent)
                    v.chop(1);
                series.values.append(textToNumber(v));
            }
            plot.series.append(series);
        }
    }
    return plot;
}

}  // namespace vel
