#include "formats/PdfFormEditor.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
#include <QSizeF>
#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/PdfFontFallback.h"
#include "formats/PdfGlyphText.h"
#include "formats/PdfPageWriter.h"
#include "formats/PdfUnicodeFont.h"

namespace {

// The resource name of the standard font the form falls back to when the page font cannot be
// embedded.
const char *const standardFontName = "/Helv";
// Inner margin of a field's text, in points, as viewers draw single-line fields.
const double textPadding = 2;

QPDFObjectHandle realNumber(double value)
{
    return QPDFObjectHandle::newReal(value, 6);
}

QPDFObjectHandle rectangleArray(const QRectF &rect)
{
    QPDFObjectHandle array = QPDFObjectHandle::newArray();
    array.appendItem(realNumber(rect.x()));
    array.appendItem(realNumber(rect.y()));
    array.appendItem(realNumber(rect.x() + rect.width()));
    array.appendItem(realNumber(rect.y() + rect.height()));
    return array;
}

std::string defaultAppearance(const std::string &fontName, double fontSize)
{
    return fontName + " " + QUtil::double_to_string(fontSize, 2) + " Tf 0 g";
}

// The name a typeface's font stands under in the form's resources: its PostScript name.
std::string resourceName(const QRawFont &typeface)
{
    const QString name = PdfGlyphTextMap::postScriptName(typeface);
    std::string resource = "/";
    resource += name.isEmpty() ? std::string("F") : name.toStdString();
    return resource;
}

QPDFObjectHandle standardFont(QPDF &pdf)
{
    QPDFObjectHandle font = QPDFObjectHandle::newDictionary();
    font.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
    font.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type1"));
    font.replaceKey("/BaseFont", QPDFObjectHandle::newName("/Helvetica"));
    font.replaceKey("/Encoding", QPDFObjectHandle::newName("/WinAnsiEncoding"));
    return pdf.makeIndirectObject(font);
}

// The size the field's value is drawn at: its own size, or the largest size in tenths of a point
// down to its minimum at which the whole value fits between the field's margins.
double fittingFontSize(const PdfPageWriter &writer, const PdfTextField &field)
{
    if (!(field.minimumFontSize > 0 && field.minimumFontSize < field.fontSize))
        return field.fontSize;
    const double available = field.rect.width() - 2 * textPadding;
    int tenths = int(std::lround(field.fontSize * 10));
    const int floorTenths = int(std::ceil(field.minimumFontSize * 10 - 1e-9));
    while (tenths > floorTenths &&
           writer.textWidth(field.value, PdfPageWriter::font(tenths / 10.0)) > available)
        --tenths;
    return tenths / 10.0;
}

} // namespace

struct PdfFormEditor::Private {
    struct AddedField {
        QPDFObjectHandle widget;
        PdfTextField field;
    };

    QByteArray bytes; // qpdf reads from this buffer for as long as the document is open
    QPDF pdf;
    std::vector<QPDFPageObjectHelper> pages;
    std::vector<AddedField> addedFields;

    QPDFObjectHandle acroForm()
    {
        QPDFObjectHandle root = pdf.getRoot();
        QPDFObjectHandle form = root.getKey("/AcroForm");
        if (!form.isDictionary()) {
            form = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            root.replaceKey("/AcroForm", form);
        }
        if (!form.getKey("/Fields").isArray())
            form.replaceKey("/Fields", QPDFObjectHandle::newArray());
        return form;
    }

    // The form's font resources, made when missing.
    QPDFObjectHandle formFonts()
    {
        QPDFObjectHandle form = acroForm();
        QPDFObjectHandle resources = form.getKey("/DR");
        if (!resources.isDictionary()) {
            resources = QPDFObjectHandle::newDictionary();
            form.replaceKey("/DR", resources);
        }
        QPDFObjectHandle fonts = resources.getKey("/Font");
        if (!fonts.isDictionary()) {
            fonts = QPDFObjectHandle::newDictionary();
            resources.replaceKey("/Font", fonts);
        }
        return fonts;
    }

    // Puts the font into the form's resources and gives the name it stands under there.
    std::string addFormFont(QPDFObjectHandle font, const std::string &preferredName)
    {
        QPDFObjectHandle fonts = formFonts();
        std::string name = preferredName;
        for (int suffix = 2; fonts.hasKey(name) && !fonts.getKey(name).isSameObjectAs(font); ++suffix)
            name = preferredName + std::to_string(suffix);
        fonts.replaceKey(name, font);
        return name;
    }

