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

}  // namespace

void paintProgressPlot(QPainter& p, const QRectF& box, const ProgressPlot& plot, double point)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QFont font = p.font();
    // Sized in the painter's units, whatever the device's resolution.
    font.setPixelSize(std::max(1, int(std::lround(7.5 * point))));
    p.setFont(font);
    const QFontMetricsF fm(font, p.device());
    const double line = fm.height();

    const int stages = int(plot.stages.size());
    const int panels = int(plot.series.size());
    if (stages == 0 || panels == 0) {
        p.restore();
        return;
    }
    const double labelWidth = line * 4.2;
    const double axisHeight = line * 1.4;
    const double gap = line * 0.6;
    const QRectF area(box.left() + labelWidth, box.top(), box.width() - labelWidth - line * 1.2,
                      box.height() - axisHeight);
    const double panelHeight = (area.height() - gap * (panels - 1)) / panels;
    auto xAt = [&](int i) {
        return stages == 1 ? area.center().x() : area.left() + area.width() * (i + 0.5) / stages;
    };

    for (int k = 0; k < panels; ++k) {
        const PlotSeries& s = plot.series[k];
        const QRectF panel(area.left(), area.top() + k * (panelHeight + gap), area.width(), panelHeight);
        const PanelScale scale(s);
        auto yAt = [&](double v) { return panel.bottom() - scale.at(v) * panel.height(); };

        // The norm's band first, the frame and the stages' grid over it.
        if (drawn(s.normLow) && drawn(s.normHigh)) {
            const QRectF band(panel.left(), yAt(*s.normHigh), panel.width(), yAt(*s.normLow) - yAt(*s.normHigh));
            p.fillRect(band, kBand);
        }
        p.setPen(QPen(kGrid, 0.4 * point));
        p.setBrush(Qt::NoBrush);
        p.drawRect(panel);
        for (int i = 0; i < stages; ++i)
            p.drawLine(QPointF(xAt(i), panel.top()), QPointF(xAt(i), panel.bottom()));

        const QColor colour = kLines[k % std::size(kLines)];
        p.setPen(kText);
        QFont bold = font;
        bold.setBold(true);
        p.setFont(bold);
        p.drawText(QRectF(box.left(), panel.top(), labelWidth - line * 0.4, line), Qt::AlignLeft | Qt::AlignTop,
                   s.name);
        p.setFont(font);
        if (drawn(s.normLow) && drawn(s.normHigh)) {
            p.setPen(kText);
            p.drawText(QRectF(box.left(), panel.top() + line, labelWidth - line * 0.4, line),
                       Qt::AlignLeft | Qt::AlignTop,
                       QStringLiteral("%1\u2013%2").arg(QString::number(*s.normLow), QString::number(*s.normHigh)));
        }

        // The line over the stages that have a value, a dot and its value at
        // each. Across a stage without a value the line is dashed: the trend
        // still reads, and the missing stage is not drawn as if measured.
        QPainterPath path;
        QPainterPath bridges;
        int last = -1;  // the last stage with a value
        for (int i = 0; i < stages; ++i) {
            const auto v = drawn(s.values.value(i));
            if (!v)
                continue;
            const QPointF at(xAt(i), yAt(*v));
            if (last >= 0 && last == i - 1) {
                path.lineTo(at);
            } else {
                if (last >= 0) {
                    bridges.moveTo(path.currentPosition());
                    bridges.lineTo(at);
                }
                path.moveTo(at);
            }
            last = i;
        }
        p.setPen(QPen(colour, 1.2 * point, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        QPen dashed(colour, 0.8 * point, Qt::DashLine, Qt::FlatCap, Qt::RoundJoin);
        dashed.setDashPattern({3, 3});
        p.setPen(dashed);
        p.drawPath(bridges);
        for (int i = 0; i < stages; ++i) {
            const auto v = drawn(s.values.value(i));
            if (!v)
                continue;
            const QPointF at(xAt(i), yAt(*v));
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawEllipse(at, 1.8 * point, 1.8 * point);
            p.setBrush(Qt::NoBrush);
            p.setPen(kText);
            const bool above = at.y() - line > panel.top();
            // Never wider than its stage's column, where the next value sits.
            const double room = area.width() / stages - line * 0.3;
            const QString text = fm.elidedText(valueText(*v), Qt::ElideRight, room);
            const double w = fm.horizontalAdvance(text) + line * 0.3;
            const QRectF label(at.x() - w / 2, above ? at.y() - line * 1.15 : at.y() + line * 0.15, w, line);
            // Legible where it crosses a line or the band.
            p.fillRect(label, QColor(255, 255, 255, 210));
            p.drawText(label, Qt::AlignCenter, text);
        }
    }

    p.setPen(kText);
    for (int i = 0; i < stages; ++i) {
        const QRectF label(xAt(i) - area.width() / stages / 2, area.bottom() + line * 0.3, area.width() / stages, line);
        p.drawText(label, Qt::AlignHCenter | Qt::AlignTop, plot.stages[i]);
    }
    p.restore();
}

}  // namespace vel
