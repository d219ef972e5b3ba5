/*
 * Each box goes through the subclass's present() or presentConfirmation(); when a gate is set, a
 * ModalScope holds the tray's Hide item disabled until the box returns, and with no gate the box
 * is shown alone.
 */
#include "common/messenger.h"

namespace vel {

void Messenger::show(Icon icon, const QString& title, const QStringList& lines)
{
    if (gate_) {
        ModalScope scope(*gate_);
        present(icon, title, lines, false);
    } else {
        present(icon, title, lines, false);
    }
}

Messenger::Answer Messenger::ask(const QString& title, const QStringList& lines)
{
    if (gate_) {
        ModalScope scope(*gate_);
        return present(Icon::Question, title, lines, true);
    }
    return present(Icon::Question, title, lines, true);
}

bool Messenger::confirm(const QString& title, const QStringList& lines, const QString& action)
{
    if (gate_) {
        ModalScope scope(*gate_);
        return presentConfirmation(title, lines, action);
    }
    return presentConfirmation(title, lines, action);
}

}  // namespace vel