    // Draws every added field's value into a small PDF of its own, one page per field, and gives
    // each widget the content of its page as its normal appearance.
    void installAppearances();
    // Puts the fonts the fields are drawn with into the form's resources and names in each
    // field's /DA the one it is drawn in at its size.
    void installFonts(const std::vector<double> &fontSizes);
};

void PdfFormEditor::Private::installAppearances()
{
    QSizeF largest(1, 1);
    for (const AddedField &added : addedFields)
        largest = largest.expandedTo(added.field.rect.size());
    PdfPageWriter writer(QRectF(QPointF(0, 0), largest));
    std::vector<double> fontSizes;
    for (const AddedField &added : addedFields) {
        writer.beginPage();
        const QSizeF size = added.field.rect.size();
        const double fontSize = fittingFontSize(writer, added.field);
        fontSizes.push_back(fontSize);
        const QFont font = PdfPageWriter::font(fontSize);
        const double lineHeight = writer.lineHeight(font);
        writer.drawText(
            added.field.value,
            QRectF(textPadding, (size.height() - lineHeight) / 2, size.width() - 2 * textPadding, lineHeight),
            font, Qt::black);
    }
    const QByteArray drawn = writer.finish();
    if (drawn.isEmpty())
        throw std::runtime_error("the field appearances could not be drawn");

    QPDF appearances;
    appearances.setSuppressWarnings(true);
    // The copies take their stream data now, as this document is gone by the time it is written.
    appearances.setImmediateCopyFrom(true);
    appearances.processMemoryFile("appearances", drawn.constData(), size_t(drawn.size()));
    std::vector<QPDFPageObjectHelper> appearancePages = QPDFPageDocumentHelper(appearances).getAllPages();
    if (appearancePages.size() != addedFields.size())
        throw std::runtime_error("the field appearances could not be drawn");

    for (size_t i = 0; i < addedFields.size(); ++i) {
        const QSizeF size = addedFields[i].field.rect.size();
        QPDFObjectHandle appearance = pdf.copyForeignObject(appearancePages[i].getFormXObjectForPage());
        appearance.getDict().replaceKey("/BBox", rectangleArray(QRectF(QPointF(0, 0), size)));
        appearance.getDict().removeKey("/Matrix");
        QPDFObjectHandle appearanceDictionary = QPDFObjectHandle::newDictionary();
        appearanceDictionary.replaceKey("/N", appearance);
        addedFields[i].widget.replaceKey("/AP", appearanceDictionary);
    }

    installFonts(fontSizes);
}

