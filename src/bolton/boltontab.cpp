/*
 * Builds the Bolton Analysis tab in code, with every widget at a fixed position, and carries out
 * its calculate, new/back, save, open and print actions. Entry fields are found by name through
 * fields_. widths_ (the patient plus the 24 widths) and transfer_ (the four molar fields) group
 * them for locking, clearing and tab order. A calculation passes through planBoltonCalculation and
 * loads the tables; enterCalculated then counts it, fills the result labels, locks the fields and
 * disables CALCULATE. Opening reads and checks everything first, then resets the tab through
 * newClicked and loads the record; the hidden abrirb box marks file content.
 */
#include "bolton/boltontab.h"

#include "common/usagestats.h"
#include "bolton/boltonanalysis.h"
#include "bolton/boltonfile.h"
#include "common/actionguard.h"
#include "common/desktop.h"
#include "common/fileio.h"
#include "common/messenger.h"
#include "common/patientfile.h"
#include "entry/controls.h"
#include "entry/crlabel.h"
#include "entry/entryfield.h"
#include "report/reportengine.h"
#include "bolton/boltonreport.h"
#include "bolton/boltonworkflow.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <tuple>

namespace vel {

namespace {

const QString kNew = QStringLiteral("NEW");
const QString kBack = QStringLiteral("BACK");
const QString kSuffix = kindSuffix(FileKind::Bolton);

constexpr int kFieldWidth = 40;
// Columns 43 apart leave the four sums room for three digits right of the rows.
constexpr int kPitch = 43;
// This is the x of the first of the twelve width columns. The molar columns sit two pitches to
// each side, e.g. 160 − 2 × 43 = 74 and 160 + 13 × 43 = 719.
constexpr int kFirstTooth = 160;
constexpr int kMaxillaRow = 40;
constexpr int kMandibleRow = 68;

// Gives a zero-padded, one-based field name, e.g. ('s', 0) gives "s01" and ('i', 11) gives "i12".
// inputs, load and the constructor all find the width fields by these names.
QString widthName(char arch, int i) { return QStringLiteral("%1%2").arg(QLatin1Char(arch)).arg(i + 1, 2, 10, QLatin1Char('0')); }

QLabel* plain(QWidget* parent, const QString& text, const QRect& geometry, Qt::Alignment align = Qt::AlignLeft)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(geometry);
    // Vertical centring is always added to whatever horizontal alignment the caller passes.
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

// An unnamed rule (name null) cannot be found by findChild, so the ratio rules are kept in rule12_
// and rule6_ instead. The diagnosis rules are named and looked up by name.
QFrame* rule(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* line = new QFrame(parent);
    if (name)
        line->setObjectName(QLatin1String(name));
    line->setGeometry(geometry);
    makeSolid(line);
    return line;
}

}  // namespace

BoltonTab::BoltonTab(const TabServices& services, QWidget* parent)
    : TabPage(services, parent)
{
    setObjectName(QStringLiteral("TabSheet2"));

    plain(this, QStringLiteral("Patient"), {8, 10, 48, 24});
    // No longer than the file keeps: SAVE would cut the rest off unseen.
    auto* patient = new EntryField(QStringLiteral("bpaciente"),
                                   {KeyFilter::Name, Completion::None, 50, warnings::nameMild()}, messenger_, title_, this);
    patient->setEmptyMenu(emptyMenu_);
    patient->setGeometry(58, 10, 300, 24);
    fields_.insert(patient->objectName(), patient);
    // The patient field sits in widths_, so it is locked with the widths after a calculation and
    // cleared by NEW.
    widths_.append(patient);

    auto* frame = new QGroupBox(QStringLiteral("Tooth Size Discrepancy"), this);
    frame->setGeometry(4, 42, 972, 248);
    buildRows(frame);
    // Two identical blocks side by side, 482 pixels apart. Only their label names and the digits
    // differ; the digits pick which member holds the block's fraction rule.
    buildRatioBlock(frame, 8, QStringLiteral("12"), "cinf12res", "csup12res", "x10012res", "busca12", "busca12res",
                    "infobusca12res", "tab12res", "res12", "res12info");
    buildRatioBlock(frame, 490, QStringLiteral("06"), "cinf6res", "csup6res", "x1006res", "busca6", "busca6res",
                    "infobusca6res", "tab6res", "res6", "res6info");
    buildDiagnosis();
    buildButtons();

    // A hidden flag saying the content came from a file. Its object name, abrirb, is the key that
    // fileState writes and restoreFileState reads.
    opened_ = new QCheckBox(this);
    opened_->setObjectName(QStringLiteral("abrirb"));
    opened_->hide();

    // Tab order runs patient, s01..s12, i01..i12, then termole, segmole, segmold, termold (left to
    // right on screen), then the six buttons. mid(1) skips the patient, which is already first.
    QList<QWidget*> order{patient};
    for (EntryField* f : std::as_const(widths_).mid(1))
        order << f;
    for (EntryField* f : std::as_const(transfer_))
        order << f;
    for (const char* name : {"bCalcular", "blimpar", "bsalvar", "babrir", "bimprimir", "bsair"})
        order << findChild<QPushButton*>(QLatin1String(name));
    // Each control is chained to the one before it, so the loop starts at 1.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // This must come after buildRatioBlock and buildDiagnosis. It hides rule12_, rule6_ and the
    // Shape19/Shape20 rules, which have to exist by then.
    clearResults();
}

// Every result label is made here so that it lands in results_; clearResults, showResults and
// controlTexts reach labels only through that map. Text is blue and right-aligned unless centred,
// and callers recolour some labels afterwards.
QLabel* BoltonTab::resultLabel(QWidget* parent, const char* name, const QRect& geometry, bool centred)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(geometry);
    l->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
    setTextColour(l, QColor(0, 0, 255));
    results_.insert(QLatin1String(name), l);
    return l;
}

