/*
 * Builds the Total Space Analysis window: sixteen required-width fields in a row, five
 * available-space fields centred under their area groups, coloured by area, and four buttons.
 * IMPORT copies tooth widths from a BoltonTransfer into the required row, and SAVE hands the
 * fields to worksheetSums and writes the six sums through the GuidanceTarget before leaving.
 * setSources must supply both before IMPORT or SAVE can do more than leave or return.
 */
#include "guidance/worksheetwindow.h"

#include "bolton/boltontransfer.h"
#include "common/actionguard.h"
#include "common/messenger.h"
#include "entry/controls.h"
#include "entry/entryfield.h"
#include "guidance/guidancetarget.h"
#include "guidance/worksheetsums.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace vel {

namespace {

const QString kTitle = QStringLiteral("Total Space Analysis");

// Where IMPORT takes each tooth's width from on the Bolton tab, third molar
// to third molar.
constexpr const char* kBoltonSources[16] = {
    "termole", "segmole", "i01", "i02", "i03", "i04", "i05", "i06",
    "i07",     "i08",     "i09", "i10", "i11", "i12", "segmold", "termold",
};

// The area groups left to right: first tooth, last tooth, available field.
struct Group {
    int first;
    int last;
    const char* available;
    const char* heading;
};

constexpr Group kGroups[5] = {
    {0, 1, "i01", "Posterior Area"}, {2, 4, "i03", "Midarch Area"},  {5, 10, "i06", "Anterior Area"},
    {11, 13, "i12", "Midarch Area"}, {14, 15, "i15", "Posterior Area"},
};

constexpr int kLeft = 112;
constexpr int kPitch = 42;
constexpr int kGap = 8;  // between neighbouring areas, where the dotted line runs
constexpr int kFieldWidth = 38;

QColor areaColour(SpaceArea area)
{
    switch (area) {
    case SpaceArea::Posterior: return resultRed();
    case SpaceArea::Anterior: return QColor(0, 0, 255);
    // Midarch falls through to the black returned below.
    case SpaceArea::Midarch: break;
    }
    return QColor(0, 0, 0);
}

// Expects a slot from 0 to 15. It finds the group holding slot i, then adds one kGap per group
// passed. For i = 5 the loop stops at group 2, giving 112 + 5·42 + 2·8 = 338.
int toothX(int i)
{
    int groupIndex = 0;
    while (i > kGroups[groupIndex].last)
        ++groupIndex;
    return kLeft + i * kPitch + groupIndex * kGap;
}

// Dotted vertical lines between the areas.
class Separators : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        for (int g = 1; g < 5; ++g) {
            // Halfway across the gap between the last field of one group and the first of the
            // next. For group 1: the field at slot 1 ends at 154 + 38 = 192, the next starts at
            // 204, and the line runs at 204 - 6 = 198.
            const int x = toothX(kGroups[g].first) - (kPitch - kFieldWidth + kGap) / 2;
            p.drawLine(x, 4, x, height() - 4);
        }
    }
};

}  // namespace

