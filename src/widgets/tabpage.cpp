/*
 * Behaviour shared by the application's tabs for files and recovery copies. A tab lists its typed
 * controls, and their texts and tick states become name/value entries. These entries detect
 * unsaved work, fill a recovery copy, and are checked before a copy is restored, to confirm they
 * could have been typed. The tab also remembers the file it shows (its entries as saved, path,
 * patient and kind) so later edits, or a change of patient or kind, are noticed. watchForChanges()
 * records the empty baseline and routes every control's change signal to changed().
 */
#include "widgets/tabpage.h"

#include "entry/entryfield.h"
#include "entry/keyfilter.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHash>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopeGuard>

namespace vel {

namespace {

// Buttons become "1" or "0"; any other widget gives an empty string.
QString entryOf(const QWidget* w)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return line->text();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(w))
        return text->toPlainText();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

}  // namespace

TypedEntries TabPage::typedEntries() const
{
    TypedEntries entries;
    // Entries keep typedControls() order, and snapshots are later compared with != in that order.
    for (const QWidget* w : typedControls())
        entries.append({w->objectName(), entryOf(w)});
    return entries;
}

namespace {

const QString kShownPatient = QStringLiteral("shown patient");
const QString kShownKind = QStringLiteral("shown kind");
const QString kShownFile = QStringLiteral("shown file");

// A text for a message: short, whatever the copy held.
QString quoted(const QString& text)
{
    // E.g. a 30-character text shows its first 24 characters, then an ellipsis, inside quotes.
    return QLatin1Char('"') + (text.size() > 24 ? text.left(24) + QChar(0x2026) : text) + QLatin1Char('"');
}

}  // namespace

RecoveryCopy TabPage::recoveryCopy() const
{
    RecoveryCopy copy;
    copy.patient = patientName();
    copy.entries = typedEntries();
    copy.state = fileState();
    // The shown-file details travel as three extra state entries, which copyRefusal and
    // restoreCopy remove before the tab's own state is examined.
    if (showsFile_) {
        copy.shown = saved_;
        copy.state.append({kShownPatient, shownPatient_});
        copy.state.append({kShownKind, shownKind_});
        copy.state.append({kShownFile, shownFile_});
    }
    return copy;
}

QString TabPage::fileStateRefusal(const TypedEntries& state) const
{
    // The base tab keeps no state of its own, so any state entry refuses the copy, and the message
    // names the first one.
    if (!state.isEmpty())
        return QStringLiteral("it holds a state (%1) this tab does not have").arg(state.constFirst().first);
    return {};
}

QString TabPage::copyRefusal(const RecoveryCopy& copy) const
{
    QHash<QString, QWidget*> controls;
    for (QWidget* w : typedControls())
        controls.insert(w->objectName(), w);
    QHash<const QObject*, QString> chosen;  // a radio group and the button chosen in it
    for (const auto& [name, value] : copy.entries) {
        QWidget* w = controls.value(name);
        // A copy is refused for an unknown control name, a text too long for its field or not
        // typeable under its entry rule, a button value other than "0"/"1", or two different
        // buttons ticked in one exclusive group.
        if (!w)
            return QStringLiteral("it names fields this version of Velmora does not have");
        if (const auto* line = qobject_cast<const QLineEdit*>(w)) {
            const auto* field = qobject_cast<const EntryField*>(w);
            if (value.size() > line->maxLength()
                || (field && !couldBeTyped(field->rule().filter, field->rule().maxLength, value)))
                return QStringLiteral("its entry for %1 (%2) could not have been typed there").arg(name, quoted(value));
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            if (value != QLatin1String("0") && value != QLatin1String("1"))
                return QStringLiteral("its entry for %1 (%2) is neither ticked nor clear").arg(name, quoted(value));
            if (value == QLatin1String("1") && button->autoExclusive()) {
                // Auto-exclusive buttons outside a QButtonGroup are exclusive among their parent's
                // children, so the parent stands for the group.
                const QObject* group = button->group() ? static_cast<const QObject*>(button->group()) : button->parent();
                // The same name ticked twice in one group passes; only a second, different name is
                // refused.
                if (chosen.contains(group) && chosen.value(group) != name)
                    return QStringLiteral("it chooses both %1 and %2, of which only one can be chosen")
                        .arg(chosen.value(group), name);
                chosen.insert(group, name);
            }
        }
    }
    TypedEntries state;
    for (const auto& entry : copy.state) {
        if (entry.first != kShownPatient && entry.first != kShownKind && entry.first != kShownFile)
            state.append(entry);
    }
    // With the shown-file entries removed, the tab's own refusal sees only its own state.
    return fileStateRefusal(state);
}

