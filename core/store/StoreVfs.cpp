#include "store/StoreVfs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <sqlite3.h>
#include <vector>

namespace {

using StoreVfs::blockCount;
using StoreVfs::blockSize;
using StoreVfs::combinedWriteSize;

// A file control of our own (SQLite leaves the codes from 1000 up to file layers) that turns the
// combining of writes on or off; its argument points at an int.
constexpr int combineWritesControl = 4150601;

// A check reads the pages of a chain in file order, but the chains of one b-tree page from its
// last cell to its first: the pages read lie close together without being read in file order.
// Whole aligned blocks are read and the last few kept, so that each block of such a run is read
// once. Where the blocks read serve little (pages read here and there), reads go straight to the
// file for a while before blocks are tried again.
//
// The state of one open file: its read-ahead blocks and, while they are combined, its gathered
// writes.
struct FileState {
    // Only the database file itself is read ahead, by read-only connections and while a
    // connection combines its writes; journals and logs go straight through.
    bool isDatabase = false;
    bool readOnly = false;
    bool readsAhead = false;
    // Left uninitialised: every byte served is first read into it, and a small file touches only
    // the pages it fills (zeroing all of it would fault in its 2 MB at every opening).
    std::unique_ptr<char[]> blocks;
    // The file offset of each block held (-1 when none), its size and when it was last used.
    sqlite3_int64 blockStart[blockCount];
    int blockFilled[blockCount] = {};
    std::uint64_t blockUsed[blockCount] = {};
    // Pages of each block that SQLite holds by pointer (see fetch): such a block is not refilled.
    int blockPins[blockCount] = {};
    std::uint64_t clock = 0;
    // How far SQLite may use pages in place, as it asked (SQLITE_FCNTL_MMAP_SIZE); none until then.
    sqlite3_int64 fetchLimit = 0;
    // Bytes filled into blocks and bytes served from them over the current stretch of fills,
    // and how many more reads bypass the blocks.
    std::int64_t filledBytes = 0;
    std::int64_t servedBytes = 0;
    int fills = 0;
    int bypassing = 0;

    // A database file's rollback journal that gathers its writes, and that journal's database:
    // what the journal gathered reaches it before any write reaches the database file, so that
    // the file never holds a page whose earlier bytes the journal on disk lacks.
    sqlite3_file *journal = nullptr;
    FileState *database = nullptr;

    // Writes gathered while combining: `gathered` bytes that belong at `gatheredStart`.
    bool combinesWrites = false;
    std::vector<char> writes;
    sqlite3_int64 gatheredStart = 0;
    int gathered = 0;

    FileState() { drop(); }

