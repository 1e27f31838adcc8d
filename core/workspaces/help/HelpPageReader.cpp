/*
 * Parses one bundled help page from JSON into a HelpPage, checking it strictly against the fields
 * each block kind allows. A Reader walks the top-level blocks with readBlock, which checks the
 * kind, where that kind may stand, that no unknown key is present and that each required field
 * exists, and then hands every field to readField. The rows of a panel recurse back into
 * readBlock. The first fault is stored through fail and every caller returns at once, so that
 * fault is the one reported; read copies it out when the caller asks for it.
 */
#include "workspaces/help/HelpPageReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

#include "workspaces/AboutContent.h"

namespace HelpPageReader {

namespace {

// Tells readField how to check and store a value. A contact field is resolved from a fixed key
// rather than stored as text.
enum class FieldType { text, spacing, rows, steps, shortcuts, contact };

struct Field {
    // Serves both as the JSON key and as the field name in messages.
    const char *name;
    FieldType type;
};

// The fields each kind takes, every one required.
QList<Field> fieldsOf(HelpBlockKind kind)
{
    // Every kind has a fixed list of fields, and readBlock rejects any key outside that list other
    // than "kind".
    switch (kind) {
    case HelpBlockKind::topicHeader:
        return {{"symbol", FieldType::text}, {"title", FieldType::text}, {"subtitle", FieldType::text}};
    case HelpBlockKind::paragraph:
    case HelpBlockKind::sectionHeading:
    case HelpBlockKind::smallLabel:
    case HelpBlockKind::formulaBox:
    case HelpBlockKind::headline:
    case HelpBlockKind::bulletRow:
    case HelpBlockKind::checkRow: return {{"text", FieldType::text}};
    case HelpBlockKind::panel: return {{"spacing", FieldType::spacing}, {"rows", FieldType::rows}};
    case HelpBlockKind::numberedSteps: return {{"steps", FieldType::steps}};
    case HelpBlockKind::callout: return {{"symbol", FieldType::text}, {"text", FieldType::text}};
    case HelpBlockKind::shortcutTable: return {{"shortcuts", FieldType::shortcuts}};
    case HelpBlockKind::contactRow: return {{"label", FieldType::text}, {"contact", FieldType::contact}};
    case HelpBlockKind::federationTags: return {};
    case HelpBlockKind::featureRow:
    case HelpBlockKind::quickStartStep: {
        // featureRow and quickStartStep differ only in their first field, symbol or number.
        const char *first = kind == HelpBlockKind::featureRow ? "symbol" : "number";
        return {{first, FieldType::text}, {"title", FieldType::text}, {"detail", FieldType::text}};
    }
    }
    // Reached only for a value outside the enumeration.
    return {};
}

QString quoted(const QString &text)
{
    // Wraps names in curly quotes for the messages.
    return QStringLiteral("“") + text + QStringLiteral("”");
}

class Reader
{
public:
    // Each Reader handles one page, whose name goes into the HelpPage and every error.
    explicit Reader(QString page) : m_page(std::move(page)) {}

    std::optional<HelpPage> readPage(const QByteArray &json)
    {
        // A parse fault is reported with Qt's error text and its byte offset.
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
        if (parseError.error != QJsonParseError::NoError)
            return fail(HelpPageError::notReadable(
                m_page, QStringLiteral("%1 at offset %2").arg(parseError.errorString()).arg(parseError.offset)));
        const QJsonObject root = document.object();
        // The root must be an object whose only key is "blocks", holding an array.
        // document.object() gives an empty object for a non-object document, so the isObject test
        // settles that case.
        if (!document.isObject() || !root.value(u"blocks").isArray() || root.size() != 1)
            return fail(HelpPageError::notReadable(m_page, QStringLiteral("it is not an object holding only “blocks”")));
        const QJsonArray blocks = root.value(u"blocks").toArray();
        // A page with an empty blocks array is rejected.
        if (blocks.isEmpty())
            return fail(HelpPageError::notReadable(m_page, QStringLiteral("it has no blocks")));

        HelpPage page{m_page, {}};
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            // Messages number the blocks from one, so the first block is "block 1".
            const QString where = QStringLiteral("block %1").arg(i + 1);
            std::optional<HelpBlock> block = readBlock(blocks.at(i), where, false);
            // readBlock has already stored the fault.
            if (!block)
                return std::nullopt;
            // Only the first block must be a topic header; a topic header further down is
            // accepted. The check runs after the block reads cleanly, so a malformed first block
            // reports its own fault instead.
            if (i == 0 && block->kind != HelpBlockKind::topicHeader)
                return fail(HelpPageError::inBlock(m_page, where, QStringLiteral("a page begins with a topic header")));
            page.blocks.append(*block);
        }
        return page;
    }

