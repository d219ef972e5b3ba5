/*
 * Builds the Diagnostic Guide window, keeps its boxes consistent while they are checked, and hands
 * the answers to a GuidanceTarget. Every box is made by addBox and registered by object name in
 * boxes_, the names of kGuideAnswerControls, so answers() and setAnswers() reach them through that
 * table; skeletal disharmony comes from the Yes/No radio pair instead. wireReactions connects
 * toggled handlers that show or hide dependent boxes, disable excluded ones and switch the shared
 * severity boxes between open-bite and deep-overbite use; hiding a box unchecks it, and that
 * toggle cascades to its own dependants. GUIDANCE passes the answers to target_, whose warning
 * keeps the guide open and whose empty text lets it leave.
 */
#include "guidance/guidewindow.h"

#include "common/actionguard.h"
#include "common/messenger.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace vel {

namespace {

const QString kTitle = QStringLiteral("Diagnostic Guide");
const QString kModerate = QStringLiteral("Moderate");

// A box that is hidden is never checked.
void offer(QCheckBox* box, bool shown)
{
    if (!shown)
        box->setChecked(false);
    box->setVisible(shown);
}

}  // namespace

GuideWindow::GuideWindow(Messenger& messenger, QWidget* parent)
    : SecondaryWindow(QStringLiteral("TForm3"), kTitle, QSize(436, 558), parent), messenger_(messenger)
{
    auto* group = new QGroupBox(QStringLiteral("Answer the questions below to complement the Diagnostic:"), this);
    group->setGeometry(8, 8, 420, 490);
    // addBox parents every box on group_, so this must be set before the first addBox call.
    group_ = group;
    QFont bold = font();
    bold.setBold(true);
    auto heading = [group, &bold](const char* text, int y) {
        auto* l = new QLabel(QLatin1String(text), group);
        l->setFont(bold);
        l->setGeometry(10, y, 400, 18);
    };

    heading("A - Anterior Discrepancy:", 26);
    // Boxes added with false start hidden and appear only through the reactions wired below.
    addBox("daapinh", "Crowding", 20, 46, true);
    addBox("menor", "Less than 3mm", 150, 46, false);
    addBox("maior", "More than 3mm", 280, 46, false);

    heading("B - Midarch Discrepancy:", 76);
    addBox("dmapinh", "Crowding", 20, 96, true);
    addBox("dmrel", "Molars Class II Relation", 20, 116, true);
    addBox("dmpro", "Maxillary Incisors Protrusion", 20, 136, true);

    heading("C - Posterior Discrepancy:", 166);
    addBox("dpadq", "Third Molars in APPROPRIATE position", 20, 186, true);
    addBox("dpinadeq", "Third Molars in INAPPROPRIATE position", 20, 206, true);

    heading("D - Skeletal Disharmony:", 236);
    auto* question = new QLabel(QStringLiteral("Is Skeletal Disharmony present?"), group);
    question->setGeometry(20, 256, 200, 20);
    // Yes carries clsim, the control name answers() maps to skeletalDisharmony.
    yes_ = new QRadioButton(QStringLiteral("Yes"), group);
    yes_->setObjectName(QStringLiteral("clsim"));
    yes_->setGeometry(230, 256, 56, 20);
    no_ = new QRadioButton(QStringLiteral("No"), group);
    no_->setObjectName(QStringLiteral("clnao"));
    no_->setGeometry(290, 256, 56, 20);

    addBox("horcl2", "Horizontal - Class II", 20, 286, false);
    addBox("direita", "Right Subdivision", 220, 286, false);
    addBox("esquerda", "Left Subdivision", 220, 306, false);
    addBox("sem", "No Subdivision", 220, 326, false);
    addBox("horcl3", "Horizontal - Class III", 20, 346, false);
    separator1_ = new QLabel(QString(60, QLatin1Char('_')), group);
    separator1_->setGeometry(20, 362, 380, 14);
    const QCheckBox* openBite = addBox("aberta", "Vertical - Open Bite", 20, 386, false);
    const QCheckBox* deepBite = addBox("profunda", "Vertical - Deep Overbite", 20, 406, false);
    // The three severities share one row beside both bites, each box as wide
    // as its caption ("Moderate" being the wider one `media` reads): the row
    // is only just narrower than the group, so it is laid out by the font.
    int x = std::max(openBite->geometry().right(), deepBite->geometry().right()) + 11;
    // Each severity's left edge is recorded so the facial Mild and Severe boxes line up under the
    // first two columns; each next box starts 6 pixels past the previous one's fitted width.
    QList<int> severityColumns;
    for (const auto& [name, caption] : {std::pair{"suave", "Mild"}, {"media", "Moderate"}, {"severa", "Severe"}}) {
        severityColumns << x;
        x += addBox(name, caption, x, 396, false)->width() + 6;
    }
    separator2_ = new QLabel(QString(60, QLatin1Char('_')), group);
    separator2_->setGeometry(20, 422, 380, 14);
    addBox("desarm", "Facial Disharmony", 20, 446, false);
    addBox("dessuave", "Mild", severityColumns[0], 446, false);
    addBox("dessevera", "Severe", severityColumns[1], 446, false);
    // No is checked before wireReactions connects anything, so no handler runs for this starting
    // state; the skeletal boxes are already hidden.
    separator1_->hide();
    separator2_->hide();
    no_->setChecked(true);

    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"gcancelar", "CANCEL"}, {"glimpar", "NEW"}, {"gdiag", "GUIDANCE"}};
    // Buttons sit 138 pixels apart; each handler is found again by object name and wrapped by
    // guarded with the messenger and the window title.
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QLatin1String(buttons[i].caption), this);
        b->setObjectName(QLatin1String(buttons[i].name));
        b->setFont(bold);
        b->setGeometry(18 + i * 138, 510, 124, 34);
    }
    const auto title = [] { return kTitle; };
    connect(findChild<QPushButton*>(QStringLiteral("gcancelar")), &QPushButton::clicked, this,
            guarded(messenger_, title, [this] { cancelClicked(); }));
    connect(findChild<QPushButton*>(QStringLiteral("glimpar")), &QPushButton::clicked, this,
            guarded(messenger_, title, [this] { newClicked(); }));
    connect(findChild<QPushButton*>(QStringLiteral("gdiag")), &QPushButton::clicked, this,
            guarded(messenger_, title, [this] { guidanceClicked(); }));

    // Connected last, once every box exists, because the reactions look boxes up by name.
    wireReactions();
}

