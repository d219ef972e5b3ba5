// A full Tweed case through CALCULATE and GUIDANCE in the core, and "report1"
// with guidance rendered to PDF. Prints rates and times; asserts nothing.
#include "common/resources.h"
#include "guidance/guidancerules.h"
#include "report/reportdefinition.h"
#include "tweed/tweedreport.h"
#include "report/reportrenderer.h"
#include "tweed/tweedcalc.h"
#include "tweed/tweedworkflow.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <vector>


// Runs the Tweed calculation and guidance path many times for a throughput figure, then renders
// report1 to PDF repeatedly for a median time; a failed render exits with status 1.
int main(int argc, char* argv[])
{
    // Offscreen only when no platform was chosen, so the bench runs without a display but a
    // caller's choice stands.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    vel::initResources();

    vel::TweedInputs in;
    in.patient = QStringLiteral("MARIA SILVA");
    in.age = QStringLiteral("12");
    in.female = true;
    // Values pair with the fields below by position, so both lists must keep the same order and
    // length of 20: values[0] "25.0" goes to in.fma and values[16] "-2.0" to in.spee.
    const QString values[] = {"25.0", "62.0", "95.0", "10.0", "83.0", "79.5", "2.0", "72.0", "15.0", "12.0",
                              "110.0", "75.0", "30.5", "27.0", "15.0", "14.0", "-2.0", "-1.5", "20.0", "18.0"};
    QString* fields[] = {&in.fma, &in.fmia, &in.impa, &in.occPlane, &in.sna, &in.snb, &in.aoBo, &in.zAngle,
                         &in.upperLip, &in.totalChin, &in.afh, &in.pfh, &in.anteriorRequired,
                         &in.anteriorAvailable, &in.midRequired, &in.midAvailable, &in.spee,
                         &in.molarCorrection, &in.posteriorRequired, &in.posteriorAvailable};
    for (int i = 0; i < 20; ++i)
        *fields[i] = values[i];
    vel::GuideAnswers answers;
    // Each chained assignment sets every answer it names to true.
    answers.anteriorCrowding = answers.anteriorCrowdingOver3mm = answers.thirdMolarsAppropriate = true;
    answers.skeletalDisharmony = answers.horizontalClassII = answers.noSubdivision = true;
    answers.openBite = answers.openBiteMild = answers.facialDisharmony = answers.facialMild = true;

    constexpr int kCases = 20000;
    QElapsedTimer t;
    t.start();
    int filled = 0;
    // Every pass repeats the whole path, answer validation included; a diagnosis is only made when
    // validateAnswers returns no messages.
    for (int i = 0; i < kCases; ++i) {
        const vel::TweedResults r = vel::calculateTweed(in);
        if (vel::validateAnswers(answers).isEmpty()) {
            const vel::Diagnosis d = vel::suggestDiagnosis(vel::guidanceInputs(r), answers);
            // Counting the diagnoses that carry a skeletal caption keeps each pass's result in
            // use, and the count is printed.
            filled += d.skeletalCaption ? 1 : 0;
        }
    }
    // Nanoseconds to seconds: 20,000 cases in 0.5 s would print 40000 cases/s.
    const double seconds = t.nsecsElapsed() / 1e9;
    std::printf("Tweed case through CALCULATE and GUIDANCE: %.0f cases/s (%d cases, %d diagnoses)\n",
                kCases / seconds, kCases, filled);

    // report1 with the suggested diagnosis, to PDF.
    const vel::ReportDefinitions reports = vel::ReportDefinitions::load(QString::fromUtf8(VELMORA_DATA_DIR "/An\xc3\xa1lises.rav"));
    const vel::TweedResults r = vel::calculateTweed(in);
    // The report's controls start from the suggested diagnosis; the Tweed figures the report reads
    // are then added under their control names.
    QMap<QString, QString> controls = vel::diagnosisControls(
        vel::suggestDiagnosis(vel::guidanceInputs(r), answers));
    controls.insert(QStringLiteral("twPaciente"), in.patient);
    controls.insert(QStringLiteral("idlabel"), r.grade);
    controls.insert(QStringLiteral("twanbres"), r.anb);
    controls.insert(QStringLiteral("andiscres"), r.totalSurplusDeficit);
    // Starts at 1 and is passed to tweedReportParameters, which takes it by reference, then to the
    // renderer as the report's last page.
    int lastPage = 1;
    vel::ReportParameters params;
    for (const auto& [name, value] : vel::tweedReportParameters(controls, lastPage)) {
        // Empty values are left out of the parameters.
        if (!value.isEmpty())
            params.insert(name, value);
    }
    const vel::Report* report = reports.find(QStringLiteral("report1"));
    std::vector<double> times;
    // Each of the 15 renders is timed on its own, in milliseconds.
    for (int i = 0; i < 15; ++i) {
        t.restart();
        const QByteArray pdf = vel::renderReportToPdf(*report, params, lastPage, reports.baseDir());
        times.push_back(t.nsecsElapsed() / 1e6);
        if (pdf.isEmpty())
            return 1;
    }
    // Sorting puts the median at index size/2, which is the 8th of the 15 times.
    std::sort(times.begin(), times.end());
    std::printf("report1 with guidance to PDF: %.1f ms median of %zu (first %.1f ms)\n", times[times.size() / 2],
                times.size(), times.front());
    return 0;
}
