// The FIAP card and its application workflow: the card with both optional rows, the award details
// editor (first target and award date), the preflight blocked and complete, the photograph
// selection with a removal warning and a full choice, the evidence step with a section open and
// the dossier step, and the preflight of a career whose evidence the official Page C cannot hold.

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <memory>
#include <vector>

#include "TourSteps.h"
#include "app/MainWindow.h"
#include "distinctions/shell/DistinctionsView.h"
#include "distinctions/fiap/FIAPApplicationEvidenceReviewSheet.h"
#include "distinctions/fiap/FIAPApplicationEvidenceWorkSection.h"
#include "distinctions/fiap/FIAPApplicationPreflightSheet.h"
#include "distinctions/fiap/FIAPApplicationWorkflow.h"
#include "distinctions/fiap/FIAPAwardDetailsEditor.h"
#include "distinctions/fiap/FIAPEvidenceStepView.h"
#include "distinctions/fiap/FIAPProgressCardView.h"
#include "distinctions/fiap/FIAPSubmissionPhotographSelectionSheet.h"
#include "distinctions/fiap/FIAPSubmissionWorkRow.h"
#include "distinctions/shell/ProgressColumn.h"
#include "engines/FIAPEngine.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/UserDefaults.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/distinctions/fiap/FIAPApplicationStoredChoices.h"

namespace {

// An in-memory career that meets NFIAP: twelve works, three acceptances each in five countries,
// one of them with FIAP awards, and one work with 2026 results beyond the per-work cap.
class TourCareer
{
public:
    // Builds three groups of works; every entry gets a salon of its own. First, twelve works of
    // three entries each use a running cursor n across the five countries. For example, work 0
    // gets England, France and Germany (n = 0, 1, 2), and work 1 gets Spain, Italy and England (n
    // = 3, 4, 5). Their references run from 2025/100 to 2025/135.
    TourCareer()
    {
        const QStringList countries{QStringLiteral("England"), QStringLiteral("France"), QStringLiteral("Germany"),
                                    QStringLiteral("Spain"), QStringLiteral("Italy")};
        const QStringList titles{QStringLiteral("Amber Dunes"), QStringLiteral("Blue Hour Harbour"),
                                 QStringLiteral("Cathedral Light"), QStringLiteral("Dawn Heron"),
                                 QStringLiteral("Evening Ferry"), QStringLiteral("Frost on Fern"),
                                 QStringLiteral("Glacier Lagoon"), QStringLiteral("Highland Stag"),
                                 QStringLiteral("Iron Bridge at Night"), QStringLiteral("Juniper Path"),
                                 QStringLiteral("Kestrel Hunting"), QStringLiteral("Lighthouse Storm")};
        int cursor = 0;
        for (const QString &title : titles) {
            ImageModel *work = image(title);
            for (int r = 0; r < 3; ++r) {
                // Only the third entry of the second title ("Blue Hour Harbour", n = 5) is a FIAP
                // Ribbon; every other entry here is an Acceptance.
                const QString result = title == titles[1] && r == 2 ? QStringLiteral("FIAP Ribbon") : QStringLiteral("Acceptance");
                const int n = cursor++;
                entry(work, salon(countries[n % countries.size()], QStringLiteral("2025/%1").arg(100 + n)), result);
            }
        }
        // Twelve 2026 entries for one work, with countries cycling r % 5. England and France each
        // appear three times, and the other three countries twice. References run from 2026/300 to
        // 2026/311.
        ImageModel *busy = image(QStringLiteral("Market Morning"));
        for (int r = 0; r < 12; ++r)
            entry(busy, salon(countries[r % countries.size()], QStringLiteral("2026/%1").arg(300 + r)), QStringLiteral("Acceptance"));
        // A work accepted in fifteen countries, once at a salon with a long name.
        const QStringList travels{QStringLiteral("Argentina"), QStringLiteral("Bosnia and Herzegovina"),
                                  QStringLiteral("Canada"), QStringLiteral("Denmark"), QStringLiteral("Estonia"),
                                  QStringLiteral("Finland"), QStringLiteral("Greece"), QStringLiteral("Hungary"),
                                  QStringLiteral("Iceland"), QStringLiteral("Japan"), QStringLiteral("Luxembourg"),
                                  QStringLiteral("Montenegro"), QStringLiteral("New Zealand"), QStringLiteral("Portugal"),
                                  QStringLiteral("United Arab Emirates")};
        // Fifteen entries, one per country. Only the first salon (Argentina) takes the long
        // explicit name; every other salon falls back to the generated name.
        ImageModel *travelled = image(QStringLiteral("Aurora over the Fjord"));
        for (qsizetype r = 0; r < travels.size(); ++r)
            entry(travelled,
                  salon(travels[r], QStringLiteral("2025/%1").arg(500 + r),
                        r == 0 ? QStringLiteral("International Salon of Photographic Art of the Southern Cone 2025")
                               : QString()),
                  QStringLiteral("Acceptance"));
    }