    void drop() { std::fill(std::begin(blockStart), std::end(blockStart), -1); }
    // Drops the blocks that hold any of `amount` bytes at `offset`.
    void dropBlocksOf(sqlite3_int64 offset, int amount)
    {
        for (sqlite3_int64 &start : blockStart) {
            if (start >= 0 && start < offset + amount && offset < start + blockSize)
                start = -1;
        }
    }
};

// Our file object, followed in the same allocation by the file object of SQLite's own layer.
struct StoreFile {
    sqlite3_file base;
    sqlite3_file *real;
    FileState *state;
    // The name SQLite opened a database file with; null for other files.
    const char *databaseName;
};

sqlite3_vfs *realVfs = nullptr;

// The database files that combine their writes now, by the name SQLite opened them with: the
// rollback journal a transaction of theirs opens combines its writes too.
std::mutex combiningMutex;
std::vector<std::pair<const char *, sqlite3_file *>> combiningDatabases;

void setCombining(const char *databaseName, sqlite3_file *database)
{
    const std::lock_guard lock(combiningMutex);
    std::erase_if(combiningDatabases, [databaseName](const auto &entry) { return entry.first == databaseName; });
    if (database)
        combiningDatabases.emplace_back(databaseName, database);
}

sqlite3_file *combiningDatabase(const char *databaseName)
{
    const std::lock_guard lock(combiningMutex);
    for (const auto &[name, database] : combiningDatabases) {
        if (name == databaseName)
            return database;
    }
    return nullptr;
}

StoreFile *ours(sqlite3_file *file)
{
    return reinterpret_cast<StoreFile *>(file);
}

sqlite3_file *real(sqlite3_file *file)
{
    return ours(file)->real;
}

const sqlite3_io_methods &realMethods(sqlite3_file *file)
{
    return *real(file)->pMethods;
}

// Sends what was gathered on to the file. Bytes that could not be written stay gathered: some
// calls that send them ignore the outcome (SQLite's file control hints), and the next call that
// needs them written tries again and reports the failure.
int sendGathered(sqlite3_file *file);

// Writes bytes to the file itself, after what its journal gathered.
int writeThrough(sqlite3_file *file, const void *bytes, int amount, sqlite3_int64 offset)
{
    if (sqlite3_file *journal = ours(file)->state->journal) {
        if (const int sent = sendGathered(journal); sent != SQLITE_OK)
            return sent;
    }
    return realMethods(file).xWrite(real(file), bytes, amount, offset);
}

int sendGathered(sqlite3_file *file)
{
    FileState &state = *ours(file)->state;
    if (state.gathered == 0)
        return SQLITE_OK;
    const int written = writeThrough(file, state.writes.data(), state.gathered, state.gatheredStart);
    if (written == SQLITE_OK)
        state.gathered = 0;
    return written;
}

int closeFile(sqlite3_file *file)
{
    StoreFile *handle = ours(file);
    const int sent = handle->state ? sendGathered(file) : SQLITE_OK;
    if (handle->databaseName)
        setCombining(handle->databaseName, nullptr);
    if (FileState *state = handle->state) {
        if (state->database)
            state->database->journal = nullptr;
        if (state->journal)
            ours(state->journal)->state->database = nullptr;
    }
    int result = handle->real->pMethods ? handle->real->pMethods->xClose(handle->real) : SQLITE_OK;
    if (result == SQLITE_OK)
        result = sent;
    delete handle->state;
    handle->state = nullptr;
    return result;
}

// Fills `slot` with the block at `start`: false when the file is shorter than `needed` bytes
// from there, or the read failed.
bool fillBlock(sqlite3_file *file, FileState &state, int slot, sqlite3_int64 start, sqlite3_int64 needed)
{
    sqlite3_int64 size = 0;
    if (realMethods(file).xFileSize(real(file), &size) != SQLITE_OK)
        return false;
    const int fill = int(std::min<sqlite3_int64>(blockSize, size - start));
    if (fill < needed)
        return false;
    // Bytes still gathered for the block's stretch are written before it is read.
    if (state.gathered > 0 && state.gatheredStart < start + fill && start < state.gatheredStart + state.gathered
        && sendGathered(file) != SQLITE_OK)
        return false;
    if (!state.blocks)
        state.blocks = std::make_unique_for_overwrite<char[]>(std::size_t(blockSize) * blockCount);
    state.blockStart[slot] = -1;
    char *target = state.blocks.get() + std::size_t(slot) * blockSize;
    // A short read means the file changed size under the read (another program).
    if (realMethods(file).xRead(real(file), target, fill, start) != SQLITE_OK)
        return false;
    state.blockStart[slot] = start;
    state.blockFilled[slot] = fill;
    state.filledBytes += fill;
    return true;
}

// The block to fill: the one used longest ago among those SQLite holds no page of, or -1.
int refillableSlot(const FileState &state)
{
    int slot = -1;
    for (int index = 0; index < blockCount; ++index) {
        if (state.blockPins[index] == 0 && (slot < 0 || state.blockUsed[index] < state.blockUsed[slot]))
            slot = index;
    }
    return slot;
}

// The slot holding `amount` bytes at `offset`, filled when it is worth it; -1 when the bytes are
// to be read straight from the file (where a failure to read them is also reported).
int blockFor(sqlite3_file *file, FileState &state, sqlite3_int64 offset, int amount)
{
    const sqlite3_int64 start = offset - offset % blockSize;
    for (int index = 0; index < blockCount; ++index) {
        if (state.blockStart[index] == start && offset + amount <= start + state.blockFilled[index])
            return index;
    }
    if (state.bypassing > 0) {
        --state.bypassing;
        return -1;
    }
    // Over each stretch of fills, blocks that served less than a quarter of what they cost are
    // not worth reading for a while.
    if (++state.fills > 4 * blockCount) {
        const bool useful = state.servedBytes * 4 >= state.filledBytes;
        state.fills = 0;
        state.filledBytes = state.servedBytes = 0;
        if (!useful) {
            state.bypassing = 64 * blockCount;
            return -1;
        }
    }
    const int slot = refillableSlot(state);
    if (slot < 0 || !fillBlock(file, state, slot, start, offset - start + amount))
        return -1;
    return slot;
}

int readFile(sqlite3_file *file, void *out, int amount, sqlite3_int64 offset)
{
    FileState &state = *ours(file)->state;
    // Bytes still gathered are written before they are read.
    if (state.gathered > 0 && offset < state.gatheredStart + state.gathered &&
        offset + amount > state.gatheredStart) {
        if (const int sent = sendGathered(file); sent != SQLITE_OK)
            return sent;
    }
    const sqlite3_int64 start = offset - offset % blockSize;
    // Reads across two blocks (none of SQLite's page reads) go straight to the file.
    if (!state.readsAhead || amount <= 0 || offset + amount > start + blockSize)
        return realMethods(file).xRead(real(file), out, amount, offset);

    const int slot = blockFor(file, state, offset, amount);
    if (slot < 0)
        return realMethods(file).xRead(real(file), out, amount, offset);
    state.blockUsed[slot] = ++state.clock;
    state.servedBytes += amount;
    std::memcpy(out, state.blocks.get() + std::size_t(slot) * blockSize + (offset - start),
                std::size_t(amount));
    return SQLITE_OK;
}

int writeFile(sqlite3_file *file, const void *bytes, int amount, sqlite3_int64 offset)
{
    FileState &state = *ours(file)->state;
    state.dropBlocksOf(offset, amount);
    if (!state.combinesWrites)
        return writeThrough(file, bytes, amount, offset);
    // A write that carries on from the gathered ones joins them while there is room; any other
    // first sends them on, so that the file receives every byte in the order it was written.
    if (state.gathered > 0 && offset == state.gatheredStart + state.gathered &&
        amount <= combinedWriteSize - state.gathered) {
        std::memcpy(state.writes.data() + state.gathered, bytes, std::size_t(amount));
        state.gathered += amount;
        return SQLITE_OK;
    }
    if (const int sent = sendGathered(file); sent != SQLITE_OK)
        return sent;
    if (amount >= combinedWriteSize)
        return writeThrough(file, bytes, amount, offset);
    std::memcpy(state.writes.data(), bytes, std::size_t(amount));
    state.gatheredStart = offset;
    state.gathered = amount;
    return SQLITE_OK;
}

int truncateFile(sqlite3_file *file, sqlite3_int64 size)
{
    FileState &state = *ours(file)->state;
    state.drop();
    if (state.journal) {
        if (const int sent = sendGathered(state.journal); sent != SQLITE_OK)
            return sent;
    }
    if (const int sent = sendGathered(file); sent != SQLITE_OK)
        return sent;
    return realMethods(file).xTruncate(real(file), size);
}

int syncFile(sqlite3_file *file, int flags)
{
    if (const int sent = sendGathered(file); sent != SQLITE_OK)
        return sent;
    return realMethods(file).xSync(real(file), flags);
}

int fileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    if (const int sent = sendGathered(file); sent != SQLITE_OK)
        return sent;
    return realMethods(file).xFileSize(real(file), size);
}