void BoltonTab::buildRows(QWidget* frame)
{
    // Tooth numbers over the columns, molars outside the twelve.
    const QStringList teeth{QStringLiteral("8"), QStringLiteral("7"), QStringLiteral("6"), QStringLiteral("5"),
                            QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1"),
                            QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                            QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")};
    for (int c = 0; c < teeth.size(); ++c) {
        // Column c starts two pitches left of the first width. So c = 0 lands at 74 and c = 15 at
        // 719, over the molar transfer fields, and columns 2..13 line up over s01..s12.
        auto* l = plain(frame, teeth[c], {kFirstTooth - 2 * kPitch + c * kPitch, 20, kFieldWidth, 16}, Qt::AlignHCenter);
        setTextColour(l, QColor(96, 96, 96));
    }
    plain(frame, QStringLiteral("Maxilla"), {8, kMaxillaRow, 64, 22});
    plain(frame, QStringLiteral("Mandible"), {8, kMandibleRow, 64, 22});

    // Widths take at most four typed characters, within the five that the file keeps for each.
    const FieldRule widthRule{KeyFilter::PositiveReal, Completion::Decimal, 4, warnings::positiveReal()};
    // Maxilla comes first: widths_ indices 1..12 hold s01..s12 and 13..24 hold i01..i12, which is
    // also their tab order.
    for (const char arch : {'s', 'i'}) {
        for (int i = 0; i < 12; ++i) {
            auto* f = new EntryField(widthName(arch, i), widthRule, messenger_, title_, frame);
            f->setEmptyMenu(emptyMenu_);
            f->setGeometry(kFirstTooth + i * kPitch, arch == 's' ? kMaxillaRow : kMandibleRow, kFieldWidth, 22);
            fields_.insert(f->objectName(), f);
            widths_.append(f);
        }
    }

    // The transfer area keeps the platform's edit menu and has no typing limit.
    const FieldRule transferRule{KeyFilter::PositiveReal, Completion::Decimal, 0, warnings::positiveReal(), false};
    // All four sit on the mandible row, two left of the twelve and two right. This array order is
    // transfer_'s order, which calculateClicked copies by index into the transfer area; record and
    // load use names instead.
    const std::pair<const char*, int> transfer[] = {
        {"termole", kFirstTooth - 2 * kPitch}, {"segmole", kFirstTooth - kPitch},
        {"segmold", kFirstTooth + 12 * kPitch}, {"termold", kFirstTooth + 13 * kPitch}};
    for (const auto& [name, x] : transfer) {
        auto* f = new EntryField(QLatin1String(name), transferRule, messenger_, title_, frame);
        f->setGeometry(x, kMandibleRow, kFieldWidth, 22);
        // No grey of its own: an open transfer field looks as open as the
        // widths beside it and a locked one as locked; grey read as locked
        // while these were the fields still open.
        f->setToolTip(QStringLiteral("Transfer Area to Total Space Analysis"));
        fields_.insert(f->objectName(), f);
        transfer_.append(f);
    }

    // Each sum is wide enough for three digits ("114.0") and keeps clear of
    // its caption; the second pair starts clear of the first sum.
    const int x = kFirstTooth + 14 * kPitch + 6;
    const std::tuple<const char*, const char*, int, int> sums[] = {
        {"Max 12 :", "sup12res", 0, kMaxillaRow},   {"Max 06 :", "sup6res", 106, kMaxillaRow},
        {"Mnd 12 :", "inf12res", 0, kMandibleRow},  {"Mnd 06 :", "inf6res", 106, kMandibleRow},
    };
    // x is 160 + 14 × 43 + 6 = 768, so the captions start at 768 and 874 and the sums at 826 and
    // 932. The last sum ends at 968, inside the 972-wide frame.
    for (const auto& [caption, name, offset, y] : sums) {
        plain(frame, QLatin1String(caption), {x + offset, y, 52, 22});
        resultLabel(frame, name, {x + offset + 58, y, 36, 22});
    }
}

// Lays out one ratio block at horizontal offset x: the mandible sum over the maxilla sum with a
// rule between, times 100, and the search line beneath. Each char* names a result label that
// boltonResultTexts fills.
void BoltonTab::buildRatioBlock(QWidget* frame, int x, const QString& digits, const char* cinf, const char* csup,
                                const char* ratio, const char* busca, const char* buscaRes, const char* infoBusca,
                                const char* tab, const char* res, const char* resInfo)
{
    QFont bold = font();
    bold.setBold(true);
    // The fraction: mandible over maxilla, with a rule between.
    plain(frame, QStringLiteral("Mnd ") + digits + QStringLiteral(" :"), {x, 108, 60, 20});
    resultLabel(frame, cinf, {x + 62, 108, 56, 20}, true);
    QFrame* line = rule(frame, nullptr, {x + 62, 130, 56, 1});
    (digits == QLatin1String("12") ? rule12_ : rule6_) = line;
    plain(frame, QStringLiteral("Max ") + digits + QStringLiteral(" :"), {x, 132, 60, 20});
    resultLabel(frame, csup, {x + 62, 132, 56, 20}, true);
    plain(frame, QStringLiteral("x 100 ="), {x + 126, 120, 56, 20});
    resultLabel(frame, ratio, {x + 180, 120, 80, 20})->setFont(bold);

    // The search line: sum of the arch in excess - ideal from the table = excess.
    resultLabel(frame, busca, {x, 176, 64, 20})->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextColour(results_.value(QLatin1String(busca)), Qt::black);
    resultLabel(frame, buscaRes, {x + 66, 176, 50, 20}, true);
    auto* info = resultLabel(frame, infoBusca, {x + 66, 196, 50, 18}, true);
    setTextColour(info, Qt::black);
    plain(frame, QStringLiteral("-"), {x + 120, 176, 12, 20}, Qt::AlignHCenter);
    resultLabel(frame, tab, {x + 134, 176, 50, 20}, true);
    plain(frame, QStringLiteral("Tab"), {x + 134, 196, 50, 18}, Qt::AlignHCenter);
    plain(frame, QStringLiteral("="), {x + 188, 176, 12, 20}, Qt::AlignHCenter);
    QLabel* excess = resultLabel(frame, res, {x + 202, 176, 50, 20}, true);
    excess->setFont(bold);
    setTextColour(excess, resultRed());
    setTextColour(resultLabel(frame, resInfo, {x + 196, 196, 62, 18}, true), Qt::black);
    plain(frame, QStringLiteral("mm"), {x + 256, 176, 30, 20});
}

// Builds two diagnosis columns, for 12 and 06, inside the left group, and the two read-only table
// memos to its right.
void BoltonTab::buildDiagnosis()
{
    auto* group = new QGroupBox(QStringLiteral("Diagnosis"), this);
    group->setGeometry(4, 296, 484, 200);
    QFont bold = font();
    bold.setBold(true);
    const struct {
        const char* info;
        const char* diag;
        const char* shape;
        int x;
    } columns[] = {{"diag12info", "diag12", "Shape19", 8}, {"diag6info", "diag6", "Shape20", 246}};
    for (const auto& c : columns) {
        QLabel* info = resultLabel(group, c.info, {c.x, 24, 230, 58}, true);
        info->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        setTextColour(info, Qt::black);
        // The rule under the tooth notation, the third line of the caption.
        QFrame* line = rule(group, c.shape, {c.x + 55, 24 + 3 * info->fontMetrics().height() + 1, 120, 1});
        // The rule's y follows the font at build time: with a 16-pixel line height it sits at 24 +
        // 48 + 1 = 73. It stays hidden until showResults, which, like clearResults, finds it by
        // its Shape19/Shape20 name.
        line->hide();
        QLabel* diag = resultLabel(group, c.diag, {c.x, 100, 230, 56}, true);
        diag->setFont(bold);
        diag->setWordWrap(true);
    }

    // The memos use the tab font one point smaller, and the same font sizes their tab stops.
    const QFont memoFont = [this] {
        QFont f = font();
        f.setPointSizeF(f.pointSizeF() - 1);
        return f;
    }();
    // Memo12 shows overallTableText and Memo6 shows anteriorTableText, placed at x 492 and 736.
    const std::pair<const char*, QString> memos[] = {{"Memo12", overallTableText()}, {"Memo6", anteriorTableText()}};
    int x = 492;
    for (const auto& [name, text] : memos) {
        auto* memo = new QPlainTextEdit(text, this);
        memo->setObjectName(QLatin1String(name));
        memo->setReadOnly(true);
        // Display only: no focus, no context menu, no wrapping and no horizontal scroll bar, so
        // the table text shows as its tab stops lay it out.
        memo->setFocusPolicy(Qt::NoFocus);
        memo->setFrameShape(QFrame::NoFrame);
        memo->setFont(memoFont);
        // One tab stop per column, as wide as the widest entry ("100,4", "40,0--").
        memo->setTabStopDistance(QFontMetricsF(memoFont).horizontalAdvance(QStringLiteral("0000,0")));
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setContextMenuPolicy(Qt::PreventContextMenu);
        memo->setGeometry(x, 296, 240, 388);
        x += 244;
    }
}

// The buttons are found again by object name, here and in the constructor's tab order. findChild
// would return null for any name not in this table.
void BoltonTab::buildButtons()
{
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"bCalcular", "CALCULATE"}, {"blimpar", "NEW"},    {"bsalvar", "SAVE"},
                   {"babrir", "OPEN"},         {"bimprimir", "PRINT"}, {"bsair", "EXIT"}};
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(QLatin1String(buttons[i].caption), this);
        b->setObjectName(QLatin1String(buttons[i].name));
        // A 3 × 2 grid with column i % 3 and row i / 3, so PRINT (i = 4) lands at x 172, y 552.
        b->setGeometry(14 + (i % 3) * 158, 512 + (i / 3) * 40, 148, 32);
    }
    calculate_ = findChild<QPushButton*>(QStringLiteral("bCalcular"));
    newButton_ = findChild<QPushButton*>(QStringLiteral("blimpar"));
    const auto title = title_;
    connect(calculate_, &QPushButton::clicked, this, guarded(messenger_, title, [this] { calculateClicked(); }));
    connect(newButton_, &QPushButton::clicked, this, guarded(messenger_, title, [this] { newClicked(); }));
    connect(findChild<QPushButton*>(QStringLiteral("bsalvar")), &QPushButton::clicked, this,
            guarded(messenger_, title, [this] { saveClicked(); }));
    connect(findChild<QPushButton*>(QStringLiteral("babrir")), &QPushButton::clicked, this,
            guarded(messenger_, title, [this] { openClicked(); }));
    connect(findChild<QPushButton*>(QStringLiteral("bimprimir")), &QPushButton::clicked, this,
            guarded(messenger_, title, [this] { printClicked(); }));
    connect(findChild<QPushButton*>(QStringLiteral("bsair")), &QPushButton::clicked, this, &TabPage::exitRequested);
}

