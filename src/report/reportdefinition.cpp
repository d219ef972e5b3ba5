/*
 * Reads a report-definition XML file into named reports and turns every problem into a ReportError
 * that carries the file name and the line where the offending tag starts. Parser walks the
 * document with one QXmlStreamReader: the root <reports>, then each <report>, each <page>, and
 * each item. Every level loops on nextElement until its own end tag, and items must be empty.
 * Attribute helpers check each value against a list of allowed names, an inclusive range or a
 * fixed set of words, and throw at the first wrong one. ReportDefinitions keeps the reports by
 * name, together with the folder of the file they came from.
 */
#include "report/reportdefinition.h"

#include "common/fileio.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <cmath>

namespace vel {

// what() keeps the full path as given, whereas text() shows only the file name.
ReportError::ReportError(QString file, int line, QString message)
    : std::runtime_error(QStringLiteral("%1, line %2: %3").arg(file).arg(line).arg(message).toStdString()),
      file_(std::move(file)),
      line_(line),
      message_(std::move(message))
{
}

QString ReportError::text() const
{
    const QString name = QFileInfo(file_).fileName();
    // A line of 0 or less means no line applies; load uses 0 when the file itself cannot be read.
    if (line_ <= 0)
        return name + QStringLiteral(": ") + message_;
    return QStringLiteral("%1, line %2: %3").arg(name).arg(line_).arg(message_);
}

// Returns the first Flow item; readPage guarantees there is at most one. The pointer points into
// items, so it is valid only while that list is left unchanged.
const ReportItem* ReportPage::flow() const
{
    for (const ReportItem& item : items) {
        if (item.kind == ReportItem::Kind::Flow)
            return &item;
    }
    return nullptr;
}

namespace {

// Attributes each element accepts; anything else is a typing error in the
// file and is reported rather than silently ignored.
const QStringList kBox{"x", "y", "w", "h"};
// Shared by <text> and <flow>, the two elements that are drawn with a font.
const QStringList kFontAttributes{"font", "size", "bold", "italic", "align", "color"};

// An empty list means the element is unknown; readPage relies on this to reject elements.
QStringList allowedAttributes(const QString& element)
{
    if (element == QLatin1String("text"))
        return kBox + kFontAttributes
               + QStringList{"param", "value", "paragraph", "split", "part", "valign", "wrap", "cut", "if"};
    if (element == QLatin1String("flow"))
        return kBox + kFontAttributes + QStringList{"param", "continue-y", "continue-h", "if"};
    if (element == QLatin1String("line"))
        return {"x", "y", "x2", "y2", "width", "color", "if"};
    if (element == QLatin1String("rect"))
        return kBox + QStringList{"width", "color", "fill", "if"};
    if (element == QLatin1String("image"))
        return kBox + QStringList{"src", "if"};
    if (element == QLatin1String("plot"))
        return kBox + QStringList{"param", "if"};
    return {};
}

class Parser {
public:
    // text_ is the file decoded from UTF-8, so that the reader's character offsets index into it
    // when lines are counted.
    Parser(const QByteArray& xml, const QString& fileName)
        : bytes_(xml), text_(QString::fromUtf8(xml)), xml_(xml), file_(fileName)
    {
    }

    QMap<QString, Report> run()
    {
        // A file that is empty or holds only white space gets a plain message here, instead of the
        // reader's own XML error.
        if (bytes_.trimmed().isEmpty())
            fail(1, QStringLiteral("the file is empty"));
        QMap<QString, Report> reports;
        // nextElement throws on malformed XML before returning false, so this message covers only
        // a well-formed file without elements.
        if (!nextElement())
            fail(line(), QStringLiteral("the file holds no <reports> element"));
        if (xml_.name() != QLatin1String("reports"))
            fail(line(), QStringLiteral("the root element must be <reports>, not <%1>").arg(xml_.name()));
        // An empty list makes any attribute on <reports> an error.
        checkAttributes(QStringList());
        while (nextElement()) {
            if (xml_.name() != QLatin1String("report"))
                unknownElement(QStringLiteral("<reports>"));
            // The line is saved before readReport moves the reader on, so a duplicate is reported
            // at its own <report> tag.
            const int at = line();
            Report report = readReport();
            if (reports.contains(report.name))
                fail(at, QStringLiteral("a second report named \"%1\"").arg(report.name));
            // The QMap keeps the reports sorted by name, which is the order names() returns.
            reports.insert(report.name, report);
        }
        // Anything after the root element (a second root, stray text) is an
        // XML error the reader reports once it gets there.
        while (!xml_.atEnd())
            xml_.readNext();
        checkXml();
        return reports;
    }

private:
    QByteArray bytes_;
    QString text_;  // for counting lines only
    QXmlStreamReader xml_;
    QString file_;

