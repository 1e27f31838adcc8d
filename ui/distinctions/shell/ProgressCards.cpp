/*
 * Makes the progress card for a federation section from the window's ProgressCardContext and
 * carries view state from card to card. makeCard picks the card by section. The FIAP card takes
 * its pieces one by one (the defaults, the current UTC time and any evaluation already worked
 * out), while the others take the whole context. On a refresh the window hands the old and the
 * rebuilt card to continueCard. restartCard resets a kept card. Cards share bindRecordsBrowser to
 * tie a records browser to the scene storage and to navigation.
 */
#include "distinctions/shell/ProgressCards.h"

#include <QLabel>
#include <QVBoxLayout>

#include "distinctions/bpe/BPEProgressCardView.h"
#include "distinctions/shared/DashboardCard.h"
#include "distinctions/fiap/FIAPEmbeddedRecordsReview.h"
#include "distinctions/iaap/IAAPProgressCardView.h"
#include "distinctions/psa/PSAProgressCardView.h"
#include "distinctions/fiap/FIAPProgressCardView.h"
#include "distinctions/gpu/GPUProgressCardView.h"
#include "distinctions/shell/ProgressCardContext.h"
#include "distinctions/browsers/RecordsBrowser.h"
#include "distinctions/ukicpg/UKICPGProgressCardView.h"
#include "engines/BPEEngine.h"
#include "engines/GPUEngine.h"
#include "engines/IAAPEngine.h"
#include "engines/UKICPGEngine.h"
#include "models/EntryModel.h"
#include "models/SalonModel.h"
#include "platform/SceneStorage.h"
#include "platform/ScrollPositions.h"
#include "platform/TextStyle.h"
#include "platform/UserDefaults.h"
#include "settings/PhotographerSettings.h"
#include "workspaces/AppNavigationState.h"

namespace ProgressCards {

void bindRecordsBrowser(RecordsBrowser *browser, const QList<EntryModel *> &qualifyingEntries,
                        const ProgressCardContext &context)
{
    // The member's selection key name is also the scene storage key: setGroups restores the stored
    // selection from it, and every click overwrites it.
    const QString key = browser->member().selectionKey.name();
    SceneStorage *scenes = context.scenes;
    AppNavigationState *navigation = context.navigation;
    browser->setGroups(makeImageRecordGroups(qualifyingEntries), scenes->optionalString(key));
    // Each connection uses the browser as its context, so it ends when the browser is destroyed.
    // The captured scenes and navigation pointers must stay valid until then.
    QObject::connect(browser, &RecordsBrowser::selectionChosen, browser, [browser, scenes, key](const QString &id) {
        scenes->setOptionalString(key, id);
        browser->setSelectedImageID(id);
    });
    QObject::connect(browser, &RecordsBrowser::openImage, browser, [navigation](const QString &id) {
        navigation->openImage(id);
    });
    QObject::connect(browser, &RecordsBrowser::openSalon, browser, [navigation](EntryModel *entry) {
        // An entry with no salon opens nothing.
        if (entry && entry->salon())
            navigation->openSalonEntry(entry->salon()->id(), entry->id());
    });
}

QWidget *makeFIAPCard(const ProgressCardContext &context, QWidget *parent)
{
    // With no editable defaults in the context, the FIAP card writes to the standard defaults.
    UserDefaults &defaults = context.editableDefaults ? *context.editableDefaults : UserDefaults::standard();
    auto *card = new FIAPProgressCardView(context.entries, context.presentFIAPPreflight, *context.scenes,
                                          *context.navigation, defaults, QDateTime::currentDateTimeUtc(), parent,
                                          context.fiapEvaluation.get());
    // Only the FIAP card is named and registered for unsaved work here; the other cards get the
    // whole context instead.
    card->setObjectName(QStringLiteral("progressCard"));
    card->setUnsavedWorkRegistry(context.unsavedWork);
    return card;
}

QWidget *makeGPUCard(const ProgressCardContext &context, QWidget *parent)
{
    return new GPUProgressCardView(context, parent);
}

QWidget *makeBPECard(const ProgressCardContext &context, QWidget *parent)
{
    return new BPEProgressCardView(context, parent);
}

QWidget *makeCard(DistinctionsSection section, const ProgressCardContext &context, QWidget *parent)
{
    switch (section) {
    case DistinctionsSection::fiap: return makeFIAPCard(context, parent);
    case DistinctionsSection::psa: return new PSAProgressCardView(context, parent);
    case DistinctionsSection::iaap: return new IAAPProgressCardView(context, parent);
    case DistinctionsSection::gpu: return makeGPUCard(context, parent);
    case DistinctionsSection::bpe: return makeBPECard(context, parent);
    case DistinctionsSection::ukicpg: return new UKICPGProgressCardView(context, parent);
    }
    // Reached only for a section value outside the listed cases; the caller then gets null.
    return nullptr;
}

void continueCard(const QWidget &previous, QWidget &rebuilt)
{
    // qobject_cast gives null for a card of another type, so each carry-over happens only when
    // both cards are of that type.
    const auto *previousFIAP = qobject_cast<const FIAPProgressCardView *>(&previous);
    if (auto *rebuiltFIAP = qobject_cast<FIAPProgressCardView *>(&rebuilt); previousFIAP && rebuiltFIAP)
        rebuiltFIAP->continueFrom(previousFIAP->viewState());
    // The "Saved …" line of the last workbook stays while the card stays on screen.
    const auto *previousGPU = qobject_cast<const GPUProgressCardView *>(&previous);
    // The rebuilt card gets the previous card's saved-workbook text only when that line was
    // visible.
    if (auto *rebuiltGPU = qobject_cast<GPUProgressCardView *>(&rebuilt); previousGPU && rebuiltGPU
        && !previousGPU->savedLine()->isHidden())
        rebuiltGPU->showSavedWorkbook(previousGPU->savedLine()->text());
    // Scroll positions are copied for every card type, whatever the card keeps itself.
    ScrollPositions::capture(previous).restore(rebuilt);
}

void restartCard(QWidget &card)
{
    // Only the FIAP card has state to reset; any other card is left as it is.
    if (auto *fiap = qobject_cast<FIAPProgressCardView *>(&card))
        fiap->recordsReview()->selectTab(FIAPEmbeddedReviewTab::eligible);
}

} // namespace ProgressCards
