/*
 * Reads the fonts and text wrapping of cell formats from a styles part with pugixml, and column
 * widths and merged ranges from a worksheet's text, in order to size the texts written into
 * wrapping cells. CellTextFitting cuts a text before it is written, using the worksheet's widths
 * and a CellTextMeasure made on first need. holdingTexts later measures the texts the patcher
 * recorded, keeps the tallest height each row needs, and passes those heights to
 * raisingRowHeights, which rewrites only the matching row opening tags. Only the cols and
 * mergeCells elements of a worksheet are parsed; the rest stays plain text.
 */
#include "formats/WorksheetRowFitting.h"

#include <QRegularExpression>
#include <algorithm>
#include <pugixml.hpp>

namespace {

bool isTrue(const pugi::xml_attribute &attribute)
{
    // Surrounding white space is ignored, so " 1 " counts as true; any other value, "0" and
    // "false" included, is false.
    const QString value = QString::fromUtf8(attribute.value()).trimmed();
    return value == u"1" || value.compare(u"true", Qt::CaseInsensitive) == 0;
}

CellTextFont fontOf(const pugi::xml_node &font)
{
    CellTextFont result;
    // A name element with an empty val leaves the family at its default, and so does a missing
    // one.
    if (const pugi::xml_node name = font.child("name"); name && *name.attribute("val").value())
        result.family = QString::fromUtf8(name.attribute("val").value());
    if (const pugi::xml_node size = font.child("sz")) {
        // A missing, zero or negative size keeps the default point size; as_double gives 0 for a
        // value it cannot read.
        if (const double points = size.attribute("val").as_double(); points > 0)
            result.pointSize = points;
    }
    // A b element with no val attribute means bold; with a val, only "1" or "true" does.
    if (const pugi::xml_node bold = font.child("b"))
        result.bold = !bold.attribute("val") || isTrue(bold.attribute("val"));
    return result;
}

// The element of the worksheet text that starts with `start` and ends with `end`, parsed on its
// own; an empty document when the text has none.
std::unique_ptr<pugi::xml_document> element(const QString &worksheet, QLatin1String start, QLatin1String end)
{
    // The document is returned even when nothing is found, so callers can always ask it for
    // children and get empty ranges.
    auto document = std::make_unique<pugi::xml_document>();
    const qsizetype from = worksheet.indexOf(start);
    if (from < 0)
        return document;
    // The end is searched from the start, so the first end tag after the first opening is taken;
    // e.g. "<cols>…</cols>" is cut out whole, tags included.
    const qsizetype to = worksheet.indexOf(end, from);
    if (to < 0)
        return document;
    const QByteArray text = worksheet.sliced(from, to + end.size() - from).toUtf8();
    // A slice that does not parse alone is dropped, so the caller reads it as having no columns or
    // merges.
    if (!document->load_buffer(text.constData(), size_t(text.size())))
        document->reset();
    return document;
}

} // namespace

WorkbookTextStyles WorkbookTextStyles::fromStylesPart(const QByteArray &part)
{
    pugi::xml_document document;
    // An unreadable part gives the default styles: no formats, so format() reports no wrapping in
    // the default font.
    if (!document.load_buffer(part.constData(), size_t(part.size())))
        return {};
    const pugi::xml_node styleSheet = document.child("styleSheet");
    QList<CellTextFont> fonts;
    for (const pugi::xml_node &font : styleSheet.child("fonts").children("font"))
        fonts.append(fontOf(font));
    // A fontId outside the list falls back to the first font; with no fonts at all, fonts.value(0)
    // gives a default-constructed font.
    const auto font = [&fonts](const pugi::xml_node &format) {
        const int id = format.attribute("fontId").as_int(0);
        return id >= 0 && id < fonts.size() ? fonts.at(id) : fonts.value(0);
    };

    WorkbookTextStyles styles;
    // The first cell style format's font counts as the workbook's normal font, which the measure
    // uses as its unit of column width.
    styles.m_normalFont = font(styleSheet.child("cellStyleXfs").child("xf"));
    for (const pugi::xml_node &format : styleSheet.child("cellXfs").children("xf"))
        styles.m_formats.append({font(format), isTrue(format.child("alignment").attribute("wrapText"))});
    return styles;
}

WorkbookTextStyles::Format WorkbookTextStyles::format(qsizetype index) const
{
    // An index the part lacks falls back to the first format, or to one that does not wrap when
    // the part has none.
    if (index >= 0 && index < m_formats.size())
        return m_formats.at(index);
    return m_formats.isEmpty() ? Format{m_normalFont, false} : m_formats.first();
}

