#include <gtest/gtest.h>

#include <QRegularExpression>
#include <map>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "formats/PdfPageWriter.h"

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

} // namespace