// Reads only the patient and the 24 widths, by name. The molar transfer fields are gathered
// separately in calculateClicked and record.
BoltonInputs BoltonTab::inputs() const
{
    BoltonInputs in;
    in.patient = field(QStringLiteral("bpaciente"))->text();
    for (int i = 0; i < 12; ++i) {
        in.maxilla[i] = field(widthName('s', i))->text();
        in.mandible[i] = field(widthName('i', i))->text();
    }
    return in;
}

// Fills each label that boltonResultTexts names and shows all four rules; clearResults undoes
// both.
void BoltonTab::showResults(const BoltonResults& r)
{
    for (const auto& [name, text] : boltonResultTexts(r))
        setCrText(results_.value(name), text);
    findChild<QFrame*>(QStringLiteral("Shape19"))->show();
    findChild<QFrame*>(QStringLiteral("Shape20"))->show();
    rule12_->show();
    rule6_->show();
}

// Empty diag12 and diag12info texts are how saveClicked and printClicked tell that no analysis is
// shown.
void BoltonTab::clearResults()
{
    for (QLabel* l : std::as_const(results_))
        setCrText(l, QString());
    findChild<QFrame*>(QStringLiteral("Shape19"))->hide();
    findChild<QFrame*>(QStringLiteral("Shape20"))->hide();
    rule12_->hide();
    rule6_->hide();
}

