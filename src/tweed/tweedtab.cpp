/*
 * Builds the Tweed analysis tab and drives its workflow. Entries and result labels come from the
 * kTweedEntries and kTweedResults tables and are kept by control name in fields_ and results_.
 * Three hidden check boxes record whether the analysis came from a file, was saved or accepted,
 * and is complete. CALCULATE reads inputs() and shows results; once the IMPA is settled, accept()
 * locks the form and relabels the button so its next click opens the guide, which answers through
 * applyGuidance. SAVE and OPEN carry a TweedRecord, fileState and restoreFileState carry the
 * hidden state, and reset undoes it all.
 */
#include "tweed/tweedtab.h"

#include "entry/keyfilter.h"

#include "common/usagestats.h"
#include "common/actionguard.h"
#include "common/desktop.h"
#include "common/fileio.h"
#include "common/messenger.h"
#include "common/patientfile.h"
#include "entry/crlabel.h"
#include "report/reportengine.h"
#include "tweed/tweedreport.h"
#include "entry/controls.h"
#include "entry/entryfield.h"
#include "tweed/diagnosispanel.h"
#include "tweed/tweedanalysis.h"
#include "tweed/tweedworkflow.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace vel {

namespace {

// Tone::None, the colour every result value starts with, falls through to blue.
QColor toneColour(Tone tone)
{
    switch (tone) {
    case Tone::Green: return QColor(0, 128, 0);
    case Tone::Olive: return resultOlive();
    case Tone::Red: return resultRed();
    case Tone::None: break;
    }
    return QColor(0, 0, 255);
}

// A positive width fixes the caption at that width and 20 pixels high; otherwise it sizes to its
// text.
QLabel* caption(QWidget* parent, const QString& text, int x, int y, int width = 0)
{
    auto* l = new QLabel(text, parent);
    l->move(x, y);
    if (width > 0)
        l->resize(width, 20);
    else
        l->adjustSize();
    return l;
}

// The captions of CALCULATE and NEW double as state: calculateClicked and newClicked compare the
// button's text with these to decide what a click does.
const QString kCalculate = QStringLiteral("CALCULATE");
const QString kGuidance = QStringLiteral("SPACE TX GUIDANCE");
const QString kNew = QStringLiteral("NEW");
const QString kBack = QStringLiteral("BACK");

}  // namespace

TweedTab::TweedTab(const TabServices& services, QWidget* parent)
    : TabPage(services, parent)
{
    setObjectName(QStringLiteral("TabSheet1"));
    buildPatientRow();
    buildMeasurements();
    buildDifficulty();
    buildSpace();
    buildHeadfilm();
    buildButtons();

    diagnosis_ = new DiagnosisPanel(this);
    diagnosis_->setGeometry(604, 54, 380, 632);

    // opened_ marks an analysis read from a file and savedOrAccepted_ one saved or accepted.
    // complete_ is set by a complete save plan or by an opened file that runs its guidance. Their
    // object names are also the keys fileState writes.
    opened_ = new QCheckBox(this);
    opened_->setObjectName(QStringLiteral("abrir"));
    savedOrAccepted_ = new QCheckBox(this);
    savedOrAccepted_->setObjectName(QStringLiteral("parcial"));
    complete_ = new QCheckBox(this);
    complete_->setObjectName(QStringLiteral("completo"));
    for (QCheckBox* flag : {opened_, savedOrAccepted_, complete_})
        flag->hide();

    // The keyboard walks the form in reading order, the buttons last. The
    // space entries are named one by one: the worksheet's button and the
    // class buttons come between them.
    QList<QWidget*> order{field("twPaciente"), field("Idade"), male_, female_};
    // Next come the four stage buttons, then the cephalometric entries in table order.
    order += QList<QWidget*>(stages_.begin(), stages_.end());
    for (const TweedEntry& e : kTweedEntries) {
        if (e.box == TweedBox::Cephalometric)
            order << field(e.control);
    }
    order << field("anaer") << field("anaep") << worksheetButton_ << field("anmer") << field("anmep")
          << field("anmspee") << classII_ << classIII_ << field("anmcorr") << field("anper") << field("anpep")
          << keep_ << replace_ << field("dcopcres");
    order += QList<QWidget*>(buttons_.begin(), buttons_.end());
    // Each neighbouring pair is linked, so focus runs through the list from first to last.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Runs last because it needs every field, button, flag and the panel to exist. It selects the
    // first stage and hides the IMPA question.
    reset(true);
}

// An unknown name gives a null pointer, since QHash::value returns a default-constructed value for
// a missing key.
EntryField* TweedTab::field(const char* name) const
{
    return fields_.value(QLatin1String(name));
}

QLabel* TweedTab::label(const char* name) const
{
    return results_.value(QLatin1String(name));
}