    // The line the current element's tag starts on: the reader only knows
    // where it ends, which for a tag written over several lines is not where
    // the reader of the message will look. Tags come in order, so the lines
    // are counted on from the last one.
    int elementLine_ = 1;
    qsizetype countedTo_ = 0;
    int countedLines_ = 1;
    int line() const { return elementLine_; }

    int tagStartLine()
    {
        const qsizetype tag = text_.lastIndexOf(QLatin1Char('<'), qsizetype(xml_.characterOffset()) - 1);
        if (tag < countedTo_)
            return int(xml_.lineNumber());
        countedLines_ += int(QStringView(text_).mid(countedTo_, tag - countedTo_).count(QLatin1Char('\n')));
        countedTo_ = tag;
        return countedLines_;
    }

    // Because fail is noreturn, flag and choice may end without a return statement.
    [[noreturn]] void fail(int line, const QString& message) const { throw ReportError(file_, line, message); }

    void checkXml() const
    {
        if (xml_.hasError())
            fail(int(xml_.lineNumber()), QStringLiteral("not a valid XML file (%1)").arg(xml_.errorString()));
    }

    // Moves to the next child element of the current one; false at its end.
    // Text between elements may only be white space.
    bool nextElement()
    {
        // Comments, processing instructions and similar tokens fall to the default case and are
        // passed over.
        while (!xml_.atEnd()) {
            switch (xml_.readNext()) {
            case QXmlStreamReader::StartElement:
                elementLine_ = tagStartLine();
                return true;
            case QXmlStreamReader::EndElement:
                elementLine_ = tagStartLine();
                return false;
            case QXmlStreamReader::Characters:
                // isWhitespace is true only when the whole text is white space, such as the
                // indentation between tags.
                if (!xml_.isWhitespace()) {
                    const QStringView text = xml_.text();
                    // Only the blanks XML itself skips are trimmed; any other
                    // space (a non-breaking one) is what makes the text stray,
                    // so it is shown by its code rather than as a blank.
                    const auto xmlSpace = [](QChar c) {
                        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
                    };
                    qsizetype first = 0;
                    while (first < text.size() && xmlSpace(text.at(first)))
                        ++first;
                    qsizetype last = text.size();
                    while (last > first && xmlSpace(text.at(last - 1)))
                        --last;
                    QString shown;
                    // At most 40 characters are shown. A plain space is kept as it is; any other
                    // space or unprintable character is written by its code, for example a
                    // non-breaking space as <U+00A0>.
                    for (const QChar c : text.mid(first, last - first).left(40)) {
                        if (c != u' ' && (c.isSpace() || !c.isPrint()))
                            shown += QStringLiteral("<U+%1>").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
                        else
                            shown += c;
                    }
                    fail(int(xml_.lineNumber() - text.mid(first).count(QLatin1Char('\n'))),
                         QStringLiteral("unexpected text \"%1\"").arg(shown));
                }
                break;
            default:
                break;
            }
        }
        // Reached when the document runs out; a malformed file throws here with the reader's own
        // message.
        checkXml();
        return false;
    }

    [[noreturn]] void unknownElement(const QString& inside) const
    {
        fail(line(), QStringLiteral("unknown element <%1> in %2").arg(xml_.name(), inside));
    }

    // An empty list rejects every attribute.
    void checkAttributes(const QStringList& allowed) const
    {
        for (const QXmlStreamAttribute& a : xml_.attributes()) {
            if (!allowed.contains(a.name().toString()))
                fail(line(), QStringLiteral("unknown attribute \"%1\" on <%2>").arg(a.name(), xml_.name()));
        }
    }

    bool has(const char* name) const { return xml_.attributes().hasAttribute(QLatin1String(name)); }
    // Returns an empty string both for an absent attribute and for an empty one; callers that must
    // tell these apart test has first.
    QString string(const char* name) const { return xml_.attributes().value(QLatin1String(name)).toString(); }

    // Ensures only that the attribute is present: an empty value passes, and the callers check for
    // it themselves.
    QString required(const char* name) const
    {
        if (!has(name))
            fail(line(), QStringLiteral("<%1> needs the attribute \"%2\"").arg(xml_.name(), QLatin1String(name)));
        return string(name);
    }

    // Bounds keep a slip of the finger (a size of 1e9) from reaching the
    // painter: nothing on a sheet of paper is larger than a few metres.
    static constexpr double kLargest = 10000;

