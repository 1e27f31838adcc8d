// AddressSanitizer's defaults for every fuzz target; ASAN_OPTIONS overrides them.
//
// A fuzz target runs millions of short inputs in one process, and with the defaults its memory
// climbs for as long as it runs (a CSV campaign reached 1.29 GB), though nothing leaks: freed
// memory waits in a quarantine of 256 MB, and every allocation's call stack is kept for good, while
// the fast unwinder, walking frame pointers through the Qt libraries that are built without them,
// finds a different "stack" time and again. A quarantine of 32 MB still holds what an input frees
// far beyond the input's end, and one frame per allocation keeps the stacks few. A crash is still
// reported with its whole stack; to see whole allocation stacks too, reproduce it with
// ASAN_OPTIONS=malloc_context_size=30.

extern "C" const char *__asan_default_options()
{
    return "quarantine_size_mb=32:malloc_context_size=1";
}
