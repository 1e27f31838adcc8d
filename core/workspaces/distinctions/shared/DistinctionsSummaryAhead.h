#pragma once

// The Distinctions section's summary, made before the section is first shown: the application
// asks for it once the start has read every record and the window waits for input. Running every
// federation's engine over all entries is most of the time the section takes to appear; made
// ahead, the section's first showing takes this summary instead.
//
// The summary is given only while it is the one the section would make then: of the same images
// and the same summary input (every member of DistinctionsSummaryInput compared), with no save or
// rollback since it was made, and with no change pending then or now. Otherwise the section makes
// its own. It is given once and let go of either way.
//
// Runs on the main thread, as the records do.

#include <QList>
#include <QObject>
#include <optional>

#include "workspaces/distinctions/shared/DistinctionsSummary.h"

class ImageModel;
class ModelContainer;
class UserDefaults;

class DistinctionsSummaryAhead : public QObject
{
    Q_OBJECT

public:
    // Over the store's main context (nothing is made without a store) and the stored FIAP settings
    // (their fallbacks without defaults).
    DistinctionsSummaryAhead(ModelContainer *container, const UserDefaults *defaults,
                             QObject *parent = nullptr);

    // What the summary is made of, read now: every image, salon and entry in the store's order
    // (none without a store) and the FIAP settings as stored.
    struct Records {
        QList<ImageModel *> images;
        DistinctionsSummaryInput input;

        friend bool operator==(const Records &, const Records &) = default;
    };
    static Records currentRecords(ModelContainer *container, const UserDefaults *defaults);

    // Makes the summary of the records as they are now; nothing while a change is pending.
    void prepare();
    // The summary made ahead, while it is held (for tests).
    const DistinctionsSummary *prepared() const { return m_prepared ? &m_prepared->summary : nullptr; }
    // The summary made ahead when it was made of `records` and nothing changed since; it is let go
    // of either way.
    std::optional<DistinctionsSummary> take(const Records &records);
    void discard() { m_prepared.reset(); }

private:
    struct Prepared {
        Records records;
        DistinctionsSummary summary;
    };

    bool hasPendingChanges() const;

    ModelContainer *m_container;
    const UserDefaults *m_defaults;
    std::optional<Prepared> m_prepared;
};
