/*
 * Creates controls bound to keys in UserDefaults and keeps each one in step in both directions. A
 * control's user-only signal writes its setting. A follower registered under the same key rewrites
 * the control from the store, and storedValueChanged runs the followers of each key that
 * UserDefaults reports as changed. Followers hold a QPointer, so a deleted control turns its
 * follower into a no-op, while the follower itself stays registered.
 */
#include "settings/SettingsBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include "dates/DateField.h"
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QWheelEvent>

#include "platform/UserDefaults.h"
#include "settings/SettingsDateRule.h"

SettingsBinder::SettingsBinder(UserDefaults &defaults, Clock clock, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_clock(std::move(clock))
{
    connect(&m_defaults, &UserDefaults::changed, this, &SettingsBinder::storedValueChanged);
}

QLineEdit *SettingsBinder::textField(const TextSetting &setting, const QString &placeholder)
{
    auto *field = new QLineEdit;
    field->setObjectName(setting.name());
    field->setPlaceholderText(placeholder);
    field->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    // textEdited fires only when the user types, not on setText, so the follower's update does not
    // write back.
    connect(field, &QLineEdit::textEdited, this,
            [this, setting](const QString &text) { setting.write(m_defaults, text); });
    QPointer<QLineEdit> guarded(field);
    follow({setting.name()}, [this, setting, guarded] {
        if (!guarded)
            return;
        const QString stored = setting.read(m_defaults);
        // Setting only differing text keeps the echo of the user's own edit from moving the cursor
        // to the end.
        if (guarded->text() != stored)
            guarded->setText(stored);
    });
    return field;
}

QCheckBox *SettingsBinder::toggle(const BooleanSetting &setting, const QString &title)
{
    auto *box = new QCheckBox(title);
    box->setObjectName(setting.name());
    connect(box, &QCheckBox::clicked, this,
            [this, setting](bool checked) { setting.write(m_defaults, checked); });
    QPointer<QCheckBox> guarded(box);
    follow({setting.name()}, [this, setting, guarded] {
        if (!guarded)
            return;
        const QSignalBlocker blocker(guarded.data());
        guarded->setChecked(setting.read(m_defaults));
    });
    return box;
}

QComboBox *SettingsBinder::picker(const TextSetting &setting, const QList<SettingsPickerOption> &options)
{
    auto *box = new QComboBox;
    box->setObjectName(setting.name());
    for (const SettingsPickerOption &option : options)
        box->addItem(option.title, option.tag);
    guardAgainstStrayWheel(box);
    // activated fires only on user choice. The bounds check skips index -1 and anything past the
    // options.
    connect(box, &QComboBox::activated, this, [this, setting, options](int index) {
        if (index >= 0 && index < options.size())
            setting.write(m_defaults, options.at(index).tag);
    });
    QPointer<QComboBox> guarded(box);
    follow({setting.name()}, [this, setting, options, guarded] {
        if (!guarded)
            return;
        const QSignalBlocker blocker(guarded.data());
        // A stored tag that matches no option shows no selection, and nothing is written back.
        guarded->setCurrentIndex(
            static_cast<int>(SettingsPickerOptions::selectedIndex(options, setting.read(m_defaults))));
    });
    return box;
}

DateField *SettingsBinder::datePicker(const DateSetting &setting)
{
    auto *edit = new DateField;
    edit->setObjectName(setting.name());
    edit->setMinimumDate(QDate(100, 1, 1));
    edit->setMaximumDate(QDate(9999, 12, 31));
    guardAgainstStrayWheel(edit);
    // dateChanged also fires on setDate, which is why the follower below blocks signals. An
    // invalid day is ignored rather than stored.
    connect(edit, &QDateEdit::dateChanged, this, [this, setting](QDate day) {
        if (!day.isValid())
            return;
        // pickedInstant combines the picked day with the stored instant and the clock's now, so
        // the store holds a full date-time.
        const QDateTime picked = SettingsDateRule::pickedInstant(day, setting.read(m_defaults), m_clock());
        setting.write(m_defaults, picked);
    });
    QPointer<DateField> guarded(edit);
    follow({setting.name()}, [this, setting, guarded] {
        if (!guarded)
            return;
        // shownDay falls back on the clock when nothing is stored, so an unset row shows today
        // without writing it.
        const QDate shown = SettingsDateRule::shownDay(setting.read(m_defaults), m_clock());
        if (guarded->date() == shown)
            return;
        const QSignalBlocker blocker(guarded.data());
        guarded->setDate(shown);
    });
    return edit;
}

void SettingsBinder::guardAgainstStrayWheel(QWidget *control)
{
    // StrongFocus means the wheel cannot give the control focus, so the filter keeps treating an
    // unfocused control as unfocused.
    control->setFocusPolicy(Qt::StrongFocus);
    control->installEventFilter(this);
}

bool SettingsBinder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        auto *control = qobject_cast<QWidget *>(watched);
        if (control && !control->hasFocus()) {
            // The wheel is passed to the parent and then swallowed, so the form can scroll while
            // the value stays unchanged.
            if (QWidget *parent = control->parentWidget())
                QCoreApplication::sendEvent(parent, event);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void SettingsBinder::follow(const QStringList &keys, std::function<void()> action)
{
    // The action runs once at registration, so a new control or view starts in step with the
    // store.
    action();
    for (const QString &key : keys)
        m_followers[key].append(action);
}

void SettingsBinder::storedValueChanged(const QString &key)
{
    const auto found = m_followers.constFind(key);
    if (found == m_followers.constEnd())
        return;
    // The list is copied first, so an action that calls follow for this key cannot disturb the
    // loop.
    const QList<std::function<void()>> actions = found.value();
    for (const auto &action : actions)
        action();
}
