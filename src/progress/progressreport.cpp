#include "progress/progressreport.h"

namespace vel {

namespace {

// The report's lines break at a carriage return, as every report's do.
const QChar kBreak(QLatin1Char('\r'));

}  // namespace

QList<std::pair<QString, QString>> progressReportParameters(const TweedProgress& progress, const QStringList& plotted)
{
    QList<std::pair<QString, QString>> params;
    QStringList words;
    for (const ProgressStage& s : progress.stages)
        words.append(stageWord(s.stage));
    params.append({QStringLiteral("nome"), QStringLiteral("Patient:  %1").arg(progress.patient)});
    params.append({QStringLiteral("estagios"), QStringLiteral("Stages:  %1").arg(words.join(QStringLiteral(", ")))});

    QStringList captions;
    QStringList change;
    QList<QStringList> columns(progress.stages.size());
    for (const ProgressRow& row : progress.rows) {
        if (row.spec.kind == ProgressKind::Text)
            continue;
        captions.append(QString::fromUtf8(row.spec.caption));
        change.append(row.change);
        for (qsizetype i = 0; i < progress.stages.size(); ++i)
            columns[i].append(row.values.value(i));
    }
    params.append({QStringLiteral("captions"), captions.join(kBreak)});
    params.append({QStringLiteral("change"), change.join(kBreak)});
    params.append({QStringLiteral("changehead"), changeHeading(progress)});
    for (qsizetype i = 0; i < progress.stages.size() && i < 4; ++i) {
        const ProgressStage& s = progress.stages[i];
        const QString n = QString::number(i + 1);
        params.append({QStringLiteral("stagename") + n, words[i]});
        // Values one to a line, each cut short where too long; a stage
        // without values shows why, once, wrapped down its column.
        params.append({QStringLiteral("stage") + n, s.hasValues() ? columns[i].join(kBreak) : QString()});
        params.append({QStringLiteral("problem") + n, s.problem});
        for (const ProgressRow& row : progress.rows) {
            if (row.spec.kind != ProgressKind::Text)
                continue;
            const QString name = QLatin1String(row.spec.control) == QLatin1String("hornres") ? QStringLiteral("horn")
                                                                                            : QStringLiteral("grade");
            // The grade's two parts ("DIFFICULTY INDEX", "MILD: 18.2") on two
            // lines, as the tab shows them in its narrow label.
            QString text = s.hasValues() ? row.values.value(i) : QString();
            if (name == QLatin1String("grade"))
                text.replace(QStringLiteral("  "), QString(kBreak));
            params.append({name + n, text});
        }
    }
    params.append({QStringLiteral("plot"), plotText(progressPlot(progress, plotted))});
    return params;
}

}  // namespace vel
