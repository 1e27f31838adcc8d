#include <gtest/gtest.h>

#include "formats/PdfPageWriter.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// What the embedded typeface cannot draw becomes one replacement mark per character cluster; what
// it can draw, combining marks and variation selectors included, stays as written.
TEST(PdfPageWriterTest, DrawableTextMarksEachClusterTheFontCannotDraw)
{
    const QString mark = u"\uFFFD"_s;
    const struct {
        QString text;
        QString drawable;
    } cases[] = {
        {u"Иванова ЕФИАП"_s, u"Иванова ЕФИАП"_s},
        {u"Παπαδοπούλου"_s, u"Παπαδοπούλου"_s},
        {u"Łódź e\u0301 Zürich"_s, u"Łódź e\u0301 Zürich"_s},
        {u"山田 花子 東京都"_s, mark + mark + u" "_s + mark + mark + u" "_s + mark + mark + mark},
        // The camera is not in the typeface, the grinning face is.
        {u"\U0001F4F7 Studio \U0001F600"_s, mark + u" Studio \U0001F600"_s},
        // A flag and a hand with a skin tone are one cluster each.
        {u"\U0001F1EC\U0001F1E7 \U0001F44D\U0001F3FD!"_s, mark + u" "_s + mark + u"!"_s},
        {u"\u2603\uFE0F snow"_s, u"\u2603\uFE0F snow"_s},
        {u""_s, u""_s},
    };
    const QFont font = PdfPageWriter::font(8.5);
    for (const auto &c : cases)
        EXPECT_EQ(PdfPageWriter::drawableText(c.text, font), c.drawable) << c.text.toStdString();
}

} // namespace
