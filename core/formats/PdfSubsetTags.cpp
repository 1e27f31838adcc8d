#include "formats/PdfSubsetTags.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <QByteArray>
#include <QCryptographicHash>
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

} // namespace

bool tagFromContent(QPDF &document)
{
    bool changed = false;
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
        const std::string tagged = "/" + tag + "+" + untagged;
        if (tagged != name) {
            object.replaceKey("/FontName", QPDFObjectHandle::newName(tagged));
            changed = true;
        }
    }
    return changed;
}

} // namespace PdfSubsetTags