namespace WorksheetRowFitting {

std::optional<std::pair<qint64, qint64>> cellPosition(QStringView reference)
{
    qint64 column = 0;
    qsizetype i = 0;
    // Only uppercase letters count. The column < 100000 bound stops reading letters before the
    // number can overflow; any letters left over make the row conversion below fail, so the
    // reference is refused.
    while (i < reference.size() && reference[i] >= u'A' && reference[i] <= u'Z' && column < 100000)
        column = column * 26 + (reference[i++].unicode() - u'A' + 1);
    bool ok = false;
    const qint64 row = reference.sliced(i).toLongLong(&ok);
    // No letters, a missing or non-numeric row, or row 0 mean no reference; "B30" gives (2, 30).
    if (column == 0 || !ok || row < 1)
        return std::nullopt;
    return std::pair{column, row};
}

CellWidths::CellWidths(QList<double> columnWidths, const QStringList &merges, double defaultWidth)
    : m_columnWidths(std::move(columnWidths)), m_defaultWidth(defaultWidth)
{
    for (const QString &merge : merges) {
        // Only "first:last" ranges whose corners both parse are kept; a single-cell or malformed
        // ref is skipped.
        const QStringList corners = merge.split(u':');
        const auto first = corners.size() == 2 ? cellPosition(corners[0]) : std::nullopt;
        const auto last = corners.size() == 2 ? cellPosition(corners[1]) : std::nullopt;
        if (first && last)
            m_spans.append({first->first, last->first, first->second, last->second});
    }
}

CellWidths CellWidths::fromWorksheet(const QString &worksheet)
{
    // 8.43 characters stands unless the sheet format gives a positive defaultColWidth, or failing
    // that a positive baseColWidth.
    double defaultWidth = 8.43;
    static const QRegularExpression formatTag(QStringLiteral("<sheetFormatPr\\b[^>]*>"));
    if (const QRegularExpressionMatch tag = formatTag.match(worksheet); tag.hasMatch()) {
        static const QRegularExpression defaultAttribute(QStringLiteral(" defaultColWidth=\"([^\"]*)\""));
        static const QRegularExpression baseAttribute(QStringLiteral(" baseColWidth=\"([^\"]*)\""));
        bool ok = false;
        if (const auto width = defaultAttribute.match(tag.captured()); width.hasMatch()) {
            const double value = width.captured(1).toDouble(&ok);
            if (ok && value > 0)
                defaultWidth = value;
        } else if (const auto base = baseAttribute.match(tag.captured()); base.hasMatch()) {
            // A column of the base width in characters also holds the cell's margins.
            const double value = base.captured(1).toDouble(&ok);
            if (ok && value > 0)
                defaultWidth = value + 0.43;
        }
    }

    QList<double> widths;
    const auto columns = element(worksheet, QLatin1String("<cols>"), QLatin1String("</cols>"));
    for (const pugi::xml_node &column : columns->child("cols").children("col")) {
        const int first = column.attribute("min").as_int(0);
        // max defaults to min, so a col element without max covers one column; it is capped at
        // column 16384.
        const int last = std::min(column.attribute("max").as_int(first), 16384);
        const double width = column.attribute("width").as_double(-1);
        // Columns with no width, a min below 1 or a max below min are skipped.
        if (first < 1 || last < first || width < 0)
            continue;
        if (widths.size() < last)
            widths.resize(last, -1);
        for (int c = first; c <= last; ++c)
            widths[c - 1] = width;
    }
    for (double &width : widths) {
        if (width < 0)
            width = defaultWidth;
    }

    QStringList merges;
    // The opening is matched without ">" because mergeCells carries attributes such as a count.
    const auto merged = element(worksheet, QLatin1String("<mergeCells"), QLatin1String("</mergeCells>"));
    for (const pugi::xml_node &merge : merged->child("mergeCells").children("mergeCell"))
        merges.append(QString::fromUtf8(merge.attribute("ref").value()));
    return CellWidths(widths, merges, defaultWidth);
}

double CellWidths::columnWidth(qint64 column) const
{
    // Columns past the described ones take the default width.
    return column <= m_columnWidths.size() ? m_columnWidths.at(column - 1) : m_defaultWidth;
}

std::optional<double> CellWidths::width(qint64 column, qint64 row) const
{
    for (const Span &span : m_spans) {
        // Only a merged range that contains the cell matters; each other range is passed over.
        if (row < span.firstRow || row > span.lastRow || column < span.firstColumn ||
            column > span.lastColumn)
            continue;
        // A range spanning rows, or a cell inside a range that is not its first column, has no
        // width of its own, since its text is drawn elsewhere or over several rows.
        if (span.firstRow != span.lastRow || column != span.firstColumn)
            return std::nullopt;
        // For "B30:G30" the cell B30 gets the widths of B through G added together; C30 gets none
        // from the line above.
        double total = 0;
        for (qint64 c = span.firstColumn; c <= span.lastColumn; ++c)
            total += columnWidth(c);
        return total;
    }
    return columnWidth(column);
}

CellTextFitting::CellTextFitting(const QString &worksheet, const WorkbookTextStyles &styles)
    : m_worksheet(worksheet), m_styles(styles), m_widths(CellWidths::fromWorksheet(worksheet))
{
}

CellTextFitting::~CellTextFitting() = default;

QString CellTextFitting::shown(const QString &reference, int style, const QString &text) const
{
    const WorkbookTextStyles::Format format = m_styles.format(style);
    const auto position = cellPosition(reference);
    // Non-wrapping formats, unreadable references and empty texts are returned unchanged, without
    // measuring.
    if (!format.wraps || !position || text.isEmpty())
        return text;
    const std::optional<double> characters = m_widths.width(position->first, position->second);
    if (!characters)
        return text;
    // The measure is built only when a wrapping cell actually has to be measured; m_measure is
    // mutable so that shown() can stay const.
    if (!m_measure)
        m_measure = std::make_unique<CellTextMeasure>(m_styles.normalFont());
    return m_measure->textWithinTallestRow(text, format.font, *characters);
}

QString CellTextFitting::shown(const QString &reference, const QString &text) const
{
    // The style comes from the stored worksheet text, so a cell the worksheet lacks leaves the
    // text as it is.
    const std::optional<int> style = WorksheetCellPatching::cellStyle(reference, m_worksheet);
    return style ? shown(reference, *style, text) : text;
}

QString holdingTexts(const QString &worksheet, const QList<WorksheetCellPatching::WrittenText> &texts,
                     const WorkbookTextStyles &styles)
{
    // The measure and the widths are built only once the first wrapping text is met, so a batch
    // with no such text never parses the worksheet.
    std::optional<CellTextMeasure> measure;
    std::optional<CellWidths> widths;
    QMap<qint64, double> heights;
    for (const WorksheetCellPatching::WrittenText &written : texts) {
        const WorkbookTextStyles::Format format = styles.format(written.style);
        const auto position = cellPosition(written.reference);
        if (!format.wraps || !position || written.text.isEmpty())
            continue;
        if (!measure) {
            measure.emplace(styles.normalFont());
            widths = CellWidths::fromWorksheet(worksheet);
        }
        const auto [column, row] = *position;
        const std::optional<double> characters = widths->width(column, row);
        if (!characters)
            continue;
        const int lines = measure->wrappedLineCount(written.text, format.font, *characters);
        // A single line needs no raise; with several texts in one row the largest height wins,
        // e.g. 30 and 45 points give 45.
        if (lines > 1)
            heights[row] = std::max(heights.value(row), measure->rowHeight(lines, format.font, written.text));
    }
    // With nothing to raise, the worksheet comes back as it was.
    return heights.isEmpty() ? worksheet : raisingRowHeights(worksheet, heights);
}

QString raisingRowHeights(const QString &worksheet, const QMap<qint64, double> &heights)
{
    static const QRegularExpression rowNumber(QStringLiteral(" r=\"(\\d+)\""));
    static const QRegularExpression heightAttribute(QStringLiteral(" ht=\"([^\"]*)\""));
    static const QRegularExpression customHeightAttribute(QStringLiteral(" customHeight=\"[^\"]*\""));

    QString result;
    qsizetype copied = 0;
    // Rows are looked for only from sheetData on, so row-like tags before it are never matched.
    qsizetype at = worksheet.indexOf(QLatin1String("<sheetData"));
    // Counts the rows still to find, which lets the scan stop once every wanted row has been met.
    qsizetype remaining = heights.size();
    while (at >= 0 && remaining > 0) {
        at = worksheet.indexOf(QLatin1String("<row"), at);
        if (at < 0)
            break;
        const qsizetype tagEnd = worksheet.indexOf(QLatin1Char('>'), at);
        if (tagEnd < 0)
            break;
        const QChar after = at + 4 < worksheet.size() ? worksheet.at(at + 4) : QChar();
        // Guards against names that only begin with "row", such as "<rowBreaks", which are
        // skipped.
        if (after != u' ' && after != u'>' && after != u'/') {
            at += 4;
            continue;
        }
        const QString tag = worksheet.sliced(at, tagEnd + 1 - at);
        const QRegularExpressionMatch number = rowNumber.match(tag);
        // A row without an r attribute matches no height and is left as it is.
        const auto wanted =
            number.hasMatch() ? heights.constFind(number.captured(1).toLongLong()) : heights.cend();
        if (wanted != heights.cend()) {
            --remaining;
            const QRegularExpressionMatch stored = heightAttribute.match(tag);
            bool ok = false;
            const double storedHeight = stored.hasMatch() ? stored.captured(1).toDouble(&ok) : 0;
            // A missing or unreadable ht counts as lower, so the row is raised; a stored height at
            // or above the wanted one is kept.
            if (!ok || storedHeight < *wanted) {
                QString raised = tag;
                raised.remove(heightAttribute);
                // Both attributes are removed before inserting, so a raised tag never carries them
                // twice.
                raised.remove(customHeightAttribute);
                const qsizetype close =
                    raised.endsWith(QLatin1String("/>")) ? raised.size() - 2 : raised.size() - 1;
                raised.insert(close, QStringLiteral(" ht=\"%1\" customHeight=\"1\"").arg(*wanted));
                // The text between the last change and this tag is copied as it stands, so every
                // other byte is kept.
                result.append(QStringView(worksheet).sliced(copied, at - copied));
                result.append(raised);
                copied = tagEnd + 1;
            }
        }
        at = tagEnd + 1;
    }
    // Nothing changed: the original text is returned without building a copy.
    if (copied == 0)
        return worksheet;
    result.append(QStringView(worksheet).sliced(copied));
    return result;
}

} // namespace WorksheetRowFitting