    // Works of ten 2025 acceptances each, until the career holds `count` more results.
    void addAcceptances(int count)
    {
        // With count 1480, n / 10 + 1 runs from 1 to 148, so a new work named Study 001 to Study
        // 148 starts at every tenth n. Each work gets ten entries across the five countries in
        // turn.
        const QStringList countries{QStringLiteral("Austria"), QStringLiteral("Belgium"),
                                    QStringLiteral("Denmark"), QStringLiteral("Finland"),
                                    QStringLiteral("Greece")};
        // The reference uses n % 1000, padded to three digits, so references repeat after 1000.
        // For example, n = 1234 gives 2025/234. Each entry still has a distinct salon object and
        // id.
        for (int n = 0; n < count; ++n) {
            if (n % 10 == 0)
                m_filler = image(QStringLiteral("Study %1").arg(n / 10 + 1, 3, 10, QLatin1Char('0')));
            entry(m_filler,
                  salon(countries[n % countries.size()],
                        QStringLiteral("2025/%1").arg(n % 1000, 3, 10, QLatin1Char('0'))),
                  QStringLiteral("Acceptance"));
        }
    }

    // Raw pointers into models owned by the vectors below. They stay valid while the TourCareer
    // lives, even when those vectors grow, because the vectors hold shared pointers to heap
    // objects.
    QList<EntryModel *> entries;

private:
    ImageModel *image(const QString &title)
    {
        // The id comes from the count before the push, so images are numbered tour-image-0,
        // tour-image-1, and so on, in creation order.
        m_images.push_back(ImageModel::create({.id = QStringLiteral("tour-image-%1").arg(m_images.size()), .title = title}));
        return m_images.back().get();
    }
    SalonModel *salon(const QString &country, const QString &reference, const QString &name = {})
    {
        // n is the salon's index. Without an explicit name, a salon is called "<country>
        // International Salon <n + 1>". Its closing date moves five days later with each salon
        // created.
        const int n = static_cast<int>(m_salons.size());
        m_salons.push_back(SalonModel::create({.id = QStringLiteral("tour-salon-%1").arg(n),
                                               .name = name.isEmpty()
                                                           ? QStringLiteral("%1 International Salon %2").arg(country).arg(n + 1)
                                                           : name,
                                               .countryValue = country,
                                               .closingDate = QDateTime(QDate(2025, 1, 1), QTime(12, 0), Qt::UTC).addDays(n * 5),
                                               .hasFIAPPatronage = true,
                                               .fiapReference = reference}));
        return m_salons.back().get();
    }
    void entry(ImageModel *image, SalonModel *salon, const QString &result)
    {
        // Every entry shares the same class, image type and entry time; only the status passed in
        // as result differs.
        m_entries.push_back(EntryModel::create({.id = QStringLiteral("tour-entry-%1").arg(m_entries.size()),
                                                .entryClassValue = QStringLiteral("Open Colour"),
                                                .statusValue = result,
                                                .imageTypeValue = QStringLiteral("PI"),
                                                .entryDate = QDateTime(QDate(2025, 1, 1), QTime(12, 0), Qt::UTC),
                                                .image = image,
                                                .salon = salon}));
        entries.append(m_entries.back().get());
    }

