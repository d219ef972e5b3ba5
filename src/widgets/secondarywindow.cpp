/*
 * A fixed-size, closable window that disables its owner while it is up and reports its opening and
 * leaving to a ModalGate. open() and leave() pair up through up_, so however often either is
 * called, the gate hears secondaryUp once per opening and secondaryDown once per leaving. The
 * close box and Escape both only hide the window, through leave().
 */
#include "widgets/secondarywindow.h"

#include "common/messenger.h"
#include "widgets/placement.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>

namespace vel {

SecondaryWindow::SecondaryWindow(const QString& objectName, const QString& caption, QSize size, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setFixedSize(size);
    // Escape is the close box, from any control: taken before a field's key
    // filter would refuse it as a character.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void SecondaryWindow::setOwner(QWidget* owner, const ModalGate* gate)
{
    owner_ = owner;
    gate_ = gate;
}

void SecondaryWindow::open()
{
    if (owner_)
        owner_->setEnabled(false);
    if (gate_ && !up_)
        gate_->secondaryUp();
    up_ = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        centreFrame(this, screen->availableGeometry(), owner_);
    show();
    raise();
    activateWindow();
}

void SecondaryWindow::leave()
{
    hide();
    if (owner_)
        owner_->setEnabled(true);
    if (gate_ && up_)
        gate_->secondaryDown();
    up_ = false;
}

void SecondaryWindow::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window alive, hidden and ready for the next open(), while
    // leave() re-enables the owner and notifies the gate.
    event->ignore();
    leave();
}

}  // namespace vel