    // An absent attribute gives the fallback unchecked. A present one is trimmed, so " 12 " is
    // accepted, and the bounds are inclusive. Example: size="0.5" against a minimum of 1 fails
    // with "outside 1 to 500".
    double number(const char* name, double fallback, double minimum, double maximum = kLargest) const
    {
        if (!has(name))
            return fallback;
        bool ok = false;
        const QString text = string(name).trimmed();
        const double value = text.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            fail(line(), QStringLiteral("%1=\"%2\" is not a number").arg(QLatin1String(name), string(name)));
        if (value < minimum || value > maximum)
            fail(line(), QStringLiteral("%1=\"%2\" is outside %3 to %4").arg(QLatin1String(name), text).arg(minimum).arg(maximum));
        return value;
    }

    double requiredNumber(const char* name) const
    {
        // Ensures the attribute is present; the fallback 0 is therefore never used, and the value
        // must lie between 0 and kLargest.
        required(name);
        return number(name, 0, 0);
    }

    bool flag(const char* name, bool fallback) const
    {
        if (!has(name))
            return fallback;
        // The match is exact and case-sensitive, so "True" or "yes" is an error.
        const QString text = string(name);
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
        fail(line(), QStringLiteral("%1=\"%2\" must be \"true\" or \"false\"").arg(QLatin1String(name), text));
    }

    // One of the words `choices` names, as its value; the first when absent.
    template <typename Value>
    Value choice(const char* name, std::initializer_list<std::pair<const char*, Value>> choices) const
    {
        // The first pair in the list is the default, so callers put the default word first.
        if (!has(name))
            return choices.begin()->second;
        const QString text = string(name);
        QStringList words;
        for (const auto& [word, value] : choices) {
            if (text == QLatin1String(word))
                return value;
            words << QLatin1String(word);
        }
        fail(line(), QStringLiteral("%1=\"%2\" must be one of: %3")
                         .arg(QLatin1String(name), text, words.join(QStringLiteral(", "))));
    }

    QString colour(const char* name) const
    {
        const QString text = string(name);
        // An empty value is allowed and means the default colour. Anything else must be a colour
        // QColor accepts, such as "#rrggbb" or a colour name.
        if (!text.isEmpty() && !QColor(text).isValid())
            fail(line(), QStringLiteral("%1=\"%2\" is not a colour").arg(QLatin1String(name), text));
        return text;
    }

    Report readReport()
    {
        // When absent, the page size defaults to 210 by 297 millimetres.
        checkAttributes({"name", "width", "height", "font"});
        // Saved so that the "no <page>" error points at the <report> tag, not at its end tag.
        const int start = line();
        Report report;
        report.name = required("name");
        if (report.name.trimmed().isEmpty())
            fail(line(), QStringLiteral("a report needs a name"));
        report.pageWidth = number("width", 210, 1);
        report.pageHeight = number("height", 297, 1);
        // The font is not checked here; it is handed to every page to fill in items that name no
        // font.
        const QString font = string("font");
        while (nextElement()) {
            if (xml_.name() != QLatin1String("page"))
                unknownElement(QStringLiteral("<report>"));
            report.pages.append(readPage(font));
        }
        if (report.pages.isEmpty())
            fail(start, QStringLiteral("the report \"%1\" has no <page>").arg(report.name));
        return report;
    }

    ReportPage readPage(const QString& reportFont)
    {
        checkAttributes(QStringList());
        ReportPage page;
        while (nextElement()) {
            // The list doubles as the check on the element's name, since unknown elements get an
            // empty list.
            const QStringList allowed = allowedAttributes(xml_.name().toString());
            if (allowed.isEmpty())
                unknownElement(QStringLiteral("<page>"));
            checkAttributes(allowed);
            ReportItem item = readItem();
            // Items that take no font attribute (line, rect, image, plot) also receive the
            // report's font here.
            if (item.font.isEmpty())
                item.font = reportFont;
            // The check runs before the append, so page.flow() sees only the items read earlier.
            if (item.kind == ReportItem::Kind::Flow && page.flow())
                fail(line(), QStringLiteral("a page may hold one <flow> only"));
            page.items.append(item);
            // The name is taken while the reader still stands on the item. The following
            // nextElement should meet the item's end tag; a child element makes it return true,
            // and that child is reported as unknown inside the item.
            const QString parent = QStringLiteral("<%1>").arg(xml_.name());
            if (nextElement())
                unknownElement(parent);
        }
        return page;
    }

    void readBox(ReportItem& item) const
    {
        item.x = requiredNumber("x");
        item.y = requiredNumber("y");
        item.w = requiredNumber("w");
        item.h = requiredNumber("h");
    }

    void readFont(ReportItem& item) const
    {
        item.font = string("font");
        item.size = number("size", 10, 1, 500);
        item.bold = flag("bold", false);
        item.italic = flag("italic", false);
        using A = ReportItem::Align;
        item.align = choice<A>("align", {{"left", A::Left}, {"center", A::Center}, {"right", A::Right}});
        item.color = colour("color");
    }

