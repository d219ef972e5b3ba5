#pragma once
#include "widgets/tabpage.h"
#include "common/patientfile.h"
#include "common/workingfolder.h"

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace vel {

class Desktop;
class EntryField;
class Messenger;

// The Treatment Outline tab: one free-text outline per patient, kept in the
// patient's .otl file. The hidden label `Label10` reads "open" while the
// outline on screen belongs to a file it was read from or written to; the
// tab also remembers which file that is, so SAVE can tell the patient's own
// outline from another one stored under the same name.
class OutlineTab : public TabPage {
    Q_OBJECT
public:
    explicit OutlineTab(const TabServices& services, QWidget* parent = nullptr);

    bool offers(FileAction) const override { return true; }
    void newClicked() override;
    void saveClicked() override { save(); }
    // SAVE: true when the outline was stored; false when it refused it.
    bool save();
    void openClicked() override;
    void openPath(const QString& path) override;
    void printClicked() override;
    QString patientName() const override;
    // The existing-outline check when the patient field is left.
    void patientLeft();

    EntryField* patient() const { return patient_; }
    QPlainTextEdit* memo() const { return memo_; }
    QString marker() const;

protected:
    QList<QWidget*> typedControls() const override;
    QString fileKind() const override { return kindCaption(FileKind::Outline); }
    TypedEntries fileState() const override;
    QString fileStateRefusal(const TypedEntries& state) const override;
    void restoreFileState(const TypedEntries& state) override;

private:
    QString outlinePath() const;
    bool belongsToOnScreen(const QString& path) const;
    void setSource(const QString& path);


    EntryField* patient_;
    QPlainTextEdit* memo_;
    QLabel* marker_;
    // The file the outline on screen was read from or last written to.
    QString source_;
};

}  // namespace vel
