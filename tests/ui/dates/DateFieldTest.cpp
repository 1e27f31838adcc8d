#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <QClipboard>
#include <QDialog>
#include <QPushButton>
#include <QShortcut>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

#include "dates/DateField.h"
#include "dates/DateReading.h"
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
    // Read when the typing ends.
    EXPECT_EQ(field->date(), QDate(2026, 3, 5));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->date(), QDate(2025, 3, 5));

    TypedDates::clickSection(field, Section::day);
    QTest::keyClicks(field, "12");
    EXPECT_EQ(field->date(), QDate(2025, 3, 5));
    // The day is complete: the month is selected next, and the arrows step it once the day typed
    // is taken.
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
        layout->addWidget(field->withMessage());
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
        for (const uint character : typed.toUcs4()) {
            QKeyEvent press(QEvent::KeyPress,
                            QChar::isDigit(character) ? Qt::Key_0 + QChar::digitValue(character) : int(character),
                            Qt::NoModifier, QStringView(QChar::fromUcs4(character)).toString());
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
        {"14/12/202", QDate(2026, 2, 5), true},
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
    EXPECT_EQ(window.field->text(), QStringLiteral("3"));
    window.field->setDate(QDate(2024, 7, 9));
    EXPECT_EQ(window.field->text(), QStringLiteral("09/07/2024"));
    QTest::keyClicks(window.field, "1");
    EXPECT_EQ(window.field->text(), QStringLiteral("1/07/2024"));
    QTest::keyClick(window.field, Qt::Key_Return);
    EXPECT_EQ(window.field->date(), QDate(2024, 7, 1));
}

namespace {

QLabel *messageLabelOf(DateField *field)
{
    return field->withMessage()->findChild<QLabel *>(QStringLiteral("dateFieldMessage"));
}

// The zeros of the digit systems a text's digits belong to.
QSet<uint> digitSystems(const QString &text)
{
    QSet<uint> zeros;
    for (const uint character : text.toUcs4()) {
        if (QChar::isDigit(character))
            zeros.insert(character - uint(QChar::digitValue(character)));
    }
    return zeros;
}

// A date as the field shows it in its locale.
QString shownBy(DateField *field, QDate date)
{
    DateTyping typing(field->displayFormat(), field->locale());
    typing.show(date);
    return typing.text();
}

} // namespace

// An impossible date typed over a date it would mix with leaves the date held before the typing,
// in the field and with its owner, in each order of the sections and with either year; the reason
// stays readable beside the field after Tab has moved the focus on, and after Return, and goes
// when a date is next taken.
TEST(DateFieldTest, ARefusedDateKeepsTheHeldDateAndItsReasonAfterTabAndReturn)
{
    FieldBetweenFields window;
    const QDate held(2026, 12, 15);
    const struct {
        QLocale locale;
        const char *typed;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "29022025"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "31/04/2025"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "300225"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "15132025"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "02292025"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "11/31/25"},
        {QLocale(QLocale::Hungarian, QLocale::Hungary), "2025.02.29"},
        {QLocale(QLocale::Hungarian, QLocale::Hungary), "25.09.31"},
        {QLocale(QLocale::German, QLocale::Germany), "31.06.2025"},
    };
    QLabel *label = messageLabelOf(window.field);
    ASSERT_NE(label, nullptr);
    for (const auto &c : cases) {
        for (const bool byReturn : {false, true}) {
            SCOPED_TRACE(c.locale.name().toStdString() + " " + c.typed + (byReturn ? " then Return" : " then Tab"));
            window.field->setLocale(c.locale);
            window.field->setDate(held);
            window.reported = held;
            window.before->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(window.before, Qt::Key_Tab);
            ASSERT_TRUE(window.field->hasFocus());
            QTest::keyClicks(window.field, QLatin1String(c.typed));
            QTest::keyClick(window.field, byReturn ? Qt::Key_Return : Qt::Key_Tab);
            EXPECT_EQ(window.after->hasFocus(), !byReturn);
            // Long after a tooltip would have gone.
            QTest::qWait(120);
            EXPECT_EQ(window.field->date(), held);
            EXPECT_EQ(window.reported, held);
            EXPECT_EQ(window.field->text(), shownBy(window.field, held));
            EXPECT_FALSE(window.field->message().isEmpty());
            EXPECT_TRUE(label->isVisible());
            EXPECT_EQ(label->text(), window.field->message());
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            EXPECT_EQ(window.field->accessibleDescription(), window.field->message());
        }
    }
    // The next date taken clears the reason, and so does a date set by the owner.
    window.field->setLocale(QLocale(QLocale::Hungarian, QLocale::Hungary));
    ASSERT_TRUE(window.typeBetween(Entry::byTab, QStringLiteral("2025.03.05")));
    EXPECT_EQ(window.reported, QDate(2025, 3, 5));
    EXPECT_TRUE(label->text().isEmpty());
    window.typeBetween(Entry::byTab, QStringLiteral("2025.02.29"));
    EXPECT_FALSE(label->text().isEmpty());
    window.field->setDate(held);
    EXPECT_TRUE(label->text().isEmpty());
}

