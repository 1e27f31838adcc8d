#include <gtest/gtest.h>

#include "formats/WorkbookTextJoins.h"
#include "formats/XmlText.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A worksheet whose cells hold the given formulas (reference, formula text as the part holds it,
// XML-escaped).
QString worksheet(const QList<std::pair<QString, QString>> &formulas)
{
    QString cells;
    for (const auto &[reference, formula] : formulas)
        cells += u"<c r=\"%1\" t=\"str\"><f>%2</f><v></v></c>"_s.arg(reference, formula);
    return u"<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
           u"<row r=\"1\">%1</row></sheetData></worksheet>"_s.arg(cells);
}

} // namespace

// Every shape of formula that joins texts computes as a spreadsheet program does, whichever way its
// references are written; a formula of any other shape is not read.
TEST(WorkbookTextJoins, FormulasComputeWhatTheyJoin)
{
    const struct {
        const char *what;
        QString formula;
        std::optional<QString> result; // none: not a formula that joins texts
    } cases[] = {
        {"a reference", u"A1"_s, u"  Ana   Maria "_s},
        {"an absolute reference", u"$A$1"_s, u"  Ana   Maria "_s},
        {"a reference in lower case", u"a1"_s, u"  Ana   Maria "_s},
        {"a leading equals sign", u"=B1"_s, u"Doe"_s},
        {"TRIM of a join", u"TRIM(A1&amp;\" \"&amp;B1)"_s, u"Ana Maria Doe"_s},
        {"trim in lower case, spaces between terms", u"trim( A1 &amp; \" \" &amp; B1 )"_s,
         u"Ana Maria Doe"_s},
        {"a literal with a doubled quotation mark", u"B1&amp;\" \"\"Jr\"\"\""_s, u"Doe \"Jr\""_s},
        {"an unquoted sheet name", u"Other!A1&amp;B1"_s, u"elsewhereDoe"_s},
        {"a quoted sheet name with an apostrophe", u"'Page O''Neil'!A1"_s, u"quoted"_s},
        {"a formula cell of another sheet", u"TRIM(Other!B1)"_s, u"elsewhere quoted"_s},
        {"TRIM within TRIM", u"TRIM(TRIM(A1)&amp;\"-\")"_s, u"Ana Maria-"_s},
        {"a cell nothing was written into", u"A1&amp;Z99"_s, u"  Ana   Maria "_s},
        {"itself", u"C1&amp;B1"_s, u"Doe"_s},
        {"arithmetic", u"A1+B1"_s, std::nullopt},
        {"another function", u"CONCATENATE(A1,B1)"_s, std::nullopt},
        {"an unclosed literal", u"A1&amp;\"x"_s, std::nullopt},
        {"a range", u"A1:B1"_s, std::nullopt},
        {"a dangling join", u"A1&amp;"_s, std::nullopt},
    };
    for (const auto &c : cases) {
        WorkbookTextJoins joins(
            {{u"Main"_s, worksheet({{u"C1"_s, c.formula}})},
             {u"Other"_s, worksheet({{u"B1"_s, u"A1&amp;\" \"&amp;'Page O''Neil'!A1"_s}})},
             {u"Page O'Neil"_s, worksheet({})}});
        joins.setText({u"Main"_s, u"A1"_s}, u"  Ana   Maria "_s);
        joins.setText({u"Main"_s, u"B1"_s}, u"Doe"_s);
        joins.setText({u"Other"_s, u"A1"_s}, u"elsewhere"_s);
        joins.setText({u"Page O'Neil"_s, u"A1"_s}, u"quoted"_s);
        EXPECT_EQ(joins.formulaCells(u"Main"_s).contains(u"C1"_s), c.result.has_value()) << c.what;
        if (c.result) {
            EXPECT_EQ(joins.text({u"Main"_s, u"C1"_s}), *c.result) << c.what;
        }
    }
}

// The texts a formula joins are cut, to one common length with the shorter kept whole, until its
// result holds within a cell and fits its cell, and so are those it joins through another
// formula, on another sheet, which shows it again in a narrower cell.
TEST(WorkbookTextJoins, JoinedTextsAreCutUntilEveryResultFits)
{
    const qsizetype limit = XmlText::maximumCellTextLength;
    const QString ellipsis(QChar(0x2026));
    const struct {
        const char *what;
        QStringList texts;     // written into A1, B1 and C1, which D1 joins with two spaces between
        qsizetype shownWithin; // the most that the cell showing D1 again shows
        QStringList cut;
    } cases[] = {
        {"two texts of a cell each",
         {QString(limit, u'a'), QString(limit, u'b'), QString()},
         limit,
         {QString(16382, u'a') + ellipsis, QString(16382, u'b') + ellipsis, QString()}},
        {"a short text and a long one",
         {u"Ana"_s, QString(40000, u'b'), QString()},
         limit,
         {u"Ana"_s, QString(limit - 5, u'b') + ellipsis, QString()}},
        {"three texts",
         {QString(20000, u'a'), QString(20000, u'b'), QString(20000, u'c')},
         limit,
         {QString(10920, u'a') + ellipsis, QString(10920, u'b') + ellipsis, QString(10920, u'c') + ellipsis}},
        {"texts that fit", {u"Ana"_s, u"Maria"_s, u"Doe"_s}, limit, {u"Ana"_s, u"Maria"_s, u"Doe"_s}},
        {"a narrower cell that shows the result",
         {QString(100, u'a'), u"Maria"_s, QString(100, u'c')},
         50,
         {QString(20, u'a') + ellipsis, u"Maria"_s, QString(20, u'c') + ellipsis}},
    };
    for (const auto &c : cases) {
        WorkbookTextJoins joins(
            {{u"Main"_s, worksheet({{u"D1"_s, u"TRIM(A1&amp;\"  \"&amp;B1&amp;\"  \"&amp;C1)"_s}})},
             {u"Shown"_s, worksheet({{u"A1"_s, u"Main!D1"_s}})}});
        for (qsizetype i = 0; i < c.texts.size(); ++i)
            joins.setText({u"Main"_s, QString(QChar(char16_t(u'A' + i))) + u"1"_s}, c.texts[i]);
        joins.cutJoinedTexts([&c](const WorkbookTextJoins::Cell &cell, const QString &result) {
            return cell.sheet != u"Shown"_s || result.size() <= c.shownWithin;
        });
        QStringList cut;
        for (const QString &reference : {u"A1"_s, u"B1"_s, u"C1"_s})
            cut.append(joins.text({u"Main"_s, reference}));
        EXPECT_EQ(cut, c.cut) << c.what;
        const QString result = joins.text({u"Main"_s, u"D1"_s});
        EXPECT_EQ(joins.text({u"Shown"_s, u"A1"_s}), result) << c.what;
        EXPECT_LE(result.size(), std::min(limit, c.shownWithin)) << c.what;
        EXPECT_EQ(result, QStringList({cut[0], cut[1], cut[2]}).join(u' ').simplified()) << c.what;
    }
}
