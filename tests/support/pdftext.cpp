/*
 * Writes the PDF into a fresh temporary directory, runs a poppler command-line tool on it, and
 * parses what the tool prints. Each public function makes its own QTemporaryDir, so the file goes
 * away when the function returns. A tool that fails, crashes or runs too long ends the test
 * through qFatal.
 */
#include "support/pdftext.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace vel::test {

namespace {

QString writePdf(const QTemporaryDir& dir, const QByteArray& pdf)
{
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    QFile file(path);
    // A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QByteArray run(const QString& tool, const QStringList& arguments)
{
    QProcess p;
    p.start(tool, arguments);
    // The tool gets up to 60000 ms; a non-zero exit code counts as failure as well.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(tool), p.readAllStandardError().constData());
    return p.readAllStandardOutput();
}

}  // namespace

QStringList pdfPages(const QByteArray& pdf)
{
    QTemporaryDir dir;
    const QString text = QString::fromUtf8(
        run(QStringLiteral("pdftotext"), {"-layout", "-enc", "UTF-8", writePdf(dir, pdf), "-"}));
    // pdftotext ends each page with a form feed, so "a\fb\f" splits into "a", "b" and an empty
    // piece, and that empty piece is dropped.
    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    for (QString& page : pages) {
        QStringList lines = page.split(QLatin1Char('\n'));
        // simplified also trims each line's ends, not only the blanks inside it.
        for (QString& line : lines)
            line = line.simplified();
        page = lines.join(QLatin1Char('\n'));
    }
    return pages;
}

QString pdfTitle(const QByteArray& pdf)
{
    QTemporaryDir dir;
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {"-enc", "UTF-8", writePdf(dir, pdf)}));
    // MultilineOption lets ^ and $ match at each line; if no Title line appears, captured gives an
    // empty string.
    static const QRegularExpression title(QStringLiteral("^Title: *(.*)$"), QRegularExpression::MultilineOption);
    return title.match(info).captured(1);
}

QList<PdfWord> pdfWords(const QByteArray& pdf)
{
    QTemporaryDir dir;
    const QString html = QString::fromUtf8(run(QStringLiteral("pdftotext"), {"-bbox", writePdf(dir, pdf), "-"}));
    // The first alternative matches each page start, and the second matches a word with its box;
    // the word's text is kept as it stands in the HTML.
    static const QRegularExpression tag(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    // Starting at 0 and counting each page tag before the words it holds gives page numbers from
    // 1.
    int page = 0;
    // There are 72 points to 25.4 mm, so an xMin of 72 becomes 25.4.
    constexpr double mmPerPoint = 25.4 / 72;
    for (const QRegularExpressionMatch& m : tag.globalMatch(html)) {
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.append({page, m.captured(5), QRectF(topLeft * mmPerPoint, bottomRight * mmPerPoint)});
    }
    return words;
}

QImage pdfImage(const QByteArray& pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString n = QString::number(page);
    // The first and last page are the same, and -singlefile drops the page-number suffix, so the
    // output is named page.png.
    run(QStringLiteral("pdftoppm"), {"-png", "-r", QString::number(dpi), "-f", n, "-l", n, "-singlefile",
                                     writePdf(dir, pdf), dir.filePath(QStringLiteral("page"))});
    return QImage(dir.filePath(QStringLiteral("page.png")));
}

}  // namespace vel::test
