#pragma once

#include <QString>

// Holds a file open across its removal and lets go of it on a thread of its own. The system frees
// a removed file's pages and disk blocks when the last reference to it goes, and for a file of
// hundreds of megabytes that takes a noticeable while: whoever removes such a file need not wait
// for it. Create it before removing the file, and destroy it once nothing else refers to the file
// (no other descriptor, no mapping), so that the reference it lets go of is the last one.
class DeferredRelease
{
public:
    // Opens the file for reading; when it cannot be opened nothing is held.
    explicit DeferredRelease(const QString &path);
    // Hands the reference to the releasing thread, which ends once it has let go of every reference
    // handed over (the program's end waits for it); without a thread to spare, lets go of it here.
    ~DeferredRelease();
    DeferredRelease(const DeferredRelease &) = delete;
    DeferredRelease &operator=(const DeferredRelease &) = delete;

    // Waits until every reference handed over so far has been let go of.
    static void waitForReleases();

private:
    int m_descriptor = -1;
};