WorksheetWindow::WorksheetWindow(Messenger& messenger, QWidget* parent)
    : SecondaryWindow(QStringLiteral("TForm4"), kTitle, QSize(836, 189), parent), messenger_(messenger)
{
    // Kept beneath every later child, so the dotted lines never draw over fields or labels.
    auto* separators = new Separators(this);
    separators->setGeometry(0, 0, width(), 130);
    separators->lower();

    QFont bold = font();
    bold.setBold(true);
    for (std::size_t column = 0; column < std::size(kGroups); ++column) {
        const Group& g = kGroups[column];
        const int x0 = toothX(g.first);
        const int x1 = toothX(g.last) + kFieldWidth;
        auto* heading = new QLabel(QLatin1String(g.heading), this);
        heading->setAlignment(Qt::AlignCenter);
        // Centred over the group's fields and 20 pixels wider on each side. For the anterior
        // group, x0 = 338 and x1 = 586, so the heading spans 318 to 606.
        heading->setGeometry(x0 - 20, 10, x1 - x0 + 40, 18);
        QPalette pal = heading->palette();
        pal.setColor(QPalette::WindowText, areaColour(kWorksheetAvailableAreas[column]));
        heading->setPalette(pal);
    }
    auto rowCaption = [this](const QString& text, int y) {
        auto* l = new QLabel(text, this);
        l->setGeometry(8, y, 102, 22);
    };
    rowCaption(QStringLiteral("Required Space"), 40);
    rowCaption(QStringLiteral("Available Space"), 86);

    const FieldRule rule{KeyFilter::PositiveReal, Completion::Decimal, 4, warnings::positiveRealWorksheet(), false};
    auto make = [&](const QString& name, SpaceArea area, int x, int y) {
        // Every worksheet field uses the same positive-real rule and reports its warnings under
        // the window title.
        auto* f = new EntryField(name, rule, messenger_, [] { return kTitle; }, this);
        f->setGeometry(x, y, kFieldWidth, 22);
        QPalette pal = f->palette();
        pal.setColor(QPalette::Text, areaColour(area));
        f->setPalette(pal);
        return f;
    };
    for (int i = 0; i < 16; ++i)
        required_.append(
            make(QStringLiteral("s%1").arg(i + 1, 2, 10, QLatin1Char('0')), kWorksheetTeethAreas[i], toothX(i), 40));
    for (std::size_t column = 0; column < std::size(kGroups); ++column) {
        const Group& g = kGroups[column];
        // The midpoint of the group's span, so the available field sits centred beneath its teeth.
        const int centre = (toothX(g.first) + toothX(g.last) + kFieldWidth) / 2;
        available_.append(
            make(QLatin1String(g.available), kWorksheetAvailableAreas[column], centre - kFieldWidth / 2, 86));
    }

    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"Button4", "IMPORT"}, {"Button1", "CANCEL"}, {"Button3", "NEW"}, {"Button2", "SAVE"}};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QLatin1String(buttons[i].caption), this);
        b->setObjectName(QLatin1String(buttons[i].name));
        b->setFont(bold);
        b->setGeometry(200 + i * 112, 140, 100, 32);
    }
    // The buttons are found again by object name once created, so each name must stay unique among
    // the window's children.
    import_ = findChild<QPushButton*>(QStringLiteral("Button4"));
    const auto title = [] { return kTitle; };
    // Only IMPORT and SAVE run through guarded; CANCEL and NEW connect directly.
    connect(import_, &QPushButton::clicked, this, guarded(messenger_, title, [this] { importClicked(); }));
    connect(findChild<QPushButton*>(QStringLiteral("Button1")), &QPushButton::clicked, this, [this] { leave(); });
    connect(findChild<QPushButton*>(QStringLiteral("Button3")), &QPushButton::clicked, this, [this] { newClicked(); });
    connect(findChild<QPushButton*>(QStringLiteral("Button2")), &QPushButton::clicked, this,
            guarded(messenger_, title, [this] { saveClicked(); }));

    QList<QWidget*> order;
    for (EntryField* f : std::as_const(required_))
        order << f;
    for (EntryField* f : std::as_const(available_))
        order << f;
    // Tab moves through all required fields, then the available ones, then SAVE, NEW, CANCEL and
    // IMPORT, which differs from the on-screen button order.
    for (const char* name : {"Button2", "Button3", "Button1", "Button4"})
        order << findChild<QPushButton*>(QLatin1String(name));
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void WorksheetWindow::setSources(GuidanceTarget* target, const BoltonTransfer* bolton)
{
    target_ = target;
    bolton_ = bolton;
}

EntryField* WorksheetWindow::field(const QString& name) const
{
    return findChild<EntryField*>(name);
}

void WorksheetWindow::newClicked()
{
    for (EntryField* f : std::as_const(required_))
        f->clear();
    for (EntryField* f : std::as_const(available_))
        f->clear();
    // Re-enables IMPORT, which importClicked may have turned off.
    import_->setEnabled(true);
}

void WorksheetWindow::saveClicked()
{
    if (target_) {
        WorksheetEntries entries;
        // Copies by index: required_ holds the sixteen fields in slot order, and available_ holds
        // the five in kGroups order, matching i01, i03, i06, i12, i15.
        for (int i = 0; i < required_.size(); ++i)
            entries.required[i] = required_[i]->text();
        for (int i = 0; i < available_.size(); ++i)
            entries.available[i] = available_[i]->text();
        for (const SpaceSum& sum : worksheetSums(entries))
            target_->setSpaceEntry(QLatin1String(sum.entry), sum.text);
    }
    // Leaves even when no target is set, so nothing is written.
    leave();
}

void WorksheetWindow::importClicked()
{
    if (!bolton_ || !target_)
        return;
    // Only the four molar widths are checked. If any is empty, the warning shows and no field
    // changes.
    for (const char* name : {"termole", "segmole", "segmold", "termold"}) {
        if (bolton_->transferWidth(QLatin1String(name)).isEmpty()) {
            messenger_.warning(QStringLiteral("Import"), {QStringLiteral("Bolton Analysis must be complete before import!")});
            // A Bolton analysis already calculated without them cannot supply them.
            if (bolton_->showsCalculation())
                import_->setEnabled(false);
            return;
        }
    }
    // A differing name does not block the import; the clinician may still confirm it.
    if (target_->patient() != bolton_->transferPatient()) {
        const auto answer = messenger_.ask(
            QStringLiteral("Confirm"),
            {QStringLiteral("Patient`s name in Bolton Analysis is different than in Tweed Analysis. Do you still want to proceed?")});
        if (answer != Messenger::Answer::Yes)
            return;
    }
    // Overwrites every required field from kBoltonSources; the available fields keep what they
    // hold.
    for (int i = 0; i < 16; ++i)
        required_[i]->setText(bolton_->transferWidth(QLatin1String(kBoltonSources[i])));
}

}  // namespace vel
