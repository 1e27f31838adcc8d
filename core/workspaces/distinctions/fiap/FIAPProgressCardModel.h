#pragma once

// The FIAP progress card as the Distinctions window constructs it: the entries, the preflight
// presenter, the navigation state, its three stored settings (read when the card draws, never at
// construction) and its view state, the review starting on the Eligible tab.

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "engines/FIAPAudit.h"
#include "engines/FIAPDistinction.h"
#include "engines/FIAPStatus.h"
#include "engines/FIAPTargetEvaluation.h"
#include "workspaces/distinctions/fiap/FIAPApplicationPreflightPresentation.h"
#include "workspaces/distinctions/fiap/FIAPEmbeddedReviewTab.h"
#include "workspaces/distinctions/fiap/FIAPProgressCardFigures.h"

class AppNavigationState;
class EntryModel;
class UserDefaults;

class FIAPProgressCardModel
{
public:
    using PresentPreflight = std::function<void(const FIAPApplicationPreflightPresentation &)>;

    FIAPProgressCardModel(QList<EntryModel *> entries, PresentPreflight presentPreflight,
                          AppNavigationState &navigation, const UserDefaults &defaults);

    const QList<EntryModel *> &entries() const { return m_entries; }
    const PresentPreflight &presentPreflight() const { return m_presentPreflight; }
    AppNavigationState &navigation() const { return m_navigation; }

    // "settings.photographer.fiap.awardedDistinction" ("No Distinction" when never written).
    QString awardedFIAPDistinctionRawValue() const;
    // "settings.photographer.fiap.awardDate" in seconds since 1 January 2001 (0 when never written).
    double awardedFIAPDateInterval() const;
    // The award date; absent only when the stored value is absent, not a number or exactly 0.
    std::optional<QDateTime> awardedFIAPDate() const;
    // "settings.photographer.fiap.firstApplicationTarget" ("Novice FIAP (NFIAP)" when never written).
    QString firstFIAPApplicationTargetRawValue() const;

    // The next distinction to apply for from the two stored texts.
    std::optional<FIAPDistinction> targetDistinction() const;
    // The FIAP engine's status for that target, and the audit of the entries.
    FIAPStatus status() const;
    FIAPAudit audit() const;

    FIAPEmbeddedReviewTab selectedReviewTab() const { return m_selectedReviewTab; }
    void setSelectedReviewTab(FIAPEmbeddedReviewTab tab) { m_selectedReviewTab = tab; }
    bool isEditingAwardDetails() const { return m_isEditingAwardDetails; }
    void setIsEditingAwardDetails(bool editing) { m_isEditingAwardDetails = editing; }

    // Every figure of the card for the present moment; the engine runs once for the status and
    // the audit together, unless `evaluated` holds them for this card's entries and target.
    FIAPProgressCardFigures figures(const QDateTime &now, const FIAPTargetEvaluation *evaluated = nullptr) const;

    // Opens a master image in the Images section.
    void openImage(const QString &imageID) const;

private:
    QList<EntryModel *> m_entries;
    PresentPreflight m_presentPreflight;
    AppNavigationState &m_navigation;
    const UserDefaults &m_defaults;
    FIAPEmbeddedReviewTab m_selectedReviewTab = FIAPEmbeddedReviewTab::eligible;
    bool m_isEditingAwardDetails = false;
};