    // These vectors own every model. The public entries list and m_filler only point into them.
    std::vector<std::shared_ptr<ImageModel>> m_images;
    std::vector<std::shared_ptr<SalonModel>> m_salons;
    std::vector<std::shared_ptr<EntryModel>> m_entries;
    // The work that addAcceptances is currently filling; null until the first call.
    ImageModel *m_filler = nullptr;
};

// fillApplicant pairs these keys by index with its values and stores each under the
// "settings.photographer." prefix. Both lists must keep the same order, and the values must have
// at least as many items as the keys.
const QStringList applicantKeys{QStringLiteral("fullName"), QStringLiteral("surname"), QStringLiteral("givenNames"),
                                QStringLiteral("dateOfBirth"), QStringLiteral("nationality"), QStringLiteral("federation"),
                                QStringLiteral("address1"), QStringLiteral("city"), QStringLiteral("postcode"),
                                QStringLiteral("country"), QStringLiteral("email"), QStringLiteral("fiap.lifeCardNumber"),
                                QStringLiteral("fiap.profileNumber"), QStringLiteral("fiap.sex"),
                                QStringLiteral("fiap.applicationCountry")};

void fillApplicant(UserDefaults &defaults)
{
    const QStringList values{QStringLiteral("Ana Maria Doe"), QStringLiteral("Doe"), QStringLiteral("Ana Maria"),
                             QStringLiteral("01/02/1980"), QStringLiteral("British"), QStringLiteral("Photographic Alliance"),
                             QStringLiteral("1 High Street"), QStringLiteral("York"), QStringLiteral("YO1 1AA"),
                             QStringLiteral("England"), QStringLiteral("ana@example.org"), QStringLiteral("LC-1001"),
                             QStringLiteral("FP-2002"), QStringLiteral("Female"), QStringLiteral("England")};
    // Iterates by the key count and indexes values with the same i, so a shorter values list would
    // index past its end.
    for (qsizetype i = 0; i < applicantKeys.size(); ++i)
        defaults.setString(QStringLiteral("settings.photographer.") + applicantKeys[i], values[i]);
}

// Removes exactly the keys fillApplicant writes, with the same prefix.
void clearApplicant(UserDefaults &defaults)
{
    for (const QString &key : applicantKeys)
        defaults.remove(QStringLiteral("settings.photographer.") + key);
}

void fiapWorkflowTour(TourContext &tour)
{
    // This first lookup is replaced after openDistinction, because the view may only exist once
    // the section is shown.
    auto *view = tour.window ? tour.window->findChild<DistinctionsView *>() : nullptr;
    tour.navigation.openDistinction(AppDistinctionSection::fiap);
    tour.settle();
    view = tour.window ? tour.window->findChild<DistinctionsView *>() : nullptr;
    tour.ok &= view != nullptr;
    if (!view)
        return;
    // The applicant and stored-choice keys written through these defaults are removed again at the
    // end of the tour.
    UserDefaults &defaults = UserDefaults::standard();
    tour.save(tour.window, QStringLiteral("fiap26-card-window"));

    // The card alone over a career whose capped records show the counts row.
    TourCareer career;
    {
        // The card's parent is this stack widget, so the card is destroyed with it when the block
        // ends; the editor is cancelled before that happens.
        QWidget host;
        host.resize(1180, 900);
        // The card is built over the in-memory career rather than the app's records, with the
        // current UTC time as its reference time.
        auto *card = new FIAPProgressCardView(career.entries, {}, view->scenes(), tour.navigation, defaults,
                                              QDateTime::currentDateTimeUtc(), &host);
        // Inset by 22 px on each side of the host: 22 + 1136 + 22 = 1180 wide and 22 + 856 + 22 =
        // 900 high.
        card->setGeometry(22, 22, 1136, 856);
        host.show();
        tour.settle();
        tour.save(&host, QStringLiteral("fiap26-card-both-rows"));

        // The award editor: the first-target picker, then the date field.
        card->editAwardDetails();
        tour.settle();
        if (FIAPAwardDetailsEditor *editor = card->awardEditor()) {
            tour.save(editor, QStringLiteral("fiap26-editor-first-target"));
            // setCurrentIndex alone does not emit activated, which Qt sends only for user choices.
            // The signal is emitted by hand so the editor reacts as if index 2 had been picked.
            editor->awardedPicker()->setCurrentIndex(2);
            Q_EMIT editor->awardedPicker()->activated(2);
            tour.settle();
            tour.save(editor, QStringLiteral("fiap26-editor-award-date"));
            // Cancelling closes the editor without keeping the change.
            editor->cancelButton()->click();
        }
        tour.settle();
    }

    // The preflight blocked: the real records and empty applicant settings.
    if (auto *card = view->progressColumn()->findChild<FIAPProgressCardView *>()) {
        // Runs on the card in the real progress column, before fillApplicant writes any applicant
        // settings.
        card->preparePreflight();
        tour.settle();
        if (auto *sheet = qobject_cast<QDialog *>(view->presentedSheet())) {
            tour.save(sheet, QStringLiteral("fiap26-preflight-blocked"));
            view->cancelFIAPWorkflow();
        }
        tour.settle();
    }

    // The workflow complete, over the in-memory career.
    fillApplicant(defaults);
    // Stores a selection holding only an id that no career entry has, so the selection sheet opens
    // with a stored choice to drop.
    const QString selectionKey = FIAPApplicationStoredChoices::selectionKey(FIAPDistinction::nfiap);
    defaults.setString(selectionKey, encodeStoredIDs({QStringLiteral("no-longer-eligible")}));
    // The presentation is built directly from FIAPEngine over the in-memory career, not taken from
    // a card.
    FIAPApplicationPreflightPresentation presentation;
    presentation.status = FIAPEngine::status(career.entries, FIAPDistinction::nfiap);
    presentation.audit = FIAPEngine::audit(career.entries);
    presentation.targetDistinction = FIAPDistinction::nfiap;
    view->presentFIAPPreflight(presentation);
    tour.settle();
    // A null at either step, whether there is no preflight sheet or no workflow inside it, marks
    // the tour failed and skips the workflow captures.
    auto *preflight = qobject_cast<FIAPApplicationPreflightSheet *>(view->presentedSheet());
    auto *workflow = preflight ? preflight->findChild<FIAPApplicationWorkflow *>() : nullptr;
    tour.ok &= workflow != nullptr;
    if (workflow) {
        tour.save(preflight, QStringLiteral("fiap26-preflight-complete"));
        workflow->showSelection();
        tour.settle();
        if (FIAPSubmissionPhotographSelectionSheet *selection = workflow->selectionSheet()) {
            tour.save(selection, QStringLiteral("fiap26-selection-warning"));
            // Clicks the first five rows, or every row if there are fewer than five.
            for (int i = 0; i < 5 && i < selection->rows().size(); ++i)
                selection->rows()[i]->click();
            tour.settle();
            tour.save(selection, QStringLiteral("fiap26-selection-five"));
            workflow->showEvidenceReview();
            tour.settle();
        }
        if (FIAPApplicationEvidenceReviewSheet *evidence = workflow->evidenceSheet()) {
            // Taken by reference from the evidence step. Only the section whose work title matches
            // has its header clicked, which opens that one section.
            const auto &sections = evidence->evidenceStep()->sections();
            // The work of fifteen countries, open, with its long salon name.
            for (FIAPApplicationEvidenceWorkSection *section : sections) {
                if (section->work().imageTitle == QStringLiteral("Aurora over the Fjord"))
                    section->headerButton()->click();
            }
            tour.settle();
            tour.save(evidence, QStringLiteral("fiap26-evidence-section-open"));
            // The dossier step is shown on the same evidence sheet, so no new sheet needs to be
            // found.
            evidence->setDossierStepShown(true);
            tour.settle();
            tour.save(evidence, QStringLiteral("fiap26-dossier-step"));
        }
        // Cancelled even if the selection or evidence sheet was missing, so no workflow stays open
        // for the next part.
        view->cancelFIAPWorkflow();
    }
    tour.settle();

    // More evidence than the official Page C holds: the preflight blocks at once.
    career.addAcceptances(1480);
    // Recomputed over the career after 1480 extra acceptances, 1543 entries in all. The
    // presentation object is reused, so the target stays NFIAP.
    presentation.status = FIAPEngine::status(career.entries, FIAPDistinction::nfiap);
    presentation.audit = FIAPEngine::audit(career.entries);
    view->presentFIAPPreflight(presentation);
    tour.settle();
    preflight = qobject_cast<FIAPApplicationPreflightSheet *>(view->presentedSheet());
    workflow = preflight ? preflight->findChild<FIAPApplicationWorkflow *>() : nullptr;
    tour.ok &= workflow != nullptr;
    if (workflow) {
        // Scrolled to the evidence section, where the line stands.
        if (auto *scroll = preflight->findChild<QScrollArea *>())
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        // Settles after the scroll, so the capture shows the bottom of the preflight.
        tour.settle();
        tour.save(preflight, QStringLiteral("fiap26-preflight-page-c-over"));
        view->cancelFIAPWorkflow();
    }
    tour.settle();
    // Removes the applicant keys, the stored selection and the NFIAP representative key, so later
    // steps and runs do not see them.
    clearApplicant(defaults);
    defaults.remove(selectionKey);
    defaults.remove(FIAPApplicationStoredChoices::representativeKey(FIAPDistinction::nfiap));
    // Leaves the app on the salons section once the workflow is closed.
    tour.navigation.setSelectedSection(AppSection::salons);
    tour.settle();
}

// Registered through a namespace-scope constant, so the call runs during static initialisation.
const bool fiapWorkflowRegistered = TourSteps::add(51, QStringLiteral("fiap-workflow"), &fiapWorkflowTour);

} // namespace
