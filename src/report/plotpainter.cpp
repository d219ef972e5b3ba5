#include "report/plotpainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vel {

namespace {

const QColor kLines[] = {QColor(0x1f, 0x5f, 0xa8), QColor(0xb0, 0x3a, 0x2e), QColor(0x2e, 0x7d, 0x32),
                         QColor(0x7b, 0x3f, 0x98), QColor(0xa8, 0x6b, 0x00), QColor(0x00, 0x7c, 0x86)};
const QColor kBand(0xd8, 0xe8, 0xd0);
const QColor kGrid(0xc8, 0xc8, 0xc8);
const QColor kText(0x30, 0x30, 0x30);

// A value to draw: a number that is not finite is no value, as a stage
// without one.
std::optional<double> drawn(const std::optional<double>& v)
{
    return v && std::isfinite(*v) ? v : std::nullopt;
}

// The values are one-decimal texts as shown; a finer one keeps its second
// decimal, and one too long to sit by its dot (a damaged file's 1e308) is
// given in powers of ten.
QString valueText(double v)
{
    if (std::fabs(v) >= 1e6)
        return QString::number(v, 'g', 3);
    return QString::number(v, 'f', std::fabs(v * 10 - std::round(v * 10)) < 1e-9 ? 1 : 2);
}

// The place of a value on a panel's scale, from 0 at the bottom to 1 at the
// top: the values and the band with a little room. Worked out on values
// scaled down to their largest, so that values near the largest a double
// holds, of both signs, never make a scale of infinite height.
class PanelScale {
public:
    explicit PanelScale(const PlotSeries& s)
    {
        QList<double> all;
        for (const auto& v : s.values) {
            if (const auto d = drawn(v))
                all.append(*d);
        }
        for (const auto& n : {s.normLow, s.normHigh}) {
            if (const auto d = drawn(n))
                all.append(*d);
        }
        if (all.isEmpty())
            return;
        for (const double v : all)
            unit_ = std::max(unit_, std::fabs(v));
        double lo = std::numeric_limits<double>::max();
        double hi = std::numeric_limits<double>::lowest();
        for (const double v : all) {
            lo = std::min(lo, v / unit_);
            hi = std::max(hi, v / unit_);
        }
        // Never narrower than one unit of the values themselves.
        const double span = std::max(hi - lo, 1.0 / unit_);
        lo_ = lo - span * 0.15;
        hi_ = hi + span * 0.15;
    }
    double at(double v) const { return (v / unit_ - lo_) / (hi_ - lo_); }

private:
    double unit_ = 1.0;
    double lo_ = 0.0;
    double hi_ = 1.0;
};

// The name above a panel: the measurement and the norm its band shows.
QString titleOf(const PlotSeries& s)
{
    if (drawn(s.normLow) && drawn(s.normHigh))
        return QStringLiteral("%1   (norm %2\u2013%3)").arg(s.name, QString::number(*s.normLow), QString::number(*s.normHigh));
    return s.name;
}

QFont plotFont(const QFont& base, double point)
{
    QFont font = base;
    font.setBold(false);
    // Sized in the painter's units, whatever the device's resolution.
    font.setPixelSize(std::max(1, int(std::lround(7.5 * point))));
    return font;
}

QFont boldOf(QFont font)
{
    font.setBold(true);
    return font;
}

// Whether a stretch of line passes through a box.
bool crosses(const QLineF& l, const QRectF& r)
{
    if (r.contains(l.p1()) || r.contains(l.p2()))
        return true;
    const QLineF edges[] = {{r.topLeft(), r.topRight()},
                            {r.topRight(), r.bottomRight()},
                            {r.bottomRight(), r.bottomLeft()},
                            {r.bottomLeft(), r.topLeft()}};
    for (const QLineF& e : edges) {
        if (l.intersects(e) == QLineF::BoundedIntersection)
            return true;
    }
    return false;
}

// The sizes one attempt at a layout works with.
struct Metrics {
    QFont font;
    QFont bold;
    double point;
    double line;
    double dot;
    double gap;     // between panels
    double axis;    // the stages' names under a column
    double minPlot; // the least height of a panel's frame
};

Metrics metricsAt(double point, QPaintDevice* device, const QFont& base)
{
    Metrics m;
    m.point = point;
    m.font = plotFont(base, point);
    m.bold = boldOf(m.font);
    m.line = QFontMetricsF(m.font, device).height();
    m.dot = 1.8 * point;
    m.gap = m.line * 0.7;
    m.axis = m.line * 1.4;
    // A value above the highest dot and one below the lowest, and a line of
    // room between them.
    m.minPlot = 2 * (m.line * 1.3 + m.dot) + m.line;
    return m;
}

double titleHeight(const Metrics& m, QPaintDevice* device, double width, const QString& title)
{
    const QFontMetricsF fm(m.bold, device);
    return fm.boundingRect(QRectF(0, 0, std::max(width, 1.0), 1e9), Qt::TextWordWrap, title).height();
}

// The panels of each column, column after column.
QList<int> columnSizes(int panels, int columns)
{
    QList<int> sizes;
    const int per = (panels + columns - 1) / columns;
    for (int left = panels; left > 0; left -= per)
        sizes.append(std::min(per, left));
    return sizes;
}

// The height a column of these panels needs, or 0 when its stages are too
// close for their names and values.
double columnHeight(const Metrics& m, QPaintDevice* device, double width, const ProgressPlot& plot, int from, int count)
{
    double h = m.axis;
    for (int k = from; k < from + count; ++k)
        h += titleHeight(m, device, width, titleOf(plot.series[k])) + m.minPlot + (k > from ? m.gap : 0);
    return h;
}

bool stagesFit(const Metrics& m, QPaintDevice* device, double width, const ProgressPlot& plot)
{
    const QFontMetricsF fm(m.font, device);
    double widest = 0;
    for (const QString& s : plot.stages)
        widest = std::max(widest, fm.horizontalAdvance(s));
    for (const PlotSeries& s : plot.series) {
        for (const auto& v : s.values) {
            if (const auto d = drawn(v))
                widest = std::max(widest, fm.horizontalAdvance(valueText(*d)) + m.line * 0.3);
        }
    }
    return width / std::max<qsizetype>(1, plot.stages.size()) >= widest + m.line * 0.5;
}

// The value's label beside its dot: the first of the places around it that
// stays inside the panel and clear of the lines, the dots and the values
// already placed; where none is, the one that covers least.
QRectF placeValue(const QPointF& at, double w, double h, double r, const QRectF& frame, const QList<QLineF>& lines,
                  const QList<QRectF>& dots, const QList<QRectF>& placed)
{
    const double near = r + h * 0.1;
    const double far = r + h * 1.1;
    const QRectF candidates[] = {
        {at.x() - w / 2, at.y() - near - h, w, h},      // above
        {at.x() - w / 2, at.y() + near, w, h},          // below
        {at.x() + r * 0.6, at.y() - near - h, w, h},    // above right
        {at.x() - r * 0.6 - w, at.y() - near - h, w, h}, // above left
        {at.x() + r * 0.6, at.y() + near, w, h},        // below right
        {at.x() - r * 0.6 - w, at.y() + near, w, h},    // below left
        {at.x() + near, at.y() - h / 2, w, h},          // right
        {at.x() - near - w, at.y() - h / 2, w, h},      // left
        {at.x() - w / 2, at.y() - far - h, w, h},       // further above
        {at.x() - w / 2, at.y() + far, w, h},           // further below
    };
    QRectF best = candidates[0];
    int fewest = std::numeric_limits<int>::max();
    for (const QRectF& c : candidates) {
        int faults = frame.contains(c) ? 0 : 4;
        for (const QLineF& l : lines)
            faults += crosses(l, c) ? 2 : 0;
        for (const QRectF& d : dots)
            faults += d.intersects(c) ? 2 : 0;
        for (const QRectF& p : placed)
            faults += p.intersects(c) ? 3 : 0;
        if (faults == 0)
            return c;
        if (faults < fewest) {
            fewest = faults;
            best = c;
        }
    }
    return best;
}

PlotLayout layOut(const Metrics& m, QPaintDevice* device, const QRectF& box, const ProgressPlot& plot, int columns)
{
    PlotLayout out;
    out.font = m.font;
    out.line = m.line;
    out.dot = m.dot;
    out.point = m.point;
    const int stages = int(plot.stages.size());
    const double columnGap = m.line * 1.2;
    const double width = (box.width() - columnGap * (columns - 1)) / columns;
    const QFontMetricsF fm(m.font, device);
    int first = 0;
    int column = 0;
    for (const int count : columnSizes(int(plot.series.size()), columns)) {
        const double left = box.left() + column * (width + columnGap);
        // What the column's panels need beyond their least, shared out.
        const double spare =
            std::max(0.0, box.height() - columnHeight(m, device, width, plot, first, count)) / count;
        auto xAt = [&](int i) { return left + width * (i + 0.5) / stages; };
        double y = box.top();
        for (int k = first; k < first + count; ++k) {
            const PlotSeries& s = plot.series[k];
            PlotPanel panel;
            const QString title = titleOf(s);
            const double th = titleHeight(m, device, width, title);
            panel.title = {QRectF(left, y, width, th), title};
            panel.frame = QRectF(left, y + th, width, m.minPlot + spare);
            y = panel.frame.bottom() + m.gap;

            // The values' scale leaves a line above and below for their labels.
            const PanelScale scale(s);
            const double pad = m.line * 1.3 + m.dot;
            const double top = panel.frame.top() + pad;
            const double span = panel.frame.height() - 2 * pad;
            auto yAt = [&](double v) { return top + span - scale.at(v) * span; };
            if (drawn(s.normLow) && drawn(s.normHigh)) {
                const double hi = std::clamp(yAt(*s.normHigh), panel.frame.top(), panel.frame.bottom());
                const double lo = std::clamp(yAt(*s.normLow), panel.frame.top(), panel.frame.bottom());
                panel.band = QRectF(panel.frame.left(), hi, panel.frame.width(), lo - hi);
            }
            int last = -1;
            for (int i = 0; i < stages; ++i) {
                const auto v = drawn(s.values.value(i));
                panel.dots.append(v ? std::optional<QPointF>(QPointF(xAt(i), yAt(*v))) : std::nullopt);
                if (!v)
                    continue;
                // Across a stage without a value the line is dashed: the
                // trend still reads, and the missing stage is not drawn as
                // if measured.
                if (last >= 0)
                    (last == i - 1 ? panel.lines : panel.bridges).append(QLineF(*panel.dots[last], *panel.dots[i]));
                last = i;
            }
            QList<QLineF> all = panel.lines + panel.bridges;
            QList<QRectF> dots;
            for (const auto& d : panel.dots) {
                if (d)
                    dots.append(QRectF(d->x() - m.dot, d->y() - m.dot, 2 * m.dot, 2 * m.dot));
            }
            QList<QRectF> placed;
            for (int i = 0; i < stages; ++i) {
                if (!panel.dots[i])
                    continue;
                // Never wider than its stage's column, where the next value sits.
                const QString text =
                    fm.elidedText(valueText(*drawn(s.values.value(i))), Qt::ElideRight, width / stages - m.line * 0.3);
                const double w = fm.horizontalAdvance(text) + m.line * 0.3;
                const QRectF at = placeValue(*panel.dots[i], w, m.line, m.dot, panel.frame, all, dots, placed);
                placed.append(at);
                panel.values.append({at, text});
            }
            out.panels.append(panel);
        }
        for (int i = 0; i < stages; ++i) {
            out.stageX.append(xAt(i));
            const double w = fm.horizontalAdvance(plot.stages[i]) + m.line * 0.2;
            out.stages.append({QRectF(xAt(i) - w / 2, y - m.gap + m.line * 0.3, w, m.line), plot.stages[i]});
        }
        first += count;
        ++column;
    }
    return out;
}

}  // namespace

