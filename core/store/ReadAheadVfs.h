#pragma once

// A SQLite file layer for connections that only read a whole store file from start to end (its
// integrity checks). SQLite reads one page per system call; a check walks every page, most of
// them close to the page read before (the chains of pages that hold the photographs), and on a
// large store the calls cost more than the reading. This layer passes everything to SQLite's own
// file layer, except that the database file is read in blocks of 256 KB, the last few of them
// kept, and each page served from its block. Where blocks serve little (pages read here and
// there), reads go to the file one page at a time, as before.
//
// The blocks hold bytes read inside one read transaction; they are dropped whenever the
// connection ends one, so that a later transaction reads what other connections have written
// since.

struct sqlite3_vfs;

namespace ReadAheadVfs {

// The layer's name, for sqlite3_open_v2; registered (not as the default) on first use.
const char *name();

// The file is read in aligned blocks of this size, the last `blockCount` of them kept.
constexpr int blockSize = 256 * 1024;
constexpr int blockCount = 8;

} // namespace ReadAheadVfs