    HelpPageError error() const { return m_error; }

private:
    // Returning nullopt_t lets each check write "return fail(...)" inside a function that returns
    // an optional.
    std::nullopt_t fail(const HelpPageError &error)
    {
        m_error = error;
        return std::nullopt;
    }

    std::nullopt_t failIn(const QString &where, const QString &problem)
    {
        return fail(HelpPageError::inBlock(m_page, where, problem));
    }

    std::optional<HelpBlock> readBlock(const QJsonValue &value, const QString &where, bool inPanel)
    {
        if (!value.isObject())
            return failIn(where, QStringLiteral("it is not an object"));
        const QJsonObject object = value.toObject();
        const QJsonValue kindValue = object.value(u"kind");
        if (!kindValue.isString())
            return failIn(where, QStringLiteral("the field “kind” is missing"));
        // An unmatched name is reported with that name quoted.
        const std::optional<HelpBlockKind> kind = fromRawValue<HelpBlockKind>(kindValue.toString());
        if (!kind)
            return failIn(where, QStringLiteral("the block kind %1 is unknown").arg(quoted(kindValue.toString())));
        // Page-level kinds are rejected inside a panel and panel rows outside one; inPanel is true
        // only for a panel's rows.
        if (HelpBlock::isPanelRow(*kind) != inPanel)
            return failIn(where, inPanel ? QStringLiteral("a %1 cannot stand in a panel").arg(quoted(rawValue(*kind)))
                                         : QStringLiteral("a %1 stands only in a panel").arg(quoted(rawValue(*kind))));

        const QList<Field> fields = fieldsOf(*kind);
        // Unknown keys are checked before any field is read. A misspelt key is therefore reported
        // as unknown, rather than the field it was meant to be reported as missing.
        for (auto it = object.begin(); it != object.end(); ++it) {
            const bool known = it.key() == u"kind" || std::any_of(fields.begin(), fields.end(), [&](const Field &field) {
                                   return it.key() == QLatin1String(field.name);
                               });
            if (!known)
                return failIn(where, QStringLiteral("a %1 takes no field %2").arg(quoted(rawValue(*kind)), quoted(it.key())));
        }

        HelpBlock block;
        block.kind = *kind;
        // Fields are read in fieldsOf order, so when two fields are faulty the first one listed is
        // reported.
        for (const Field &field : fields) {
            const QString name = QLatin1String(field.name);
            const QJsonValue fieldValue = object.value(name);
            // A key given the value null is not undefined, so it reaches readField and fails
            // there.
            if (fieldValue.isUndefined())
                return failIn(where, QStringLiteral("the field %1 is missing").arg(quoted(name)));
            if (!readField(block, name, field.type, fieldValue, where))
                return std::nullopt;
        }
        return block;
    }