double progressPlotHeight(double width, const ProgressPlot& plot, double point, QPaintDevice* device, const QFont& font)
{
    if (plot.stages.isEmpty() || plot.series.isEmpty())
        return 0;
    return columnHeight(metricsAt(point, device, font), device, width, plot, 0, int(plot.series.size()));
}

PlotLayout layoutProgressPlot(const QRectF& box, const ProgressPlot& plot, double point, QPaintDevice* device,
                              const QFont& font)
{
    if (plot.stages.isEmpty() || plot.series.isEmpty())
        return {};
    const int panels = int(plot.series.size());
    // Full size in one column where it fits; else more columns, and only
    // then smaller, down to a size still legible on paper.
    for (const double shrink : {1.0, 0.9, 0.8, 0.7, 0.62, 0.55, 0.5, 0.45, 0.4, 0.35}) {
        const Metrics m = metricsAt(point * shrink, device, font);
        for (int columns = 1; columns <= std::min(panels, 6); ++columns) {
            const double width = (box.width() - m.line * 1.2 * (columns - 1)) / columns;
            if (!stagesFit(m, device, width, plot))
                break;
            bool fits = true;
            int first = 0;
            for (const int count : columnSizes(panels, columns)) {
                fits = fits && columnHeight(m, device, width, plot, first, count) <= box.height();
                first += count;
            }
            if (fits)
                return layOut(m, device, box, plot, columns);
        }
    }
    // Nothing fits: the smallest in one column, running on below the box
    // rather than cutting a name.
    return layOut(metricsAt(point * 0.35, device, font), device, box, plot, 1);
}

