#pragma once

// The Distinctions section's summary, made before the section is shown: the application asks for
// it once the start has read every record and the window waits for input, and again a moment
// after every save or rollback (and every change of the FIAP settings) while the section is not
// shown. Running every federation's engine over all entries is most of the time the section takes
// to appear; made ahead, the section's next showing takes this summary instead.
//
// The summary is made beside the window: the records' values are copied on the records' thread a
// slice at a time, between turns of its event loop, and the engines run over records made of those
// copies on a thread of their own (`summary-ahead`). The summary comes back naming the records
// themselves, not the copies.
//
// The summary is given only while it is the one the section would make then: of the same images
// and the same summary input (every member of DistinctionsSummaryInput compared), with no save or
// rollback since its copy began, and with no change pending then or now. Otherwise the section
// makes its own. It is given once and let go of either way.

#include <QList>
#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>

#include "workspaces/distinctions/shared/DistinctionsSummary.h"

class ImageModel;
class ModelContainer;
class UserDefaults;
class WorkerThread;

class DistinctionsSummaryAhead : public QObject
{
    Q_OBJECT

public:
    // Over the store's main context (nothing is made without a store) and the stored FIAP settings
    // (their fallbacks without defaults).
    DistinctionsSummaryAhead(ModelContainer *container, const UserDefaults *defaults,
                             QObject *parent = nullptr);
    // Waits for the engines if they are running.
    ~DistinctionsSummaryAhead() override;

    // What the summary is made of, read now: every image, salon and entry in the store's order
    // (none without a store) and the FIAP settings as stored.
    struct Records {
        QList<ImageModel *> images;
        DistinctionsSummaryInput input;

        friend bool operator==(const Records &, const Records &) = default;
    };
    static Records currentRecords(ModelContainer *container, const UserDefaults *defaults);

    // Starts making the summary of the records as they are now, letting go of the one held and of
    // one under way; nothing is made while a change is pending. The summary is held once it is
    // back (summaryPrepared), unless a change came meanwhile.
    void prepare();
    // Whether a summary is being made.
    bool isPreparing() const { return m_copy != nullptr || m_engines != nullptr; }
    // The summary made ahead, while it is held.
    const DistinctionsSummary *prepared() const { return m_prepared ? &m_prepared->summary : nullptr; }
    // The summary made ahead when it was made of `records` and nothing changed since; it is let go
    // of either way.
    std::optional<DistinctionsSummary> take(const Records &records);
    // Lets go of the summary held and of the one under way.
    void discard();

    // Whether a summary is made again a moment after each save or rollback and each change of the
    // FIAP settings (off at first): on while the section that takes it is not shown.
    void setPreparesAfterChanges(bool prepares);
    bool preparesAfterChanges() const { return m_preparesAfterChanges; }

Q_SIGNALS:
    // A summary made ahead is now held.
    void summaryPrepared();

private:
    struct Prepared {
        Records records;
        DistinctionsSummary summary;
    };
    struct Copy;

    bool hasPendingChanges() const;
    void copyNextSlice();
    void runEngines();
    void enginesEnded(quint64 generation, std::shared_ptr<std::optional<DistinctionsSummary>> made);
    void changed();

    ModelContainer *m_container;
    const UserDefaults *m_defaults;
    std::optional<Prepared> m_prepared;
    // Each preparation's number; a result of an earlier one is dropped.
    quint64 m_generation = 0;
    // The values copied so far, while the copy goes on.
    std::unique_ptr<Copy> m_copy;
    // The records the engines are running over, and their thread.
    std::optional<Records> m_running;
    std::unique_ptr<WorkerThread> m_engines;
    // A preparation asked for while the engines ran for an earlier one.
    bool m_prepareWhenEnded = false;
    bool m_preparesAfterChanges = false;
    QTimer m_afterChanges;
};
