#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// What a PDF shows, read back with poppler's tools (pdftotext, pdftoppm).
namespace vel::test {

// The PDF's text page by page, as laid out on the paper, every run of blanks
// within a line reduced to one.
QStringList pdfPages(const QByteArray& pdf);

struct PdfWord {
    int page;  // from 1
    QString text;
    QRectF box;  // millimetres from the paper's top left
};
// Every word of the PDF with the box it is printed in.
QList<PdfWord> pdfWords(const QByteArray& pdf);

// The title the PDF's document information gives.
QString pdfTitle(const QByteArray& pdf);

// One page of the PDF as an image at `dpi`.
QImage pdfImage(const QByteArray& pdf, int page, int dpi);

}  // namespace vel::test