void paintProgressPlot(QPainter& p, const QRectF& box, const ProgressPlot& plot, double point)
{
    const PlotLayout layout = layoutProgressPlot(box, plot, point, p.device(), p.font());
    if (layout.panels.isEmpty())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const double pt = layout.point;
    const QFont bold = boldOf(layout.font);
    for (qsizetype k = 0; k < layout.panels.size(); ++k) {
        const PlotPanel& panel = layout.panels[k];
        // The norm's band first, the frame and the stages' grid over it.
        if (panel.band)
            p.fillRect(*panel.band, kBand);
        p.setPen(QPen(kGrid, 0.4 * pt));
        p.setBrush(Qt::NoBrush);
        p.drawRect(panel.frame);
        for (const double x : layout.stageX) {
            if (x > panel.frame.left() && x < panel.frame.right())
                p.drawLine(QPointF(x, panel.frame.top()), QPointF(x, panel.frame.bottom()));
        }
        p.setPen(kText);
        p.setFont(bold);
        p.drawText(panel.title.box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, panel.title.text);
        p.setFont(layout.font);

        const QColor colour = kLines[k % std::size(kLines)];
        p.setPen(QPen(colour, 1.2 * pt, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLines(panel.lines);
        QPen dashed(colour, 0.8 * pt, Qt::DashLine, Qt::FlatCap, Qt::RoundJoin);
        dashed.setDashPattern({3, 3});
        p.setPen(dashed);
        p.drawLines(panel.bridges);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        for (const auto& d : panel.dots) {
            if (d)
                p.drawEllipse(*d, layout.dot, layout.dot);
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(kText);
        for (const PlotText& v : panel.values) {
            // Legible where it sits on the band or the grid.
            p.fillRect(v.box, QColor(255, 255, 255, 210));
            p.drawText(v.box, Qt::AlignCenter, v.text);
        }
    }
    p.setPen(kText);
    for (const PlotText& s : layout.stages)
        p.drawText(s.box, Qt::AlignHCenter | Qt::AlignTop, s.text);
    p.restore();
}

}  // namespace vel
