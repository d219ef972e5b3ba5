#include "widgets/tabpage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopeGuard>

namespace vel {

namespace {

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
    for (const QWidget* w : typedControls())
        entries.append({w->objectName(), entryOf(w)});
    return entries;
}

QStringList TabPage::restoreEntries(const TypedEntries& entries)
{
    QHash<QString, QWidget*> controls;
    for (QWidget* w : typedControls())
        controls.insert(w->objectName(), w);
    QStringList unknown;
    for (const auto& [name, value] : entries) {
        QWidget* w = controls.value(name);
        if (!w) {
            unknown.append(name);
            continue;
        }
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
    return unknown;
}

bool TabPage::hasUnsavedWork() const
{
    const TypedEntries now = typedEntries();
    return now != empty_ && (!showsFile_ || now != saved_);
}

QString TabPage::shownKind() const
{
    if (!showsFile_ || patientName() != shownPatient_ || fileKind() != shownKind_)
        return {};
    return shownKind_;
}

void TabPage::openFile(const QString& path)
{
    if (!openPath_)
        return;
    forAnotherWindow_ = true;
    const auto reset = qScopeGuard([this] { forAnotherWindow_ = false; });
    openPath_(path);
}

bool TabPage::showsUnchanged(const QString& path) const
{
    if (!showsFile_ || typedEntries() != saved_)
        return false;
    const QFileInfo shown(shownFile_);
    const QFileInfo asked(path);
    if (shown.exists() && asked.exists())
        return shown.canonicalFilePath() == asked.canonicalFilePath();
    return shown.absoluteFilePath() == asked.absoluteFilePath();
}

void TabPage::showsFile(const QString& path)
{
    saved_ = typedEntries();
    showsFile_ = true;
    shownFile_ = path;
    shownPatient_ = patientName();
    shownKind_ = fileKind();
    changed();
    if (watching_)
        Q_EMIT fileShown();
}

void TabPage::showsNoFile()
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
