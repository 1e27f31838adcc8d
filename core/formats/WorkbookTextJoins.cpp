/*
 * Reads the formulas that join texts out of worksheet XML, computes what each one yields from the
 * texts written into cells, and shortens those texts until every result fits. The constructor
 * parses each worksheet with pugixml and FormulaParser into Expression trees kept in Private,
 * indexed by a sheet-qualified key. setText fills the texts that computation reads, so texts must
 * be set before text() or cutJoinedTexts() can see them. Computation follows references through
 * other formulas recursively, treats a cycle as empty and stops at a length limit and a reference
 * limit. cutJoinedTexts binary-searches, formula by formula in worksheet order, a common length
 * for the texts each one reaches, and rewrites those texts in place.
 */
#include "formats/WorkbookTextJoins.h"

#include <QSet>
#include <pugixml.hpp>

#include "formats/XmlText.h"

namespace {

// A reference may name no sheet: the formula's own.
struct Reference {
    // Unset when the reference named no sheet; named() then fills in the sheet of the formula
    // being computed.
    std::optional<QString> sheet;
    QString cell;
};

// A parsed formula that joins texts.
struct Expression {
    // A literal carries only literal and a reference only reference; trim holds one part, a join,
    // and a join holds one or more terms, so a lone "=B1" parses as a join of one part.
    enum class Kind { literal, reference, trim, join };
    Kind kind = Kind::literal;
    QString literal;
    Reference reference;
    std::vector<Expression> parts; // the joined terms, or TRIM's argument
};

// Reads formula text of the joining grammar; anything else gives none.
class FormulaParser
{
public:
    // The view is not copied, so the text must outlive the parser; in the constructor it lasts
    // only for the single formula() call.
    explicit FormulaParser(QStringView text) : m_text(text) {}

    // The whole text must be consumed: "=B1 C2" fails because " C2" is left over after the join,
    // while a leading "=" and spaces at either end are accepted.
    std::optional<Expression> formula()
    {
        skipSpace();
        if (at(u'='))
            ++m_position;
        std::optional<Expression> expression = join(0);
        skipSpace();
        if (!expression || m_position != m_text.size())
            return std::nullopt;
        return expression;
    }

private:
    // TRIM within TRIM this deep is refused rather than followed.
    static constexpr int maximumDepth = 16;

    // Bounds-checked, so at the end of the text every test is false and every scanning loop stops.
    bool at(QChar c) const { return m_position < m_text.size() && m_text[m_position] == c; }
    // Only U+0020 counts as space; a tab or a line break stops the skip, and the parse then fails
    // on it.
    void skipSpace()
    {
        while (at(u' '))
            ++m_position;
    }

    // Terms separated by "&"; a failing term fails the whole join, so "A1&" with nothing after it
    // is refused.
    std::optional<Expression> join(int depth)
    {
        Expression expression{Expression::Kind::join, {}, {}, {}};
        for (;;) {
            std::optional<Expression> part = term(depth);
            if (!part)
                return std::nullopt;
            expression.parts.push_back(std::move(*part));
            skipSpace();
            if (!at(u'&'))
                break;
            ++m_position;
        }
        return expression;
    }

    std::optional<Expression> term(int depth)
    {
        skipSpace();
        if (at(u'"'))
            return literal();
        // The TRIM( name matches in any case but only with no space before the parenthesis; a term
        // that starts with neither a quote nor TRIM( is tried as a reference.
        if (m_text.sliced(m_position).startsWith(u"TRIM(", Qt::CaseInsensitive)) {
            // Each nested TRIM adds one to depth, so the seventeenth nested TRIM gives none, which
            // bounds the recursion between join and term.
            if (depth >= maximumDepth)
                return std::nullopt;
            m_position += 5;
            std::optional<Expression> argument = join(depth + 1);
            skipSpace();
            // The argument is a full join, so TRIM(A1&" x") is accepted; the closing parenthesis
            // must follow it after optional spaces.
            if (!argument || !at(u')'))
                return std::nullopt;
            ++m_position;
            Expression trim{Expression::Kind::trim, {}, {}, {}};
            trim.parts.push_back(std::move(*argument));
            return trim;
        }
        return reference();
    }