void PdfFormEditor::Private::installFonts(const std::vector<double> &fontSizes)
{
    // The typefaces the values are drawn in: the page font (an empty family) and each installed
    // typeface beyond it that draws part of a value.
    PdfFontFallback fallback;
    std::map<QString, QRawFont> faces{{QString(), QRawFont::fromFont(PdfPageWriter::font(12))}};
    const auto face = [&](const QString &family) -> const QRawFont & {
        auto found = faces.find(family);
        if (found == faces.end()) {
            const QFont font =
                PdfFontFallback::clusterFont({QString(), family, false, true}, PdfPageWriter::font(12));
            found = faces.emplace(family, QRawFont::fromFont(font)).first;
        }
        return found->second;
    };
    // A form font stands for the typefaces it takes its glyphs from, in order: one, or, for a value
    // that no one typeface draws whole, each that draws a part of it. Each font holds every character
    // of the text it stands for.
    std::map<QStringList, QString> textBySources;
    std::vector<std::map<QString, qsizetype>> inkByFamily(addedFields.size());
    // The typefaces that draw a part of each value with ink: the page font first, then the others
    // in the order they first draw one.
    std::vector<QStringList> drawingFamilies(addedFields.size());
    for (size_t i = 0; i < addedFields.size(); ++i) {
        inkByFamily[i][QString()] += 0;
        for (const PdfTextCluster &cluster :
             fallback.clusters(addedFields[i].field.value, PdfPageWriter::font(fontSizes[i]))) {
            qsizetype ink = 0;
            for (const char32_t c : cluster.text.toUcs4())
                ink += PdfFontFallback::drawsInk(c) ? 1 : 0;
            inkByFamily[i][cluster.family] += ink;
            textBySources[{cluster.family}] += cluster.text;
            face(cluster.family);
            if (!cluster.replaced && ink > 0 && !drawingFamilies[i].contains(cluster.family))
                drawingFamilies[i].append(cluster.family);
        }
        if (const qsizetype page = drawingFamilies[i].indexOf(QString()); page > 0)
            drawingFamilies[i].move(page, 0);
    }

    // A field's /DA names the font a viewer draws the field with, or what a user types into it:
    // the font of the typeface that draws the whole value where one does (of those that draw it
    // here, the one that draws the most of it first; then any other installed one); otherwise the
    // font that merges the typefaces that draw its parts; where only one draws any of it (the rest
    // no typeface draws), that one's.
    const QStringList installed = QFontDatabase::families();
    std::vector<QStringList> fieldSources(addedFields.size());
    for (size_t i = 0; i < addedFields.size(); ++i) {
        std::vector<std::pair<qsizetype, QString>> byInk;
        for (const auto &[family, ink] : inkByFamily[i])
            byInk.emplace_back(ink, family);
        // The most ink first; the page font first among equals.
        std::stable_sort(byInk.begin(), byInk.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        // Then every other installed typeface, in the order of their names.
        for (const QString &family : installed) {
            if (!inkByFamily[i].contains(family) && family != PdfPageWriter::font(12).family())
                byInk.emplace_back(0, family);
        }
        for (const auto &[ink, family] : byInk) {
            // The character maps first: a typeface is loaded only where it may draw the value.
            if (fallback.maps(family.isEmpty() ? PdfPageWriter::font(12).family() : family, false,
                              addedFields[i].field.value) &&
                PdfFontFallback::draws(face(family), addedFields[i].field.value)) {
                fieldSources[i] = {family};
                break;
            }
        }
        if (fieldSources[i].isEmpty())
            fieldSources[i] =
                drawingFamilies[i].isEmpty() ? QStringList{byInk.front().second} : drawingFamilies[i];
        textBySources[fieldSources[i]] += addedFields[i].field.value;
    }

    // The page font's holds at least every Latin, Greek and Cyrillic character it draws, so that
    // a correction in those scripts can be typed into any field; where the page font cannot be
    // embedded, the standard Helvetica stands in for it.
    std::map<QStringList, std::string> fontNames;
    for (const auto &[families, text] : textBySources) {
        QList<PdfUnicodeFont::Source> sources;
        std::string name;
        for (const QString &family : families) {
            const QRawFont &typeface = face(family);
            sources.append({typeface, PdfUnicodeFont::codePointsFor(typeface, text)});
            if (!name.empty())
                name += '_';
            name += resourceName(typeface).substr(1);
        }
        QPDFObjectHandle font = PdfUnicodeFont::make(pdf, sources);
        if (!font.isNull())
            fontNames[families] = addFormFont(font, "/" + name);
    }
    if (!fontNames.contains({QString()})) {
        const QRawFont &page = faces[QString()];
        QPDFObjectHandle font = PdfUnicodeFont::make(pdf, {{page, PdfUnicodeFont::coveredCodePoints(page)}});
        fontNames[{QString()}] =
            !font.isNull() ? addFormFont(font, resourceName(page))
            : formFonts().hasKey(standardFontName) ? std::string(standardFontName)
                                                   : addFormFont(standardFont(pdf), standardFontName);
    }
    const std::string pageFontName = fontNames[{QString()}];

    for (size_t i = 0; i < addedFields.size(); ++i) {
        const auto named = fontNames.find(fieldSources[i]);
        const std::string &fontName = named != fontNames.end() ? named->second : pageFontName;
        addedFields[i].widget.replaceKey(
            "/DA", QPDFObjectHandle::newString(defaultAppearance(fontName, fontSizes[i])));
    }
    acroForm().replaceKey("/DA", QPDFObjectHandle::newString(defaultAppearance(pageFontName, 0)));
}

PdfFormEditor::PdfFormEditor() : d(std::make_unique<Private>())
{
}

PdfFormEditor::~PdfFormEditor() = default;

std::unique_ptr<PdfFormEditor> PdfFormEditor::open(const QByteArray &bytes, QString *error)
{
    std::unique_ptr<PdfFormEditor> editor(new PdfFormEditor);
    editor->d->bytes = bytes;
    try {
        editor->d->pdf.setSuppressWarnings(true);
        editor->d->pdf.processMemoryFile("document", editor->d->bytes.constData(),
                                         size_t(editor->d->bytes.size()));
        editor->d->pages = QPDFPageDocumentHelper(editor->d->pdf).getAllPages();
    } catch (const std::exception &exception) {
        if (error)
            *error = QString::fromStdString(exception.what());
        return nullptr;
    }
    return editor;
}

int PdfFormEditor::pageCount() const
{
    return int(d->pages.size());
}

QRectF PdfFormEditor::mediaBox(int pageIndex) const
{
    if (pageIndex < 0 || pageIndex >= pageCount())
        return {};
    try {
        QPDFObjectHandle box = d->pages[size_t(pageIndex)].getMediaBox();
        if (!box.isRectangle())
            return {};
        const QPDFObjectHandle::Rectangle r = box.getArrayAsRectangle();
        // A box may name its corners in any order.
        return QRectF(QPointF(r.llx, r.lly), QPointF(r.urx, r.ury)).normalized();
    } catch (const std::exception &) {
        return {};
    }
}

void PdfFormEditor::setMediaBox(int pageIndex, const QRectF &box)
{
    if (pageIndex < 0 || pageIndex >= pageCount())
        return;
    d->pages[size_t(pageIndex)].getObjectHandle().replaceKey("/MediaBox", rectangleArray(box));
}

bool PdfFormEditor::addTextField(int pageIndex, const PdfTextField &field)
{
    if (pageIndex < 0 || pageIndex >= pageCount())
        return false;
    QPDFObjectHandle page = d->pages[size_t(pageIndex)].getObjectHandle();

    QPDFObjectHandle border = QPDFObjectHandle::newDictionary();
    border.replaceKey("/W", QPDFObjectHandle::newInteger(0));
    border.replaceKey("/S", QPDFObjectHandle::newName("/S"));

    QPDFObjectHandle widget = QPDFObjectHandle::newDictionary();
    widget.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
    widget.replaceKey("/Subtype", QPDFObjectHandle::newName("/Widget"));
    widget.replaceKey("/FT", QPDFObjectHandle::newName("/Tx"));
    widget.replaceKey("/T", QPDFObjectHandle::newUnicodeString(field.name.toStdString()));
    widget.replaceKey("/V", QPDFObjectHandle::newUnicodeString(field.value.toStdString()));
    widget.replaceKey("/Rect", rectangleArray(field.rect));
    widget.replaceKey("/P", page);
    widget.replaceKey("/F", QPDFObjectHandle::newInteger(4)); // printed with the page
    widget.replaceKey("/BS", border);
    widget.replaceKey("/MK", QPDFObjectHandle::newDictionary()); // no /BG: clear background
    widget = d->pdf.makeIndirectObject(widget);

    QPDFObjectHandle annotations = page.getKey("/Annots");
    if (!annotations.isArray()) {
        annotations = QPDFObjectHandle::newArray();
        page.replaceKey("/Annots", annotations);
    }
    annotations.appendItem(widget);
    d->acroForm().getKey("/Fields").appendItem(widget);
    d->addedFields.push_back({widget, field});
    return true;
}

void PdfFormEditor::removeDocumentInformation()
{
    d->pdf.getTrailer().removeKey("/Info");
    d->pdf.getRoot().removeKey("/Metadata");
}

std::optional<QByteArray> PdfFormEditor::save(QString *error)
{
    try {
        if (!d->addedFields.empty()) {
            d->installAppearances();
            // Viewers draw the appearances written here rather than their own.
            QPDFAcroFormDocumentHelper(d->pdf).setNeedAppearances(false);
        }
        QPDFWriter writer(d->pdf);
        writer.setOutputMemory();
        // The second part of the identifier, which names this version of the document, is a
        // digest of its content rather than of the time of writing.
        writer.setDeterministicID(true);
        writer.write();
        std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    } catch (const std::exception &exception) {
        if (error)
            *error = QString::fromStdString(exception.what());
        return std::nullopt;
    }
}
