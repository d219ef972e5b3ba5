#include "widgets/readonlylook.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

namespace vel {

namespace {

// The background the field had while it could be typed into.
constexpr const char* kEditableBase = "velmoraEditableBase";

bool isReadOnly(const QWidget* w, bool* known)
{
    *known = true;
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return line->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return plain->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(w))
        return text->isReadOnly();
    *known = false;
    return false;
}

double luminance(const QColor& c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour moved towards black (on light faces) or white (on dark ones),
// no further than it takes to read at `ratio` on every face.
QColor readableOn(const QColor& colour, const QList<QColor>& faces, double ratio)
{
    double light = 0;
    for (const QColor& face : faces)
        light += luminance(face);
    const QColor far = light / faces.size() > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
    for (int step = 0; step <= 20; ++step) {
        const double t = step / 20.0;
        const QColor c = QColor::fromRgbF(colour.redF() + (far.redF() - colour.redF()) * t,
                                          colour.greenF() + (far.greenF() - colour.greenF()) * t,
                                          colour.blueF() + (far.blueF() - colour.blueF()) * t);
        if (std::all_of(faces.cbegin(), faces.cend(), [&](const QColor& face) { return contrast(c, face) >= ratio; }))
            return c;
    }
    return far;
}

// A locked group still shows values (the measurements CALCULATE used, the
// answer that was ticked): the platform's pale disabled text is darkened,
// keeping its tone, until it reads at 4.5 : 1 on every face a disabled
// control is drawn on, the field colours the tabs give their locked fields
// included. It stays lighter than live text, so disabled still shows.
void makeDisabledTextReadable()
{
    QPalette pal = QApplication::palette();
    const QList<QColor> faces{pal.color(QPalette::Disabled, QPalette::Window),
                              pal.color(QPalette::Disabled, QPalette::Base),
                              pal.color(QPalette::Disabled, QPalette::Button),
                              pal.color(QPalette::Disabled, QPalette::AlternateBase),
                              pal.color(QPalette::Active, QPalette::Midlight)};
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, readableOn(pal.color(QPalette::Disabled, role), faces, 4.6));
    QApplication::setPalette(pal);
}

}  // namespace

ReadOnlyLook::ReadOnlyLook(QObject* parent) : QObject(parent)
{
    makeDisabledTextReadable();
    qApp->installEventFilter(this);
}

ReadOnlyLook::~ReadOnlyLook()
{
    qApp->removeEventFilter(this);
}

void ReadOnlyLook::apply(QWidget* w)
{
    bool known = false;
    const bool readOnly = isReadOnly(w, &known);
    if (!known)
        return;
    const QVariant kept = w->property(kEditableBase);
    QPalette pal = w->palette();
    if (readOnly) {
        if (!kept.isValid()) {
            // A colour of its own (a grey transfer area) is kept to come back
            // to; otherwise the palette's own base comes back.
            w->setProperty(kEditableBase, (pal.resolveMask() & (quint64(1) << QPalette::Base))
                                               ? QVariant(pal.color(QPalette::Base))
                                               : QVariant(QString()));
        }
        pal.setColor(QPalette::Base, QApplication::palette(w).color(QPalette::Window));
    } else {
        if (!kept.isValid())
            return;
        w->setProperty(kEditableBase, QVariant());
        pal.setColor(QPalette::Base, kept.typeId() == QMetaType::QColor ? kept.value<QColor>()
                                                                          : QApplication::palette(w).color(QPalette::Base));
    }
    w->setPalette(pal);
}

bool ReadOnlyLook::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ReadOnlyChange && watched->isWidgetType())
        apply(static_cast<QWidget*>(watched));
    return false;
}

}  // namespace vel