int lockFile(sqlite3_file *file, int level)
{
    return realMethods(file).xLock(real(file), level);
}

int unlockFile(sqlite3_file *file, int level)
{
    // Without its lock the connection may next read a file that others have written; others may
    // read what it wrote.
    if (level == SQLITE_LOCK_NONE)
        ours(file)->state->drop();
    const int sent = sendGathered(file);
    const int unlocked = realMethods(file).xUnlock(real(file), level);
    return sent != SQLITE_OK ? sent : unlocked;
}

int checkReservedLock(sqlite3_file *file, int *reserved)
{
    return realMethods(file).xCheckReservedLock(real(file), reserved);
}

int startCombining(FileState &state)
{
    try {
        state.writes.resize(std::size_t(combinedWriteSize));
    } catch (const std::bad_alloc &) {
        return SQLITE_NOMEM;
    }
    state.combinesWrites = true;
    return SQLITE_OK;
}

int fileControl(sqlite3_file *file, int operation, void *argument)
{
    FileState &state = *ours(file)->state;
    if (operation == combineWritesControl) {
        // It is turned on for a database file, and through it for the rollback journals its
        // transactions open from then on; the buffer is kept only while the file gathers, and
        // until what it holds is written.
        if (*static_cast<int *>(argument) != 0) {
            if (!state.isDatabase)
                return SQLITE_NOTFOUND;
            if (const int started = startCombining(state); started != SQLITE_OK)
                return started;
            setCombining(ours(file)->databaseName, file);
            // While it writes the file anew, the connection reads the pages it replaces (into
            // the journal) and the chains of those it frees, one after another: in blocks.
            state.readsAhead = true;
            return SQLITE_OK;
        }
        setCombining(ours(file)->databaseName, nullptr);
        if (const int sent = sendGathered(file); sent != SQLITE_OK)
            return sent;
        state.readsAhead = state.readOnly;
        state.drop();
        state.combinesWrites = false;
        std::vector<char>().swap(state.writes);
        return SQLITE_OK;
    }
    // A file read ahead lends its pages from the blocks (see fetch): it is never mapped.
    if (operation == SQLITE_FCNTL_MMAP_SIZE && state.readsAhead) {
        auto *limit = static_cast<sqlite3_int64 *>(argument);
        if (*limit >= 0)
            state.fetchLimit = *limit;
        *limit = state.fetchLimit;
        return SQLITE_OK;
    }
    // SQLite sends a file control before it commits (SQLITE_FCNTL_SYNC, even without syncs):
    // the gathered writes reach the file before the transaction counts as done.
    if (const int sent = sendGathered(file); sent != SQLITE_OK)
        return sent;
    return realMethods(file).xFileControl(real(file), operation, argument);
}