    ReportItem readItem() const
    {
        // A view into the reader's data, valid because readItem never advances the reader.
        const QStringView element = xml_.name();
        ReportItem item;
        item.showIf = string("if");
        if (element == QLatin1String("text")) {
            item.kind = ReportItem::Kind::Text;
            readBox(item);
            readFont(item);
            // Exactly one of "param" and "value" must be given; both or neither is an error.
            if (has("param") == has("value"))
                fail(line(), QStringLiteral("<text> needs either \"param\" or \"value\""));
            item.param = string("param");
            item.value = string("value");
            if (has("param") && item.param.isEmpty())
                fail(line(), QStringLiteral("<text> has an empty \"param\""));
            // When given, the paragraph must be at least 1 and a whole number, so "2.5" fails;
            // absent means 0, the whole text.
            const double paragraph = number("paragraph", 0, 1);
            if (paragraph != std::floor(paragraph))
                fail(line(), QStringLiteral("paragraph=\"%1\" must be a whole number").arg(string("paragraph")));
            item.paragraph = int(paragraph);
            // "split" and "part" are accepted only together, never one alone.
            if (has("split") != has("part"))
                fail(line(), QStringLiteral("\"split\" and \"part\" go together"));
            item.split = string("split");
            if (has("split") && item.split.isEmpty())
                fail(line(), QStringLiteral("split=\"\" needs a separator"));
            using P = ReportItem::Part;
            // Without "part" the whole text is used; when it is present, choice never falls back
            // to its default.
            item.part = has("part") ? choice<P>("part", {{"before", P::Before}, {"after", P::After}}) : P::Whole;
            using V = ReportItem::VAlign;
            item.valign = choice<V>("valign", {{"top", V::Top}, {"middle", V::Middle}, {"bottom", V::Bottom}});
            item.wrap = flag("wrap", true);
            item.cut = flag("cut", false);
        } else if (element == QLatin1String("flow")) {
            item.kind = ReportItem::Kind::Flow;
            readBox(item);
            readFont(item);
            item.param = required("param");
            if (item.param.isEmpty())
                fail(line(), QStringLiteral("<flow> has an empty \"param\""));
            // By default, spilled text continues at the box's own top and height.
            item.continueY = number("continue-y", item.y, 0);
            item.continueH = number("continue-h", item.h, 0);
        } else if (element == QLatin1String("line")) {
            item.kind = ReportItem::Kind::Line;
            item.x = requiredNumber("x");
            item.y = requiredNumber("y");
            item.x2 = requiredNumber("x2");
            item.y2 = requiredNumber("y2");
            // A pen width of 0 is allowed; the upper bound is 100 millimetres.
            item.width = number("width", 0.3, 0, 100);
            item.color = colour("color");
        } else if (element == QLatin1String("rect")) {
            item.kind = ReportItem::Kind::Rect;
            readBox(item);
            item.width = number("width", 0.3, 0, 100);
            item.color = colour("color");
            item.fill = colour("fill");
        } else if (element == QLatin1String("plot")) {
            item.kind = ReportItem::Kind::Plot;
            readBox(item);
            item.param = required("param");
            if (item.param.isEmpty())
                fail(line(), QStringLiteral("<plot> has an empty \"param\""));
        } else {
            // Only <image> can reach this branch, since readPage has already rejected every other
            // element name.
            item.kind = ReportItem::Kind::Image;
            readBox(item);
            item.src = required("src");
            if (item.src.isEmpty())
                fail(line(), QStringLiteral("<image> has an empty \"src\""));
        }
        return item;
    }
};

}  // namespace

ReportDefinitions ReportDefinitions::parse(const QByteArray& xml, const QString& fileName)
{
    Parser parser(xml, fileName);
    ReportDefinitions d;
    // If run throws, nothing is returned, so the folder is set only for a file that parsed.
    d.reports_ = parser.run();
    d.baseDir_ = QFileInfo(fileName).absolutePath();
    return d;
}

ReportDefinitions ReportDefinitions::load(const QString& path)
{
    QByteArray bytes;
    try {
        bytes = readFileBytes(path, 0, readCap::kDefinitions);
    } catch (const FileError& e) {
        throw ReportError(path, 0, e.reason());
    }
    return parse(bytes, path);
}

const Report* ReportDefinitions::find(const QString& name) const
{
    // The pointer points into reports_ and stays valid only while this object is unchanged.
    const auto it = reports_.constFind(name);
    return it == reports_.constEnd() ? nullptr : &it.value();
}

}  // namespace vel
