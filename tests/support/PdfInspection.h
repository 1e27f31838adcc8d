#pragma once

// Looking at written PDFs from tests with the command-line tools a reader would use: qpdf for the
// structure, pdftotext for where the words are, pdftoppm for how a page looks; and with Qt PDF,
// the reader of Qt's own viewers, for the text a viewer copies.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <utility>

namespace PdfInspection {

struct ToolRun {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

inline ToolRun runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForStarted(30000) || !process.waitForFinished(120000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}

// The document as `qpdf --json` describes it (version 2).
inline QJsonObject qpdfJson(const QString &path)
{
    return QJsonDocument::fromJson(runTool(QStringLiteral("qpdf"), {QStringLiteral("--json=2"), path}).output)
        .object();
}

// The object `reference` ("12 0 R") of a `qpdf --json` description: its dictionary, or the
// dictionary of a stream.
inline QJsonObject jsonObject(const QJsonObject &json, const QString &reference)
{
    const QJsonArray sections = json.value(QStringLiteral("qpdf")).toArray();
    const QJsonObject objects = sections.size() > 1 ? sections.at(1).toObject() : QJsonObject();
    const QJsonObject entry = objects.value(QStringLiteral("obj:") + reference).toObject();
    if (entry.contains(QStringLiteral("value")))
        return entry.value(QStringLiteral("value")).toObject();
    return entry.value(QStringLiteral("stream")).toObject().value(QStringLiteral("dict")).toObject();
}

// A rectangle array of a `qpdf --json` description as (x, y, width, height), lower left corner.
inline QRectF jsonRect(const QJsonValue &value)
{
    const QJsonArray a = value.toArray();
    if (a.size() != 4)
        return {};
    return QRectF(QPointF(a[0].toDouble(), a[1].toDouble()), QPointF(a[2].toDouble(), a[3].toDouble()))
        .normalized();
}

// A word as pdftotext finds it, in PDF coordinates (origin at the lower left, y upwards).
struct Word {
    QString text;
    QRectF box;
};

inline QString unescapeHtml(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

// The words of every page, in reading order.
inline QList<QList<Word>> pageWords(const QString &path)
{
    const ToolRun run =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                              QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    const QString html = QString::fromUtf8(run.output);
    static const QRegularExpression pagePattern(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    static const QRegularExpression wordPattern(QStringLiteral(
        R"re(<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)</word>)re"));
    QList<QList<Word>> pages;
    double height = 0;
    for (const QString &line : html.split(u'\n')) {
        if (const auto page = pagePattern.match(line); page.hasMatch()) {
            height = page.captured(2).toDouble();
            pages.append(QList<Word>());
        } else if (const auto word = wordPattern.match(line); word.hasMatch() && !pages.isEmpty()) {
            const double xMin = word.captured(1).toDouble();
            const double yMin = word.captured(2).toDouble();
            const double xMax = word.captured(3).toDouble();
            const double yMax = word.captured(4).toDouble();
            pages.last().append({unescapeHtml(word.captured(5)),
                                 QRectF(QPointF(xMin, height - yMax), QPointF(xMax, height - yMin))});
        }
    }
    return pages;
}

// The box around the first run of consecutive words that spells `phrase` (words separated by
// single spaces); an empty box when the page has no such run.
inline QRectF phraseBox(const QList<Word> &words, const QString &phrase)
{
    const QStringList parts = phrase.split(u' ');
    for (qsizetype i = 0; i + parts.size() <= words.size(); ++i) {
        bool matches = true;
        QRectF box;
        for (qsizetype k = 0; k < parts.size() && matches; ++k) {
            matches = words[i + k].text == parts[k];
            box = box.isNull() ? words[i + k].box : box.united(words[i + k].box);
        }
        if (matches)
            return box;
    }
    return {};
}

// Every run of consecutive words that spells `phrase`.
inline QList<QRectF> phraseBoxes(const QList<Word> &words, const QString &phrase)
{
    QList<QRectF> boxes;
    for (qsizetype start = 0; start < words.size(); ++start) {
        const QRectF box = phraseBox(words.mid(start, phrase.count(u' ') + 1), phrase);
        if (!box.isNull())
            boxes.append(box);
    }
    return boxes;
}

// The pairs of words of one page drawn over each other: their boxes overlap by more than a point
// across and by more than a third of the smaller box's height down. (A word's box is as tall as its
// font's ascent and descent, so lines in rows of a spreadsheet's default height overlap a little.)
inline QList<std::pair<Word, Word>> overlappingWords(QList<Word> words)
{
    std::sort(words.begin(), words.end(), [](const Word &a, const Word &b) { return a.box.top() < b.box.top(); });
    QList<std::pair<Word, Word>> pairs;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QRectF &a = words[i].box;
        for (qsizetype j = i + 1; j < words.size() && words[j].box.top() < a.bottom(); ++j) {
            const QRectF overlap = a.intersected(words[j].box);
            if (overlap.width() > 1 && overlap.height() > std::min(a.height(), words[j].box.height()) / 3)
                pairs.append({words[i], words[j]});
        }
    }
    return pairs;
}

// Every pair of words drawn over each other on the pages, as "page N: first over second".
inline QStringList overlapsOfPages(const QList<QList<Word>> &pages)
{
    QStringList overlaps;
    for (qsizetype page = 0; page < pages.size(); ++page)
        for (const auto &[a, b] : overlappingWords(pages[page]))
            overlaps.append(QStringLiteral("page %1: %2 over %3").arg(page + 1).arg(a.text.left(20), b.text.left(20)));
    return overlaps;
}

// A text of `count` words, each `word` followed by its number: long texts that wrap at spaces.
inline QString numberedWords(const QString &word, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(word + QString::number(i));
    return list.join(QLatin1Char(' '));
}

// The text pdftotext reads inside a rectangle of page points on one page, its lines joined by
// spaces, without the direction marks it puts around right-to-left runs.
inline QString textInside(const QString &path, int pageNumber, double pageHeight, const QRectF &rect)
{
    const ToolRun run =
        runTool(QStringLiteral("pdftotext"),
                {QStringLiteral("-f"), QString::number(pageNumber), QStringLiteral("-l"),
                 QString::number(pageNumber), QStringLiteral("-x"), QString::number(int(rect.left())),
                 QStringLiteral("-y"), QString::number(int(pageHeight - rect.bottom())), QStringLiteral("-W"),
                 QString::number(int(rect.width() + 1)), QStringLiteral("-H"),
                 QString::number(int(rect.height() + 1)), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                 path, QStringLiteral("-")});
    QString text = QString::fromUtf8(run.output);
    static const QRegularExpression directionMarks(
        QStringLiteral(R"([\x{202A}-\x{202E}\x{200E}\x{200F}\f])"));
    text.remove(directionMarks);
    return text.simplified();
}

// The lines of text Qt PDF finds on every page, in order, without direction marks and with runs
// of white space made one space; empty lines are left out.
inline QStringList qtPdfLines(const QString &path)
{
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None)
        return {};
    static const QRegularExpression lineBreak(QStringLiteral("[\\r\\n]+"));
    static const QRegularExpression directionMarks(QStringLiteral(R"([\x{202A}-\x{202E}\x{200E}\x{200F}])"));
    QStringList lines;
    for (int page = 0; page < document.pageCount(); ++page) {
        for (QString line : document.getAllText(page).text().split(lineBreak, Qt::SkipEmptyParts)) {
            line = line.remove(directionMarks).simplified();
            if (!line.isEmpty())
                lines.append(line);
        }
    }
    return lines;
}

// The lines of text pdftotext finds on every page, in reading order, as qtPdfLines() gives them.
inline QStringList pdftotextLines(const QString &path)
{
    static const QRegularExpression directionMarks(QStringLiteral(R"([\x{202A}-\x{202E}\x{200E}\x{200F}\f])"));
    QStringList lines;
    const ToolRun run = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                                              QStringLiteral("-")});
    for (QString line : QString::fromUtf8(run.output).split(u'\n', Qt::SkipEmptyParts)) {
        line = line.remove(directionMarks).simplified();
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

// Whether an installed typeface with outlines has a glyph for every character of the text that
// shows ink, as fontconfig tells.
inline bool installedTypefaceDraws(const QString &text)
{
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (QChar::isSpace(c) || category == QChar::Other_Format || (c >= 0xFE00 && c <= 0xFE0F))
            continue;
        const ToolRun run = runTool(
            QStringLiteral("fc-list"),
            {QStringLiteral(":charset=%1:outline=true").arg(uint(c), 0, 16), QStringLiteral("family")});
        if (run.exitCode != 0 || run.output.trimmed().isEmpty())
            return false;
    }
    return true;
}

// The characters of each installed typeface with outlines, as fontconfig tells.
inline QList<QSet<char32_t>> installedTypefaceCharacters()
{
    QList<QSet<char32_t>> typefaces;
    const ToolRun run = runTool(QStringLiteral("fc-list"), {QStringLiteral(":outline=true"), QStringLiteral("charset")});
    static const QRegularExpression range(QStringLiteral(R"(^([0-9a-f]+)(?:-([0-9a-f]+))?$)"));
    for (const QString &line : QString::fromUtf8(run.output).split(u'\n')) {
        const qsizetype start = line.indexOf(QStringLiteral("charset="));
        if (start < 0)
            continue;
        QSet<char32_t> characters;
        for (const QString &part : line.mid(start + 8).split(u' ', Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch match = range.match(part);
            if (!match.hasMatch())
                continue;
            const uint first = match.captured(1).toUInt(nullptr, 16);
            const uint last = match.captured(2).isEmpty() ? first : match.captured(2).toUInt(nullptr, 16);
            for (uint c = first; c <= last; ++c)
                characters.insert(char32_t(c));
        }
        typefaces.append(characters);
    }
    return typefaces;
}

// Every character that an installed typeface with outlines has a glyph for.
inline QSet<char32_t> installedCharacters()
{
    QSet<char32_t> characters;
    for (const QSet<char32_t> &typeface : installedTypefaceCharacters())
        characters.unite(typeface);
    return characters;
}

// Whether every character of the text that shows ink is among `characters`
// (installedCharacters()): installedTypefaceDraws() for many texts at once.
inline bool allDrawnFrom(const QSet<char32_t> &characters, const QString &text)
{
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (QChar::isSpace(c) || category == QChar::Other_Format || (c >= 0xFE00 && c <= 0xFE0F))
            continue;
        if (!characters.contains(c))
            return false;
    }
    return true;
}

// Whether the typefaces that the test command installs must be there: the CI run sets
// VELORINE_REQUIRE_TEST_FONTS=1, and a test that needs one of them then fails rather than skips.
inline bool testFontsRequired()
{
    return qEnvironmentVariableIntValue("VELORINE_REQUIRE_TEST_FONTS") == 1;
}

// Ends the test when no installed typeface draws `text`: skipped, or failed where the test fonts
// must be installed.
#define VELORINE_SKIP_UNLESS_TYPEFACE_DRAWS(text)                                                          \
    if (const QString velorineNeeded = (text); !PdfInspection::installedTypefaceDraws(velorineNeeded)) {     \
        if (PdfInspection::testFontsRequired())                                                            \
            GTEST_FAIL() << "no installed typeface draws " << velorineNeeded.toStdString()                 \
                         << ", and VELORINE_REQUIRE_TEST_FONTS says the test fonts are installed";         \
        GTEST_SKIP() << "no installed typeface draws " << velorineNeeded.toStdString();                   \
    }

// One page drawn by pdftoppm at `dpi`.
inline QImage renderPage(const QString &path, int pageNumber, int dpi)
{
    QTemporaryDir folder;
    const QString prefix = folder.filePath(QStringLiteral("page"));
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(pageNumber),
             QStringLiteral("-l"), QString::number(pageNumber), QStringLiteral("-singlefile"),
             QStringLiteral("-png"), path, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

} // namespace PdfInspection
