#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The lines of a treatment-progress plot: measurements over the stages, each
// with the band of its norm. The window and the report draw the same data,
// which the report receives as the text of one parameter.
namespace vel {

struct PlotSeries {
    QString name;                       // "FMA"
    std::optional<double> normLow;      // the band of the norm, when it has one
    std::optional<double> normHigh;
    QList<std::optional<double>> values;  // one per stage; none where a stage has no value
    friend bool operator==(const PlotSeries&, const PlotSeries&) = default;
};

struct ProgressPlot {
    QStringList stages;  // "PRE-TX" ...
    QList<PlotSeries> series;
    friend bool operator==(const ProgressPlot&, const ProgressPlot&) = default;
};

// One line per part: "stages|PRE-TX|FINAL", then one "NAME|LOW|HIGH|V1|V2..."
// per series, an empty field for a missing number.
QString plotText(const ProgressPlot& plot);
// The plot in such a text; what cannot be read is left out, never an error.
ProgressPlot parsePlotText(const QString& text);

}  // namespace vel
