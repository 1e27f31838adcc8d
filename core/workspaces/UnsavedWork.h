#pragma once

// Edit sessions whose changes are not stored yet, and the one way such a session ends.
//
// Every open session that can hold such changes (a salon's form, a draft, an entry sheet, image
// notes, an award editor, an import review with decisions) registers with the application's one
// UnsavedWorkRegistry for as long as it is open. Whatever ends sessions with unsaved changes asks
// the registry to settle them first, and the registry asks the user once about all of them:
// "Save", "Don't Save" or "Cancel". The application ending (Quit, closing the main window, the
// desktop session ending) settles every session; a section left for another, a review window
// closed and a new database started settle the sessions that end with them.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "platform/AlertPresenter.h"

class UnsavedWork
{
public:
    virtual ~UnsavedWork() = default;

    // True while the session holds changes that are not stored.
    virtual bool hasUnsavedChanges() const = 0;
    // What the changes belong to, as the alert names it after "the changes to": "the salon
    // “Harbour Salon”", "the notes of the image “Dawn”".
    virtual QString unsavedChangesSubject() const = 0;
    // Stores the changes. True when they are stored; false when they are not, after the session
    // has shown the user why in an alert (through these alerts, or the failure alert its own save
    // shows); its changes are then kept as they were.
    virtual bool saveUnsavedChanges(AlertPresenter &alerts) = 0;
    // Drops the changes; the session then holds none.
    virtual void discardUnsavedChanges() = 0;
};

// What ends the sessions being settled; the alert's question names it.
enum class UnsavedWorkEnding {
    // The application ends.
    quitting,
    // The sessions close while the application goes on: their section is left, their window
    // closed, or their records are replaced by a new database.
    closing,
};

class UnsavedWorkRegistry : public QObject
{
    Q_OBJECT

public:
    // Keeps a session registered for its own lifetime. A registration without a registry does
    // nothing, and one that outlives its registry only lets go of it.
    class Registration
    {
    public:
        Registration() = default;
        Registration(UnsavedWorkRegistry *registry, UnsavedWork &work);
        ~Registration();
        Registration(Registration &&other) noexcept;
        Registration &operator=(Registration &&other) noexcept;
        Registration(const Registration &) = delete;
        Registration &operator=(const Registration &) = delete;

        // Settles the registered session before it closes on its own (its window closed or
        // escaped) as settle() does with UnsavedWorkEnding::closing: true when it may close.
        // Without a registry nothing is asked and it may close.
        bool settleBeforeClosing(AlertPresenter &alerts) const;

    private:
        void release();

        QPointer<UnsavedWorkRegistry> m_registry;
        UnsavedWork *m_work = nullptr;
    };

    explicit UnsavedWorkRegistry(QObject *parent = nullptr);

    // The registered sessions, oldest first.
    const QList<UnsavedWork *> &sessions() const { return m_sessions; }
    // The registered sessions holding unsaved changes, oldest first.
    QList<UnsavedWork *> unsavedSessions() const;
    bool hasUnsavedChanges() const { return !unsavedSessions().isEmpty(); }

    // Settles the unsaved changes of the given sessions before they end; the caller goes on with
    // what ends them only on true. Sessions that are not registered here, or hold nothing unsaved,
    // are left alone. Without unsaved changes it asks nothing and returns true. Otherwise it shows
    // one alert naming them (settleAlert) and:
    // - "Save" saves the sessions oldest first and returns true when all are stored; at the first
    //   that cannot be stored (it shows why) it stops and returns false, the sessions saved so far
    //   stay saved and the others keep their changes;
    // - "Don't Save" discards every one of them and returns true;
    // - "Cancel", or the alert closed without a choice, changes nothing and returns false.
    // A call made while the alert of an earlier one is up returns false at once.
    bool settle(AlertPresenter &alerts, const QList<UnsavedWork *> &ending, UnsavedWorkEnding how);
    // Settles every registered session before the application ends.
    bool settleBeforeQuitting(AlertPresenter &alerts);

    // The alert for the subjects of the unsaved changes, in order: buttons "Save" (the default),
    // "Don't Save" and "Cancel". Only the application's end is named in the question: a closing
    // session asks without saying the application ends.
    static AlertRequest settleAlert(const QStringList &subjects, UnsavedWorkEnding how);
    static AlertRequest quitAlert(const QStringList &subjects)
    {
        return settleAlert(subjects, UnsavedWorkEnding::quitting);
    }

private:
    void add(UnsavedWork *work);
    void remove(UnsavedWork *work);

    QList<UnsavedWork *> m_sessions;
    bool m_settling = false;
};