QLabel* TweedTab::addResult(QWidget* box, const TweedResult& result, int y, int valueWidth)
{
    // In a box 198 wide with a 52-wide value, as for the overall total, the caption gets 198 - 52
    // - 12 = 134 pixels and the value starts at x = 198 - 52 - 6 = 140.
    caption(box, QString::fromUtf8(result.caption), 6, y, box->width() - valueWidth - 12);
    auto* value = new QLabel(box);
    value->setObjectName(QLatin1String(result.control));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setGeometry(box->width() - valueWidth - 6, y, valueWidth, 20);
    // Values start blue; showResults recolours only the facial height index, the difficulty total
    // and the grade.
    setTextColour(value, toneColour(Tone::None));
    if (result.total) {
        QFont f = value->font();
        f.setBold(true);
        value->setFont(f);
    }
    // Keyed by control name, which showResults, label() and controlTexts look up.
    results_.insert(QLatin1String(result.control), value);
    return value;
}

QLabel* TweedTab::addResult(QWidget* box, const char* name, int y, int valueWidth)
{
    // The name must be in the results table, since the pointer found is dereferenced.
    return addResult(box, *findTweedResult(QLatin1String(name)), y, valueWidth);
}

EntryField* TweedTab::addEntry(QWidget* parent, const TweedEntry& entry)
{
    const TweedTyping& t = entry.typing;
    // Signed-real entries warn with the signed message and every other filter with the positive
    // one; each entry takes at most 5 characters.
    const QString warning = t.keys == KeyFilter::SignedReal ? warnings::signedReal() : warnings::positiveReal();
    auto* f = new EntryField(QLatin1String(entry.control), {t.keys, t.completion, 5, warning}, messenger_, title_,
                             parent);
    f->setEmptyMenu(emptyMenu_);
    fields_.insert(QLatin1String(entry.control), f);
    return f;
}

void TweedTab::buildPatientRow()
{
    // Registered like the table's entries, so field(), reset and controlTexts reach the patient
    // and age too.
    auto make = [this](const char* name, FieldRule rule, QWidget* parent) {
        auto* f = new EntryField(QLatin1String(name), std::move(rule), messenger_, title_, parent);
        f->setEmptyMenu(emptyMenu_);
        fields_.insert(QLatin1String(name), f);
        return f;
    };
    caption(this, QStringLiteral("Patient"), 8, 22);
    // No longer than the file keeps: SAVE would cut the rest off unseen.
    make("twPaciente", {KeyFilter::Name, Completion::None, 50, warnings::nameStrict()}, this)
        ->setGeometry(58, 18, 250, 24);
    caption(this, QStringLiteral("Age"), 320, 22);
    make("Idade", {KeyFilter::WholeNumber, Completion::None, 2, warnings::wholeNumber()}, this)
        ->setGeometry(350, 18, 44, 24);

    auto* gender = new QGroupBox(QStringLiteral("Gender"), this);
    gender->setObjectName(QStringLiteral("Genero"));
    gender->setGeometry(404, 2, 160, 48);
    male_ = new QRadioButton(QStringLiteral("Male"), gender);
    male_->setObjectName(QStringLiteral("GenMasc"));
    male_->setGeometry(10, 20, 70, 22);
    female_ = new QRadioButton(QStringLiteral("Female"), gender);
    female_->setObjectName(QStringLiteral("GenFem"));
    female_->setGeometry(80, 20, 76, 22);

    auto* stage = new QGroupBox(QStringLiteral("Analysis"), this);
    stage->setObjectName(QStringLiteral("Analise"));
    stage->setGeometry(570, 2, 414, 48);
    // The names and captions pair by index. stages_ keeps this order, which stage() maps onto
    // kStages.
    const char* stageNames[] = {"inicial", "inter1", "inter2", "final"};
    const char* stageCaptions[] = {"Pre-TX", "Progress", "Final", "Post-TX"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(QLatin1String(stageCaptions[i]), stage);
        b->setObjectName(QLatin1String(stageNames[i]));
        b->setGeometry(12 + 100 * i, 20, 94, 22);
        stages_.append(b);
    }
}

void TweedTab::buildMeasurements()
{
    auto* group = new QGroupBox(QStringLiteral("Tweed Analysis"), this);
    group->setObjectName(QStringLiteral("tw"));
    group->setGeometry(4, 54, 238, 394);
    // Rows are 22 pixels apart from y = 20, and the results start 4 pixels below the last entry's
    // row.
    int y = 20;
    for (const TweedEntry& e : kTweedEntries) {
        if (e.box != TweedBox::Cephalometric)
            continue;
        caption(group, QString::fromUtf8(e.caption), 8, y + 2, 160);
        addEntry(group, e)->setGeometry(166, y, 62, 21);
        y += 22;
    }
    y += 4;
    // ANB and PFH/AFH; the facial height index stands alone below them.
    for (const TweedResult& r : kTweedResults) {
        if (r.box == TweedBox::Cephalometric && r.caption) {
            addResult(group, r, y);
            y += 22;
        }
    }
    auto* hornCaption = caption(group, QStringLiteral("The Facial Height Index (Horn)"), 8, y + 2, 222);
    hornCaption->setAlignment(Qt::AlignCenter);
    auto* horn = new QLabel(group);
    horn->setObjectName(QStringLiteral("hornres"));
    horn->setAlignment(Qt::AlignCenter);
    horn->setWordWrap(true);
    QFont bold = horn->font();
    bold.setBold(true);
    horn->setFont(bold);
    horn->setGeometry(8, y + 20, 222, 36);
    // Stored under hornres by hand, since the loop above skips results that have no caption.
    results_.insert(QStringLiteral("hornres"), horn);
}

