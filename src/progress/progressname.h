#pragma once
#include "common/patientfile.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vel {

// The patient whose Tweed stages a typed name finds. The name as typed when
// it has stage files; otherwise the one patient in the folder whose name
// differs from it only in accents and case ("JOAO SILVA" finds "JOÃO
// SILVA"), as the Patients window's filter reads names.
struct StageLookup {
    QString patient;         // the name the stages are saved under; empty when none or several
    QList<StageFile> files;  // that patient's stage files
    QStringList alike;       // the names that read alike, when more than one does
};

StageLookup lookUpStages(const QString& folder, const QString& typed);

// What the treatment progress's report is called: "Treatment Progress".
QString progressDocument();
// "JOÃO SILVA — Treatment Progress": the preview's and the PDF's title.
QString progressTitle(const QString& patient);
// "JOÃO SILVA - Treatment Progress": the PDF's file name without ".pdf",
// the same whether the export writes it or the preview offers it. Leading
// dots are dropped, so that the report is not a hidden file.
QString progressPdfBase(const QString& patient);

}  // namespace vel
