/*
 * Runs the Treatment Outline tab: a patient name field and a free-text memo, saved to, opened from
 * and printed as one outline file per patient in the working folder. source_ holds the file the
 * screen was read from or last written to, and setSource keeps it in step with the hidden marker
 * label and the tab's shown-file state. SAVE and leaving the patient field both compare the
 * patient's outline path with source_, so a stored outline is written over only when it is the one
 * on screen. PRINT saves first and prints only after that save succeeds.
 */
#include "notes/outlinetab.h"
#include "common/patientfile.h"

#include "common/actionguard.h"
#include "common/desktop.h"
#include "common/fileio.h"
#include "common/messenger.h"
#include "common/patientfile.h"
#include "entry/entryfield.h"
#include "notes/notefiles.h"
#include "notes/notewidgets.h"
#include "report/reportengine.h"

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vel {

namespace {

// Appended to the patient's name to build the outline's path, and used as the OPEN chooser's
// filter pattern.
const QString kSuffix = kindSuffix(FileKind::Outline);
const QString kOpenMarker = QStringLiteral("open");
const QString kTitle = QStringLiteral("Treatment Outline");
const QString kAlreadySaved = QStringLiteral("You have already saved a Treatment Outline for this patient!");

// Compares canonical paths only when both files exist, since a missing file has an empty canonical
// path and two missing files would then match; otherwise it falls back to absolute paths, which
// leave symbolic links unresolved.
bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

}  // namespace

OutlineTab::OutlineTab(const TabServices& services, QWidget* parent)
    : TabPage(services, parent)
{
    setObjectName(QStringLiteral("TabSheet5"));
    // Boxes name this tab even when they come up while another one is being
    // switched to (leaving the patient field that way runs its check).
    title_ = [] { return kTitle; };

    patient_ = notes::addPatientField(this, "popaciente", messenger_, title_, emptyMenu_);
    notes::addHeading(this, "Label11", QStringLiteral("Treatment Outline"), 46);
    memo_ = notes::addMemo(this, "outline", 68, 553);

    marker_ = new QLabel(this);
    marker_->setObjectName(QStringLiteral("Label10"));
    marker_->hide();

    // The list comes back in the order of these names, so buttons[0] to buttons[4] are new, save,
    // open, print and exit below.
    const QList<QPushButton*> buttons =
        notes::addButtons(this, {"polimpar", "posalvar", "poabrir", "poimprimir", "posair"}, 636);
    connect(buttons[0], &QPushButton::clicked, this, guarded(messenger_, title_, [this] { newClicked(); }));
    connect(buttons[1], &QPushButton::clicked, this, guarded(messenger_, title_, [this] { saveClicked(); }));
    connect(buttons[2], &QPushButton::clicked, this, guarded(messenger_, title_, [this] { openClicked(); }));
    connect(buttons[3], &QPushButton::clicked, this, guarded(messenger_, title_, [this] { printClicked(); }));
    connect(buttons[4], &QPushButton::clicked, this, &TabPage::exitRequested);
    patient_->setLeaveCheck(guarded(messenger_, title_, [this] { patientLeft(); }));

    setTabOrder(patient_, memo_);
    setTabOrder(memo_, buttons[0]);
    for (int i = 1; i < buttons.size(); ++i)
        setTabOrder(buttons[i - 1], buttons[i]);
}

QString OutlineTab::marker() const
{
    return marker_->text();
}

void OutlineTab::setSource(const QString& path)
{
    source_ = path;
    // The marker reads "open" only while a file is set, and is emptied as soon as the source is
    // forgotten.
    marker_->setText(path.isEmpty() ? QString() : kOpenMarker);
    if (path.isEmpty())
        markNoFileShown();
    else
        markFileShown(path);
}

QString OutlineTab::outlinePath() const
{
    // Built from the patient field as it reads now, so it changes as the name is edited; save and
    // patientLeft both compare it with source_.
    return patientFilePath(folder_, patient_->text(), kSuffix);
}

bool OutlineTab::belongsToOnScreen(const QString& path) const
{
    // With no source, every existing file counts as another outline, so a fresh outline never
    // writes over a stored one.
    return !source_.isEmpty() && sameFile(source_, path);
}

void OutlineTab::newClicked()
{
    patient_->clear();
    memo_->clear();
    // Forgetting the source makes the next SAVE a new save, which is refused if the name already
    // has an outline.
    setSource({});
}

bool OutlineTab::save()
{
    if (patient_->text().isEmpty()) {
        messenger_.warning(kTitle, {notes::nameMissing()});
        return false;
    }
    const QString text = memo_->toPlainText();
    if (notes::refuseUnstorable(messenger_, kTitle, text))
        return false;
    const QString path = outlinePath();
    // Another outline stored under this name is never overwritten by this one.
    if (QFileInfo::exists(path) && !belongsToOnScreen(path)) {
        messenger_.warning(kTitle, {kAlreadySaved});
        return false;
    }
    // Chosen before the write, because setSource below fills source_, after which every save would
    // read as an update.
    const QString done = source_.isEmpty() ? notes::savedText() : notes::updatedText();
    // Only TooLargeToStore is caught here, and on it source_ keeps its old value; any other
    // exception leaves save before setSource runs.
    try {
        writeOutlineFile(path, patient_->text(), textLines(text), folder_.disk());
    } catch (const TooLargeToStore& e) {
        messenger_.warning(kTitle, {e.message()});
        return false;
    }
    // The written file becomes the source, so a second SAVE under the same name updates it instead
    // of refusing.
    setSource(path);
    messenger_.information(kTitle, {done});
    return true;
}

void OutlineTab::openClicked()
{
    // The chooser runs inside whileModal, and whatever it returns goes to openPath, which does the
    // checking.
    openPath(messenger_.whileModal([this] {
        return desktop_.chooseFile(folder_.analyses(), QStringLiteral("Treatment Outline file (*%1)").arg(kSuffix),
                                   QLatin1Char('*') + kSuffix);
    }));
}

QList<QWidget*> OutlineTab::typedControls() const
{
    return {patient_, memo_};
}

QString OutlineTab::patientName() const
{
    return patient_->text();
}

void OutlineTab::openPath(const QString& path)
{
    if (!openAccepts(path, FileKind::Outline))
        return;
    // Read before anything is cleared: a file that cannot be read leaves the
    // outline on screen as it was.
    const NoteFile note = readNoteFile(path);
    // Clearing also forgets the old source; the stored lines are then joined with newlines, so
    // lines "a" and "b" show as "a\nb".
    newClicked();
    patient_->setText(note.patient);
    memo_->setPlainText(note.lines.join(QLatin1Char('\n')));
    setSource(path);
}

void OutlineTab::patientLeft()
{
    if (patient_->text().isEmpty())
        return;
    const QString path = outlinePath();
    // Passing through the field of the outline on screen keeps the edits.
    if (!QFileInfo::exists(path) || belongsToOnScreen(path))
        return;
    messenger_.warning(kTitle, {kAlreadySaved});
    // The clash throws away what was typed and offers OPEN instead, so the stored outline can be
    // loaded.
    newClicked();
    openClicked();
}

void OutlineTab::printClicked()
{
    const QString text = memo_->toPlainText();
    if (text.isEmpty() || patient_->text().isEmpty()) {
        messenger_.warning(kTitle, {QStringLiteral("There is no Treatment Outline!")});
        return;
    }
    // What prints is what was stored: a SAVE that refused or failed prints nothing.
    if (!save())
        return;
    // With no report engine the outline has still been saved, but nothing prints.
    if (!reports_)
        return;
    QString memo;
    // Each line gets a trailing carriage return for the report, so lines "a" and "b" become
    // "a\rb\r".
    for (const QString& line : textLines(text))
        memo += line + QLatin1Char('\r');
    reports_->setParameter(QStringLiteral("nome"), QStringLiteral("Patient:  ") + patient_->text());
    reports_->setParameter(QStringLiteral("memo1"), memo);
    reports_->setLastPage(50);
    reports_->print(QStringLiteral("report4"), kTitle, patient_->text());
}


TypedEntries OutlineTab::fileState() const
{
    // SAVE updates the file the outline came from, and refuses any other.
    return {{QStringLiteral("source"), source_}};
}

QString OutlineTab::fileStateRefusal(const TypedEntries& state) const
{
    return noteStateRefusal(state, QStringLiteral("source"), {}, kSuffix);
}

void OutlineTab::restoreFileState(const TypedEntries& state)
{
    // Names other than source are ignored, and a state without it leaves source_ and the marker as
    // they were.
    for (const auto& [name, value] : state) {
        if (name == QLatin1String("source"))
            setSource(value);
    }
}

}  // namespace vel
