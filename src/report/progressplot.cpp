/*
 * Turns a progress plot into a line-based text and back, so that the plot can travel as a single
 * report parameter. plotText writes a "stages" line, then one line per series, with '|' between
 * fields and an empty field for each missing number. parsePlotText splits the text the same way,
 * drops the lines it cannot read, and fits each series' values to the number of stages. clean
 * keeps names from carrying the separators that would split them apart.
 */
#include "report/progressplot.h"

#include <cmath>

namespace vel {

namespace {

QString number(const std::optional<double>& v)
{
    // The 'g' format with 15 significant digits writes 12.5 as "12.5" rather than padding it with
    // zeros.
    return v ? QString::number(*v, 'g', 15) : QString();
}

std::optional<double> numberIn(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// The separators are not characters a stage word or a caption holds.
QString clean(QString text)
{
    text.replace(QLatin1Char('|'), QLatin1Char('/'));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

}  // namespace

QString plotText(const ProgressPlot& plot)
{
    QStringList lines;
    QStringList stages{QStringLiteral("stages")};
    for (const QString& s : plot.stages)
        stages.append(clean(s));
    lines.append(stages.join(QLatin1Char('|')));
    for (const PlotSeries& s : plot.series) {
        QStringList fields{clean(s.name), number(s.normLow), number(s.normHigh)};
        for (const auto& v : s.values)
            fields.append(number(v));
        lines.append(fields.join(QLatin1Char('|')));
    }
    return lines.join(QLatin1Char('\n'));
}

ProgressPlot parsePlotText(const QString& text)
{
    ProgressPlot plot;
    // SkipEmptyParts drops blank lines, including a trailing newline.
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        QStringList fields = line.split(QLatin1Char('|'));
        // value(0) is empty for a line with no fields, so the check cannot go out of range; a
        // later stages line replaces an earlier one.
        if (fields.value(0) == QLatin1String("stages")) {
            fields.removeFirst();
            plot.stages = fields;
            continue;
        }
        // A series line needs a name, a low field and a high field; any shorter line is skipped
        // rather than treated as an error.
        if (fields.size() < 3 || fields.at(0).isEmpty())
            continue;
        PlotSeries s;
        s.name = fields.at(0);
        s.normLow = numberIn(fields.at(1));
        s.normHigh = numberIn(fields.at(2));
        for (qsizetype i = 3; i < fields.size(); ++i)
            s.values.append(numberIn(fields.at(i)));
        plot.series.append(s);
    }
    // Every series has a place for every stage, no more.
    for (PlotSeries& s : plot.series)
        s.values.resize(plot.stages.size());
    return plot;
}

}  // namespace vel
