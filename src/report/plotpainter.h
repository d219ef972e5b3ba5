#pragma once
#include "report/progressplot.h"

#include <QRectF>

class QPainter;

namespace vel {

// Draws the plot into `box`, in the painter's own units, as vectors: the
// window paints it on screen and the report on paper with the same lines.
// `point` is the length of one typographic point in those units, so text
// and lines keep their size whatever the device. One panel per series,
// stacked, each with its own scale and its norm's band shaded; the stages
// run from left to right.
void paintProgressPlot(QPainter& painter, const QRectF& box, const ProgressPlot& plot, double point);

}  // namespace vel
