/*
 * Drives the settings window and its import and export pane through their widgets, then checks
 * what lands in a UserDefaults kept as an INI file in a temporary folder. The SettingsWindowTest
 * fixture builds the view over that store with scripted file-panel and alert presenters. It finds
 * controls by object name, which for bound controls is the setting's own name, and reads the store
 * both through the setting objects and as raw INI keys. The tests cover defaults when nothing is
 * written, writes made on each edit, rows that show or hide with the chosen award, stored texts
 * that match no choice, the name preview, and following writes made outside the window.
 * ImportExportPaneTest uses the pane alone for the clipboard header, the example CSV save and its
 * failure alert, and the field guide toggle.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "core/engines/FederationTestRecords.h"
#include "engines/FIAPDistinction.h"
#include "platform/ScriptedPresenters.h"
#include "platform/UserDefaults.h"
#include "settings/ApplicationSettings.h"
#include "settings/CSVFieldGuide.h"
#include "settings/ImportExportSettingsPane.h"
#include "settings/PhotographerSettings.h"
#include "settings/SettingsSection.h"
#include "settings/VelorineSettingsView.h"
#include "support/TestSupport.h"
#include "ui/TypedDates.h"

using namespace Qt::Literals::StringLiterals;
namespace P = PhotographerSettings;

namespace {

class SettingsWindowTest : public ::testing::Test
{
protected:
    // Declared first so the folder exists before defaults takes its path; members are destroyed in
    // reverse order, so the folder outlives every member that writes into it.
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(u"defaults.conf"_s)};
    ScriptedFilePanelPresenter panels;
    ScriptedAlertPresenter alerts;
    // Built only by open() or by a test itself, so a test can write to defaults before the view
    // first reads them.
    std::unique_ptr<VelorineSettingsView> view;

    void open()
    {
        // The entry provider returns an empty list, so the view starts with no entries to count
        // and only the stored awards can show.
        view = std::make_unique<VelorineSettingsView>(
            defaults, [] { return QList<EntryModel *>{}; }, panels, alerts);
        // A hidden top-level window makes every child report isVisible() as false, so showing it
        // lets the tests see which rows the view itself hides.
        view->show();
    }

    template <typename W> W *control(const QString &name) const
    {
        W *found = view->findChild<W *>(name);
        // EXPECT and not ASSERT, because gtest's ASSERT macros only work in functions returning
        // void; a miss records a failure naming the control and returns null.
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Lets a test pass a setting object directly, because the bound control's object name is the
    // setting's name().
    template <typename W> W *control(const auto &setting) const { return control<W>(setting.name()); }
    QString text(const QString &objectName) const { return control<QLabel>(objectName)->text(); }
    // Stops at the first label whose text matches exactly, so it returns false both when no label
    // has that text and when the first match is hidden.
    bool labelShown(const QString &labelText) const
    {
        for (QLabel *label : view->findChildren<QLabel *>()) {
            if (label->text() == labelText)
                return label->isVisible();
        }
        return false;
    }
    QStringList storedKeys() const
    {
        // Opens the same file separately, so the test sees only the keys actually written and not
        // values a setting's read() supplies when a key is missing.
        QSettings raw(folder.filePath(u"defaults.conf"_s), QSettings::IniFormat);
        return raw.allKeys();
    }
    void choose(QComboBox *box, const QString &title)
    {
        // Looks up the displayed title, which can differ from the stored text: choosing "AFIAP"
        // stores "Artist FIAP (AFIAP)".
        const int index = box->findText(title);
        // A failing ASSERT here returns from choose() only, so the calling test goes on running
        // after the failure is recorded.
        ASSERT_GE(index, 0) << title.toStdString();
        box->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated, which is the signal a user's pick raises, so
        // it is emitted by hand to act like that pick.
        Q_EMIT box->activated(index);
    }
};

TEST_F(SettingsWindowTest, ThreeTabsAndTheSameFixedSizeOnEveryTab)
{
    open();
    QTabWidget *tabs = view->tabs();
    // ASSERT, so the checks below don't read tab texts that aren't there.
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), u"Photographer"_s);
    EXPECT_EQ(tabs->tabText(1), u"Import && Export"_s); // "&&" shows as one ampersand
    EXPECT_EQ(tabs->tabText(2), u"Application"_s);
    // Ends on tab 0 again, so switching back to the first tab is also checked against the same
    // size.
    for (int tab : {0, 1, 2, 0}) {
        tabs->setCurrentIndex(tab);
        // Lets the layout and resize events queued by the tab switch run before the size is read.
        QApplication::processEvents();
        EXPECT_EQ(view->size(), QSize(660, 470)) << tab;
        // Equal minimum and maximum sizes keep the window from being resized at all.
        EXPECT_EQ(view->minimumSize(), view->maximumSize());
    }
}

TEST_F(SettingsWindowTest, NothingStoredShowsTheDefaultsAndWritesNothing)
{
    open();
    EXPECT_EQ(control<QLineEdit>(P::fullName)->text(), QString());
    EXPECT_EQ(control<QLineEdit>(P::fullName)->placeholderText(), u"Name used on reports and applications"_s);
    EXPECT_TRUE(control<QCheckBox>(P::includeDistinctions)->isChecked());
    EXPECT_EQ(control<QComboBox>(P::fiapFormSex)->currentText(), u"Not specified"_s);
    EXPECT_EQ(control<QComboBox>(P::fiapApplicationCountry)->currentText(), u"Not specified"_s);
    EXPECT_EQ(control<QComboBox>(P::awardedFIAPDistinction)->currentText(), u"None"_s);
    EXPECT_EQ(control<QComboBox>(P::firstFIAPApplicationTarget)->currentText(), u"NFIAP"_s);
    // With no FIAP award recorded, the first-target picker is shown and the award date row is
    // hidden.
    EXPECT_TRUE(control<QComboBox>(P::firstFIAPApplicationTarget)->isVisible());
    EXPECT_FALSE(control<QDateEdit>(P::awardedFIAPDate)->isVisible());
    EXPECT_TRUE(
        labelShown(u"Record formal FIAP awards here. Newcomers may target either NFIAP or AFIAP for their "
                   "first Category A application."_s));
    EXPECT_EQ(control<QComboBox>(P::awardedBPECrownLevel)->currentText(), u"No Crown"_s);
    EXPECT_EQ(control<QComboBox>(P::awardedGPUCrownLevel)->currentText(), u"None"_s);
    EXPECT_TRUE(control<QCheckBox>(ApplicationSettings::showWelcomeAtStartup)->isChecked());
    // With an empty name, the preview falls back to "Your Name".
    EXPECT_EQ(text(u"previewName"_s), u"Your Name"_s);
    EXPECT_EQ(text(u"calculatedDistinctions"_s), u"None currently recorded"_s);
    // The note's apostrophe is the plain one (U+0027).
    EXPECT_TRUE(labelShown(u"PSA Star ratings remain part of Velorine's distinction records but are not added "
                           "to the photographer name in this review version."_s));
    // Opening and showing the stored defaults must not write a single key to the file.
    EXPECT_EQ(storedKeys(), QStringList());
}

TEST_F(SettingsWindowTest, TextsAreStoredAsTypedAndThePreviewTrimsThem)
{
    open();
    QLineEdit *name = control<QLineEdit>(P::fullName);
    // keyClicks() types one character at a time, and the stored text keeps the leading and
    // trailing spaces.
    QTest::keyClicks(name, u"  Ana Kowalska "_s);
    EXPECT_EQ(P::fullName.read(defaults), u"  Ana Kowalska "_s);
    // The preview trims the name, so "  Ana Kowalska " shows as "Ana Kowalska".
    EXPECT_EQ(text(u"previewName"_s), u"Ana Kowalska"_s);

    QTest::keyClicks(control<QLineEdit>(P::postcode), u"BS1 4DJ"_s);
    EXPECT_EQ(P::postcode.read(defaults), u"BS1 4DJ"_s);

    // A change made elsewhere shows at once.
    P::surname.write(defaults, u"Kowalska"_s);
    // The surname was written through the store and not the widget, and the field still updates
    // without a new open().
    EXPECT_EQ(control<QLineEdit>(P::surname)->text(), u"Kowalska"_s);
}

TEST_F(SettingsWindowTest, RecordedFIAPAwardShowsItsDateRowAndClearButton)
{
    open();
    choose(control<QComboBox>(P::awardedFIAPDistinction), u"AFIAP"_s);
    // The combo lists the short letters but writes the long title to the store.
    EXPECT_EQ(P::awardedFIAPDistinction.read(defaults), u"Artist FIAP (AFIAP)"_s);
    // Once an award is recorded, the first-target picker is hidden.
    EXPECT_FALSE(control<QComboBox>(P::firstFIAPApplicationTarget)->isVisible());
    EXPECT_TRUE(
        labelShown(u"Record the formal FIAP award and diploma date here. Eligibility remains calculated "
                   "separately from Velorine results."_s));
    EXPECT_EQ(text(u"previewName"_s), u"Your Name AFIAP"_s);
    EXPECT_EQ(text(u"calculatedDistinctions"_s), u"AFIAP"_s);

    QDateEdit *date = control<QDateEdit>(P::awardedFIAPDate);
    QPushButton *clear = control<QPushButton>(u"clearFIAPAwardDate"_s);
    EXPECT_TRUE(date->isVisible());
    EXPECT_EQ(date->date(), QDate::currentDate());
    EXPECT_FALSE(clear->isVisible());
    EXPECT_FALSE(defaults.contains(P::awardedFIAPDate.name()));

    date->setDate(QDate(1999, 4, 17)); // as the user would pick it
    ASSERT_TRUE(P::awardedFIAPDate.read(defaults).has_value());
    // The stored value is a date-time; converting it to local time before taking the date gives
    // back the day that was picked.
    EXPECT_EQ(P::awardedFIAPDate.read(defaults)->toLocalTime().date(), QDate(1999, 4, 17));
    // number() reads the raw stored value; a date in 1999 is kept as a negative number.
    EXPECT_LT(defaults.number(P::awardedFIAPDate.name()), 0.0);
    EXPECT_TRUE(clear->isVisible());

    QTest::mouseClick(clear, Qt::LeftButton);
    // Clearing writes 0 and does not remove the key; the -1.0 fallback makes a missing key fail
    // this check.
    EXPECT_EQ(defaults.number(P::awardedFIAPDate.name(), -1.0), 0.0);
    EXPECT_FALSE(clear->isVisible());
    // After clearing, the editor goes back to showing today.
    EXPECT_EQ(date->date(), QDate::currentDate());

    // Back to "None": the date row hides and the first target returns, with its value kept.
    choose(control<QComboBox>(P::awardedFIAPDistinction), u"None"_s);
    // Choosing "None" stores "No Distinction", not the title shown.
    EXPECT_EQ(P::awardedFIAPDistinction.read(defaults), u"No Distinction"_s);
    EXPECT_FALSE(date->isVisible());
    EXPECT_TRUE(control<QComboBox>(P::firstFIAPApplicationTarget)->isVisible());
}

TEST_F(SettingsWindowTest, StoredTextsThatMatchNoChoiceShowNoSelectionAndStayAsTheyAre)
{
    // Written before open(), so the view loads texts that none of its combos offers as a choice.
    P::awardedFIAPDistinction.write(defaults, u"EFIAP Gold"_s);
    P::fiapApplicationCountry.write(defaults, u"Atlantis"_s);
    P::awardedBPECrownLevel.write(defaults, u"BPE5"_s);
    open();
    // Index -1 means the combo shows no selection and doesn't fall back to any of its choices.
    EXPECT_EQ(control<QComboBox>(P::awardedFIAPDistinction)->currentIndex(), -1);
    EXPECT_EQ(control<QComboBox>(P::fiapApplicationCountry)->currentIndex(), -1);
    EXPECT_EQ(control<QComboBox>(P::awardedBPECrownLevel)->currentIndex(), -1);
    // An unmatched FIAP text leaves the first-target picker shown, the same as having no award.
    EXPECT_TRUE(control<QComboBox>(P::firstFIAPApplicationTarget)->isVisible());
    // "BPE5" is not the "BPE5*" choice, so the BPE5 date row stays hidden.
    EXPECT_FALSE(control<QDateEdit>(P::bpe5AwardDate)->isVisible());
    // Loading the window must leave the unmatched texts in the store as they were.
    EXPECT_EQ(P::awardedFIAPDistinction.read(defaults), u"EFIAP Gold"_s);
    EXPECT_EQ(P::fiapApplicationCountry.read(defaults), u"Atlantis"_s);

    choose(control<QComboBox>(P::fiapApplicationCountry), u"Not specified"_s);
    // "Not specified" writes an empty string, and the next check shows the key stays in the file.
    EXPECT_EQ(P::fiapApplicationCountry.read(defaults), QString());
    EXPECT_TRUE(defaults.contains(P::fiapApplicationCountry.name()));
}

TEST_F(SettingsWindowTest, BPEPostCrownRowsFollowTheCrownAndToggles)
{
    open();
    QDateEdit *bpe5 = control<QDateEdit>(P::bpe5AwardDate);
    QCheckBox *abpe = control<QCheckBox>(P::isABPEAwarded);
    QCheckBox *fbpe = control<QCheckBox>(P::isFBPEAwarded);
    EXPECT_FALSE(bpe5->isVisible());
    EXPECT_FALSE(abpe->isVisible());

    // "BPE5*" shows the BPE5 date and the ABPE toggle; the FBPE toggle stays hidden until ABPE is
    // on.
    choose(control<QComboBox>(P::awardedBPECrownLevel), u"BPE5*"_s);
    EXPECT_TRUE(bpe5->isVisible());
    EXPECT_TRUE(abpe->isVisible());
    EXPECT_FALSE(fbpe->isVisible());
    // Turning ABPE on shows its date and the FBPE toggle; FBPE's own date waits for its toggle.
    abpe->click();
    EXPECT_TRUE(P::isABPEAwarded.read(defaults));
    EXPECT_TRUE(control<QDateEdit>(P::abpeAwardDate)->isVisible());
    EXPECT_TRUE(fbpe->isVisible());
    EXPECT_FALSE(control<QDateEdit>(P::fbpeAwardDate)->isVisible());
    fbpe->click();
    EXPECT_TRUE(control<QDateEdit>(P::fbpeAwardDate)->isVisible());

    // Lowering the crown hides the rows but keeps what they store.
    choose(control<QComboBox>(P::awardedBPECrownLevel), u"BPE4*"_s);
    EXPECT_FALSE(abpe->isVisible());
    EXPECT_FALSE(fbpe->isVisible());
    EXPECT_TRUE(P::isABPEAwarded.read(defaults));
    EXPECT_TRUE(P::isFBPEAwarded.read(defaults));
}

TEST_F(SettingsWindowTest, GPURowsAreDisabledForNonMembersAndTheAwardDateFollowsTheCrown)
{
    open();
    QLineEdit *memberID = control<QLineEdit>(P::gpuMemberID);
    QDateEdit *validThrough = control<QDateEdit>(P::gpuValidThrough);
    EXPECT_TRUE(memberID->isVisible());
    // For non-members the GPU rows are shown but disabled; membership decides whether they are
    // enabled, not whether they are visible.
    EXPECT_FALSE(memberID->isEnabled());
    EXPECT_FALSE(validThrough->isEnabled());
    control<QCheckBox>(P::isGPUMember)->click();
    EXPECT_TRUE(P::isGPUMember.read(defaults));
    EXPECT_TRUE(memberID->isEnabled());
    EXPECT_TRUE(validThrough->isEnabled());

    QDateEdit *award = control<QDateEdit>(P::gpuAwardDate);
    QPushButton *clear = control<QPushButton>(u"clearGPUAwardDate"_s);
    EXPECT_FALSE(award->isVisible());
    choose(control<QComboBox>(P::awardedGPUCrownLevel), u"GPU Crown 3"_s);
    // The GPU crown combo stores its title as shown, unlike its "None" choice, which stores "No
    // Crown".
    EXPECT_EQ(P::awardedGPUCrownLevel.read(defaults), u"GPU Crown 3"_s);
    EXPECT_TRUE(award->isVisible());
    // As with FIAP, the award date shows today and the clear button stays hidden until a date is
    // actually set.
    EXPECT_EQ(award->date(), QDate::currentDate());
    EXPECT_FALSE(clear->isVisible());
    award->setDate(QDate(2024, 5, 6));
    EXPECT_TRUE(clear->isVisible());
    choose(control<QComboBox>(P::awardedGPUCrownLevel), u"None"_s);
    EXPECT_EQ(P::awardedGPUCrownLevel.read(defaults), u"No Crown"_s);
    // Going back to "None" hides both the award date and its clear button.
    EXPECT_FALSE(award->isVisible());
    EXPECT_FALSE(clear->isVisible());
}

TEST_F(SettingsWindowTest, PreviewFollowsTheIncludeToggleWhileTheRowKeepsTheLetters)
{
    P::fullName.write(defaults, u"Ana Kowalska"_s);
    // rawValue() gives the text the store keeps for that distinction.
    P::awardedFIAPDistinction.write(defaults, rawValue(FIAPDistinction::efiapGold));
    open();
    EXPECT_EQ(text(u"previewName"_s), u"Ana Kowalska EFIAP/g"_s);
    control<QCheckBox>(P::includeDistinctions)->click();
    EXPECT_FALSE(P::includeDistinctions.read(defaults));
    // Turning inclusion off removes the letters from the preview only; the calculated row below
    // still lists them.
    EXPECT_EQ(text(u"previewName"_s), u"Ana Kowalska"_s);
    EXPECT_EQ(text(u"calculatedDistinctions"_s), u"EFIAP/g"_s);
}

TEST_F(SettingsWindowTest, PreviewFollowsTheRecords)
{
    TestRecords records;
    QList<EntryModel *> shownEntries;
    P::fullName.write(defaults, u"Ana Kowalska"_s);
    P::awardedFIAPDistinction.write(defaults, rawValue(FIAPDistinction::afiap));
    view = std::make_unique<VelorineSettingsView>(
        defaults, [&shownEntries] { return shownEntries; }, panels, alerts);
    view->show();
    // With no entries, only the stored AFIAP award adds letters.
    EXPECT_EQ(text(u"previewName"_s), u"Ana Kowalska AFIAP"_s);

    SalonModel *salon = records.salon(
        {.iaapTypeValue = u"International"_s, .hasGPUPatronage = true, .hasUKICPGPatronage = true});
    // One international salon with GPU and UKICPG patronage gets 305 entries: 300 acceptances and
    // 5 FIAP ribbons.
    records.entries(300, salon, u"Acceptance"_s);
    records.entries(5, salon, u"FIAP Ribbon"_s);
    shownEntries = records.entries();
    // recordsChanged() is the call that makes the view read the provider again before the checks
    // below.
    view->recordsChanged();
    // Calculated GPU and UKICPG levels follow the recorded AFIAP, separated by spaces in the
    // preview and by middle dots in the distinctions row.
    EXPECT_EQ(text(u"previewName"_s), u"Ana Kowalska AFIAP GPU Crown2 UKICPG-3"_s);
    EXPECT_EQ(text(u"calculatedDistinctions"_s), u"AFIAP \u00B7 GPU Crown2 \u00B7 UKICPG-3"_s);
}

TEST_F(SettingsWindowTest, AWheelOverAnUnfocusedPickerChangesNothing)
{
    open();
    QComboBox *sex = control<QComboBox>(P::fiapFormSex);
    const QPoint centre = sex->rect().center();
    // A downward notch of -120 angle units at the picker's centre, with no buttons or modifiers
    // pressed.
    QWheelEvent wheel(centre, sex->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent straight to the picker without giving it focus, so the picker never has the focus when
    // the wheel event arrives.
    QApplication::sendEvent(sex, &wheel);
    // The index stays on the first choice, and no key is written for the setting.
    EXPECT_EQ(sex->currentIndex(), 0);
    EXPECT_FALSE(defaults.contains(P::fiapFormSex.name()));
}

TEST_F(SettingsWindowTest, ApplicationToggleWritesAtOnceAndFollowsOtherWriters)
{
    open();
    QCheckBox *welcome = control<QCheckBox>(ApplicationSettings::showWelcomeAtStartup);
    // Shows the Application tab first, which is where the toggle is placed.
    view->tabs()->setCurrentIndex(2);
    // Each click writes at once, with no apply step between the click and the read.
    welcome->click();
    EXPECT_FALSE(ApplicationSettings::showWelcomeAtStartup.read(defaults));
    welcome->click();
    EXPECT_TRUE(ApplicationSettings::showWelcomeAtStartup.read(defaults));
    ApplicationSettings::showWelcomeAtStartup.write(defaults, false);
    // A write made outside the window unchecks the box.
    EXPECT_FALSE(welcome->isChecked());
}

class ImportExportPaneTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    ScriptedFilePanelPresenter panels;
    ScriptedAlertPresenter alerts;
    // Declared after the presenters, so both are already built when the pane is built with them.
    ImportExportSettingsPane pane{panels, alerts};
};

TEST_F(ImportExportPaneTest, CopiesExactlyTheHeadingLine)
{
    // Seeded with other text, so the check shows that the copy replaced it.
    QApplication::clipboard()->setText(u"something else"_s);
    pane.copyExampleHeader();
    EXPECT_EQ(QApplication::clipboard()->text(), CSVFieldGuide::exampleHeaderLine());
    // The copied header has no line break, so it pastes as a single line.
    EXPECT_FALSE(QApplication::clipboard()->text().contains(u'\n'));
}

TEST_F(ImportExportPaneTest, CreatesTheExampleWhereTheUserChooses)
{
    const QString path = folder.filePath(u"chosen.csv"_s);
    // The scripted save panel gives this path in answer to the one request the test expects.
    panels.saveAnswers = {path};
    pane.createExampleCSV();
    ASSERT_EQ(panels.saveRequests.size(), 1);
    const SavePanelRequest &request = panels.saveRequests.first();
    EXPECT_EQ(request.title, u"Create Example CSV"_s);
    EXPECT_EQ(request.prompt, u"Create"_s);
    EXPECT_EQ(request.suggestedName, u"Velorine Import Example.csv"_s);
    // No extension filter is set, and the panel may create folders.
    EXPECT_TRUE(request.allowedExtensions.isEmpty());
    EXPECT_TRUE(request.canCreateDirectories);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), CSVFieldGuide::exampleCSV());
    EXPECT_TRUE(alerts.requests.isEmpty());
    // A successful save shows no alert, and the presenter's savedFiles lists just the chosen path.
    EXPECT_EQ(panels.savedFiles, QStringList{path});
}

TEST_F(ImportExportPaneTest, CancellingWritesNothingAndShowsNoAlert)
{
    // A nullopt answer is how the scripted panel reports a cancelled save.
    panels.saveAnswers = {std::nullopt};
    pane.createExampleCSV();
    EXPECT_EQ(panels.saveRequests.size(), 1);
    EXPECT_TRUE(alerts.requests.isEmpty());
    // The folder stays empty, hidden entries included, so no partial or temporary file is left
    // behind.
    EXPECT_TRUE(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST_F(ImportExportPaneTest, AnUnwritableTargetShowsTheCriticalAlertAndLeavesNothing)
{
    const QString blocked = folder.filePath(u"blocked"_s);
    // A directory already sitting at the chosen path makes writing a file there fail.
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"blocked"_s));
    panels.saveAnswers = {blocked};
    pane.createExampleCSV();
    ASSERT_EQ(alerts.requests.size(), 1);
    const AlertRequest &alert = alerts.requests.first();
    EXPECT_EQ(alert.style, AlertStyle::critical);
    EXPECT_EQ(alert.message, u"Example CSV Could Not Be Created"_s);
    EXPECT_FALSE(alert.informativeText.isEmpty());
    ASSERT_EQ(alert.buttons.size(), 1);
    EXPECT_EQ(alert.buttons.first().title, u"OK"_s);
    // Only the blocking directory remains, so the failed write leaves no partial or temporary
    // file.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{u"blocked"_s});
    EXPECT_TRUE(panels.savedFiles.isEmpty());
}

TEST_F(ImportExportPaneTest, HidingAndShowingTheFieldGuide)
{
    pane.show();
    auto *table = pane.findChild<QTableView *>(u"fieldGuideTable"_s);
    auto *button = pane.findChild<QPushButton *>(u"fieldGuideButton"_s);
    ASSERT_TRUE(table && button);
    EXPECT_TRUE(table->isVisible());
    // The guide starts shown with 16 rows, and the fourth column is the mapping note.
    EXPECT_EQ(table->model()->rowCount(), 16);
    EXPECT_EQ(table->model()->headerData(3, Qt::Horizontal).toString(), u"Mapping Note"_s);
    EXPECT_EQ(button->text(), u"Hide Field Guide"_s);
    QTest::mouseClick(button, Qt::LeftButton);
    // One click updates the pane's isFieldGuideShown(), the table's visibility and the button's
    // text together.
    EXPECT_FALSE(pane.isFieldGuideShown());
    EXPECT_FALSE(table->isVisible());
    EXPECT_EQ(button->text(), u"Show Field Guide"_s);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(table->isVisible());
    // Showing the guide again brings back the same 16 rows.
    EXPECT_EQ(table->model()->rowCount(), 16);
}

} // namespace

TEST_F(SettingsWindowTest, ATypedAwardDateIsTheOneTheSettingsKeep)
{
    open();
    // AFIAP is chosen first, so the FIAP date row is visible and can take focus.
    choose(control<QComboBox>(P::awardedFIAPDistinction), u"AFIAP"_s);
    // The FIAP date control is a DateField, the application's own date editor.
    auto *field = control<DateField>(P::awardedFIAPDate);
    ASSERT_TRUE(field->isVisible());
    field->setFocus();
    // The lambda gives the stored award date as a local date, or an invalid QDate when no date is
    // stored.
    TypedDates::typeOverEverySection(field, [this] {
        const auto stored = P::awardedFIAPDate.read(defaults);
        return stored ? stored->toLocalTime().date() : QDate();
    });
}
