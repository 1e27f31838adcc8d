#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

#include "platform/DateField.h"
#include "ui/TypedDates.h"

using TypedDates::Section;

TEST(DateFieldTest, TheFormatFollowsTheLocalesOrderWithFixedWidths)
{
    const struct {
        QLocale locale;
        const char *format;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "dd/MM/yyyy"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "MM/dd/yyyy"},
        {QLocale(QLocale::German, QLocale::Germany), "dd.MM.yyyy"},
        {QLocale(QLocale::Chinese, QLocale::China), "yyyy/MM/dd"},
        {QLocale(QLocale::Hungarian, QLocale::Hungary), "yyyy.MM.dd"},
        // Its pattern marks the writing direction around each slash.
        {QLocale(QLocale::Arabic, QLocale::Egypt), "dd/MM/yyyy"},
        // Its pattern names the month in words and separates with spaces.
        {QLocale::c(), "dd/MM/yyyy"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DateField::formatFor(c.locale), QString::fromLatin1(c.format)) << c.locale.name().toStdString();
}

// The faults a click used to leave: digits inserted among a section's digits were refused ("2026"
// stayed) or joined them ("5" became "15").
TEST(DateFieldTest, AClickSelectsTheSectionThatTypedDigitsThenReplace)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new DateField;
    field->setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    layout->addWidget(field);
    field->setDate(QDate(2026, 3, 5));
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();

    TypedDates::clickSection(field, Section::year);
    EXPECT_EQ(field->findChild<QLineEdit *>()->selectedText(), QStringLiteral("2026"));
    QTest::keyClicks(field, "2025");
    EXPECT_EQ(field->date(), QDate(2025, 3, 5));

    TypedDates::clickSection(field, Section::day);
    QTest::keyClicks(field, "12");
    EXPECT_EQ(field->date(), QDate(2025, 3, 12));
    // The day is complete: the month is selected next, and the arrows step it.
    EXPECT_EQ(field->findChild<QLineEdit *>()->selectedText(), QStringLiteral("03"));
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(field->date(), QDate(2025, 4, 12));
    TypedDates::clickSection(field, Section::day);
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(field->date(), QDate(2025, 4, 11));
    EXPECT_EQ(field->text(), QStringLiteral("11/04/2025"));
}

TEST(DateFieldTest, TypedDatesAreWhatTheFieldHoldsInEitherOrder)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new DateField;
    layout->addWidget(field);
    field->setDate(QDate(2026, 12, 14));
    window.show();
    field->setFocus();
    QDate reported;
    QObject::connect(field, &QDateEdit::dateChanged, field, [&reported](QDate day) { reported = day; });
    TypedDates::typeOverEverySection(field, [&reported] { return reported; });
}

namespace {

enum class Entry { byTab, byShiftTab };

// A window with a field between two others, the field entered by Tab from the one before it or by
// Shift+Tab from the one after it, typed into, and left the same way.
struct FieldBetweenFields {
    QWidget window;
    QLineEdit *before = new QLineEdit;
    DateField *field = new DateField;
    QLineEdit *after = new QLineEdit;
    QDate reported;

    FieldBetweenFields()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(field);
        layout->addWidget(after);
        QObject::connect(field, &QDateEdit::dateChanged, field, [this](QDate day) { reported = day; });
        window.show();
        QApplication::setActiveWindow(&window);
    }

    // Types the text into the field, entered and left from one side. Returns whether one key
    // entered the field and one left it. The digits go straight to the field's key handling.
    bool typeBetween(Entry entry, const QString &typed)
    {
        QLineEdit *from = entry == Entry::byTab ? before : after;
        QLineEdit *to = entry == Entry::byTab ? after : before;
        const Qt::Key key = entry == Entry::byTab ? Qt::Key_Tab : Qt::Key_Backtab;
        from->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(from, key);
        if (!field->hasFocus())
            return false;
        for (const QChar character : typed) {
            QKeyEvent press(QEvent::KeyPress, character.isDigit() ? Qt::Key_0 + character.digitValue() : character.unicode(),
                            Qt::NoModifier, QString(character));
            QApplication::sendEvent(field, &press);
        }
        QTest::keyClick(field, key);
        return to->hasFocus();
    }
};

QString typedWithSeparators(const QString &format, QDate day, bool separators)
{
    QString typed = QLocale::c().toString(day, format);
    if (!separators)
        typed.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    return typed;
}

} // namespace

