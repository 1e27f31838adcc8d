#include "formats/PdfSubsetTags.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <QByteArray>
#include <QCryptographicHash>
#include <map>
#include <optional>
#include <string>

namespace PdfSubsetTags {

namespace {

const int tagLength = 6;

bool hasSubsetTag(const std::string &name)
{
    // A name object's text starts with its "/".
    if (name.size() < size_t(tagLength) + 2 || name[size_t(tagLength) + 1] != '+')
        return false;
    for (int i = 1; i <= tagLength; ++i) {
        if (name[size_t(i)] < 'A' || name[size_t(i)] > 'Z')
            return false;
    }
    return true;
}

// The embedded program of the font the descriptor describes, as stored; empty without one.
QByteArray program(QPDFObjectHandle descriptor)
{
    for (const char *key : {"/FontFile2", "/FontFile3", "/FontFile"}) {
        QPDFObjectHandle file = descriptor.getKey(key);
        if (file.isStream()) {
            const std::shared_ptr<Buffer> data = file.getRawStreamData();
            return QByteArray(reinterpret_cast<const char *>(data->getBuffer()), qsizetype(data->getSize()));
        }
    }
    return {};
}

// The name with the tag in place of any it has.
std::string withTag(const std::string &name, const std::string &tag)
{
    return "/" + tag + "+" + (hasSubsetTag(name) ? name.substr(size_t(tagLength) + 2) : name.substr(1));
}

// Gives the font's /BaseFont the tag, where it has a name.
bool tagBaseFont(QPDFObjectHandle font, const std::string &tag)
{
    if (!font.isDictionary() || !font.getKey("/BaseFont").isName())
        return false;
    const std::string name = font.getKey("/BaseFont").getName();
    const std::string tagged = withTag(name, tag);
    if (tagged == name)
        return false;
    font.replaceKey("/BaseFont", QPDFObjectHandle::newName(tagged));
    return true;
}

} // namespace

bool tagFromContent(QPDF &document)
{
    bool changed = false;
    // The tag of each subset's descriptor.
    std::map<QPDFObjGen, std::string> tags;
    for (QPDFObjectHandle object : document.getAllObjects()) {
        if (!object.isDictionary() || !object.getKey("/Type").isNameAndEquals("/FontDescriptor") ||
            !object.getKey("/FontName").isName())
            continue;
        const std::string name = object.getKey("/FontName").getName();
        if (!hasSubsetTag(name))
            continue;
        const std::string untagged = name.substr(size_t(tagLength) + 2);
        QCryptographicHash digest(QCryptographicHash::Sha256);
        digest.addData(QByteArrayView(untagged.data(), qsizetype(untagged.size())));
        digest.addData(program(object));
        const QByteArray bytes = digest.result();
        std::string tag;
        for (int i = 0; i < tagLength; ++i)
            tag += char('A' + quint8(bytes[i]) % 26);
        tags[object.getObjGen()] = tag;
        const std::string tagged = withTag(name, tag);
        if (tagged != name) {
            object.replaceKey("/FontName", QPDFObjectHandle::newName(tagged));
            changed = true;
        }
    }
    // The fonts of the subsets take the same tag in their names: a simple or descendant font that
    // the descriptor describes, and the composite font of a descendant.
    const auto tagOf = [&](QPDFObjectHandle font) -> std::optional<std::string> {
        if (!font.isDictionary())
            return std::nullopt;
        const auto found = tags.find(font.getKey("/FontDescriptor").getObjGen());
        if (found == tags.end())
            return std::nullopt;
        return found->second;
    };
    for (QPDFObjectHandle object : document.getAllObjects()) {
        if (!object.isDictionary() || !object.getKey("/Type").isNameAndEquals("/Font"))
            continue;
        std::optional<std::string> tag = tagOf(object);
        QPDFObjectHandle descendants = object.getKey("/DescendantFonts");
        if (!tag && descendants.isArray() && descendants.getArrayNItems() == 1)
            tag = tagOf(descendants.getArrayItem(0));
        if (tag && tagBaseFont(object, *tag))
            changed = true;
    }
    return changed;
}

} // namespace PdfSubsetTags
