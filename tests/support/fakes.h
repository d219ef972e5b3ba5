#pragma once
#include "common/desktop.h"
#include "common/messenger.h"
#include "common/workingfolder.h"

#include <QList>
#include <QTemporaryDir>

class QWidget;

namespace vel::test {

// Records every box and answers questions from a script. A Yes/No question
// takes Yes when the script runs out. A confirmation (an action and Cancel)
// takes Yes as its action and Closed as Cancel, Escape or the close box, and
// Cancel, its default, when the script runs out; it has no No and no OK.
class ScriptedMessenger : public Messenger {
public:
    struct Box {
        Icon icon;
        QString title;
        QStringList lines;
        bool question;
        QString action = {};  // a confirmation's action button ("Open")
        QString text() const { return lines.join(QLatin1Char('\n')); }
    };

    QList<Box> boxes;
    QList<Answer> answers;
    // Runs while a box is up, e.g. to look at the tray's Hide item.
    std::function<void(const Box&)> whileShown;

    const Box& last() const { return boxes.constLast(); }
    void clear() { boxes.clear(); }

protected:
    Answer present(Icon icon, const QString& title, const QStringList& lines, bool question) override;
    bool presentConfirmation(const QString& title, const QStringList& lines, const QString& action) override;
};

class FakeDesktop : public Desktop {
public:
    DisplayMode mode{1280, 1024, 24};
    QList<DisplayMode> modeChanges;
    QStringList openedUrls;
    QStringList chosenFiles;  // answers for chooseFile, first first
    struct FileRequest { QString folder, filter, suffix; };
    QList<FileRequest> fileRequests;
    bool tray = true;

    DisplayMode displayMode() const override { return mode; }
    void setDisplayMode(const DisplayMode& m) override { modeChanges.append(m); mode = m; }
    void openUrl(const QString& url) override { openedUrls.append(url); }
    QString chooseFile(const QString& folder, const QString& filter, const QString& suffix) override;
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return QString(); }
    bool hasSystemTray() const override { return tray; }
};

// A disk with only so much room left: a write beyond it writes what fits
// and then fails as a full disk does ("No space left on device"), each byte
// that fits written for real. Without limit until one is set.
class LimitedDisk : public Disk {
public:
    // Negative for no limit.
    void setRoom(qint64 bytes) { room_ = bytes; }
    ssize_t write(int fd, const char* data, size_t size) override;

private:
    qint64 room_ = -1;
};

// A scratch working folder laid out like an installation; the program given
// it writes through its disk.
class ScratchFolder {
public:
    ScratchFolder();
    WorkingFolder folder() const { return WorkingFolder(dir_.path(), disk_); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    LimitedDisk& disk() const { return disk_; }

private:
    QTemporaryDir dir_;
    mutable LimitedDisk disk_;
};

// Types text into a widget key by key, accented letters included (QTest's
// own key clicks only know ASCII).
void typeText(QWidget* widget, const QString& text);
}  // namespace vel::test