// Makes fields read-only rather than disabled. The patient field locks with the widths because it
// is in widths_.
void BoltonTab::setLocked(bool widths, bool transfer)
{
    for (EntryField* f : std::as_const(widths_))
        f->setReadOnly(widths);
    for (EntryField* f : std::as_const(transfer_))
        f->setReadOnly(transfer);
}

void BoltonTab::calculateClicked()
{
    const BoltonInputs in = inputs();
    BoltonTransferArea transfer;
    // Copied in transfer_ order: termole, segmole, segmold, termold.
    for (int i = 0; i < transfer_.size(); ++i)
        transfer[i] = transfer_[i]->text();
    // The opened flag goes into the plan, so content from a file can be planned differently from
    // typed content.
    const BoltonCalculationPlan plan = planBoltonCalculation({in, transfer, opened_->isChecked()});
    if (!plan.warning.isEmpty()) {
        messenger_.warning(title_(), {plan.warning});
        return;
    }
    // Any answer but Yes cancels with the screen unchanged.
    if (!plan.question.isEmpty() && messenger_.ask(QStringLiteral("Confirm"), {plan.question}) != Messenger::Answer::Yes)
        return;

    // The tables first: if they cannot be read, nothing is counted or shown.
    const BoltonTables tables = loadBoltonTables(folder_.boltonTables());
    enterCalculated(calculateBolton(in, tables), plan.locksTransfer);
    // With BACK on the button, the next press only unlocks the same entries (see newClicked).
    if (plan.showsBack)
        newButton_->setText(kBack);
}