// Dates in a set of locales that write them in every way the locales do: a year first with a
// dot and a space ("2025. 03. 05."), a two-digit year first, a day first with a dot and a space,
// Arabic and Persian digits with marks of writing direction, digits beyond the Basic Multilingual
// Plane (Adlam, Chakma), and long dates in words. Each, typed or pasted as the locale writes it,
// as the field shows it, in its long form and in ISO 8601, is the date the owner stores; and the
// field shows its date in the digits the locale writes dates in (the salon list's digits).
TEST(DateFieldTest, ALocalesOwnDatesTypedOrPastedAreTheDatesStored)
{
    FieldBetweenFields window;
    const QDate held(2026, 12, 15);
    const QDate date(2025, 3, 5);
    const QLocale locales[] = {
        QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::Hungarian, QLocale::Hungary),     QLocale(QLocale::Korean, QLocale::SouthKorea),
        QLocale(QLocale::Slovak, QLocale::Slovakia),       QLocale(QLocale::Croatian, QLocale::Croatia),
        QLocale(QLocale::Arabic, QLocale::Egypt),          QLocale(QLocale::Persian, QLocale::Iran),
        QLocale(QLocale::Swedish, QLocale::Sweden),        QLocale(QLocale::French, QLocale::Canada),
        QLocale(QLocale::Hindi, QLocale::India),           QLocale(QLocale::Fulah, QLocale::AdlamScript, QLocale::Guinea),
        QLocale(QLocale::Chakma, QLocale::Bangladesh),
    };
    for (const QLocale &locale : locales) {
        window.field->setLocale(locale);
        const QString shortForm = locale.toString(date, QLocale::ShortFormat);
        const QString typedForms[] = {shortForm, shownBy(window.field, date)};
        for (const QString &typed : typedForms) {
            SCOPED_TRACE(locale.name().toStdString() + " typed " + typed.toStdString());
            window.field->setDate(held);
            ASSERT_TRUE(window.typeBetween(Entry::byTab, typed));
            EXPECT_EQ(window.field->date(), date);
            EXPECT_EQ(window.reported, date);
            EXPECT_EQ(window.field->text(), shownBy(window.field, date));
            EXPECT_TRUE(window.field->message().isEmpty()) << window.field->message().toStdString();
        }
        const QString longForm = locale.toString(date, QLocale::LongFormat);
        const QString pastedForms[] = {shortForm, shownBy(window.field, date), longForm, date.toString(Qt::ISODate)};
        for (const QString &pasted : pastedForms) {
            SCOPED_TRACE(locale.name().toStdString() + " pasted " + pasted.toStdString());
            window.field->setDate(held);
            window.reported = held;
            window.field->setFocus(Qt::TabFocusReason);
            QApplication::clipboard()->setText(pasted);
            QTest::keyClick(window.field, Qt::Key_V, Qt::ControlModifier);
            // Adlam's long date is one Qt cannot read back itself: it is read all the same.
            EXPECT_EQ(window.field->date(), date);
            EXPECT_EQ(window.reported, date);
            EXPECT_TRUE(window.field->message().isEmpty()) << window.field->message().toStdString();
        }
        // A date set from outside shows, without the focus, in the same digits as the locale's.
        window.before->setFocus(Qt::OtherFocusReason);
        window.field->setDate(held);
        EXPECT_EQ(window.field->text(), shownBy(window.field, held)) << locale.name().toStdString();
        EXPECT_EQ(digitSystems(window.field->text()), digitSystems(locale.toString(held, QLocale::ShortFormat)))
            << locale.name().toStdString();
    }
    // Another form is no date of the locale's: refused whole, with the held date kept.
    window.field->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    window.field->setDate(held);
    window.field->setFocus(Qt::TabFocusReason);
    QApplication::clipboard()->setText(QStringLiteral("5 March 2025"));
    QTest::keyClick(window.field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window.field->date(), held);
    EXPECT_FALSE(window.field->message().isEmpty());
}