    // Entered at the opening quote. A doubled quote inside stands for one quote, so "a""b" yields
    // a"b; reaching the end without a closing quote gives none.
    std::optional<Expression> literal()
    {
        ++m_position;
        QString text;
        while (m_position < m_text.size()) {
            if (at(u'"')) {
                if (m_position + 1 < m_text.size() && m_text[m_position + 1] == u'"') {
                    text.append(u'"');
                    m_position += 2;
                    continue;
                }
                ++m_position;
                return Expression{Expression::Kind::literal, text, {}, {}};
            }
            text.append(m_text[m_position++]);
        }
        return std::nullopt;
    }

    std::optional<Expression> reference()
    {
        Reference reference;
        // A quoted sheet name, with '' standing for one apostrophe, must be followed directly by
        // "!": 'Page A'!B20 gives the sheet Page A.
        if (at(u'\'')) {
            ++m_position;
            QString sheet;
            for (;;) {
                if (m_position >= m_text.size())
                    return std::nullopt;
                if (at(u'\'')) {
                    if (m_position + 1 < m_text.size() && m_text[m_position + 1] == u'\'') {
                        sheet.append(u'\'');
                        m_position += 2;
                        continue;
                    }
                    ++m_position;
                    break;
                }
                sheet.append(m_text[m_position++]);
            }
            if (!at(u'!'))
                return std::nullopt;
            ++m_position;
            reference.sheet = sheet;
        } else {
            // An unquoted run of letters, digits, "_" and "." counts as a sheet only when "!"
            // follows it; otherwise the scan is undone, because a plain "B23" is consumed by this
            // same run and must be read again as a cell.
            const qsizetype start = m_position;
            while (m_position < m_text.size() && (m_text[m_position].isLetterOrNumber() ||
                                                  m_text[m_position] == u'_' || m_text[m_position] == u'.'))
                ++m_position;
            if (at(u'!')) {
                reference.sheet = m_text.sliced(start, m_position - start).toString();
                ++m_position;
            } else {
                m_position = start;
            }
        }
        // Reads an optional "$", then a run of ASCII letters for the column or ASCII digits for
        // the row, so "$B$23" yields "B" and then "23".
        const auto run = [this](bool letters) {
            if (at(u'$'))
                ++m_position;
            const qsizetype start = m_position;
            while (m_position < m_text.size() &&
                   (letters ? m_text[m_position].isLetter() && m_text[m_position].unicode() < 128
                            : m_text[m_position].isDigit() && m_text[m_position].unicode() < 128))
                ++m_position;
            return m_text.sliced(start, m_position - start).toString();
        };
        const QString column = run(true);
        const QString row = run(false);
        // The column must have one to three letters and the row no leading zero, so "B023" and
        // "ABCD1" are refused. The cell is stored in upper case without "$", so "$b$23" and "B23"
        // share one key.
        if (column.isEmpty() || column.size() > 3 || row.isEmpty() || row.startsWith(u'0'))
            return std::nullopt;
        reference.cell = column.toUpper() + row;
        return Expression{Expression::Kind::reference, {}, reference, {}};
    }

    QStringView m_text;
    qsizetype m_position = 0;
};

// What TRIM computes: without the spaces at either end, each run of spaces within made one space.
QString trimmedSpaces(const QString &text)
{
    QString result;
    result.reserve(text.size());
    bool space = false;
    // A space is held back until a non-space follows, and none is kept before the first kept
    // character: "  a   b  " gives "a b". Only U+0020 counts as a space.
    for (const QChar c : text) {
        if (c == u' ') {
            space = !result.isEmpty();
            continue;
        }
        if (space)
            result.append(u' ');
        space = false;
        result.append(c);
    }
    return result;
}

// The sheet and the cell joined by "!", as in "Sheet2!B23"; formulaAt and texts both use this key.
QString key(const QString &sheet, const QString &reference)
{
    return sheet + u'!' + reference;
}

} // namespace

// formulas holds each parsed formula in worksheet order, formulaAt maps a key to its index there,
// and texts holds the written texts under the same key.
struct WorkbookTextJoins::Private {
    struct Formula {
        Cell cell;
        Expression expression;
    };
    std::vector<Formula> formulas;
    QHash<QString, std::size_t> formulaAt; // by key()
    QHash<QString, QString> texts;         // by key()

    const Formula *formula(const Cell &cell) const
    {
        const auto found = formulaAt.constFind(key(cell.sheet, cell.reference));
        return found == formulaAt.cend() ? nullptr : &formulas[*found];
    }

    Cell named(const Reference &reference, const QString &ownSheet) const
    {
        return {reference.sheet.value_or(ownSheet), reference.cell};
    }