void TweedTab::buildDifficulty()
{
    auto* group = new QGroupBox(QStringLiteral("Difficulty Index"), this);
    group->setObjectName(QStringLiteral("id"));
    group->setGeometry(246, 54, 206, 394);
    int y = 20;
    for (const TweedResult& r : kTweedResults) {
        // The grade has a place of its own, below the buttons.
        if (r.box != TweedBox::Difficulty || !r.caption)
            continue;
        QLabel* value = addResult(group, r, y);
        if (r.total) {
            QFont f = value->font();
            // Totals are a point larger and get a 26-pixel row instead of 22.
            f.setPointSizeF(f.pointSizeF() + 1);
            value->setFont(f);
        }
        y += r.total ? 26 : 22;
    }
}

void TweedTab::buildButtons()
{
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"tCalcular", "CALCULATE"}, {"tLimpar", "NEW"}, {"tsalvar", "SAVE"},
                   {"tabrir", "OPEN"},        {"timprimir", "PRINT"}, {"tSair", "EXIT"}};
    // Six buttons 32 pixels apart from y = 60 leave y at 252, where the grade label is placed
    // below them.
    int y = 60;
    for (const auto& spec : buttons) {
        auto* b = new QPushButton(QLatin1String(spec.caption), this);
        b->setObjectName(QLatin1String(spec.name));
        b->setGeometry(458, y, 140, 28);
        buttons_.append(b);
        y += 32;
    }
    // Looked up by the object names just given in the loop.
    calculate_ = findChild<QPushButton*>(QStringLiteral("tCalcular"));
    newButton_ = findChild<QPushButton*>(QStringLiteral("tLimpar"));
    auto title = title_;
    connect(calculate_, &QPushButton::clicked, this, vel::guarded(messenger_, title, [this] { calculateClicked(); }));
    connect(newButton_, &QPushButton::clicked, this, vel::guarded(messenger_, title, [this] { newClicked(); }));
    connect(findChild<QPushButton*>(QStringLiteral("tsalvar")), &QPushButton::clicked, this,
            vel::guarded(messenger_, title, [this] { saveClicked(); }));
    connect(findChild<QPushButton*>(QStringLiteral("tabrir")), &QPushButton::clicked, this,
            vel::guarded(messenger_, title, [this] { openClicked(); }));
    connect(findChild<QPushButton*>(QStringLiteral("timprimir")), &QPushButton::clicked, this,
            vel::guarded(messenger_, title, [this] { printClicked(); }));
    // EXIT goes straight to the page's signal, without the guarded wrapper the other buttons use.
    connect(findChild<QPushButton*>(QStringLiteral("tSair")), &QPushButton::clicked, this, &TabPage::exitRequested);

    grade_ = new QLabel(this);
    grade_->setObjectName(QStringLiteral("idlabel"));
    grade_->setAlignment(Qt::AlignCenter);
    grade_->setWordWrap(true);
    QFont bold = grade_->font();
    bold.setBold(true);
    grade_->setFont(bold);
    grade_->setGeometry(456, y, 144, 42);
    // Red until showResults colours it by the grade's tone.
    setTextColour(grade_, toneColour(Tone::Red));
}

void TweedTab::buildHeadfilm()
{
    auto* group = new QGroupBox(QStringLiteral("Headfilm Discrepancy"), this);
    group->setObjectName(QStringLiteral("dc"));
    group->setGeometry(456, 298, 144, 150);
    // Results sit 20 pixels apart from y = 18, with 40-pixel values, above the IMPA question at y
    // = 98.
    int y = 18;
    for (const TweedResult& r : kTweedResults) {
        if (r.box == TweedBox::Headfilm) {
            addResult(group, r, y, 40);
            y += 20;
        }
    }

    keepQuestion_ = new QLabel(QStringLiteral("Do you want to keep IMPA value?"), group);
    keepQuestion_->setObjectName(QStringLiteral("dcopc"));
    keepQuestion_->setWordWrap(true);
    keepQuestion_->setGeometry(6, 98, 134, 28);
    keep_ = new QRadioButton(QStringLiteral("Yes"), group);
    keep_->setObjectName(QStringLiteral("dcsim"));
    keep_->setGeometry(6, 126, 46, 20);
    replace_ = new QRadioButton(QStringLiteral("No"), group);
    replace_->setObjectName(QStringLiteral("dcnao"));
    replace_->setGeometry(52, 126, 40, 20);
    auto* replacement = new EntryField(QStringLiteral("dcopcres"),
                                       {KeyFilter::PositiveReal, Completion::Decimal, 5, warnings::positiveReal()},
                                       messenger_, title_, group);
    replacement->setEmptyMenu(emptyMenu_);
    replacement->setGeometry(92, 124, 46, 22);
    fields_.insert(QStringLiteral("dcopcres"), replacement);

    // Both options are radio buttons in one box, so checking one unchecks the other; only a change
    // to checked acts here.
    connect(replace_, &QRadioButton::toggled, this, [replacement](bool on) {
        if (on)
            replacement->show();
    });
    // Choosing Yes hides and empties the replacement, so a kept IMPA leaves no earlier replacement
    // for inputs() to read.
    connect(keep_, &QRadioButton::toggled, this, [replacement](bool on) {
        if (on) {
            replacement->hide();
            replacement->clear();
        }
    });
}

