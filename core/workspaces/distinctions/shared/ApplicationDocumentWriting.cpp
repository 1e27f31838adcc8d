#include "workspaces/distinctions/shared/ApplicationDocumentWriting.h"

#include <exception>

#include "platform/BusyIndicator.h"
#include "platform/WorkerThread.h"

namespace ApplicationDocumentWriting {

std::optional<QString> besideTheWindows(BusyIndicator *busy, const QString &label, const char *threadName,
                                        const std::function<void()> &write)
{
    std::exception_ptr failure;
    const auto work = [&write, &failure] {
        try {
            write();
        } catch (...) {
            failure = std::current_exception();
        }
    };
    try {
        const BusyIndicator::Scope span(busy, label);
        // A wait cancelled as the application ends returns once the work has ended all the same:
        // the document has then been written, or has failed, as it would have.
        BusyIndicator::runBeside(threadName, work);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        return failureDescription(failure);
    return std::nullopt;
}

} // namespace ApplicationDocumentWriting
