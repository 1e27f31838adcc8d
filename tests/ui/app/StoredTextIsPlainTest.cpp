/*
 * Checks that text stored in records is shown exactly as typed, with tag-like characters kept
 * rather than taken for markup. The checked fields are image titles, salon names and countries,
 * entry titles and custom entry classes. Each case stores fresh records with one field set to
 * markup and builds a ContentView over the test services. It then moves navigation to a section
 * and uses shownTexts to gather every label, drawn elided text, window title and tooltip in the
 * form Qt would display it. A gathered text that mentions Harbour but no longer holds the whole
 * marked string means some widget read the stored text as rich text.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTextDocument>
#include <QToolTip>
#include <QWindow>
#include <functional>

#include "app/ContentView.h"
#include "distinctions/browsers/HistoryTable.h"
#include "images/ImageLibraryView.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/ElidedLabel.h"
#include "platform/TextServices.h"
#include "platform/TextStyle.h"
#include "salons/SalonDetailView.h"
#include "salons/SalonEntryEditorView.h"
#include "salons/SalonResultsEditorView.h"
#include "salons/SalonsView.h"
#include "store/ModelContainer.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "workspaces/images/ImageLibraryController.h"
#include "workspaces/salons/SalonDetailState.h"
#include "workspaces/salons/SalonsSection.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A text as Qt shows it: a label or tooltip that Qt takes for rich text loses its tags.
QString shown(const QString &text, Qt::TextFormat format)
{
    // Plain text, or automatic text that Qt does not judge to be rich, is shown unchanged.
    // Anything else is parsed as HTML and only its plain text is kept, so "<b>Harbour</b>" comes
    // back as "Harbour" and no longer contains the typed string.
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// Every text the widgets under the roots show in labels (drawn ones too), window titles and
// tooltips, as the user sees it. The tooltips of cut drawn texts and of item view cells are asked
// for as a hovering pointer asks for them.
QStringList shownTexts(const QList<QWidget *> &roots)
{
    QStringList texts;
    // Hides any earlier tooltip first, so isVisible reflects only this request. A ToolTip help
    // event is then sent at the point, as a hovering pointer would send it, and the tooltip is
    // recorded only if one appears.
    const auto toolTipAt = [&texts](QWidget *widget, const QPoint &position) {
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, position, widget->mapToGlobal(position));
        QCoreApplication::sendEvent(widget, &help);
        if (QToolTip::isVisible())
            texts.append(shown(QToolTip::text(), Qt::AutoText));
    };
    for (QWidget *root : roots) {
        QList<QWidget *> widgets{root};
        widgets += root->findChildren<QWidget *>();
        for (QWidget *widget : widgets) {
            // Widgets hidden relative to the root are skipped, but the root itself is always read.
            if (!widget->isVisibleTo(root) && widget != root)
                continue;
            if (widget->isWindow() && widget->windowHandle())
                texts.append(widget->windowHandle()->title());
            if (!widget->toolTip().isEmpty())
                texts.append(shown(widget->toolTip(), Qt::AutoText));
            if (const auto *label = qobject_cast<const QLabel *>(widget))
                texts.append(shown(label->text(), label->textFormat()));
            // An elided label draws its text instead of being a QLabel, so its text is taken
            // directly. Its tooltip is asked for at its centre, which is where the full text shows
            // when the drawn text is cut.
            if (auto *elided = qobject_cast<ElidedLabel *>(widget)) {
                texts.append(elided->text());
                toolTipAt(elided, elided->rect().center());
            }
            if (auto *view = qobject_cast<QAbstractItemView *>(widget); view && view->model()) {
                const QAbstractItemModel *model = view->model();
                // At most 50 rows per view are read, which keeps the number of tooltip requests
                // bounded. Cells with an empty visual rect are not on screen and are skipped.
                for (int row = 0; row < std::min(model->rowCount(), 50); ++row) {
                    for (int column = 0; column < model->columnCount(); ++column) {
                        const QModelIndex index = model->index(row, column);
                        const QRect rect = view->visualRect(index);
                        if (!rect.isEmpty())
                            toolTipAt(view->viewport(), rect.center());
                    }
                }
            }
        }
    }
    return texts;
}

// A record store whose every stored text is markup, shown in the main window's content.
class StoredTextIsPlainTest : public ::testing::Test
{
public:
    TestServices app;
    ImageModel *image = nullptr;
    SalonModel *salon = nullptr;
    EntryModel *entry = nullptr;
    std::unique_ptr<ContentView> view;

    // Three rounds of delivering deferred deletions and processing events, so widgets closed with
    // deleteLater are gone and queued updates have run before texts are read.
    static void settle()
    {
        for (int turn = 0; turn < 3; ++turn) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    // Each call makes new records with fresh identifiers, so later cases add to the same store.
    // mark runs after the records are inserted but before the save, so the marked values are what
    // gets stored and what the new view reads.
    void store(const std::function<void(ImageModel &, SalonModel &, EntryModel &)> &mark)
    {
        auto newImage = ImageModel::create({.id = TextServices::newUUIDString(), .title = u"Plain Image"_s,
                                            .dateAdded = QDateTime::currentDateTimeUtc()});
        auto newSalon = SalonModel::create({.id = TextServices::newUUIDString(), .name = u"Plain Salon"_s,
                                            .countryValue = u"Wales"_s,
                                            .closingDate = QDateTime(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC),
                                            .hasFIAPPatronage = true, .fiapReference = u"2025/1"_s});
        image = newImage.get();
        salon = newSalon.get();
        app.container->mainContext().insert(newImage);
        app.container->mainContext().insert(newSalon);
        entry = EntryModel::create({.id = TextServices::newUUIDString(), .entryClassValue = u"Open Colour"_s,
                                    .statusValue = u"Pending"_s, .imageTypeValue = u"PI"_s, .image = image,
                                    .salon = salon})
                    .get();
        mark(*image, *salon, *entry);
        ASSERT_FALSE(app.container->mainContext().save());
        view = std::make_unique<ContentView>(app.services());
        view->resize(1400, 760);
        view->show();
        settle();
    }

    // The Salons section on the salon with its entry selected, its entry editor and its Enter
    // Results sheet.
    QStringList salonsTexts()
    {
        app.navigation.setSelectedSection(AppSection::salons);
        settle();
        // An empty list returned here makes the caller's non-empty assertion fail.
        auto *salons = qobject_cast<SalonsView *>(view->currentContent());
        if (!salons)
            return {};
        salons->section().select(salon->id());
        settle();
        SalonDetailView *detail = salons->detailView();
        if (!detail)
            return {};
        // The entry is selected before the section's texts are gathered, so the detail shows that
        // entry's row and title.
        detail->state().selectEntry(entry->id());
        QStringList texts = shownTexts({view.get()});
        // The entry editor is found as a child of the detail view; it is read and then rejected so
        // it changes nothing.
        detail->editSelectedEntry();
        settle();
        if (auto *editor = detail->findChild<SalonEntryEditorView *>()) {
            texts += shownTexts({editor});
            editor->reject();
            settle();
        }
        detail->enterResults();
        settle();
        if (auto *results = detail->findChild<SalonResultsEditorView *>()) {
            texts += shownTexts({results});
            results->reject();
            settle();
        }
        return texts;
    }

    // The Images section on the image, with its detail and salon history.
    QStringList imagesTexts()
    {
        app.navigation.setSelectedSection(AppSection::images);
        settle();
        auto *images = qobject_cast<ImageLibraryView *>(view->currentContent());
        if (!images)
            return {};
        images->library().setSelectedImageID(image->id());
        settle();
        return shownTexts({view.get()});
    }

    // The Distinctions section on FIAP, the review's Eligible tab showing the image's history.
    QStringList distinctionsTexts()
    {
        // The distinction is chosen before switching to the section, so the section opens directly
        // on FIAP.
        app.navigation.openDistinction(AppDistinctionSection::fiap);
        app.navigation.setSelectedSection(AppSection::distinctions);
        settle();
        return shownTexts({view.get()});
    }
};

TEST_F(StoredTextIsPlainTest, EveryStoredTextKindShowsAsTypedInLabelsTitlesAndTooltips)
{
    // Besides the tags, [*] is the marker that Qt window titles treat as the modified-state
    // placeholder rather than as text. A title shown as typed must therefore keep it too.
    const QString marked = u"<b>Harbour</b> at <i>Dawn</i> [*]"_s;
    const struct {
        const char *kind;
        std::function<void(ImageModel &, SalonModel &, EntryModel &)> mark;
        QStringList (StoredTextIsPlainTest::*surfaces)();
    } cases[] = {
        {"image title", [&](ImageModel &image, SalonModel &, EntryModel &) { image.setTitle(marked); },
         &StoredTextIsPlainTest::imagesTexts},
        {"image title in the salon's windows", [&](ImageModel &image, SalonModel &, EntryModel &) { image.setTitle(marked); },
         &StoredTextIsPlainTest::salonsTexts},
        {"salon name", [&](ImageModel &, SalonModel &salon, EntryModel &) { salon.setName(marked); },
         &StoredTextIsPlainTest::salonsTexts},
        {"salon name in an image's history", [&](ImageModel &, SalonModel &salon, EntryModel &) { salon.setName(marked); },
         &StoredTextIsPlainTest::imagesTexts},
        {"salon country", [&](ImageModel &, SalonModel &salon, EntryModel &) { salon.setCountryValue(marked); },
         &StoredTextIsPlainTest::imagesTexts},
        {"entry's submitted title",
         [&](ImageModel &, SalonModel &, EntryModel &entry) { entry.setSubmittedTitle(marked); },
         &StoredTextIsPlainTest::salonsTexts},
        {"entry's own class",
         [&](ImageModel &, SalonModel &, EntryModel &entry) {
             entry.setEntryClassValue(u"Other"_s);
             entry.setCustomEntryClass(marked);
         },
         &StoredTextIsPlainTest::salonsTexts},
    };
    // SCOPED_TRACE tags every failure with the case's kind. The member-function pointer picks the
    // section where that field appears.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        store(c.mark);
        const QStringList texts = (this->*c.surfaces)();
        ASSERT_FALSE(texts.isEmpty());
        // Shown somewhere as typed, and nowhere with its tags taken for markup.
        EXPECT_TRUE(std::any_of(texts.cbegin(), texts.cend(), [&](const QString &text) { return text.contains(marked); }));
        // Any text mentioning Harbour must hold the whole typed string. A text with only the plain
        // word shows that somewhere the tags were read as markup.
        for (const QString &text : texts) {
            if (text.contains(u"Harbour"_s)) {
                EXPECT_TRUE(text.contains(marked)) << text.toStdString();
            }
        }
        // The view is destroyed and settled before the next case builds a new one, so no widgets
        // from the previous case are read.
        view.reset();
        settle();
    }
}

TEST_F(StoredTextIsPlainTest, HistoryTablesShowAMarkedSalonNameAsTypedInTheirTooltips)
{
    // The name is long enough to be cut in a narrow table, so the full text is available only in
    // its tooltip.
    const QString marked = u"<b>Harbour</b> Salon of Photographic Art of the Northern Isles 2025"_s;
    store([&](ImageModel &, SalonModel &salon, EntryModel &entry) {
        salon.setName(marked);
        entry.setStatusValue(u"Acceptance"_s);
    });
    const QStringList texts = distinctionsTexts();
    // The FIAP records review's history of the selected image (the league table's history stays
    // empty until the league table is shown).
    const QList<HistoryTable *> histories = view->findChildren<HistoryTable *>();
    const auto withRows = std::find_if(histories.cbegin(), histories.cend(),
                                       [](const HistoryTable *table) { return table->rowCount() > 0; });
    ASSERT_NE(withRows, histories.cend());
    HistoryTable *history = *withRows;
    // Narrowed to 300 pixels wide so the name column is cut.
    history->resize(300, history->height());
    settle();
    // The name is cut in the narrow table: its tooltip gives it whole, tags and all.
    ASSERT_GT(history->rowCount(), 0);
    // The point is a few pixels inside the first column span of the first row. The tip is put
    // through TextStyles::toolTip and read as Qt would show it, and must then give back the whole
    // name with its tags.
    const QString tip = history->toolTipAt(history->list()->visualRect(history->list()->model()->index(0, 0)).topLeft()
                                           + QPoint(history->columnSpans().front().first + 2, 4));
    EXPECT_EQ(shown(TextStyles::toolTip(tip), Qt::AutoText), marked);
    // The gathered texts may show the name cut short, so each one mentioning Harbour only needs to
    // keep the tagged word as typed.
    for (const QString &text : texts) {
        if (text.contains(u"Harbour"_s)) {
            EXPECT_TRUE(text.contains(u"<b>Harbour</b>"_s)) << text.toStdString();
        }
    }
}

} // namespace
