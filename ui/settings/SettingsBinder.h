#pragma once

// Binds controls to declared settings. Every control shows what is stored, writes its setting the
// moment the user changes it, and follows changes made anywhere else (another window, another
// control on the same key). Showing a control never writes: a picker whose stored text matches no
// choice shows no selection, and a date row shows today's date while nothing is stored.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

#include "settings/DeclaredSetting.h"
#include "settings/SettingsPickerOptions.h"

class QCheckBox;
class QComboBox;
class DateField;
class QLineEdit;
class QWidget;
class UserDefaults;

class SettingsBinder : public QObject
{
    Q_OBJECT

public:
    // The clock gives "now" for date rows over unset dates.
    using Clock = std::function<QDateTime()>;

    SettingsBinder(UserDefaults &defaults, Clock clock, QObject *parent = nullptr);

    QLineEdit *textField(const TextSetting &setting, const QString &placeholder = {});
    QCheckBox *toggle(const BooleanSetting &setting, const QString &title);
    QComboBox *picker(const TextSetting &setting, const QList<SettingsPickerOption> &options);
    DateField *datePicker(const DateSetting &setting);

    // Runs the action now and again whenever one of the keys changes.
    void follow(const QStringList &keys, std::function<void()> action);

protected:
    // A wheel turned over a picker or date field that the user has not focused scrolls the form
    // instead of changing, and so storing, the value.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void storedValueChanged(const QString &key);
    void guardAgainstStrayWheel(QWidget *control);

    UserDefaults &m_defaults;
    Clock m_clock;
    QHash<QString, QList<std::function<void()>>> m_followers;
};
