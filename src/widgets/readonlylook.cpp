#include "widgets/readonlylook.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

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

}  // namespace

ReadOnlyLook::ReadOnlyLook(QObject* parent) : QObject(parent)
{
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