void TabPage::restoreCopy(const RecoveryCopy& copy)
{
    QHash<QString, QWidget*> controls;
    for (QWidget* w : typedControls())
        controls.insert(w->objectName(), w);
    for (const auto& [name, value] : copy.entries) {
        QWidget* w = controls.value(name);
        // A name with no control gives null here, matches no cast and is skipped.
        if (auto* line = qobject_cast<QLineEdit*>(w)) {
            line->setText(value);
        } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
            text->setPlainText(value);
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            // A radio button is set by choosing it; "0" is what choosing
            // another one of its group does by itself.
            if (value == QLatin1String("1"))
                radio->setChecked(true);
        } else if (auto* box = qobject_cast<QAbstractButton*>(w)) {
            box->setChecked(value == QLatin1String("1"));
        }
    }
    TypedEntries state;
    QString shownPatient;
    QString shownKind;
    QString shownFile;
    for (const auto& [name, value] : copy.state) {
        if (name == kShownPatient)
            shownPatient = value;
        else if (name == kShownKind)
            shownKind = value;
        else if (name == kShownFile)
            shownFile = value;
        else
            state.append({name, value});
    }
    restoreFileState(state);
    // Last: whatever the tab did on the way, the file it shows is the one it
    // showed, with the entries that file held.
    showsFile_ = copy.shown.has_value();
    saved_ = copy.shown.value_or(TypedEntries{});
    shownPatient_ = showsFile_ ? shownPatient : QString();
    shownKind_ = showsFile_ ? shownKind : QString();
    shownFile_ = showsFile_ ? shownFile : QString();
    changed();
}

bool TabPage::hasUnsavedWork() const
{
    const TypedEntries now = typedEntries();
    // Work counts as unsaved when the entries differ from the baseline taken by watchForChanges()
    // and, if a file is shown, also from that file's entries.
    return now != empty_ && (!showsFile_ || now != saved_);
}

QString TabPage::shownKind() const
{
    // The kind is reported only while the patient name and file kind still match those recorded
    // when the file was shown; e.g. typing another patient's name makes it empty.
    if (!showsFile_ || patientName() != shownPatient_ || fileKind() != shownKind_)
        return {};
    return shownKind_;
}

void TabPage::run(FileAction action)
{
    if (!offers(action))
        return;
    switch (action) {
    case FileAction::New:
        newClicked();
        // For a tab whose NEW turns into BACK at some stage, a New action clicks twice, so a BACK
        // is followed by a NEW.
        if (newActsAsBack())
            newClicked();
        break;
    case FileAction::Open: openClicked(); break;
    case FileAction::Save: saveClicked(); break;
    case FileAction::Print: printClicked(); break;
    }
}

void TabPage::openFile(const QString& path)
{
    forAnotherWindow_ = true;
    // The guard clears the flag however openPath returns, an exception included.
    const auto reset = qScopeGuard([this] { forAnotherWindow_ = false; });
    openPath(path);
}

bool TabPage::showsUnchanged(const QString& path) const
{
    if (!showsFile_ || typedEntries() != saved_)
        return false;
    const QFileInfo shown(shownFile_);
    const QFileInfo asked(path);
    // Canonical paths resolve links but are empty for missing files, so they are compared only
    // when both files exist; otherwise absolute paths are compared.
    if (shown.exists() && asked.exists())
        return shown.canonicalFilePath() == asked.canonicalFilePath();
    return shown.absoluteFilePath() == asked.absoluteFilePath();
}

void TabPage::markFileShown(const QString& path)
{
    // The entries as now typed become the saved baseline, so hasUnsavedWork turns false until the
    // next edit.
    saved_ = typedEntries();
    showsFile_ = true;
    shownFile_ = path;
    shownPatient_ = patientName();
    shownKind_ = fileKind();
    changed();
    // fileShown, like contentsChanged, is emitted only after watching has begun.
    if (watching_)
        Q_EMIT fileShown();
}

void TabPage::markNoFileShown()
{
    saved_.clear();
    showsFile_ = false;
    shownFile_.clear();
    shownPatient_.clear();
    shownKind_.clear();
    changed();
}

void TabPage::changed()
{
    if (watching_)
        Q_EMIT contentsChanged();
}

void TabPage::watchForChanges()
{
    // A second call would connect every signal again and move the empty baseline, so it returns at
    // once.
    if (watching_)
        return;
    empty_ = typedEntries();
    watching_ = true;
    for (QWidget* w : typedControls()) {
        if (auto* line = qobject_cast<QLineEdit*>(w))
            connect(line, &QLineEdit::textChanged, this, &TabPage::changed);
        else if (auto* text = qobject_cast<QPlainTextEdit*>(w))
            connect(text, &QPlainTextEdit::textChanged, this, &TabPage::changed);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            connect(button, &QAbstractButton::toggled, this, &TabPage::changed);
    }
}

}  // namespace vel
