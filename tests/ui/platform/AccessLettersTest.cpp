#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "platform/AccessLetters.h"
#include "platform/ControlTitle.h"

namespace {

QStringList lettersOf(const QStringList &titles, const QList<int> &positions)
{
    QStringList letters;
    for (qsizetype i = 0; i < titles.size(); ++i)
        letters.append(positions.at(i) < 0 ? QString() : QString(titles.at(i).at(positions.at(i))));
    return letters;
}

} // namespace

// Each item takes the first free first letter of its words, then any free letter; a letter given
// before stays; an item with none left gets none.
TEST(AccessLettersTest, EachTitleTakesAFreeLetterWordStartsFirst)
{
    const struct {
        QStringList titles;
        QList<int> chosen;
        QStringList letters;
    } cases[] = {
        {{"New Image…", "Rename Master Image…", "Delete Image…"}, {}, {"N", "R", "D"}},
        {{"Restore Database…", "Restore Automatic Backup…", "Start New Database…"}, {}, {"R", "A", "S"}},
        {{"Salons", "Images", "Distinctions"}, {}, {"S", "I", "D"}},
        {{"FIAP", "PSA", "IAAP", "GPU", "BPE", "UKICPG"}, {}, {"F", "P", "I", "G", "B", "U"}},
        // "Import & Export" shares its first letter with "Import"; the "&" is no letter.
        {{"Import", "Import & Export", "II"}, {}, {"I", "E", ""}},
        // A letter chosen before (a shared action lettered in another menu) stays.
        {{"New Image…", "Next"}, {0, -1}, {"N", "e"}},
        {{"Back Up Database…", "Bake"}, {-1, 0}, {"U", "B"}},
    };
    for (const auto &c : cases) {
        const QList<int> positions = AccessLetters::choose(c.titles, c.chosen);
        EXPECT_EQ(lettersOf(c.titles, positions), c.letters) << c.titles.join(u'|').toStdString();
    }
}

// A title's "&" stays literal: the letter is marked apart from it and read back as it was.
TEST(AccessLettersTest, ALiteralAmpersandSurvivesTheLetter)
{
    QMenu menu;
    QAction *both = menu.addAction(ControlTitle::literal(QStringLiteral("Back Up & Import")));
    QAction *image = menu.addAction(QStringLiteral("Image"));
    menu.addSeparator();
    QAction *given = menu.addAction(QStringLiteral("&Quit"));
    AccessLetters::assign(&menu);
    EXPECT_EQ(both->text(), QStringLiteral("&Back Up && Import"));
    EXPECT_EQ(image->text(), QStringLiteral("&Image"));
    EXPECT_EQ(given->text(), QStringLiteral("&Quit"));
    const AccessLetters::Shown shown = AccessLetters::shown(both->text());
    EXPECT_EQ(shown.title, QStringLiteral("Back Up & Import"));
    EXPECT_EQ(shown.letter, 0);
    EXPECT_EQ(AccessLetters::shown(QStringLiteral("A && B")).letter, -1);
    // Assigning again changes nothing.
    AccessLetters::assign(&menu);
    EXPECT_EQ(both->text(), QStringLiteral("&Back Up && Import"));
}
