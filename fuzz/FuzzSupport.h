#pragma once

// What the fuzz targets share: the parts of a sound workbook, and packages made for each input
// without compression, so that an input costs the reading it exercises and not the setting up of a
// compressor.

#include <QByteArray>
#include <QList>
#include <zip.h>

#include "formats/ZipArchive.h"

namespace FuzzSupport {

// The parts of a workbook of one worksheet, "Results", with a shared-string table: the package's
// relationships, the workbook, its relationships, the table and the worksheet, in this order.
inline QList<ZipEntryData> workbookParts(const QByteArray &sharedStrings, const QByteArray &worksheet)
{
    static const QByteArray packageRels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    static const QByteArray workbook =
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
        "<sheet name=\"Results\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    static const QByteArray workbookRels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
        "Target=\"sharedStrings.xml\"/></Relationships>";
    return {{QStringLiteral("_rels/.rels"), packageRels},
            {QStringLiteral("xl/workbook.xml"), workbook},
            {QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRels},
            {QStringLiteral("xl/sharedStrings.xml"), sharedStrings},
            {QStringLiteral("xl/worksheets/sheet1.xml"), worksheet}};
}

// A ZIP archive of the entries, in order, each stored as it is.
inline QByteArray storedArchive(const QList<ZipEntryData> &entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *output = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (!output)
        return {};
    zip_source_keep(output);
    zip_t *archive = zip_open_from_source(output, ZIP_TRUNCATE, nullptr);
    if (!archive) {
        zip_source_free(output);
        return {};
    }
    for (const ZipEntryData &entry : entries) {
        zip_source_t *data = zip_source_buffer(archive, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        const zip_int64_t index = zip_file_add(archive, entry.path.toUtf8().constData(), data, ZIP_FL_OVERWRITE);
        if (index < 0)
            zip_source_free(data);
        else
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(output);
        return {};
    }
    QByteArray bytes;
    zip_stat_t stat;
    if (zip_source_open(output) == 0) {
        if (zip_source_stat(output, &stat) == 0) {
            bytes.resize(qsizetype(stat.size));
            if (zip_source_read(output, bytes.data(), stat.size) != zip_int64_t(stat.size))
                bytes.clear();
        }
        zip_source_close(output);
    }
    zip_source_free(output);
    return bytes;
}

} // namespace FuzzSupport
