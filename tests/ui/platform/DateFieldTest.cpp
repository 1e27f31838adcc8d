#include <gtest/gtest.h>

#include <QLineEdit>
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
    field->setFocus();

    TypedDates::clickSection(field, Section::year);
    EXPECT_EQ(field->findChild<QLineEdit *>()->selectedText(), QStringLiteral("2026"));
    QTest::keyClicks(field, "2025");
    EXPECT_EQ(field->date(), QDate(2025, 3, 5));

    TypedDates::clickSection(field, Section::day);
    QTest::keyClicks(field, "12");
    EXPECT_EQ(field->date(), QDate(2025, 3, 12));
    // The day is complete: the month is selected next, and the arrows step it.
    EXPECT_EQ(field->currentSection(), QDateTimeEdit::MonthSection);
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