namespace {

enum class Ending { tab, returnKey, ctrlS, clickElsewhere, finishFocused };

const char *nameOf(Ending ending)
{
    switch (ending) {
    case Ending::tab: return "Tab";
    case Ending::returnKey: return "Return";
    case Ending::ctrlS: return "Ctrl+S";
    case Ending::clickElsewhere: return "a click elsewhere";
    case Ending::finishFocused: return "the focused field's typing ended (a section switch, the window closing)";
    }
    return "";
}

} // namespace

// Typing interrupted by each way it ends, at every length of a text typed key by key: the owner
// sees no date while it is typed, and afterwards the date held is the date the whole text names or
// the one held before, never a third. Return reaches the window's default button only when the
// text was taken; Ctrl+S, a command, runs after the field has taken what was typed.
TEST(DateFieldTest, TypingEndedAnyWayStoresTheWholeTextsDateOrTheHeldOne)
{
    QDialog window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new DateField;
    field->setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    auto *elsewhere = new QLineEdit;
    auto *save = new QPushButton(QStringLiteral("Save"));
    layout->addWidget(field->withMessage());
    layout->addWidget(elsewhere);
    layout->addWidget(save);
    save->setDefault(true);
    int defaults = 0;
    QObject::connect(save, &QPushButton::clicked, &window, [&defaults] { ++defaults; });
    QList<QDate> reported;
    QObject::connect(field, &QDateEdit::dateChanged, field, [&reported](QDate day) { reported.append(day); });
    QDate seenByCommand;
    auto *command = new QShortcut(QKeySequence::Save, &window);
    QObject::connect(command, &QShortcut::activated, &window, [&] { seenByCommand = field->date(); });
    window.show();
    QApplication::setActiveWindow(&window);

    const QDate held(2027, 10, 9);
    QStringList failures;
    for (const QString &whole : {QStringLiteral("09/10/28"), QStringLiteral("2028-10-09"), QStringLiteral(" 9/10/2028 ")}) {
        for (qsizetype length = 1; length <= whole.size(); ++length) {
            const QString typed = whole.left(length);
            const std::optional<QDate> read = DateReading::read(typed, field->locale(), field->displayFormat());
            const QDate expected = read ? *read : held;
            for (const Ending ending : {Ending::tab, Ending::returnKey, Ending::ctrlS, Ending::clickElsewhere,
                                        Ending::finishFocused}) {
                field->setDate(held);
                field->setFocus(Qt::TabFocusReason);
                reported.clear();
                defaults = 0;
                seenByCommand = QDate();
                QTest::keyClicks(field, typed);
                const bool quiet = reported.isEmpty() && field->date() == held;
                switch (ending) {
                case Ending::tab: QTest::keyClick(field, Qt::Key_Tab); break;
                case Ending::returnKey: QTest::keyClick(field, Qt::Key_Return); break;
                case Ending::ctrlS: QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier); break;
                case Ending::clickElsewhere: QTest::mouseClick(elsewhere, Qt::LeftButton); break;
                case Ending::finishFocused: DateField::finishFocusedTyping(); break;
                }
                // Return makes the field report its date again: every report is the date held.
                const bool stored = field->date() == expected
                                    && std::all_of(reported.cbegin(), reported.cend(), [&](QDate day) { return day == expected; });
                const bool refusedShown = read.has_value() || !field->message().isEmpty();
                const bool defaultRight = ending != Ending::returnKey || (defaults == 1) == read.has_value();
                const bool commandRight = ending != Ending::ctrlS || seenByCommand == expected;
                if (!quiet || !stored || !refusedShown || !defaultRight || !commandRight)
                    failures.append(QStringLiteral("“%1” ended by %2: holds %3, expected %4%5%6%7%8")
                                        .arg(typed, QLatin1String(nameOf(ending)), field->date().toString(Qt::ISODate),
                                             expected.toString(Qt::ISODate),
                                             quiet ? QString() : QStringLiteral(", a date before the end"),
                                             refusedShown ? QString() : QStringLiteral(", no reason shown"),
                                             defaultRight ? QString() : QStringLiteral(", the default button wrong"),
                                             commandRight ? QString() : QStringLiteral(", the command saw another date")));
            }
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " failures, the first:\n"
                                    << failures.mid(0, 25).join(u'\n').toStdString();
}