int sectorSize(sqlite3_file *file)
{
    return realMethods(file).xSectorSize(real(file));
}

int deviceCharacteristics(sqlite3_file *file)
{
    return realMethods(file).xDeviceCharacteristics(real(file));
}

int mapSharedMemory(sqlite3_file *file, int region, int size, int extend, void volatile **memory)
{
    if (realMethods(file).iVersion < 2)
        return SQLITE_IOERR_SHMMAP;
    return realMethods(file).xShmMap(real(file), region, size, extend, memory);
}

int lockSharedMemory(sqlite3_file *file, int offset, int count, int flags)
{
    if (realMethods(file).iVersion < 2)
        return SQLITE_IOERR_SHMLOCK;
    if (const int sent = sendGathered(file); sent != SQLITE_OK)
        return sent;
    // In WAL mode a read transaction ends by giving up its lock in the shared memory, while the
    // lock on the file stays: a checkpoint may then change the file.
    if (flags & SQLITE_SHM_UNLOCK)
        ours(file)->state->drop();
    return realMethods(file).xShmLock(real(file), offset, count, flags);
}

void sharedMemoryBarrier(sqlite3_file *file)
{
    if (realMethods(file).iVersion >= 2)
        realMethods(file).xShmBarrier(real(file));
}

int unmapSharedMemory(sqlite3_file *file, int deleteFlag)
{
    if (realMethods(file).iVersion < 2)
        return SQLITE_OK;
    return realMethods(file).xShmUnmap(real(file), deleteFlag);
}

// A file read ahead lends SQLite its pages in place, from the blocks, when SQLite asks for pages
// that way (PRAGMA mmap_size): a check then neither copies each page nor keeps it in its cache.
// The file is never mapped into memory, so a failing disk gives an error, not a crash. A block
// stays as it is while SQLite holds any page of it; when every block is held, SQLite reads the
// page instead.
int fetch(sqlite3_file *file, sqlite3_int64 offset, int amount, void **pages)
{
    *pages = nullptr;
    FileState &state = *ours(file)->state;
    if (!state.readsAhead)
        return realMethods(file).iVersion < 3 ? SQLITE_OK : realMethods(file).xFetch(real(file), offset, amount, pages);
    const sqlite3_int64 start = offset - offset % blockSize;
    if (amount <= 0 || offset + amount > std::min(start + blockSize, state.fetchLimit))
        return SQLITE_OK;
    const int slot = blockFor(file, state, offset, amount);
    if (slot < 0)
        return SQLITE_OK;
    ++state.blockPins[slot];
    state.blockUsed[slot] = ++state.clock;
    state.servedBytes += amount;
    *pages = state.blocks.get() + std::size_t(slot) * blockSize + (offset - start);
    return SQLITE_OK;
}