void BoltonTab::enterCalculated(const BoltonResults& r, bool lockTransfer)
{
    countUsage(folder_.stats(), UsageKind::Bolton, folder_.disk());
    showResults(r);
    setLocked(true, lockTransfer);
    // CALCULATE is disabled only here and enabled only in newClicked, so its state is what
    // showsCalculation reports.
    calculate_->setEnabled(false);
}

// Under NEW, it empties every field, clears the opened flag and forgets the shown file. Under
// BACK, it only restores the NEW caption and keeps the entries. Either way the results are
// cleared, everything unlocks and CALCULATE is enabled again.
void BoltonTab::newClicked()
{
    clearResults();
    if (newButton_->text() == kNew) {
        for (EntryField* f : std::as_const(widths_))
            f->clear();
        for (EntryField* f : std::as_const(transfer_))
            f->clear();
        opened_->setChecked(false);
        markNoFileShown();
    } else {
        newButton_->setText(kNew);
    }
    setLocked(false, false);
    calculate_->setEnabled(true);
}

// Assembles the saved record: the inputs plus the four molar fields, taken by name into the
// record's own field order.
BoltonRecord BoltonTab::record() const
{
    BoltonRecord r;
    const BoltonInputs in = inputs();
    r.patient = in.patient;
    r.maxilla = in.maxilla;
    r.mandible = in.mandible;
    r.thirdMolarLeft = field(QStringLiteral("termole"))->text();
    r.thirdMolarRight = field(QStringLiteral("termold"))->text();
    r.secondMolarLeft = field(QStringLiteral("segmole"))->text();
    r.secondMolarRight = field(QStringLiteral("segmold"))->text();
    return r;
}