// What is typed is what the field stores: every day of a leap and a common year, typed over
// 05/02/2026 in each order the locales give, the field entered and left by Tab or by Shift+Tab
// with one key each way, with and without separators (the two alternate from day to day).
TEST(DateFieldTest, EveryDateTypedAfterTabOrShiftTabIsTheDateStored)
{
    FieldBetweenFields window;
    const QLocale locales[] = {QLocale(QLocale::English, QLocale::UnitedKingdom),
                               QLocale(QLocale::English, QLocale::UnitedStates),
                               QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Hungarian, QLocale::Hungary)};
    QStringList formats;
    for (const QLocale &locale : locales)
        formats.append(DateField::formatFor(locale));
    EXPECT_EQ(formats, QStringList({QStringLiteral("dd/MM/yyyy"), QStringLiteral("MM/dd/yyyy"),
                                    QStringLiteral("dd.MM.yyyy"), QStringLiteral("yyyy.MM.dd")}));
    for (const QLocale &locale : locales) {
        window.field->setLocale(locale);
        const QString format = window.field->displayFormat();
        int failures = 0;
        int count = 0;
        for (QDate day(2024, 1, 1); day.year() <= 2025; day = day.addDays(1), ++count) {
            const Entry entry = count % 2 == 0 ? Entry::byTab : Entry::byShiftTab;
            const bool separators = count % 4 < 2;
            window.field->setDate(QDate(2026, 2, 5));
            const QString typed = typedWithSeparators(format, day, separators);
            const bool oneStop = window.typeBetween(entry, typed);
            if (!oneStop || window.field->date() != day || window.reported != day
                || window.field->text() != QLocale::c().toString(day, format)) {
                ADD_FAILURE() << format.toStdString() << (entry == Entry::byTab ? " by Tab" : " by Shift+Tab")
                              << ": typed " << typed.toStdString() << ", the field holds "
                              << window.field->date().toString(Qt::ISODate).toStdString() << ", shows "
                              << window.field->text().toStdString() << ", stored "
                              << window.reported.toString(Qt::ISODate).toStdString()
                              << (oneStop ? "" : ", not one Tab stop");
                if (++failures > 10)
                    return;
            }
        }
    }
}

// A date that cannot be taken when the field is left is refused with a word, and the field shows
// the date it holds; a two-digit year names its year from 1950 to 2049.
TEST(DateFieldTest, LeavingTheFieldTakesATwoDigitYearAndRefusesWhatIsNoDate)
{
    FieldBetweenFields window;
    window.field->setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const struct {
        const char *typed;
        QDate stored;
        bool refused;
    } cases[] = {
        {"12/11/25", QDate(2025, 11, 12), false},
        {"1/3/98", QDate(1998, 3, 1), false},
        {"31", QDate(2026, 2, 5), true},
        {"29/02/2025", QDate(2026, 2, 5), true},
        {"14/12/202", QDate(2026, 12, 14), true},
    };
    for (const auto &c : cases) {
        window.field->setDate(QDate(2026, 2, 5));
        ASSERT_TRUE(window.typeBetween(Entry::byTab, QLatin1String(c.typed))) << c.typed;
        EXPECT_EQ(window.field->date(), c.stored) << c.typed;
        EXPECT_EQ(window.field->text(), QLocale::c().toString(c.stored, QStringLiteral("dd/MM/yyyy"))) << c.typed;
        EXPECT_EQ(!window.field->refusal().isEmpty(), c.refused) << c.typed << ": " << window.field->refusal().toStdString();
    }
}

// The calendar and the owner set dates the typing then starts from.
TEST(DateFieldTest, ADateSetFromOutsideReplacesTheDigitsBeingTyped)
{
    FieldBetweenFields window;
    window.field->setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    window.field->setDate(QDate(2026, 2, 5));
    window.field->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(window.field, "3");
    EXPECT_EQ(window.field->text(), QStringLiteral("3/02/2026"));
    window.field->setDate(QDate(2024, 7, 9));
    EXPECT_EQ(window.field->text(), QStringLiteral("09/07/2024"));
    QTest::keyClicks(window.field, "1");
    EXPECT_EQ(window.field->text(), QStringLiteral("1/07/2024"));
    QTest::keyClick(window.field, Qt::Key_Return);
    EXPECT_EQ(window.field->date(), QDate(2024, 7, 1));
}
