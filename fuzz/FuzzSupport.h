#pragma once

// What the fuzz targets share: the parts of a sound workbook. The packages made of them for each
// input are stored without compression (ZipTestSupport::storedArchive), so that an input costs the
// reading it exercises and not the setting up of a compressor.

#include <QByteArray>
#include <QList>

#include "support/ZipTestSupport.h"

namespace FuzzSupport {

// The parts of a workbook of one worksheet, "Results", with a shared-string table: the package's
// relationships, the workbook, its relationships, the table and the worksheet, in this order.
inline QList<ZipTestSupport::StoredEntry> workbookParts(const QByteArray &sharedStrings, const QByteArray &worksheet)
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

} // namespace FuzzSupport