void TweedTab::buildSpace()
{
    auto* group = new QGroupBox(QStringLiteral("Total Space Analysis"), this);
    group->setObjectName(QStringLiteral("esp"));
    group->setGeometry(4, 452, 596, 232);

    // Each area's entries and results are placed one by one: the rows are not
    // evenly spaced (the class buttons sit among the midarch entries, and each
    // total stands apart from the rows above it).
    auto entry = [this](QWidget* box, const char* name, int y) {
        // As with addResult, the name must be in the entry table. The field sits 64 pixels from
        // the right edge, so in the 180-wide anterior box it starts at x = 116.
        const TweedEntry& e = *findTweedEntry(QLatin1String(name));
        caption(box, QString::fromUtf8(e.caption), 6, y + 2, box->width() - 70);
        EntryField* f = addEntry(box, e);
        f->setGeometry(box->width() - 64, y, 58, 21);
        return f;
    };

    auto* anterior = new QGroupBox(QStringLiteral("Anterior Area"), group);
    anterior->setObjectName(QStringLiteral("espant"));
    anterior->setGeometry(6, 16, 180, 170);
    entry(anterior, "anaer", 20);
    entry(anterior, "anaep", 44);
    addResult(anterior, "anadmres", 70);
    addResult(anterior, "anadcres", 92);
    addResult(anterior, "anamtmres", 114);
    addResult(anterior, "anantres", 142);

    auto* midarch = new QGroupBox(QStringLiteral("Midarch Area"), group);
    midarch->setObjectName(QStringLiteral("espmed"));
    midarch->setGeometry(190, 16, 200, 212);
    entry(midarch, "anmer", 20);
    entry(midarch, "anmep", 44);
    entry(midarch, "anmspee", 68);
    classII_ = new QRadioButton(QStringLiteral("Class II"), midarch);
    classII_->setObjectName(QStringLiteral("anmcl2"));
    classII_->setGeometry(8, 92, 90, 22);
    classIII_ = new QRadioButton(QStringLiteral("Class III"), midarch);
    classIII_->setObjectName(QStringLiteral("anmcl3"));
    classIII_->setGeometry(100, 92, 94, 22);
    EntryField* correction = entry(midarch, "anmcorr", 116);
    // The class buttons are read when the field is left, so the warning reflects whichever class
    // is chosen at that moment.
    correction->setLeaveCheck([this, correction] {
        const QString warning =
            molarCorrectionWarning(correction->text(), classII_->isChecked(), classIII_->isChecked());
        if (!warning.isEmpty())
            messenger_.warning(title_(), {warning});
    });
    addResult(midarch, "anmdmres", 142);
    addResult(midarch, "anmedres", 170);

    auto* posterior = new QGroupBox(QStringLiteral("Posterior Area"), group);
    posterior->setObjectName(QStringLiteral("esppos"));
    posterior->setGeometry(394, 16, 198, 170);
    entry(posterior, "anper", 20);
    entry(posterior, "anpep", 44);
    addResult(posterior, "anpdmres", 70);
    addResult(posterior, "anpcresres", 92);
    addResult(posterior, "anposres", 142);

    worksheetButton_ = new QPushButton(QStringLiteral("Total Space Analysis"), group);
    worksheetButton_->setObjectName(QStringLiteral("total"));
    worksheetButton_->setGeometry(6, 194, 180, 28);
    // Without companions the button does nothing.
    connect(worksheetButton_, &QPushButton::clicked, this, [this] {
        if (companions_)
            companions_->openWorksheet();
    });

    // A plain widget, not a group box, holds the overall total beside the worksheet button, below
    // the posterior area.
    auto* totalBox = new QWidget(group);
    totalBox->setGeometry(394, 192, 198, 32);
    addResult(totalBox, "andiscres", 6, 52);
}

TweedInputs TweedTab::inputs() const
{
    TweedInputs in;
    in.patient = field("twPaciente")->text();
    in.age = field("Idade")->text();
    in.male = male_->isChecked();
    in.female = female_->isChecked();
    // Each table entry names the TweedInputs member it fills, through a pointer to member.
    for (const TweedEntry& e : kTweedEntries)
        in.*e.input = field(e.control)->text();
    // Anything but No counts as keeping the IMPA, including neither option checked.
    in.keepImpa = !replace_->isChecked();
    in.replacementImpa = field("dcopcres")->text();
    return in;
}