    // A result longer than this is not computed further: no cell could hold it, unless TRIM
    // removed nearly all of it, and such a result is taken as too long.
    static constexpr qsizetype computedLength = 8 * XmlText::maximumCellTextLength;

    // Formulas naming one another many times over are not followed past this many references.
    static constexpr qsizetype computedReferences = 100000;

    // The state of one computation: the formulas being computed, so that one naming itself counts
    // as empty there; the references followed; whether the result grew past computedLength or
    // followed computedReferences and was cut there, and so counts as too long.
    struct Computation {
        QSet<QString> visiting;
        qsizetype references = 0;
        bool overflow = false;
    };

    // Returns the expression's text, with unqualified references resolved to the given sheet. Once
    // overflow is set, joins stop adding parts, so the result is a prefix of the full result.
    QString computed(const Expression &expression, const QString &sheet, Computation &computation) const
    {
        switch (expression.kind) {
        case Expression::Kind::literal: return expression.literal;
        case Expression::Kind::reference:
            // Every reference followed is counted, repeated ones included, because value()
            // recomputes a formula each time it is named.
            if (++computation.references > computedReferences) {
                computation.overflow = true;
                return {};
            }
            return value(named(expression.reference, sheet), computation);
        case Expression::Kind::trim:
            // TRIM is applied after its argument is computed, so a result already cut at
            // computedLength is trimmed as cut.
            return trimmedSpaces(computed(expression.parts.front(), sheet, computation));
        case Expression::Kind::join: {
            QString result;
            for (const Expression &part : expression.parts) {
                result += computed(part, sheet, computation);
                // Checked after each part: if computedLength were 800, a join reaching 850 would
                // be cut to 800 and its remaining parts skipped.
                if (result.size() > computedLength) {
                    computation.overflow = true;
                    result.truncate(computedLength);
                }
                if (computation.overflow)
                    break;
            }
            return result;
        }
        }
        return {};
    }

    QString value(const Cell &cell, Computation &computation) const
    {
        const QString cellKey = key(cell.sheet, cell.reference);
        if (const Formula *found = formula(cell)) {
            // A formula already on the current path counts as empty: with A1 = B1&"x" and B1 = A1,
            // B1 computes to "" and A1 to "x".
            if (computation.visiting.contains(cellKey))
                return {};
            computation.visiting.insert(cellKey);
            QString result = computed(found->expression, cell.sheet, computation);
            // Removed on the way out, so only a true cycle counts as empty; the same formula named
            // twice in one join is computed both times.
            computation.visiting.remove(cellKey);
            return result;
        }
        // A cell with neither a formula nor a written text yields an empty string.
        return texts.value(cellKey);
    }

    // The keys of the written texts that the expression joins, itself or through other formulas.
    void joinedTexts(const Expression &expression, const QString &sheet, QSet<QString> &visiting,
                     QStringList &keys) const
    {
        // Unlike in value(), visiting is never cleared here, so each formula is walked at most
        // once per call and a cycle ends; keys holds no duplicates and keeps the order in which
        // texts are first reached.
        if (expression.kind == Expression::Kind::reference) {
            const Cell cell = named(expression.reference, sheet);
            const QString cellKey = key(cell.sheet, cell.reference);
            if (const Formula *found = formula(cell)) {
                if (!visiting.contains(cellKey)) {
                    visiting.insert(cellKey);
                    joinedTexts(found->expression, cell.sheet, visiting, keys);
                }
            } else if (texts.contains(cellKey) && !keys.contains(cellKey)) {
                keys.append(cellKey);
            }
            return;
        }
        // Literals have no parts and add nothing; trim and join recurse into their parts.
        for (const Expression &part : expression.parts)
            joinedTexts(part, sheet, visiting, keys);
    }
};

