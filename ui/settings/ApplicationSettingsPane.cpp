/*
 * Builds the Application pane: one Startup section whose toggle a SettingsBinder ties to the
 * show-Welcome-at-startup setting in the given defaults, with a caption beneath it.
 */
#include "settings/ApplicationSettingsPane.h"

#include <QCheckBox>
#include <QDateTime>
#include <QVBoxLayout>

#include "settings/ApplicationSettings.h"
#include "settings/SettingsBinder.h"
#include "settings/SettingsSection.h"

ApplicationSettingsPane::ApplicationSettingsPane(UserDefaults &defaults, QWidget *parent) : QWidget(parent)
{
    // The binder is parented to the pane, so Qt deletes it with the pane; it reads the clock as
    // current UTC.
    auto *binder = new SettingsBinder(defaults, &QDateTime::currentDateTimeUtc, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 6, 20, 20);
    auto *section = new SettingsSection(QStringLiteral("Startup"));
    section->addWideRow(binder->toggle(ApplicationSettings::showWelcomeAtStartup,
                                       QStringLiteral("Show Welcome screen at startup")));
    section->addCaption(
        QStringLiteral("Turn this on if you would like the Welcome screen to appear when Velorine starts."));
    layout->addWidget(section);
    // The stretch keeps the section at the top as the pane grows.
    layout->addStretch(1);
}