void TweedTab::showResults(const TweedResults& r)
{
    // Kept for applyGuidance, which runs the guidance on what was last shown.
    shown_ = r;
    for (const auto& [name, text] : tweedResultTexts(r)) {
        // Names without a label on this tab are skipped.
        if (QLabel* l = results_.value(name))
            l->setText(text);
    }
    setTextColour(label("hornres"), toneColour(r.facialHeightIndexTone));
    setTextColour(label("idtotres"), toneColour(r.gradeTone));
    grade_->setText(r.grade);
    setTextColour(grade_, toneColour(r.gradeTone));
}

void TweedTab::clearResults()
{
    shown_ = TweedResults{};
    // Colours stay as they were; the next showResults sets them again.
    for (QLabel* l : std::as_const(results_))
        l->clear();
    grade_->clear();
}

void TweedTab::calculateClicked()
{
    // Any caption other than CALCULATE means the analysis was accepted and the button reads SPACE
    // TX GUIDANCE.
    if (calculate_->text() != kCalculate) {
        // SPACE TX GUIDANCE: the guide takes over the main window until it is left.
        window()->setEnabled(false);
        showCaution();
        // Without companions nothing else would enable the window again, so it is enabled here.
        if (companions_)
            companions_->openGuide();
        else
            window()->setEnabled(true);
        return;
    }

    const TweedInputs in = inputs();
    TweedOutcome out = runTweedCalculation(in);
    // A failed check shows its warning and leaves the tab as it was.
    if (!out.calculated()) {
        refuse(out.check);
        return;
    }
    // Counted before anything is shown: a count that cannot be written stops the calculation.
    countUsage(folder_.stats(), UsageKind::Tweed, folder_.disk());
    // A file's analysis was accepted when it was saved: it goes straight on.
    // The clinician's own shows the IMPA it will keep and asks about it.
    if (!opened_->isChecked())
        showReplacementImpa(out.results, in);
    showResults(out.results);
    diagnosis_->clear();
    // An opened file is accepted without the IMPA question.
    if (opened_->isChecked()) {
        accept();
        return;
    }
    // The question quotes the target IMPA just displayed.
    const Messenger::Answer answer =
        messenger_.ask(QStringLiteral("Confirm"), {QStringLiteral("               IMPA = ") + label("dcimpares")->text(),
                                                   QStringLiteral("Do you want to keep IMPA value?")});
    // Yes accepts and relabels NEW as BACK, so the next NEW keeps the entries and only undoes the
    // acceptance.
    if (answer == Messenger::Answer::Yes) {
        newButton_->setText(kBack);
        accept();
    } else if (answer == Messenger::Answer::No) {
        keepQuestion_->show();
        keep_->show();
        replace_->show();
        replace_->setChecked(true);
        field("dcopcres")->clear();
    }
}

void TweedTab::refuse(const TweedCheck& check)
{
    messenger_.warning(title_(), {check.warning});
    // Only a zero AFH moves the focus, to the twafa entry.
    if (check.failure == TweedCheck::Failure::ZeroAfh)
        field("twafa")->setFocus();
}

void TweedTab::showCaution()
{
    messenger_.information(
        title_(), {QStringLiteral("The generated diagnosis is nothing more than a suggestion. The professional"),
                   QStringLiteral("  must consider other factors before arriving at the final treatment plan!")});
}

QString TweedTab::applyGuidance(const GuideAnswers& answers)
{
    // Runs on the results last shown, not on the entries, which accept() has locked.
    const TweedGuidance g = runTweedGuidance(shown_, answers);
    // A warning goes back to the caller and nothing on the tab changes; an empty return means the
    // diagnosis was shown.
    if (!g.warning.isEmpty())
        return g.warning;
    // Counted before anything is shown: a count that cannot be written stops the guidance.
    countUsage(folder_.stats(), UsageKind::Guidance, folder_.disk());
    diagnosis_->present(g.diagnosis);
    guidanceAnswers_ = answers;
    // Disabled until a reset, so the guidance runs once per accepted analysis.
    calculate_->setEnabled(false);
    // The answers behind it belong in the recovery copy.
    stateChanged();
    return {};
}

QString TweedTab::patient() const
{
    return field("twPaciente")->text();
}

void TweedTab::setSpaceEntry(const QString& control, const QString& text)
{
    // Only entries of the space box are set; unknown names and other entries are ignored.
    if (const TweedEntry* e = findTweedEntry(control); e && e->box == TweedBox::Space)
        field(e->control)->setText(text);
}

