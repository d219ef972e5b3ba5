#pragma once
#include "report/progressplot.h"

#include <QFont>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;
class QPaintDevice;

namespace vel {

// A text of the plot and the box it is drawn in.
struct PlotText {
    QRectF box;
    QString text;
};

// Where everything of one panel goes.
struct PlotPanel {
    PlotText title;                       // the measurement's name and its norm, wrapped whole
    QRectF frame;                         // the panel the values are drawn in
    std::optional<QRectF> band;           // the norm's band
    QList<std::optional<QPointF>> dots;   // one per stage; none where a stage has no value
    QList<QLineF> lines;                  // between neighbouring stages with values
    QList<QLineF> bridges;                // dashed, across stages without a value
    QList<PlotText> values;               // each dot's value, clear of the lines and of each other
};

struct PlotLayout {
    QFont font;     // the font of every text; titles are drawn in its bold
    double line = 0;  // a line of text
    double dot = 0;   // a dot's radius
    double point = 0;  // a typographic point, after any shrinking to fit
    QList<PlotPanel> panels;
    QList<double> stageX;     // per column of panels, the stages' places
    QList<PlotText> stages;   // the stages' names under each column of panels
};

// Sets out the plot in `box`, in the painter's own units. `point` is the
// length of one typographic point in those units, so text and lines keep
// their size whatever the device. One panel per series, each named above it
// in full, with its own scale and its norm's band; the stages run from left to
// right. Panels too many for the box are set in columns and, where even that
// does not fit, smaller: a name is never cut, and no value sits over a line,
// a dot or another value.
// `font` gives the family; its size is the plot's own.
PlotLayout layoutProgressPlot(const QRectF& box, const ProgressPlot& plot, double point, QPaintDevice* device,
                              const QFont& font = QFont());

// The height the plot needs at `width` in one column at full size: a window
// gives it that and scrolls.
double progressPlotHeight(double width, const ProgressPlot& plot, double point, QPaintDevice* device,
                          const QFont& font = QFont());

// Draws the plot into `box` as vectors: the window paints it on screen and
// the report on paper with the same lines.
void paintProgressPlot(QPainter& painter, const QRectF& box, const ProgressPlot& plot, double point);

}  // namespace vel