QCheckBox* GuideWindow::addBox(const char* name, const char* caption, int x, int y, bool shown)
{
    // adjustSize fits the box to its caption, so the severity row can be laid out from real
    // widths; the name registers it for answers, setAnswers and the reactions.
    auto* b = new QCheckBox(QLatin1String(caption), group_);
    b->setObjectName(QLatin1String(name));
    b->move(x, y);
    b->adjustSize();
    b->setVisible(shown);
    boxes_.insert(b->objectName(), b);
    return b;
}

void GuideWindow::wireReactions()
{
    auto b = [this](const char* name) { return boxes_.value(QLatin1String(name)); };

    // Boxes offered only while another is checked.
    const std::pair<const char*, std::vector<const char*>> dependants[] = {
        {"daapinh", {"menor", "maior"}},
        {"horcl2", {"direita", "esquerda", "sem"}},
        {"aberta", {"suave", "media", "severa"}},
        {"desarm", {"dessuave", "dessevera"}},
    };
    // Example: clearing anterior Crowding hides Less than 3mm and More than 3mm and unchecks
    // whichever was checked.
    for (const auto& [owner, list] : dependants) {
        QList<QCheckBox*> boxes;
        for (const char* name : list)
            boxes << b(name);
        connect(b(owner), &QCheckBox::toggled, this, [boxes](bool on) {
            for (QCheckBox* d : boxes)
                offer(d, on);
        });
    }

    // Exclusion disables, never unchecks: at most one box of a group is checked.
    const std::pair<const char*, std::vector<const char*>> excludes[] = {
        {"menor", {"maior"}},     {"maior", {"menor"}},
        {"dpadq", {"dpinadeq"}},  {"dpinadeq", {"dpadq"}},
        {"horcl2", {"horcl3"}},   {"horcl3", {"horcl2"}},
        {"direita", {"esquerda", "sem"}}, {"esquerda", {"direita", "sem"}}, {"sem", {"direita", "esquerda"}},
        {"aberta", {"profunda"}}, {"suave", {"media", "severa"}},
        {"dessuave", {"dessevera"}}, {"dessevera", {"dessuave"}},
    };
    // A programmatic setChecked still reaches a disabled box, so only checking through the window
    // keeps one box per group; setAnswers skips disabled boxes for that reason.
    for (const auto& [owner, list] : excludes) {
        QList<QCheckBox*> boxes;
        for (const char* name : list)
            boxes << b(name);
        connect(b(owner), &QCheckBox::toggled, this, [boxes](bool on) {
            for (QCheckBox* x : boxes)
                x->setEnabled(!on);
        });
    }
    // The shared severity boxes: `media` is "Moderate" of three for an open
    // bite and "Mild" of two for a deep overbite; its caption tells which.
    QCheckBox* middle = b("media");
    QCheckBox* severe = b("severa");
    QCheckBox* mild = b("suave");
    // With the caption Moderate, media excludes both other severities; with the caption Mild,
    // suave is hidden and only severa is disabled.
    connect(middle, &QCheckBox::toggled, this, [middle, severe, mild](bool on) {
        severe->setEnabled(!on);
        if (middle->text() == kModerate)
            mild->setEnabled(!on);
    });
    connect(severe, &QCheckBox::toggled, this, [middle, mild](bool on) {
        middle->setEnabled(!on);
        if (middle->text() == kModerate)
            mild->setEnabled(!on);
    });
    QCheckBox* openBite = b("aberta");
    // The caption changes before the boxes are offered or withdrawn, so when unchecking fires the
    // severity handlers above they already read the new mode. While checked it disables the open
    // bite box, as the open bite disables it in return.
    connect(b("profunda"), &QCheckBox::toggled, this, [middle, severe, openBite](bool on) {
        if (on) {
            middle->setText(QStringLiteral("Mild"));
            offer(middle, true);
            offer(severe, true);
            openBite->setEnabled(false);
        } else {
            middle->setText(kModerate);
            offer(middle, false);
            offer(severe, false);
            openBite->setEnabled(true);
        }
    });

    const QList<QCheckBox*> skeletal{b("horcl2"), b("horcl3"), b("aberta"), b("profunda"), b("desarm")};
    // Each radio reacts only to being turned on, since turning one on turns the other off; No
    // withdraws the five skeletal owners, clearing every skeletal answer through offer's cascade.
    connect(yes_, &QRadioButton::toggled, this, [this, skeletal](bool on) {
        if (!on)
            return;
        for (QCheckBox* x : skeletal)
            offer(x, true);
        separator1_->show();
        separator2_->show();
    });
    connect(no_, &QRadioButton::toggled, this, [this, skeletal](bool on) {
        if (!on)
            return;
        for (QCheckBox* x : skeletal)
            offer(x, false);
        separator1_->hide();
        separator2_->hide();
    });
}