void TweedTab::accept()
{
    // From here a click on the button opens the guide instead of calculating.
    calculate_->setText(kGuidance);
    worksheetButton_->setEnabled(false);
    if (companions_)
        companions_->clearWorksheet();

    field("twPaciente")->setReadOnly(true);
    field("Idade")->setReadOnly(true);
    // Only the chosen button stays enabled, so the choice remains visible but cannot be changed.
    for (QRadioButton* b : {male_, female_})
        b->setEnabled(b->isChecked());
    for (QRadioButton* b : std::as_const(stages_))
        b->setEnabled(b->isChecked());

    for (const TweedEntry& e : kTweedEntries)
        field(e.control)->setReadOnly(true);
    // The IMPA option chosen stays enabled and the other is disabled, as with gender and stage.
    if (keep_->isChecked())
        replace_->setEnabled(false);
    else
        keep_->setEnabled(false);
    field("dcopcres")->setReadOnly(true);
    savedOrAccepted_->setChecked(true);
}

void TweedTab::newClicked()
{
    // NEW clears everything. BACK, set when the IMPA was kept, keeps the entries and turns the
    // button back into NEW.
    const bool full = newButton_->text() == kNew;
    reset(full);
    if (!full)
        newButton_->setText(kNew);
}

void TweedTab::reset(bool full)
{
    // Only a full reset empties the entries, gender and class buttons; both kinds clear the
    // results and unlock the form.
    if (full) {
        field("twPaciente")->clear();
        field("Idade")->clear();
        deselect(male_);
        deselect(female_);
        for (const TweedEntry& e : kTweedEntries)
            field(e.control)->clear();
        deselect(classII_);
        deselect(classIII_);
    }
    clearResults();
    keep_->setChecked(true);
    keepQuestion_->hide();
    keep_->hide();
    replace_->hide();
    // Hidden here as well: when Yes is already checked, setChecked emits no toggled signal, so its
    // handler would not hide the field.
    field("dcopcres")->hide();
    calculate_->setText(kCalculate);
    calculate_->setEnabled(true);
    worksheetButton_->setEnabled(true);
    diagnosis_->clear();

    // Every field, dcopcres included, becomes editable again after accept() locked them.
    for (EntryField* f : std::as_const(fields_))
        f->setReadOnly(false);
    for (QRadioButton* b : {male_, female_, keep_, replace_})
        b->setEnabled(true);
    for (QRadioButton* b : std::as_const(stages_))
        b->setEnabled(true);

    savedOrAccepted_->setChecked(false);
    complete_->setChecked(false);
    opened_->setChecked(false);
    // Both kinds of reset return the stage to its first button, Pre-TX.
    stages_.constFirst()->setChecked(true);
    // The worksheet and guide are cleared only by a full reset; BACK keeps them.
    if (full && companions_) {
        companions_->clearWorksheet();
        companions_->resetGuide();
    }
    if (full)
        markNoFileShown();
}

ControlTexts TweedTab::controlTexts() const
{
    ControlTexts c;
    // Every entry and result is keyed by its control name; the keys added below hold values that
    // no single control's text gives.
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it)
        c.insert(it.key(), it.value()->text());
    for (auto it = results_.cbegin(); it != results_.cend(); ++it)
        c.insert(it.key(), it.value()->text());
    c.insert(QStringLiteral("idlabel"), grade_->text());
    // Empty when neither gender is chosen.
    c.insert(QStringLiteral("gender"), male_->isChecked() ? QStringLiteral("Male")
                                                          : female_->isChecked() ? QStringLiteral("Female") : QString());
    c.insert(QStringLiteral("stage"), stageWord(stage()));
    c.insert(QStringLiteral("impaOption"), replace_->isChecked() ? QStringLiteral("No") : QStringLiteral("Yes"));
    // The panel: a caption or "or" that is hidden reads as empty.
    for (QLabel* l : diagnosis_->findChildren<QLabel*>()) {
        if (!l->objectName().isEmpty())
            c.insert(l->objectName(), l->isHidden() ? QString() : crText(l));
    }
    return c;
}

void TweedTab::printClicked()
{
    // An empty grade means no calculation is shown, so there is nothing to print.
    if (grade_->text().isEmpty()) {
        messenger_.warning(title_(), {QStringLiteral("The analysis is not complete!")});
        return;
    }
    if (!reports_)
        return;
    // Starts at 1 and is passed along with the texts to tweedReportParameters before the engine
    // receives it.
    int lastPage = 1;
    for (const auto& [name, value] : tweedReportParameters(controlTexts(), lastPage))
        reports_->setParameter(name, value);
    reports_->setLastPage(lastPage);
    reports_->print(QStringLiteral("report1"), title_(), field("twPaciente")->text());
}

Stage TweedTab::stage() const
{
    // The first checked button by index decides; with none checked the stage is Pre-TX.
    for (int i = 0; i < kStageCount; ++i) {
        if (stages_[i]->isChecked())
            return kStages[i];
    }
    return Stage::PreTx;
}

