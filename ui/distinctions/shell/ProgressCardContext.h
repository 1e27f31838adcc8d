#pragma once

// What the Distinctions window gives every progress card: all entries, the window's scene storage
// and navigation state, the user defaults, and the closures through which a card asks the window
// to present a review sheet (a card never presents one itself).

#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "workspaces/distinctions/shell/DistinctionsPresentations.h"

class AlertPresenter;
class AppNavigationState;
class BusyIndicator;
class EntryModel;
struct FIAPTargetEvaluation;
class FilePanelPresenter;
class ModelContainer;
class SceneStorage;
class UnsavedWorkRegistry;
class UserDefaults;
class QWidget;

struct ProgressCardContext {
    QList<EntryModel *> entries;
    // The FIAP status and audit of these entries, when they were just worked out for the window's
    // summary: the FIAP card made now shows them rather than working them out again.
    std::shared_ptr<const FIAPTargetEvaluation> fiapEvaluation;
    SceneStorage *scenes = nullptr;
    AppNavigationState *navigation = nullptr;
    const UserDefaults *defaults = nullptr;
    // The same defaults for the cards' editors, which write them.
    UserDefaults *editableDefaults = nullptr;
    // The long-lived services a card's deferred work may use after the card is gone.
    ModelContainer *container = nullptr;
    AlertPresenter *alerts = nullptr;
    FilePanelPresenter *filePanels = nullptr;
    // The busy feedback while a document is written beside the windows.
    BusyIndicator *busy = nullptr;
    // Where an editor's unsaved changes are registered while it is open.
    UnsavedWorkRegistry *unsavedWork = nullptr;
    std::function<void(const FIAPApplicationPreflightPresentation &)> presentFIAPPreflight;
    std::function<void(const GPUCrownApplicationReviewSnapshot &, std::function<void()>)> presentGPUReview;
    std::function<void(const BPECrownApplicationPDFSnapshot &, const QString &, const QString &)> presentBPEReview;
    // The card the window shows now: a refresh may have rebuilt the card that started a deferred
    // piece of work, which then reports to its successor. Null when no card is shown.
    std::function<QWidget *()> shownCard;
};