GuideAnswers GuideWindow::answers() const
{
    GuideAnswers a;
    // clsim is a radio button, not in boxes_, so skeletalDisharmony is read from Yes directly.
    for (const GuideAnswerControl& c : kGuideAnswerControls) {
        // Skeletal disharmony is the Yes of its pair of buttons.
        a.*c.member = c.member == &GuideAnswers::skeletalDisharmony
                          ? yes_->isChecked()
                          : boxes_.value(QLatin1String(c.control))->isChecked();
    }
    return a;
}

void GuideWindow::setAnswers(const GuideAnswers& a)
{
    // Owners before their dependants, so each box is offered before it is
    // set: the skeletal question first, then the table's order.
    (a.skeletalDisharmony ? yes_ : no_)->setChecked(true);
    for (const GuideAnswerControl& c : kGuideAnswerControls) {
        if (c.member == &GuideAnswers::skeletalDisharmony)
            continue;
        QCheckBox* box = boxes_.value(QLatin1String(c.control));
        const bool checked = a.*c.member;
        // A box that is not offered, or excluded by another, stays as it is.
        if (checked && (box->isHidden() || !box->isEnabled()))
            continue;
        box->setChecked(checked);
    }
}

void GuideWindow::newClicked()
{
    // Clears only questions A to C; their dependants go with them, and checking No clears the
    // skeletal answers through its reaction, or finds them already hidden and so unchecked.
    for (const char* name : {"daapinh", "dmapinh", "dmrel", "dmpro", "dpadq", "dpinadeq"})
        boxes_.value(QLatin1String(name))->setChecked(false);
    no_->setChecked(true);
}

void GuideWindow::cancelClicked()
{
    // The answers are cleared before leaving, so the guide is left blank.
    newClicked();
    leave();
}

void GuideWindow::guidanceClicked()
{
    // The target runs the guidance; the guide asks again where it warns.
    const QString warning = target_ ? target_->applyGuidance(answers()) : QString();
    if (!warning.isEmpty()) {
        messenger_.warning(kTitle, {warning});
        return;
    }
    leave();
}

void GuideWindow::guidanceOnRestoredAnswers()
{
    const QString warning = target_ ? target_->applyGuidance(answers()) : QString();
    // Uses the answers the window currently shows; when they pass, the window is never opened.
    if (warning.isEmpty()) {
        leave();
        return;
    }
    // Only answers that fail the checks have something to ask: the guide
    // comes up under the warning.
    open();
    messenger_.warning(kTitle, {warning});
}

}  // namespace vel
