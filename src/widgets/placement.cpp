/*
 * Centres a top-level window's whole frame on an area and clamps it to the available space of the
 * screen under that area. The frame margins are the gaps between frameGeometry and geometry,
 * borrowed from a visible window when this one has none yet.
 */
#include "widgets/placement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

namespace vel {

namespace {

QMargins frameMargins(const QWidget* w)
{
    // Each margin is the distance from the client rectangle to the frame on that side; with no
    // frame yet the two rectangles coincide and all margins are zero.
    const QRect frame = w->frameGeometry();
    const QRect client = w->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

}  // namespace

void centreFrame(QWidget* window, const QRect& area, const QWidget* framedLike)
{
    QMargins margins = frameMargins(window);
    if (margins.isNull() && !window->isVisible() && framedLike && framedLike->isVisible())
        margins = frameMargins(framedLike);
    // The client size is grown by the margins at the origin, then moved so its centre is the
    // area's.
    QRect frame = QRect(QPoint(0, 0), window->size()).marginsAdded(margins);
    frame.moveCenter(area.center());
    // The title bar stays on the screen, where it can be taken hold of.
    const QScreen* screen = QGuiApplication::screenAt(area.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect room = screen->availableGeometry();
        // E.g. an 800-wide frame on a screen with left 0 and right 1919: left is at most
        // 1920-800=1120 and at least 0; max is applied last, so an oversized frame keeps its left
        // edge on screen.
        frame.moveLeft(std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width())));
        frame.moveTop(std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height())));
    }
    // A window's position is its frame's.
    window->move(frame.topLeft());
}

}  // namespace vel