    bool readField(HelpBlock &block, const QString &name, FieldType type, const QJsonValue &value, const QString &where)
    {
        // Stores the fault and returns false, so each check can return the result directly.
        const auto wrongType = [&](const QString &expected) {
            failIn(where, QStringLiteral("the field %1 is not %2").arg(quoted(name), expected));
            return false;
        };
        switch (type) {
        case FieldType::text:
            if (!value.isString())
                return wrongType(QStringLiteral("a text"));
            textField(block, name) = value.toString();
            return true;
        case FieldType::spacing: {
            // Only a whole JSON number from 0 to 100 passes: 12 passes, while 12.5 and 101 fail.
            // The -1 default also puts a non-number out of range.
            const double spacing = value.toDouble(-1);
            if (!value.isDouble() || spacing < 0 || spacing > 100 || spacing != int(spacing))
                return wrongType(QStringLiteral("a whole number from 0 to 100"));
            block.spacing = int(spacing);
            return true;
        }
        case FieldType::steps: {
            if (!value.isArray())
                return wrongType(QStringLiteral("a list of texts"));
            // A single non-text step rejects the whole list; an empty list is accepted.
            for (const QJsonValue step : value.toArray()) {
                if (!step.isString())
                    return wrongType(QStringLiteral("a list of texts"));
                block.steps.append(step.toString());
            }
            return true;
        }
        case FieldType::shortcuts: {
            if (!value.isArray())
                return wrongType(QStringLiteral("a list of shortcuts"));
            for (const QJsonValue row : value.toArray()) {
                // Each row must be an object with exactly the two text keys "shortcut" and
                // "action". toObject on a non-object gives an empty object, which the isObject
                // test rejects. An empty list is accepted.
                const QJsonObject pair = row.toObject();
                if (!row.isObject() || pair.size() != 2 || !pair.value(u"shortcut").isString() ||
                    !pair.value(u"action").isString())
                    return wrongType(QStringLiteral("a list of objects with a “shortcut” and an “action”"));
                block.shortcuts.append({pair.value(u"shortcut").toString(), pair.value(u"action").toString()});
            }
            return true;
        }
        case FieldType::rows: {
            if (!value.isArray())
                return wrongType(QStringLiteral("a list of rows"));
            const QJsonArray rows = value.toArray();
            for (qsizetype i = 0; i < rows.size(); ++i) {
                // Rows are read with inPanel set to true, so only panel-row kinds pass. A panel is
                // not a panel row, so panels never nest. Rows are named like "block 2, row 4".
                std::optional<HelpBlock> row = readBlock(rows.at(i), where + QStringLiteral(", row %1").arg(i + 1), true);
                if (!row)
                    return false;
                block.rows.append(*row);
            }
            return true;
        }
        case FieldType::contact: {
            // Only the two keys are accepted. The address and text come from AboutContent, with
            // "mailto:" put before the email. A non-text value gives an empty string here and is
            // reported as "(not a text)".
            const QString contact = value.toString();
            if (contact == u"supportEmail") {
                block.address = QStringLiteral("mailto:") + AboutContent::supportEmail;
                block.text = AboutContent::supportEmail;
            } else if (contact == u"website") {
                block.address = AboutContent::websiteURL;
                block.text = AboutContent::websiteDisplayName;
            } else {
                failIn(where, QStringLiteral("the contact %1 is unknown; “supportEmail” or “website” is expected")
                                  .arg(quoted(value.isString() ? contact : QStringLiteral("(not a text)"))));
                return false;
            }
            return true;
        }
        }
        // Reached only for a type outside the enumeration.
        return false;
    }

    // Maps a text field's name to the member it fills. Any other name, "text" included, fills
    // text; the names come only from fieldsOf.
    static QString &textField(HelpBlock &block, const QString &name)
    {
        if (name == u"symbol")
            return block.symbol;
        if (name == u"title")
            return block.title;
        if (name == u"subtitle")
            return block.subtitle;
        if (name == u"detail")
            return block.detail;
        if (name == u"number")
            return block.number;
        if (name == u"label")
            return block.label;
        return block.text;
    }

    QString m_page;
    // Holds the stored fault; it stays default-constructed when the page reads.
    HelpPageError m_error;
};

} // namespace

// Makes a fresh Reader for each call, so no fault carries over between pages. error may be null,
// and it is written only when reading fails.
std::optional<HelpPage> read(const QString &name, const QByteArray &json, HelpPageError *error)
{
    Reader reader(name);
    std::optional<HelpPage> page = reader.readPage(json);
    if (!page && error)
        *error = reader.error();
    return page;
}

} // namespace HelpPageReader
