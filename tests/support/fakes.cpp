/*
 * Test doubles for the program's messenger, desktop and disk, plus a scratch working folder. The
 * messenger records each box and answers questions from its answers queue, and the desktop hands
 * out chosenFiles in the same way; both take entries front first, so a test queues them before the
 * call that asks. LimitedDisk lets a write through only up to its remaining room, and
 * ScratchFolder writes through one of these disks.
 */
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>

namespace vel::test {

Messenger::Answer ScriptedMessenger::present(Icon icon, const QString& title, const QStringList& lines, bool question)
{
    // The box is stored before whileShown runs and before any answer is taken, so the callback and
    // later checks both see it through constLast.
    boxes.append({icon, title, lines, question});
    if (whileShown)
        whileShown(boxes.constLast());
    // A box that is not a question takes nothing from the script, so queued answers stay for the
    // next question.
    if (!question)
        return Answer::Ok;
    const Answer answer = answers.isEmpty() ? Answer::Yes : answers.takeFirst();
    // The real question box has Yes and No and can be closed; it has no OK.
    if (answer == Answer::Ok)
        qFatal("a question box cannot be answered OK");
    return answer;
}

bool ScriptedMessenger::presentConfirmation(const QString& title, const QStringList& lines, const QString& action)
{
    boxes.append({Icon::Warning, title, lines, true, action});
    if (whileShown)
        whileShown(boxes.constLast());
    // With an empty script the result is Closed, which makes this return false.
    const Answer answer = answers.isEmpty() ? Answer::Closed : answers.takeFirst();
    if (answer == Answer::Ok || answer == Answer::No)
        qFatal("a confirmation has only its action and Cancel");
    return answer == Answer::Yes;
}

QString FakeDesktop::chooseFile(const QString& folder, const QString& filter, const QString& suffix)
{
    fileRequests.append({folder, filter, suffix});
    return chosenFiles.isEmpty() ? QString() : chosenFiles.takeFirst();
}

ssize_t LimitedDisk::write(int fd, const char* data, size_t size)
{
    // A negative room means no limit, so the write passes straight through.
    if (room_ < 0)
        return Disk::write(fd, data, size);
    if (room_ == 0) {
        errno = ENOSPC;
        return -1;
    }
    // The write is cut to the room left: with room 10 and size 25, at most 10 bytes go down, room
    // drops to 0, and the next write fails with ENOSPC.
    const ssize_t written = Disk::write(fd, data, std::min<size_t>(size, static_cast<size_t>(room_)));
    if (written > 0)
        room_ -= written;
    return written;
}

ScratchFolder::ScratchFolder()
{
    const QDir data(QStringLiteral(VELMORA_DATA_DIR));
    for (const QString& name : data.entryList(QDir::Files))
        QFile::copy(data.filePath(name), dir_.filePath(name));
    // The Analyses folder is made after the copies, so the permission loop below, which lists
    // files only, leaves it alone.
    QDir(dir_.path()).mkdir(QStringLiteral("Analyses"));
    // Copies keep the source's permissions; the scratch files must be writable.
    for (const QString& name : QDir(dir_.path()).entryList(QDir::Files))
        QFile(dir_.filePath(name)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace vel::test