void BoltonTab::load(const BoltonRecord& r)
{
    field(QStringLiteral("bpaciente"))->setText(r.patient);
    for (int i = 0; i < 12; ++i) {
        field(widthName('s', i))->setText(r.maxilla[i]);
        field(widthName('i', i))->setText(r.mandible[i]);
    }
    field(QStringLiteral("termole"))->setText(r.thirdMolarLeft);
    field(QStringLiteral("termold"))->setText(r.thirdMolarRight);
    field(QStringLiteral("segmole"))->setText(r.secondMolarLeft);
    field(QStringLiteral("segmold"))->setText(r.secondMolarRight);
}

void BoltonTab::saveClicked()
{
    BoltonSaveState state;
    // A shown diag12 result counts as calculated; clearResults empties it.
    state.calculated = !crText(results_.value(QStringLiteral("diag12"))).isEmpty();
    const BoltonRecord r = record();
    state.named = !r.patient.isEmpty();
    QString path;
    // The path and whether it exists are only looked up when both hold. Otherwise path stays empty
    // and fileExists keeps its default.
    if (state.calculated && state.named) {
        path = patientFilePath(folder_, r.patient, kSuffix);
        state.fileExists = QFileInfo::exists(path);
    }
    const BoltonSave plan = decideBoltonSave(state);
    // The plan decides whether a refusal is shown as a warning or as an error.
    if (plan.action == BoltonSave::Action::Refuse) {
        if (plan.warning)
            messenger_.warning(title_(), {plan.message});
        else
            messenger_.error(title_(), {plan.message});
        return;
    }
    createNewFile(path, r.toBytes(), folder_.disk());
    markFileShown(path);
    messenger_.information(title_(), {plan.message});
}

void BoltonTab::openClicked()
{
    // The chooser runs under whileModal, and its result goes through openPath like any other path.
    openPath(messenger_.whileModal([this] {
        return desktop_.chooseFile(folder_.analyses(), QStringLiteral("Bolton Analysis file (*%1)").arg(kSuffix),
                                   QLatin1Char('*') + kSuffix);
    }));
}

QString BoltonTab::patientName() const
{
    return field(QStringLiteral("bpaciente"))->text();
}

QList<QWidget*> BoltonTab::typedControls() const
{
    QList<QWidget*> controls;
    // The patient field comes along because it is in widths_; the hidden flag does not.
    for (EntryField* f : widths_ + transfer_)
        controls.append(f);
    return controls;
}

