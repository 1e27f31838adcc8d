/*
 * Rewrites single cell elements inside worksheet XML text by plain string search, without parsing
 * the document. cellRange locates a cell by its r attribute, and the cell builders rebuild its
 * opening tag with a new t attribute and new content, keeping the style and the formula element.
 * WorksheetPatcher batches replacements: it copies unchanged stretches and new cells into m_output
 * while m_cursor advances through m_source. It folds the output back into the source with flush()
 * whenever a cell lies before the cursor, so replacements made in document order cost one pass.
 * finish() must be called to get the patched text.
 */
#include "formats/WorksheetCellPatching.h"

#include <QRegularExpression>

#include "formats/WorksheetPatchError.h"
#include "platform/TextServices.h"
#include "formats/XmlText.h"

namespace WorksheetCellPatching {

namespace {

// Trimmed, as a spreadsheet string (XmlText::spreadsheetString()), then escaped.
QString preparedText(const QString &text)
{
    return escapedXML(XmlText::spreadsheetString(TextServices::trimmed(text)));
}

} // namespace

std::optional<CellRange> cellRange(const QString &reference, const QString &text, qsizetype from)
{
    // The closing quote keeps "B2" from matching r="B20"; the cell starts at the nearest "<c"
    // before the attribute.
    const QString needle = QStringLiteral("r=\"") + reference + QLatin1Char('"');
    const qsizetype needleAt = text.indexOf(needle, from);
    if (needleAt < 0)
        return std::nullopt;
    const qsizetype start = text.lastIndexOf(QLatin1String("<c"), needleAt);
    if (start < 0)
        return std::nullopt;
    const qsizetype tagEnd = text.indexOf(QLatin1Char('>'), start);
    if (tagEnd < 0)
        return std::nullopt;
    // A self-closing cell such as <c r="B5" s="4"/> ends at its own tag; otherwise the range runs
    // through the next "</c>".
    if (tagEnd > start && text.at(tagEnd - 1) == QLatin1Char('/'))
        return CellRange{start, tagEnd + 1};
    const qsizetype close = text.indexOf(QLatin1String("</c>"), tagEnd + 1);
    if (close < 0)
        return std::nullopt;
    // The end is exclusive: close + 4 lies just past "</c>".
    return CellRange{start, close + 4};
}

namespace {

int styleIndex(QStringView openingTag)
{
    // Example: <c r="B5" s="4" t="s"> gives 4; a tag without s gives the default 0.
    static const QRegularExpression styleAttribute(QStringLiteral(" s=\"(\\d+)\""));
    const QRegularExpressionMatch style = styleAttribute.match(openingTag);
    return style.hasMatch() ? style.captured(1).toInt() : 0;
}

} // namespace

std::optional<int> cellStyle(const QString &reference, const QString &text)
{
    const std::optional<CellRange> range = cellRange(reference, text);
    if (!range)
        return std::nullopt;
    const QStringView cell = QStringView(text).sliced(range->start, range->end - range->start);
    // Only the opening tag, through its first ">", is searched, so nothing in the cell's content
    // can be taken for the style.
    return styleIndex(cell.left(cell.indexOf(QLatin1Char('>')) + 1));
}

void replaceCell(const QString &reference, QString &text, const CellBuilder &build)
{
    // The text is moved into the patcher; on failure finish() still hands it back to the caller,
    // unchanged because nothing was appended, before the error is rethrown.
    WorksheetPatcher patcher(std::move(text));
    try {
        patcher.replaceCell(reference, build);
    } catch (...) {
        text = patcher.finish();
        throw;
    }
    text = patcher.finish();
}

void replaceCellKeepingFormula(const QString &reference, QString &text, const QString &value)
{
    replaceCell(reference, text, [&value](const QString &tag, const QString &cell) {
        return formulaStringCell(tag, cell, value);
    });
}

QString inlineStringCell(const QString &tag, const QString &text)
{
    return openingTag(tag, QStringLiteral("inlineStr")) + QStringLiteral("><is><t>") + preparedText(text)
           + QStringLiteral("</t></is></c>");
}

// The value goes in verbatim and unescaped, and any t attribute is removed so the cell reads as a
// number; the caller must pass valid number text.
QString numberCell(const QString &tag, const QString &value)
{
    return openingTag(tag, std::nullopt) + QStringLiteral("><v>") + value + QStringLiteral("</v></c>");
}

QString formulaStringCell(const QString &tag, const QString &cell, const QString &text)
{
    // The old formula element is copied unchanged and the text goes into v as its cached value,
    // with t="str" marking a string result; a cell without "</f>" is written without a formula.
    return openingTag(tag, QStringLiteral("str")) + QLatin1Char('>') + formulaElement(cell).value_or(QString())
           + QStringLiteral("<v>") + preparedText(text) + QStringLiteral("</v></c>");
}

QString openingTag(const QString &tag, const std::optional<QString> &type)
{
    static const QRegularExpression typeAttribute(QStringLiteral(" t=\"[^\"]*\""));
    QString result = tag;
    // Example: <c r="B5" s="4" t="s"/> with the type "str" becomes <c r="B5" s="4" t="str", left
    // open for the caller to close.
    if (result.endsWith(QLatin1String("/>")))
        result.chop(2);
    else if (result.endsWith(QLatin1Char('>')))
        result.chop(1);
    result.remove(typeAttribute);
    if (type)
        result += QStringLiteral(" t=\"") + *type + QLatin1Char('"');
    return result;
}

std::optional<QString> formulaElement(const QString &cell)
{
    const qsizetype start = cell.indexOf(QLatin1String("<f"));
    if (start < 0)
        return std::nullopt;
    const qsizetype end = cell.indexOf(QLatin1String("</f>"), start);
    if (end < 0)
        return std::nullopt;
    return cell.mid(start, end + 4 - start);
}

QString escapedXML(const QString &text)
{
    QString result = text;
    // The "&" is replaced first, so the entities added by the later replacements are not escaped a
    // second time.
    result.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    result.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    result.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    result.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    result.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    return result;
}

WorksheetPatcher::WorksheetPatcher(QString text) : m_source(std::move(text)) {}

void WorksheetPatcher::replaceCell(const QString &reference, const CellBuilder &build)
{
    // Searching from the cursor finds cells given in document order without rescanning; a cell
    // before the cursor needs the fallback below.
    std::optional<CellRange> range = cellRange(reference, m_source, m_cursor);
    if (!range || range->start < m_cursor) {
        // Not after the previous replacement: search the whole text as it stands now.
        flush();
        range = cellRange(reference, m_source, 0);
    }
    if (!range)
        throw WorksheetPatchError(reference);
    const QStringView source(m_source);
    const QString oldCell = source.sliced(range->start, range->end - range->start).toString();
    const qsizetype tagEnd = oldCell.indexOf(QLatin1Char('>'));
    // The builder receives the opening tag, through its first ">", and the whole old cell.
    const QString newCell = build(oldCell.left(tagEnd + 1), oldCell);
    if (m_output.isEmpty())
        m_output.reserve(m_source.size() + m_source.size() / 4);
    // The unchanged text between the previous replacement and this cell is copied, then the new
    // cell; moving the cursor past the old cell skips it.
    m_output.append(source.sliced(m_cursor, range->start - m_cursor));
    m_output.append(newCell);
    m_cursor = range->end;
}

void WorksheetPatcher::replaceCellWithText(const QString &reference, const QString &text)
{
    replaceCell(reference, [&](const QString &tag, const QString &) {
        return inlineStringCell(tag, noteText(reference, tag, text));
    });
}

void WorksheetPatcher::replaceCellWithNumber(const QString &reference, const QString &value)
{
    replaceCell(reference, [&value](const QString &tag, const QString &) { return numberCell(tag, value); });
}

void WorksheetPatcher::replaceCellKeepingFormula(const QString &reference, const QString &text)
{
    replaceCell(reference, [&](const QString &tag, const QString &cell) {
        return formulaStringCell(tag, cell, noteText(reference, tag, text));
    });
}

QString WorksheetPatcher::noteText(const QString &reference, const QString &openingTag, const QString &text)
{
    // The style comes from the opening tag, 0 when it has none. m_fitting, when set, may replace
    // the shown text, and that replaced text is what m_written records and the cell receives.
    const int style = styleIndex(openingTag);
    QString shown = XmlText::cellTextAsShown(TextServices::trimmed(text));
    if (m_fitting)
        shown = m_fitting(reference, style, shown);
    m_written.append({reference, style, shown});
    return shown;
}

void WorksheetPatcher::noteShownText(const QString &reference, const QString &text)
{
    // Cells before the cursor may be replaced already, but their old opening tags in the source
    // carry the same style.
    if (const std::optional<int> style = cellStyle(reference, m_source))
        m_written.append({reference, *style, XmlText::cellTextAsShown(TextServices::trimmed(text))});
}

QString WorksheetPatcher::finish()
{
    flush();
    return std::move(m_source);
}

void WorksheetPatcher::flush()
{
    // Nothing has been replaced since the last flush, so the source is already current.
    if (m_cursor == 0 && m_output.isEmpty())
        return;
    // The tail after the last replacement completes the output, which becomes the new source; the
    // cursor returns to 0 because earlier positions referred to the old text.
    m_output.append(QStringView(m_source).sliced(m_cursor));
    m_source = std::move(m_output);
    m_output = QString();
    m_cursor = 0;
}

} // namespace WorksheetCellPatching
