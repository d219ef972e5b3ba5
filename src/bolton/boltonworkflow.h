#pragma once
#include "bolton/boltoncalc.h"
#include "bolton/boltonfile.h"
#include "bolton/boltontables.h"

#include <QString>
#include <array>

// What the Bolton tab decides, as texts in and texts out: the tab and the
// export both run these, so an opened file reads the same in either place.
// The tab adds only what a window must: the boxes, the tables read from
// disk, the count and the locking of its controls.
namespace vel {

// The transfer area as typed: termole, segmole, segmold, termold.
using BoltonTransferArea = std::array<QString, 4>;

// CALCULATE up to the reading of the tables: the checks, then the molars'
// question, which a file's analysis is never asked.
struct BoltonCalculationState {
    BoltonInputs inputs;
    BoltonTransferArea transfer;
    bool opened = false;  // abrirb: the analysis on screen came from a file
};
struct BoltonCalculationPlan {
    // A check failed: this warning, and nothing on the tab changes.
    QString warning;
    // Asked (Yes/No) before going on, or empty. No changes nothing; Yes goes
    // on and locks the transfer area with the rest.
    QString question;
    bool locksTransfer = false;
    // NEW reads BACK once calculated; a file's analysis keeps NEW.
    bool showsBack = false;
};
BoltonCalculationPlan planBoltonCalculation(const BoltonCalculationState& state);

// OPEN before the read: refused, with the error's text, for the file of the
// patient on screen (its own name, not any path that contains it) unless
// another window asks for it; otherwise empty.
QString boltonOpenRefusal(const QString& fileName, const QString& patientOnScreen, bool forAnotherWindow);

// OPEN after the read: the record's entries calculated as CALCULATE does a
// file's analysis, with the tables given.
struct OpenedBolton {
    BoltonInputs inputs;
    QString warning;        // the check that failed, shown over the file's entries
    BoltonResults results;  // every label as shown; empty when a check failed
    bool calculated() const { return warning.isEmpty(); }
};
OpenedBolton openBoltonRecord(const BoltonRecord& record, const BoltonTables& tables);

// SAVE. A file is only ever created: one already there is never replaced.
struct BoltonSaveState {
    bool calculated = false;  // the diagnosis is shown
    bool named = false;       // the patient's name is filled in
    bool fileExists = false;  // the patient's file is there
};
struct BoltonSave {
    enum class Action { Refuse, Create };
    Action action = Action::Refuse;
    // Refuse: the box's text, a warning while the analysis or the name is
    // missing and an error otherwise. Create: the information once written.
    QString message;
    bool warning = false;
};
BoltonSave decideBoltonSave(const BoltonSaveState& state);

}  // namespace vel