void BoltonTab::openPath(const QString& path)
{
    if (!openAccepts(path, FileKind::Bolton))
        return;
    // The open can be refused by file name, by the patient now typed, or when opening for another
    // window, all before the file is read.
    const QString refusal = boltonOpenRefusal(QFileInfo(path).fileName(), field(QStringLiteral("bpaciente"))->text(),
                                              openingForAnotherWindow());
    if (!refusal.isEmpty()) {
        messenger_.error(title_(), {refusal});
        return;
    }
    // Read and check the file before the tab is touched: a bad file leaves
    // what is on screen as it was. So does a table or count file that the
    // calculation cannot read, or a count it could not write.
    const BoltonRecord r = readBoltonFile(path);
    const OpenedBolton o = openBoltonRecord(r, loadBoltonTables(folder_.boltonTables()));
    checkUsageCanBeCounted(folder_.stats(), folder_.disk());
    // Whichever branch newClicked takes, load then sets all 29 fields, so no earlier entry
    // survives. The flag is set after newClicked, which would otherwise clear it.
    newClicked();
    load(r);
    markFileShown(path);
    opened_->setChecked(true);
    // A refused file stays on screen, editable, to be put right.
    if (!o.calculated()) {
        messenger_.warning(title_(), {o.warning});
        return;
    }
    // A file's analysis leaves the transfer area open.
    enterCalculated(o.results, false);
}

QMap<QString, QString> BoltonTab::controlTexts() const
{
    QMap<QString, QString> c;
    // Field and result label texts share one map keyed by object name, which printClicked hands to
    // boltonReportParameters.
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it)
        c.insert(it.key(), it.value()->text());
    for (auto it = results_.cbegin(); it != results_.cend(); ++it)
        c.insert(it.key(), crText(it.value()));
    return c;
}

void BoltonTab::printClicked()
{
    // diag12info stays empty until a calculation has been shown.
    if (crText(results_.value(QStringLiteral("diag12info"))).isEmpty()) {
        messenger_.warning(title_(), {QStringLiteral("The analysis is not complete!")});
        return;
    }
    if (!reports_)
        return;
    for (const auto& [name, value] : boltonReportParameters(controlTexts()))
        reports_->setParameter(name, value);
    reports_->setLastPage(1);
    reports_->print(QStringLiteral("report2"), title_(), field(QStringLiteral("bpaciente"))->text());
}

QString BoltonTab::transferPatient() const
{
    return field(QStringLiteral("bpaciente"))->text();
}

QString BoltonTab::transferWidth(const QString& name) const
{
    const EntryField* f = field(name);
    // fields_.value gives null for an unknown name, which yields an empty string here.
    return f ? f->text() : QString();
}

// True once enterCalculated has disabled CALCULATE, until newClicked enables it again.
bool BoltonTab::showsCalculation() const
{
    // Asked of the tab itself: the main window is disabled meanwhile.
    return !calculate_->isEnabledTo(this);
}

TypedEntries BoltonTab::fileState() const
{
    // A file's analysis is calculated without the molars' question.
    return {{opened_->objectName(), flagText(opened_->isChecked())}};
}

QString BoltonTab::fileStateRefusal(const TypedEntries& state) const
{
    // An empty state passes. Any name but abrirb, or a value that is not flag text, refuses with a
    // reason that names it.
    for (const auto& [name, value] : state) {
        if (name != opened_->objectName())
            return QStringLiteral("it holds a state (%1) this tab does not have").arg(name);
        if (!isFlagText(value))
            return QStringLiteral("its flag %1 is neither set nor clear").arg(name);
    }
    return {};
}

void BoltonTab::restoreFileState(const TypedEntries& state)
{
    for (const auto& [name, value] : state) {
        // Unknown names are skipped. Only "1" sets the flag; any other value clears it.
        if (name == opened_->objectName())
            opened_->setChecked(value == QLatin1String("1"));
    }
}

}  // namespace vel
