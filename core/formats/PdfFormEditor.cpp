#include "formats/PdfFormEditor.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFFormFieldObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include <exception>
#include <vector>

namespace {

// The resource name of the form's font in /DR and in every field's /DA.
const char *const formFontName = "/Helv";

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

std::string defaultAppearance(double fontSize)
{
    return std::string(formFontName) + " " + QUtil::double_to_string(fontSize, 2) + " Tf 0 g";
}

} // namespace

struct PdfFormEditor::Private {
    QByteArray bytes; // qpdf reads from this buffer for as long as the document is open
    QPDF pdf;
    std::vector<QPDFPageObjectHelper> pages;
    std::vector<QPDFObjectHandle> addedFields;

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
        if (!form.getKey("/DA").isString())
            form.replaceKey("/DA", QPDFObjectHandle::newString(defaultAppearance(0)));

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
        if (!fonts.getKey(formFontName).isDictionary()) {
            QPDFObjectHandle font = QPDFObjectHandle::newDictionary();
            font.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
            font.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type1"));
            font.replaceKey("/BaseFont", QPDFObjectHandle::newName("/Helvetica"));
            font.replaceKey("/Encoding", QPDFObjectHandle::newName("/WinAnsiEncoding"));
            fonts.replaceKey(formFontName, pdf.makeIndirectObject(font));
        }
        return form;
    }
};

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
    widget.replaceKey("/DA", QPDFObjectHandle::newString(defaultAppearance(field.fontSize)));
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
    d->addedFields.push_back(widget);
    return true;
}

std::optional<QByteArray> PdfFormEditor::save(QString *error)
{
    try {
        if (!d->addedFields.empty()) {
            // The helper reads the form's fields when it is made, so it is made only now that
            // every field is in place.
            QPDFAcroFormDocumentHelper form(d->pdf);
            for (QPDFObjectHandle &fieldObject : d->addedFields) {
                QPDFFormFieldObjectHelper field(fieldObject);
                std::string encoded;
                // A value the font's encoding cannot hold is left to the viewer, which draws it
                // with a font of its own because /NeedAppearances stays true.
                if (!QUtil::utf8_to_win_ansi(field.getValueAsString(), encoded))
                    continue;
                QPDFAnnotationObjectHelper annotation(fieldObject);
                field.generateAppearance(annotation);
            }
            form.setNeedAppearances(true);
        }
        QPDFWriter writer(d->pdf);
        writer.setOutputMemory();
        writer.write();
        std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    } catch (const std::exception &exception) {
        if (error)
            *error = QString::fromStdString(exception.what());
        return std::nullopt;
    }
}