TweedRecord TweedTab::record() const
{
    TweedRecord r;
    r.guidance = diagnosis_->isFilled();
    r.patient = field("twPaciente")->text();
    r.age = field("Idade")->text();
    r.male = male_->isChecked();
    // Entries are stored in kTweedEntries order, the order in which restore reads them back.
    for (std::size_t i = 0; i < kTweedEntries.size(); ++i)
        r.entries[i] = field(kTweedEntries[i].control)->text();
    r.replaceImpa = replace_->isChecked();
    r.replacementImpa = field("dcopcres")->text();
    // With the guidance done, the file keeps the answers behind the diagnosis
    // shown, not whatever the guide holds by now.
    if (r.guidance)
        r.answers = guidanceAnswers_;
    else if (companions_)
        r.answers = companions_->guideAnswers();
    return r;
}

void TweedTab::saveClicked()
{
    TweedSaveState state;
    // When ungraded, the rest of the state stays default and decideTweedSave chooses from that
    // alone.
    state.graded = !grade_->text().isEmpty();
    TweedRecord r;
    QString path;
    if (state.graded) {
        r = record();
        // The file name joins the patient and the stage suffix; openPath compares against the same
        // pair.
        path = patientFilePath(folder_, r.patient, stageSuffix(stage()));
        state.fileExists = QFileInfo::exists(path);
        state.savedComplete = complete_->isChecked();
        state.savedPartial = savedOrAccepted_->isChecked();
        state.withGuidance = r.guidance;
    }
    const TweedSave plan = decideTweedSave(state);
    switch (plan.action) {
    case TweedSave::Action::Nothing:
        return;
    case TweedSave::Action::Refuse:
        // The plan decides whether its refusal is shown as a warning or as an error.
        if (plan.warning)
            messenger_.warning(title_(), {plan.message});
        else
            messenger_.error(title_(), {plan.message});
        return;
    case TweedSave::Action::Create:
        createNewFile(path, r.toBytes(), folder_.disk());
        break;
    case TweedSave::Action::Replace:
        // Written aside and renamed over the old file: a failure keeps the old one.
        replaceFile(path, r.toBytes(), folder_.disk());
        break;
    }
    // The flags claim a saved analysis only once the file is really there.
    savedOrAccepted_->setChecked(true);
    if (plan.complete)
        complete_->setChecked(true);
    // Record the file now shown, after the flags, then report the plan's message.
    markFileShown(path);
    messenger_.information(title_(), {plan.message});
}

void TweedTab::restore(const TweedRecord& r)
{
    field("twPaciente")->setText(r.patient);
    field("Idade")->setText(r.age);
    (r.male ? male_ : female_)->setChecked(true);
    for (std::size_t i = 0; i < kTweedEntries.size(); ++i)
        field(kTweedEntries[i].control)->setText(r.entries[i]);
    EntryField* replacement = field("dcopcres");
    if (r.replaceImpa) {
        // Checking No fires the handler that shows the replacement field; it is hidden again at
        // once, holding the file's value.
        replace_->setChecked(true);
        replacement->hide();
        replacement->setText(r.replacementImpa);
    } else {
        keep_->setChecked(true);
    }
    // Guide answers are restored only from a file saved with guidance; fromBytes leaves them
    // default otherwise.
    if (r.guidance && companions_)
        companions_->setGuideAnswers(r.answers);
}

void TweedTab::openClicked()
{
    // The dialog starts in the analyses folder, filtered to the Tweed suffix, and whatever it
    // returns goes to openPath.
    openPath(messenger_.whileModal([this] {
        return desktop_.chooseFile(folder_.analyses(), QStringLiteral("Tweed Analysis file (*%1)").arg(kindSuffix(FileKind::Tweed)),
                                   QLatin1Char('*') + kindSuffix(FileKind::Tweed));
    }));
}

QList<QWidget*> TweedTab::typedControls() const
{
    // Patient, age, gender, stages and every table entry, with the class buttons last; the IMPA
    // options and replacement are not listed.
    QList<QWidget*> controls{field("twPaciente"), field("Idade"), male_, female_};
    for (QRadioButton* b : stages_)
        controls.append(b);
    for (const TweedEntry& e : kTweedEntries)
        controls.append(field(e.control));
    controls.append({classII_, classIII_});
    return controls;
}

