/*
 * Builds the progress card for each distinctions section. makeCard dispatches on the section: PSA,
 * IAAP and UKICPG become a DashboardCard around a RecordsBrowser of that scheme's qualifying
 * entries, FIAP a DashboardCard around an embedded records review with a start-application action,
 * and GPU and BPE their own views. bindRecordsBrowser ties a browser to scene storage for its
 * remembered selection and to app navigation for opening images and salons.
 */
#include "distinctions/ProgressStandInCards.h"

#include <QLabel>
#include <QVBoxLayout>

#include "distinctions/BPEProgressCardView.h"
#include "distinctions/DashboardCard.h"
#include "distinctions/FIAPEmbeddedRecordsReview.h"
#include "distinctions/GPUProgressCardView.h"
#include "distinctions/ProgressCardContext.h"
#include "distinctions/RecordsBrowser.h"
#include "engines/BPEEngine.h"
#include "engines/GPUEngine.h"
#include "engines/IAAPEngine.h"
#include "engines/UKICPGEngine.h"
#include "models/EntryModel.h"
#include "models/SalonModel.h"
#include "platform/SceneStorage.h"
#include "platform/TextStyle.h"
#include "platform/UserDefaults.h"
#include "settings/PhotographerSettings.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/distinctions/CardQualifyingEntries.h"
#include "workspaces/distinctions/FIAPProgressCardModel.h"

namespace ProgressStandInCards {

namespace {

// Shared by the PSA, IAAP and UKICPG cards: the browser is made without a parent, bound, then
// given to the DashboardCard as its content, and the card gets the object name the other progress
// cards also use.
QWidget *browserCard(RecordsBrowserKind kind, const QList<EntryModel *> &qualifying, const ProgressCardContext &context,
                     const QString &title, const QString &symbol, std::optional<QString> actionTitle,
                     std::function<void()> action, QWidget *parent)
{
    auto *browser = new RecordsBrowser(kind);
    bindRecordsBrowser(browser, qualifying, context);
    auto *card = new DashboardCard(title, symbol, std::nullopt, std::move(actionTitle), std::move(action), browser, parent);
    card->setObjectName(QStringLiteral("progressCard"));
    return card;
}

} // namespace

void bindRecordsBrowser(RecordsBrowser *browser, const QList<EntryModel *> &qualifyingEntries,
                        const ProgressCardContext &context)
{
    // The remembered selection is read and written under the browser's member selection key.
    const QString key = browser->member().selectionKey.name();
    SceneStorage *scenes = context.scenes;
    AppNavigationState *navigation = context.navigation;
    // The groups come from the qualifying entries; the stored id, when there is one, is passed as
    // the initial selection.
    browser->setGroups(makeImageRecordGroups(qualifyingEntries), scenes->optionalString(key));
    // Each connection uses the browser as context, so it ends when the browser is destroyed; the
    // lambdas hold raw scene and navigation pointers that must outlive the browser. A chosen id is
    // stored first, then shown.
    QObject::connect(browser, &RecordsBrowser::selectionChosen, browser, [browser, scenes, key](const QString &id) {
        scenes->setOptionalString(key, id);
        browser->setSelectedImageID(id);
    });
    // The requested image id is set before the section switch, so the images section is selected
    // with the request already in place.
    QObject::connect(browser, &RecordsBrowser::openImage, browser, [navigation](const QString &id) {
        navigation->setRequestedImageID(id);
        navigation->setSelectedSection(AppSection::images);
    });
    // A null entry, or one without a salon, opens nothing.
    QObject::connect(browser, &RecordsBrowser::openSalon, browser, [navigation](EntryModel *entry) {
        if (entry && entry->salon())
            navigation->openSalonEntry(entry->salon()->id(), entry->id());
    });
}

QWidget *makeFIAPCard(const ProgressCardContext &context, QWidget *parent)
{
    // The model is held in a shared_ptr because the action lambda keeps a copy after this function
    // returns.
    auto model = std::make_shared<FIAPProgressCardModel>(context.entries, context.presentFIAPPreflight, *context.navigation,
                                                         *context.defaults);
    const FIAPStatus status = model->status();
    auto *review = new FIAPEmbeddedRecordsReview(status.records, model->audit(), *context.scenes, *context.navigation);
    // status is captured as it was when the card was built, while the audit and the award values
    // are read from the model at each click.
    auto action = [model, status] {
        FIAPApplicationPreflightPresentation presentation;
        presentation.status = status;
        presentation.audit = model->audit();
        // A raw value that names no FIAPDistinction becomes none.
        presentation.awardedDistinction =
            fromRawValue<FIAPDistinction>(model->awardedFIAPDistinctionRawValue()).value_or(FIAPDistinction::none);
        // The stored award date is an interval in reference seconds, turned back into a date here.
        presentation.awardedDate = UserDefaults::dateFromReferenceSeconds(model->awardedFIAPDateInterval());
        presentation.targetDistinction = model->targetDistinction();
        // presentPreflight returns a callable, which is called with the assembled presentation.
        model->presentPreflight()(presentation);
    };
    auto *card = new DashboardCard(QStringLiteral("FIAP"), QStringLiteral("globe.europe.africa.fill"), std::nullopt,
                                   QStringLiteral("Start Application…"), action, review, parent);
    card->setObjectName(QStringLiteral("progressCard"));
    return card;
}

QWidget *makePSACard(const ProgressCardContext &context, QWidget *parent)
{
    return browserCard(RecordsBrowserKind::psa, psaCardQualifyingEntries(context.entries), context,
                       QStringLiteral("PSA Star Ratings"), QStringLiteral("star.leadinghalf.filled"), std::nullopt, {}, parent);
}

QWidget *makeIAAPCard(const ProgressCardContext &context, QWidget *parent)
{
    return browserCard(RecordsBrowserKind::iaap, IAAPEngine::qualifyingEntries(context.entries), context,
                       QStringLiteral("IAAP"), QStringLiteral("rosette"), std::nullopt, {}, parent);
}

QWidget *makeGPUCard(const ProgressCardContext &context, QWidget *parent)
{
    return new GPUProgressCardView(context, parent);
}

QWidget *makeBPECard(const ProgressCardContext &context, QWidget *parent)
{
    return new BPEProgressCardView(context, parent);
}

QWidget *makeUKICPGCard(const ProgressCardContext &context, QWidget *parent)
{
    return browserCard(RecordsBrowserKind::ukicpg, UKICPGEngine::qualifyingEntries(context.entries), context,
                       QStringLiteral("UKICPG"), QStringLiteral("award"), std::nullopt, {}, parent);
}

QWidget *makeCard(DistinctionsSection section, const ProgressCardContext &context, QWidget *parent)
{
    switch (section) {
    case DistinctionsSection::fiap: return makeFIAPCard(context, parent);
    case DistinctionsSection::psa: return makePSACard(context, parent);
    case DistinctionsSection::iaap: return makeIAAPCard(context, parent);
    case DistinctionsSection::gpu: return makeGPUCard(context, parent);
    case DistinctionsSection::bpe: return makeBPECard(context, parent);
    case DistinctionsSection::ukicpg: return makeUKICPGCard(context, parent);
    }
    // Reached only for a section value outside the listed cases; the caller then gets null.
    return nullptr;
}

} // namespace ProgressStandInCards
