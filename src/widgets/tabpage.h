#pragma once
#include "common/recovery.h"
#include "common/workingfolder.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QMenu;

#include <functional>

namespace vel {

// The six tabs of the main window, in their order on the page control.
enum class Page { References, Tweed, Bolton, Steiner, Outline, History };

enum class FileAction { New, Open, Save, Print };


class Desktop;
class Messenger;
class ReportEngine;

// What the main window gives every tab.
struct TabServices {
    WorkingFolder folder;
    Messenger& messenger;
    Desktop& desktop;
    // The caption of the boxes a tab raises: the active tab's caption.
    std::function<QString()> title;
    // The edit menu an empty entry field offers.
    QMenu* emptyMenu;
};

// A tab of the main window. The File menu forwards New, Open, Save and Print
// to the active tab's NEW, OPEN, SAVE and PRINT; a tab that does not offer
// one answers "Action not available!" through the main window.
class TabPage : public QWidget {
    Q_OBJECT
public:
    explicit TabPage(const TabServices& services, QWidget* parent = nullptr)
        : QWidget(parent),
          folder_(services.folder),
          messenger_(services.messenger),
          desktop_(services.desktop),
          title_(services.title),
          emptyMenu_(services.emptyMenu)
    {
    }
    // The File menu's items the tab answers with its own buttons.
    virtual bool offers(FileAction action) const
    {
        Q_UNUSED(action)
        return false;
    }
    // A File menu item the tab offers; nothing for one it does not.
    void run(FileAction action);
    // The tab's NEW, OPEN, SAVE and PRINT as its buttons run them; a tab
    // overrides those it has and offers.
    virtual void newClicked() {}
    virtual void openClicked() {}
    virtual void saveClicked() {}
    virtual void printClicked() {}
    // OPEN on the file the dialog would have returned; nothing for a tab
    // that opens no file.
    virtual void openPath(const QString& path) { Q_UNUSED(path) }
    // The engine a tab's PRINT hands its report to; tabs that print nothing ignore it.
    void setReports(ReportEngine* reports) { reports_ = reports; }
    // OPEN on this file instead of the one the dialog would return: every
    // check, message and state of OPEN stays, but for the refusal of the
    // file already open, which the window that asks has settled (it shows
    // the tab, or it asked before the work on it is replaced). Nothing for a
    // tab that opens no file.
    void openFile(const QString& path);
    // The tab shows this very file, and nothing on it differs from the file.
    bool showsUnchanged(const QString& path) const;

    // The patient named on the tab; empty when none.
    virtual QString patientName() const { return {}; }
    // The stage or kind of the file on screen ("PRE-TX", "Bolton Analysis"),
    // empty when the tab shows no file: nothing opened or saved, or the name
    // or stage changed since.
    QString shownKind() const;
    // Typed work that is in no file: entries that differ both from an empty
    // tab and from what was last opened or saved.
    bool hasUnsavedWork() const;
    TypedEntries typedEntries() const;
    // The tab's unsaved work as a recovery copy: the entries, and what the
    // tab knew of its file (the file it shows, the flags SAVE decides by).
    RecoveryCopy recoveryCopy() const;
    // Why a copy cannot come back on this tab, naming the field: a control
    // the tab has not, a text that typing could not have left in its field,
    // two choices of one group, a state the tab could not have been in.
    // Empty when it can.
    QString copyRefusal(const RecoveryCopy& copy) const;
    // Sets the entries as typing would, so the tab's reactions run, and the
    // state of its file as it was; nothing is calculated or saved. Only for
    // a copy copyRefusal passes.
    void restoreCopy(const RecoveryCopy& copy);
    // Called once the tab is built: an empty tab is what it is now, and
    // every typed change from now on is told by contentsChanged.
    void watchForChanges();

protected:
    WorkingFolder folder_;
    Messenger& messenger_;
    Desktop& desktop_;
    std::function<QString()> title_;
    QMenu* emptyMenu_;
    ReportEngine* reports_ = nullptr;

    // The controls the clinician types into or ticks (line edits, text
    // boxes, radio buttons, check boxes), in the order a restore sets them.
    virtual QList<QWidget*> typedControls() const { return {}; }
    // The stage or kind of file the tab would save now.
    virtual QString fileKind() const { return {}; }
    // What the tab knows of its file beyond the typed entries, for a recovery
    // copy; why such a state could not be this tab's; and the state set back
    // (after the entries).
    virtual TypedEntries fileState() const { return {}; }
    virtual QString fileStateRefusal(const TypedEntries& state) const;
    virtual void restoreFileState(const TypedEntries& state) { Q_UNUSED(state) }
    // Something the recovery copy carries changed that is not an entry.
    void stateChanged() { changed(); }
    // The tab shows its patient's file now, just opened from or saved to
    // `path`: what it holds is in that file.
    void markFileShown(const QString& path);
    // OPEN runs for another window (openFile), not for the tab's button.
    bool openingForAnotherWindow() const { return forAnotherWindow_; }
    // The tab shows no file any more (NEW).
    void markNoFileShown();

    // NEW acts as BACK while results are shown: the File menu's New then runs
    // it twice, so that the item always ends in a cleared tab.
    virtual bool newActsAsBack() const { return false; }

Q_SIGNALS:
    // The tab's EXIT button.
    void exitRequested();
    // Something typed, ticked, opened, saved or cleared.
    void contentsChanged();
    // A file was just opened or saved.
    void fileShown();

private:
    void changed();

    TypedEntries empty_;
    TypedEntries saved_;
    QString shownPatient_;
    QString shownKind_;
    QString shownFile_;
    bool showsFile_ = false;
    bool forAnotherWindow_ = false;
    bool watching_ = false;
};

}  // namespace vel