void TweedTab::openPath(const QString& path)
{
    // Whatever happens, the guide starts empty afterwards.
    struct GuideReset {
        TweedCompanions* companions;
        // Runs on every return below, and also when an exception leaves the function.
        ~GuideReset()
        {
            if (companions)
                companions->resetGuide();
        }
    } guideReset{companions_};

    if (!openAccepts(path, FileKind::Tweed))
        return;
    const QString fileName = QFileInfo(path).fileName();
    // Refused only for this very analysis: its own file, while it is accepted.
    const QString patient = field("twPaciente")->text();
    // The refusal needs every condition here: no other window opening, a named patient, an
    // accepted analysis, and the file name equal to that patient plus the current stage suffix.
    if (!openingForAnotherWindow() && !patient.isEmpty() && calculate_->text() != kCalculate
        && fileName == patient + stageSuffix(stage())) {
        messenger_.error(title_(), {QStringLiteral("The file is already open!")});
        return;
    }
    // Read and check the file before anything on the tab changes, and the
    // count file too, read and written back: the calculation that follows
    // counts, and a count that failed there (a full disk) would leave the
    // tab half replaced.
    const TweedRecord r = readTweedFile(path);
    checkUsageCanBeCounted(folder_.stats(), folder_.disk());

    // Resets as the NEW button currently reads, then marks the analysis as read from a file.
    newClicked();
    opened_->setChecked(true);
    if (companions_)
        companions_->resetGuide();
    // The stage comes from the file name; if no stage matches, the first stage set by the reset
    // stays checked.
    const Stage fromName = stageFromFileName(fileName);
    for (int i = 0; i < kStageCount; ++i) {
        if (kStages[i] == fromName)
            stages_[i]->setChecked(true);
    }
    savedOrAccepted_->setChecked(true);
    restore(r);
    markFileShown(path);
    const OpenedTweed o = openTweedRecord(r);
    // A record that fails the checks stays on the tab unaccepted, with its target IMPA shown
    // beside the warning.
    if (!o.outcome.calculated()) {
        refuse(o.outcome.check);
        label("dcimpares")->setText(o.outcome.results.targetImpa);
        return;
    }
    countUsage(folder_.stats(), UsageKind::Tweed, folder_.disk());
    showResults(o.outcome.results);
    diagnosis_->clear();
    accept();

    if (o.runsGuidance) {
        // A guidance saved with the file makes the opened analysis complete.
        complete_->setChecked(true);
        // SPACE TX GUIDANCE on the restored answers: the caution as ever, but
        // the guide has nothing to ask, so it does not come up for a moment.
        window()->setEnabled(false);
        showCaution();
        if (companions_)
            companions_->runGuidance();
        else
            window()->setEnabled(true);
    }
}

namespace {

const QString kReplace = QStringLiteral("replace IMPA");
const QString kGuide = QStringLiteral("guide");

}  // namespace

TypedEntries TweedTab::fileState() const
{
    // The hidden flags SAVE and CALCULATE decide by; the IMPA a file brought;
    // the guide's answers, which the clinician gave and the copy keeps.
    const GuideAnswers answers = diagnosis_->isFilled() ? guidanceAnswers_
                                 : companions_          ? companions_->guideAnswers()
                                                        : GuideAnswers{};
    return {{opened_->objectName(), flagText(opened_->isChecked())},
            {savedOrAccepted_->objectName(), flagText(savedOrAccepted_->isChecked())},
            {complete_->objectName(), flagText(complete_->isChecked())},
            {kReplace, flagText(replace_->isChecked())},
            {QStringLiteral("dcopcres"), field("dcopcres")->text()},
            {kGuide, answersText(answers)}};
}

QString TweedTab::fileStateRefusal(const TypedEntries& state) const
{
    // The first bad entry ends the check with its reason, and an empty return accepts the state;
    // any name the tab does not write is refused.
    for (const auto& [name, value] : state) {
        if (name == opened_->objectName() || name == savedOrAccepted_->objectName() || name == complete_->objectName()
            || name == kReplace) {
            if (!isFlagText(value))
                return QStringLiteral("its flag %1 (%2) is neither set nor clear").arg(name, value.left(24));
        } else if (name == QLatin1String("dcopcres")) {
            const EntryField* replacement = field("dcopcres");
            // The replacement must fit the field and pass its filter, as if it had been typed
            // there.
            if (value.size() > replacement->maxLength()
                || !couldBeTyped(replacement->rule().filter, replacement->rule().maxLength, value))
                return QStringLiteral("its entry for dcopcres could not have been typed there");
        } else if (name == kGuide) {
            if (!answersFromText(value))
                return QStringLiteral("its answers of the guide are damaged");
        } else {
            return QStringLiteral("it holds a state (%1) this tab does not have").arg(name);
        }
    }
    return {};
}

void TweedTab::restoreFileState(const TypedEntries& state)
{
    // A repeated name keeps its last value; a missing one reads as empty, which counts as clear.
    QHash<QString, QString> s;
    for (const auto& [name, value] : state)
        s.insert(name, value);
    auto on = [&s](const QString& name) { return s.value(name) == QLatin1String("1"); };
    // A file's analysis goes straight on at CALCULATE, with the IMPA it
    // brought. Otherwise the flags are CALCULATE's and SAVE's to set again:
    // the results are not restored, so neither is their acceptance.
    const bool fromFile = on(opened_->objectName());
    opened_->setChecked(fromFile);
    savedOrAccepted_->setChecked(fromFile && on(savedOrAccepted_->objectName()));
    complete_->setChecked(fromFile && on(complete_->objectName()));
    if (fromFile && on(kReplace)) {
        replace_->setChecked(true);
        field("dcopcres")->setText(s.value(QStringLiteral("dcopcres")));
    }
    if (companions_) {
        const std::optional<GuideAnswers> answers = answersFromText(s.value(kGuide));
        // A set of answers equal to the default is not applied, which leaves the guide as it is.
        if (answers && !(*answers == GuideAnswers{}))
            companions_->setGuideAnswers(*answers);
    }
}

}  // namespace vel