WorkbookTextJoins::WorkbookTextJoins(const QList<std::pair<QString, QString>> &sheets)
    : d(std::make_unique<Private>())
{
    // Each sheet is parsed on its own; unqualified references in its formulas resolve to the sheet
    // name given here.
    for (const auto &[name, worksheet] : sheets) {
        pugi::xml_document document;
        const QByteArray text = worksheet.toUtf8();
        // A worksheet that pugixml cannot parse contributes no formulas, and no error is raised.
        if (!document.load_buffer(text.constData(), std::size_t(text.size())))
            continue;
        for (const pugi::xml_node &row : document.child("worksheet").child("sheetData").children("row")) {
            // Only cells with an f child are read. A formula the grammar refuses, or a cell
            // without an r attribute, is not a formula here, so setText can store a text for that
            // cell.
            for (const pugi::xml_node &cell : row.children("c")) {
                const pugi::xml_node formula = cell.child("f");
                if (!formula)
                    continue;
                std::optional<Expression> expression =
                    FormulaParser(QString::fromUtf8(formula.text().get())).formula();
                const QString reference = QString::fromUtf8(cell.attribute("r").value());
                if (!expression || reference.isEmpty())
                    continue;
                // The index is taken before push_back, so it is the new element's position.
                d->formulaAt.insert(key(name, reference), d->formulas.size());
                d->formulas.push_back({{name, reference}, std::move(*expression)});
            }
        }
    }
}

WorkbookTextJoins::~WorkbookTextJoins() = default;
// A move hands over the Private pointer and leaves the source without one, so the source may then
// only be destroyed or assigned to.
WorkbookTextJoins::WorkbookTextJoins(WorkbookTextJoins &&) noexcept = default;
WorkbookTextJoins &WorkbookTextJoins::operator=(WorkbookTextJoins &&) noexcept = default;

void WorkbookTextJoins::setText(const Cell &cell, const QString &text)
{
    // Texts are stored only for cells without a parsed formula, so a written text can never
    // replace a formula's result.
    if (!d->formula(cell))
        d->texts.insert(key(cell.sheet, cell.reference), text);
}

QString WorkbookTextJoins::text(const Cell &cell) const
{
    // A fresh Computation on each call, so the cycle state and both limits start over.
    Private::Computation computation;
    return d->value(cell, computation);
}

QStringList WorkbookTextJoins::formulaCells(const QString &sheet) const
{
    QStringList cells;
    for (const Private::Formula &formula : d->formulas) {
        if (formula.cell.sheet == sheet)
            cells.append(formula.cell.reference);
    }
    return cells;
}

void WorkbookTextJoins::cutJoinedTexts(const Fits &fits)
{
    for (const Private::Formula &formula : d->formulas) {
        // Recomputes from the current texts each time, so it sees this formula's trial cuts and
        // the cuts made for earlier formulas. An overflow, or a result longer than
        // maximumCellTextLength, fails before fits is asked.
        const auto resultFits = [&] {
            Private::Computation computation;
            const QString result = d->value(formula.cell, computation);
            return !computation.overflow && result.size() <= XmlText::maximumCellTextLength &&
                   (!fits || fits(formula.cell, result));
        };
        if (resultFits())
            continue;
        // The formula itself starts out as visited, so a formula that names itself is not walked
        // again.
        QSet<QString> visiting{key(formula.cell.sheet, formula.cell.reference)};
        QStringList keys;
        d->joinedTexts(formula.expression, formula.cell.sheet, visiting, keys);
        // A result made only of literals, or of cells without written texts, cannot be shortened
        // here and is left as it is.
        if (keys.isEmpty())
            continue;
        // whole holds the texts as they stand before this formula's search, so every cutTo cuts
        // from these rather than from an earlier trial; texts already cut for an earlier formula
        // arrive here shorter.
        QStringList whole;
        qsizetype longest = 0;
        for (const QString &textKey : std::as_const(keys)) {
            whole.append(d->texts.value(textKey));
            longest = std::max(longest, whole.back().size());
        }
        const auto cutTo = [&](qsizetype length) {
            for (qsizetype i = 0; i < keys.size(); ++i)
                d->texts.insert(keys[i], XmlText::cutToLength(whole[i], length));
        };
        // The longest common length that fits lies in [fitting, beyond): a shorter cut never makes
        // the result longer.
        qsizetype fitting = 1;
        // beyond starts at the longest text, the length at which nothing is cut and the result was
        // just found not to fit. Example: with longest 10 the search tries 5; if that fits it
        // tries 7, then 8 or 6, and ends at the largest length found to fit.
        qsizetype beyond = longest;
        while (beyond - fitting > 1) {
            const qsizetype middle = fitting + (beyond - fitting) / 2;
            cutTo(middle);
            if (resultFits())
                fitting = middle;
            else
                beyond = middle;
        }
        // Length 1 itself is never tried, so when no tried length fits, the texts end at cutTo(1);
        // when longest is 1 or 0 the loop does not run at all.
        cutTo(fitting);
    }
}
