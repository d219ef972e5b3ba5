#pragma once
#include "progress/tweedprogress.h"

#include <QList>
#include <QString>
#include <utility>

namespace vel {

// The parameters of "report5": the patient, the table's columns (one line
// per numeric row: captions, each stage's values, the change), the reason of
// a stage without values, the two text rows per stage, and the plot of the
// chosen rows.
QList<std::pair<QString, QString>> progressReportParameters(const TweedProgress& progress,
                                                            const QStringList& plotted = defaultPlotRows());

}  // namespace vel
