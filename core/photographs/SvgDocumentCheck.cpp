#include "photographs/SvgDocumentCheck.h"

#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>
#include <algorithm>

#include "photographs/PictureProblems.h"

namespace SvgDocumentCheck {

namespace {

QString drawingTooLarge()
{
    return QStringLiteral(
               "The drawing in the photograph’s file is larger than %1 MB, more than Velorine reads.")
        .arg(maximumDocumentBytes / (1024 * 1024));
}

QString tooManyElements()
{
    return QStringLiteral(
               "The drawing in the photograph’s file has more than %1 elements, more than Velorine "
               "reads.")
        .arg(QLocale(QLocale::English).toString(maximumElements));
}

QString tooManyDrawn()
{
    return QStringLiteral(
               "The drawing in the photograph’s file draws more than %1 shapes and letters, counting "
               "each one it repeats, more than Velorine draws.")
        .arg(QLocale(QLocale::English).toString(maximumDrawnItems));
}

QString nestedTooDeep()
{
    return QStringLiteral(
               "The drawing in the photograph’s file nests its elements more than %1 deep, more than "
               "Velorine reads.")
        .arg(maximumDepth);
}

QString tooMuchStyleWork(qint64 elements)
{
    return QStringLiteral(
               "The drawing in the photograph’s file has more style rules than Velorine applies to "
               "its %1 elements.")
        .arg(QLocale(QLocale::English).toString(elements));
}

QString pictureFromAFile()
{
    return QStringLiteral(
        "The drawing in the photograph’s file shows a picture from another file, which Velorine "
        "does not read.");
}

// The selectors of a style sheet and the combinators between their parts: the text before each
// opening brace is a list of selectors (at-rules included, which over-counts a little), and each
// run of spaces or '>', '+', '~' within one is counted as a combinator.
struct Selectors {
    qint64 count = 0;
    qint64 combinators = 0;
};

Selectors selectorsOf(QStringView sheet)
{
    Selectors found;
    qsizetype start = 0;
    for (qsizetype at = 0; at < sheet.size(); ++at) {
        const QChar c = sheet[at];
        if (c == QLatin1Char('}') || c == QLatin1Char(';')) {
            start = at + 1;
        } else if (c == QLatin1Char('{')) {
            const QStringView list = sheet.mid(start, at - start).trimmed();
            found.count += 1 + list.count(QLatin1Char(','));
            bool inSpace = false;
            for (const QChar each : list) {
                const bool space = each.isSpace();
                if (each == QLatin1Char('>') || each == QLatin1Char('+') || each == QLatin1Char('~') ||
                    (space && !inSpace))
                    ++found.combinators;
                inSpace = space;
            }
            start = at + 1;
        }
    }
    return found;
}

struct Element {
    qint32 parent = -1;
    // The element a `use` draws or a gradient takes its stops from: an identifier in the
    // document, looked up once every element is read.
    QString reference;
    // The element itself and the letters of its text.
    qint64 weight = 1;
};

// The elements drawn and the depth reached from each element, references followed; a reference
// back to an element being drawn is not followed (the renderer draws no such loop). Both are
// capped one past their bound, so that a few elements standing for billions count no further.
struct Expansion {
    qint64 drawn = 0;
    qint64 depth = 0;
};

Expansion expand(const QList<Element> &elements, const QHash<QString, qint32> &identifiers)
{
    const qint32 count = qint32(elements.size());
    QList<qint32> firstChild(count, -1);
    QList<qint32> nextSibling(count, -1);
    QList<qint32> roots;
    for (qint32 index = count - 1; index >= 0; --index) {
        const qint32 parent = elements[index].parent;
        if (parent < 0) {
            roots.prepend(index);
        } else {
            nextSibling[index] = firstChild[parent];
            firstChild[parent] = index;
        }
    }
    QList<qint32> target(count, -1);
    for (qint32 index = 0; index < count; ++index) {
        if (!elements[index].reference.isEmpty())
            target[index] = identifiers.value(elements[index].reference, -1);
    }

    enum State : quint8 { unvisited, open, done };
    QList<quint8> state(count, unvisited);
    QList<Expansion> result(count);
    const auto capped = [](qint64 drawn) { return std::min(drawn, maximumDrawnItems + 1); };
    // Depth-first, without recursion: an element is finished once its children and the element it
    // refers to are.
    QList<qint32> stack;
    for (const qint32 root : roots) {
        stack.append(root);
        while (!stack.isEmpty()) {
            const qint32 index = stack.last();
            if (state[index] == unvisited) {
                state[index] = open;
                for (qint32 child = firstChild[index]; child >= 0; child = nextSibling[child]) {
                    if (state[child] == unvisited)
                        stack.append(child);
                }
                if (target[index] >= 0 && state[target[index]] == unvisited)
                    stack.append(target[index]);
                continue;
            }
            stack.removeLast();
            if (state[index] == done)
                continue;
            Expansion own{elements[index].weight, 1};
            const auto add = [&](qint32 other) {
                if (state[other] != done)
                    return;
                own.drawn = capped(own.drawn + result[other].drawn);
                own.depth = std::min(std::max(own.depth, result[other].depth + 1), maximumDepth + 1);
            };
            for (qint32 child = firstChild[index]; child >= 0; child = nextSibling[child])
                add(child);
            if (target[index] >= 0)
                add(target[index]);
            result[index] = own;
            state[index] = done;
        }
    }
    Expansion whole;
    for (const qint32 root : roots) {
        whole.drawn = capped(whole.drawn + result[root].drawn);
        whole.depth = std::max(whole.depth, result[root].depth);
    }
    return whole;
}

} // namespace

std::optional<Result> check(QByteArrayView document, QString *problem)
{
    using PictureProblems::refuse;
    if (document.size() > maximumDocumentBytes)
        return refuse(problem, drawingTooLarge());
    QXmlStreamReader xml(QByteArray::fromRawData(document.data(), document.size()));
    Result result;
    QList<Element> elements;
    QHash<QString, qint32> identifiers;
    QList<qint32> open;
    // The style sheet being read, and what matching every sheet's selectors costs.
    QString sheet;
    // The depth of the style element being read, whatever it holds; -1 outside one.
    qsizetype styleDepth = -1;
    Selectors selectors;
    qint64 depths = 0;
    qint64 classLetters = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (elements.size() >= maximumElements)
                return refuse(problem, tooManyElements());
            if (open.size() >= maximumDepth)
                return refuse(problem, nestedTooDeep());
            Element element;
            element.parent = open.isEmpty() ? -1 : open.last();
            const QXmlStreamAttributes attributes = xml.attributes();
            QStringView reference = attributes.value(QLatin1String("xlink:href"));
            if (reference.isEmpty())
                reference = attributes.value(QLatin1String("href"));
            reference = reference.trimmed();
            if (xml.name() == QLatin1String("image") && !reference.isEmpty()) {
                // The renderer decodes what follows the last "base64," of a `data:` address, and
                // reads anything else as the name of a file.
                if (!reference.startsWith(QLatin1String("data")))
                    return refuse(problem, pictureFromAFile());
                const qsizetype base64 = reference.lastIndexOf(QLatin1String("base64,"));
                if (base64 >= 0)
                    result.pictures.append(QByteArray::fromBase64(reference.mid(base64 + 7).toLatin1()));
            } else if (reference.startsWith(QLatin1Char('#'))) {
                element.reference = reference.mid(1).toString();
            }
            depths += open.size();
            classLetters += attributes.value(QLatin1String("class")).size();
            QStringView identifier = attributes.value(QLatin1String("id"));
            if (identifier.isEmpty())
                identifier = attributes.value(QLatin1String("xml:id"));
            if (!identifier.isEmpty())
                identifiers.insert(identifier.toString(), qint32(elements.size()));
            if (styleDepth < 0 && xml.name() == QLatin1String("style"))
                styleDepth = open.size();
            open.append(qint32(elements.size()));
            elements.append(std::move(element));
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.isEmpty())
                open.removeLast();
            if (open.size() == styleDepth) {
                const Selectors more = selectorsOf(sheet);
                selectors.count += more.count;
                selectors.combinators += more.combinators;
                sheet.clear();
                styleDepth = -1;
            }
            break;
        case QXmlStreamReader::Characters: {
            const QStringView text = xml.text();
            if (styleDepth >= 0) {
                sheet += text;
            } else if (!open.isEmpty() && !xml.isWhitespace()) {
                elements[open.last()].weight += text.size();
            }
            break;
        }
        case QXmlStreamReader::ProcessingInstruction:
            // The renderer reads the file a style sheet instruction names, whole, and applies it;
            // no other instruction draws anything. The XML declaration is not one of them.
            return refuse(problem, PictureProblems::drawingInstruction());
        default: break;
        }
    }
    if (styleDepth >= 0) {
        const Selectors more = selectorsOf(sheet);
        selectors.count += more.count;
        selectors.combinators += more.combinators;
    }
    result.elements = elements.size();
    // Every selector is matched against every element; a combinator walks up from an element to
    // its ancestors; a class selector splits the element's classes.
    const qint64 styleWork = selectors.count * result.elements + selectors.combinators * depths / 4 +
                             selectors.count * classLetters / 64;
    if (styleWork > maximumStyleWork)
        return refuse(problem, tooMuchStyleWork(result.elements));
    const Expansion expansion = expand(elements, identifiers);
    if (expansion.depth > maximumDepth)
        return refuse(problem, nestedTooDeep());
    if (expansion.drawn > maximumDrawnItems)
        return refuse(problem, tooManyDrawn());
    return result;
}

} // namespace SvgDocumentCheck
