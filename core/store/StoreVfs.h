#pragma once

// The SQLite file layer of every store connection. It passes everything to SQLite's own file
// layer, with two changes to how the database file itself is read and written.
//
// Read-only connections read whole files (the integrity checks). SQLite reads one page per system
// call; a check walks every page, most of them close to the page read before (the chains of pages
// that hold the photographs), and on a large store the calls cost more than the reading. Those
// connections read the file in blocks of 256 KB, keep the last few, and serve each page from its
// block. Where blocks serve little (pages read here and there), reads go to the file one page at a
// time, as before. The blocks hold bytes read inside one read transaction; they are dropped
// whenever the connection ends one, so that a later transaction reads what others have written.
// Such a connection that asks for pages in place (PRAGMA mmap_size) is lent them straight from the
// blocks, without a copy; the file itself is never mapped, so a failing disk gives an error rather
// than a crash. A block stays as it is while SQLite holds a page of it.
//
// A connection that writes a whole file anew (a restore) can have the layer combine its writes:
// SQLite writes one page per system call, and the system keeps pages written one by one as small
// pieces, slow both to take and to put on the disk. Pages written one after another into the file
// are gathered into one write of up to 64 KB (SQLite's own layer takes less than 128 KB in one
// write). The rollback journal of each transaction it begins while combining is gathered the same
// way: a restore over a full store keeps every page it reuses there, in three writes a page. The
// pages such a connection reads (those it keeps in the journal, the chains of those it frees) are
// read in blocks as a read-only connection's are; a write drops the blocks it touches. What
// is gathered reaches the file, in the order
// SQLite wrote it, before anything that could see the difference: a read of those bytes, a
// question about the file's size, a truncation, a sync, any file control (SQLite sends one before
// it commits), an unlock and the file's closing. The file's bytes are therefore always those
// SQLite wrote; only a failed write may be reported by the call that sends it on.

struct sqlite3;

namespace StoreVfs {

// The layer's name, for sqlite3_open_v2; registered (not as the default) on first use.
const char *name();

// A read-only connection reads in aligned blocks of this size, and keeps the last `blockCount`.
constexpr int blockSize = 256 * 1024;
constexpr int blockCount = 8;

// Writes are gathered up to this many bytes.
constexpr int combinedWriteSize = 64 * 1024;

// Turns the combining of writes to the main database file of a connection opened through the
// layer on or off (turning it off sends on what is gathered), and with it that of the rollback
// journals its transactions open from then on. False when the connection's file is not the
// layer's, or what was gathered could not be written.
bool combineWrites(sqlite3 *connection, bool on);

} // namespace StoreVfs