int unfetch(sqlite3_file *file, sqlite3_int64 offset, void *pages)
{
    FileState &state = *ours(file)->state;
    if (!state.readsAhead)
        return realMethods(file).iVersion < 3 ? SQLITE_OK : realMethods(file).xUnfetch(real(file), offset, pages);
    // Without a page, SQLite lets go of everything lent as a whole (the file may have changed):
    // the blocks are read again.
    if (!pages) {
        state.drop();
        return SQLITE_OK;
    }
    const auto slot = (static_cast<const char *>(pages) - state.blocks.get()) / blockSize;
    if (slot >= 0 && slot < blockCount && state.blockPins[slot] > 0)
        --state.blockPins[slot];
    return SQLITE_OK;
}

const sqlite3_io_methods storeMethods = {
    3,
    closeFile,
    readFile,
    writeFile,
    truncateFile,
    syncFile,
    fileSize,
    lockFile,
    unlockFile,
    checkReservedLock,
    fileControl,
    sectorSize,
    deviceCharacteristics,
    mapSharedMemory,
    lockSharedMemory,
    sharedMemoryBarrier,
    unmapSharedMemory,
    fetch,
    unfetch,
};

int openFile(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    StoreFile *handle = ours(file);
    handle->real = reinterpret_cast<sqlite3_file *>(handle + 1);
    handle->state = nullptr;
    handle->databaseName = nullptr;
    const int opened = realVfs->xOpen(realVfs, name, handle->real, flags, outFlags);
    // SQLite closes a file whose methods are set, even when opening it failed.
    if (!handle->real->pMethods) {
        file->pMethods = nullptr;
        return opened == SQLITE_OK ? SQLITE_CANTOPEN : opened;
    }
    handle->state = new (std::nothrow) FileState;
    if (!handle->state) {
        handle->real->pMethods->xClose(handle->real);
        file->pMethods = nullptr;
        return SQLITE_NOMEM;
    }
    handle->state->isDatabase = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    handle->state->readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
    handle->state->readsAhead = handle->state->isDatabase && handle->state->readOnly;
    if (handle->state->isDatabase)
        handle->databaseName = name;
    // A rollback journal is written from start to end, three writes for each page it keeps (its
    // number, its bytes, their checksum): those of a database that combines its writes are
    // gathered the same way. Without its buffer it writes page by page, which is only slower.
    if ((flags & SQLITE_OPEN_MAIN_JOURNAL) != 0 && name) {
        sqlite3_file *database = combiningDatabase(sqlite3_filename_database(name));
        if (database && startCombining(*handle->state) == SQLITE_OK) {
            handle->state->database = ours(database)->state;
            ours(database)->state->journal = file;
        }
    }
    file->pMethods = &storeMethods;
    return opened;
}

sqlite3_vfs storeVfs;

} // namespace

const char *StoreVfs::name()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        // SQLite keeps statistics of its memory by default, and takes one lock shared by every
        // connection around each allocation and release to keep them. The store's connections
        // work on several threads at once (the opening check, the records and the entries' values
        // are read side by side), which then wait for each other at that lock; nothing here reads
        // those statistics. This can only be set before SQLite starts, which finding the system's
        // file layer below does; where something else has started it already, the setting fails
        // and the statistics stay on.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        realVfs = sqlite3_vfs_find(nullptr);
        storeVfs = *realVfs;
        storeVfs.pNext = nullptr;
        // The real file object follows ours, at a multiple of 8 bytes.
        static_assert(sizeof(StoreFile) % 8 == 0);
        storeVfs.szOsFile = int(sizeof(StoreFile)) + realVfs->szOsFile;
        storeVfs.zName = "velorine-store";
        storeVfs.xOpen = openFile;
        sqlite3_vfs_register(&storeVfs, 0);
    });
    return storeVfs.zName;
}

bool StoreVfs::combineWrites(sqlite3 *connection, bool on)
{
    int argument = on ? 1 : 0;
    return sqlite3_file_control(connection, "main", combineWritesControl, &argument) == SQLITE_OK;
}
