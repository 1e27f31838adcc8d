#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "formats/PdfFormEditor.h"
#include "formats/PdfPageWriter.h"
#include "support/PdfInspection.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray drawnText(const QString &text)
{
    PdfPageWriter page(QRectF(0, 0, 300, 100));
    page.beginPage();
    page.drawText(text, QRectF(10, 40, 280, 20), PdfPageWriter::font(10), Qt::black);
    return page.finish();
}

// The tagged names of the font subsets a drawn document embeds, by their untagged names.
std::map<QString, QString> subsetNames(const QByteArray &pdf)
{
    QPDF document;
    document.processMemoryFile("drawn", pdf.constData(), size_t(pdf.size()));
    std::map<QString, QString> names;
    for (QPDFObjectHandle object : document.getAllObjects()) {
        if (object.isDictionary() && object.getKey("/Type").isNameAndEquals("/FontDescriptor")) {
            const QString name = QString::fromStdString(object.getKey("/FontName").getName());
            names[name.section(u'+', 1)] = name;
        }
    }
    return names;
}

// A drawn document is the same bytes however often and after whatever else it is drawn: no time
// of writing, an identifier made from its content, and subset tags made from each subset's glyphs,
// so that other glyphs of the same typeface make another tag.
TEST(PdfSubsetTagsTest, TheSameDrawingGivesTheSameBytesAndTagsFollowTheGlyphs)
{
    const QByteArray first = drawnText(u"Anna Nowak"_s);
    ASSERT_FALSE(first.isEmpty());
    drawnText(u"Other text in two typefaces: 国際写真展"_s);
    EXPECT_EQ(drawnText(u"Anna Nowak"_s), first);

    QPDF document;
    document.processMemoryFile("drawn", first.constData(), size_t(first.size()));
    QPDFObjectHandle information = document.getTrailer().getKey("/Info");
    EXPECT_FALSE(information.isDictionary() && information.hasKey("/CreationDate"));
    QPDFObjectHandle identifier = document.getTrailer().getKey("/ID");
    ASSERT_TRUE(identifier.isArray() && identifier.getArrayNItems() == 2);
    EXPECT_EQ(identifier.getArrayItem(0).getStringValue(), identifier.getArrayItem(1).getStringValue());

    const std::map<QString, QString> anna = subsetNames(first);
    const std::map<QString, QString> bob = subsetNames(drawnText(u"Bob Smith"_s));
    ASSERT_EQ(anna.size(), 1u);
    ASSERT_EQ(bob.size(), 1u);
    const QString &annaName = anna.begin()->second;
    EXPECT_TRUE(QRegularExpression(u"^/[A-Z]{6}\\+"_s).match(annaName).hasMatch()) << annaName.toStdString();
    EXPECT_EQ(anna.begin()->first, bob.begin()->first);
    EXPECT_NE(annaName, bob.begin()->second);
}

// Every font a document embeds is named as a subset wherever it is named: the composite font, its
// descendant and its descriptor carry one tag, for the page font, the typefaces the page text
// falls back to and the fonts of form fields alike, and pdffonts reports each as a subset.
TEST(PdfSubsetTagsTest, EveryEmbeddedFontIsNamedAsASubsetByAllItsNames)
{
    const QString text = u"Anna Nowak 国際写真展 नमस्ते"_s;
    VELORINE_SKIP_UNLESS_TYPEFACE_DRAWS(text);
    PdfPageWriter pages(QRectF(0, 0, 300, 100));
    pages.beginPage();
    pages.drawText(text, QRectF(10, 60, 280, 20), PdfPageWriter::font(10), Qt::black);
    const std::unique_ptr<PdfFormEditor> form = PdfFormEditor::open(pages.finish());
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->addTextField(0, {u"name"_s, QRectF(10, 20, 280, 20), text, 10, 0}));
    const std::optional<QByteArray> written = form->save();
    ASSERT_TRUE(written);

    QPDF document;
    document.processMemoryFile("drawn", written->constData(), size_t(written->size()));
    static const QRegularExpression tagged(u"^/[A-Z]{6}\\+"_s);
    int composites = 0;
    for (QPDFObjectHandle font : document.getAllObjects()) {
        if (!font.isDictionary() || !font.getKey("/Subtype").isNameAndEquals("/Type0"))
            continue;
        ++composites;
        QPDFObjectHandle descendant = font.getKey("/DescendantFonts").getArrayItem(0);
        const QString names[] = {QString::fromStdString(font.getKey("/BaseFont").getName()),
                                 QString::fromStdString(descendant.getKey("/BaseFont").getName()),
                                 QString::fromStdString(descendant.getKey("/FontDescriptor").getKey("/FontName").getName())};
        EXPECT_TRUE(tagged.match(names[2]).hasMatch()) << names[2].toStdString();
        for (const QString &name : names)
            EXPECT_EQ(name.left(8), names[2].left(8)) << name.toStdString();
    }
    // The page font, the typefaces of the Chinese and the Devanagari, and the field's font.
    EXPECT_GE(composites, 4);

    QTemporaryDir folder;
    const QString path = folder.filePath(u"fonts.pdf"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*written);
    file.close();
    const PdfInspection::ToolRun listed = PdfInspection::runTool(u"pdffonts"_s, {path});
    ASSERT_EQ(listed.exitCode, 0) << listed.errors.toStdString();
    // name, type, encoding, emb, sub, uni, object, generation: the last six are single words.
    const QStringList lines = QString::fromUtf8(listed.output).split(u'\n', Qt::SkipEmptyParts).mid(2);
    // The fonts the page and the field's appearance draw with (the form's resources hold more).
    EXPECT_GE(lines.size(), 4);
    for (const QString &line : lines) {
        const QStringList columns = line.split(u' ', Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 7) << line.toStdString();
        EXPECT_EQ(columns[columns.size() - 5], u"yes"_s) << "embedded: " << line.toStdString();
        EXPECT_EQ(columns[columns.size() - 4], u"yes"_s) << "subset: " << line.toStdString();
    }
}

} // namespace
