#pragma once
#include "common/fileio.h"
#include "common/patientfile.h"
#include "guidance/guidancerules.h"
#include "tweed/tweedcalc.h"

#include <QByteArray>
#include <QString>
#include <array>

namespace vel {

// What a Tweed file keeps: the entries of the tab and, when the guidance was
// done, the guide's answers. Every result is recomputed on opening.
struct TweedRecord {
    static constexpr int kSize = 199;

    bool guidance = false;       // the Suggested Diagnosis was filled when saved
    QString patient;             // 50 characters
    QString age;                 // 2 characters
    bool male = false;           // otherwise female
    std::array<QString, kTweedEntryCount> entries;  // in the order of kTweedEntries
    bool replaceImpa = false;    // the IMPA option "No"
    QString replacementImpa;     // stored only with the option "No"
    // Written from the guide as it stands; read back only for a file with
    // guidance, rebuilt as the clicks that restore them would leave the guide.
    GuideAnswers answers;

    QByteArray toBytes() const;
    static TweedRecord fromBytes(const QByteArray& bytes);

};

// Reads the first record; a file shorter than one record is a FileError.
TweedRecord readTweedFile(const FilePath& path);

}  // namespace vel
