#pragma once

// The "Photographer" tab: the photographer's name, the details official applications ask for,
// the formal FIAP, BPE and GPU awards, and a preview of the name with the post-nominal letters.
// Every control writes its setting at once; there is nothing to save.

#include <QList>
#include <QWidget>
#include <functional>

#include "settings/SettingsBinder.h"

class EntryModel;
class QLabel;
class QPushButton;
class SettingsSection;
class UserDefaults;

class PhotographerSettingsPane : public QWidget
{
    Q_OBJECT

public:
    // All entries of the store, in no particular order.
    using EntrySource = std::function<QList<EntryModel *>()>;

    // Controls are named after their setting keys.
    PhotographerSettingsPane(UserDefaults &defaults, EntrySource entries,
                             SettingsBinder::Clock clock = &QDateTime::currentDateTimeUtc,
                             QWidget *parent = nullptr);

public Q_SLOTS:
    // The records changed: the calculated letters and the preview are worked out again.
    void refreshDistinctions();

private:
    void buildIdentitySection();
    void buildApplicationDetailsSection();
    void buildFIAPSection();
    void buildBPESection();
    void buildGPUSection();
    void buildPreviewSection();
    void buildPSANote();
    void refreshRows();

    UserDefaults &m_defaults;
    EntrySource m_entries;
    SettingsBinder *m_binder = nullptr;
    QWidget *m_content = nullptr;

    SettingsSection *m_fiapSection = nullptr;
    QWidget *m_firstTarget = nullptr;
    QWidget *m_fiapAwardDate = nullptr;
    QPushButton *m_fiapClearAwardDate = nullptr;

    QWidget *m_bpe5AwardDate = nullptr;
    QWidget *m_abpeToggle = nullptr;
    QWidget *m_abpeAwardDate = nullptr;
    QWidget *m_fbpeToggle = nullptr;
    QWidget *m_fbpeAwardDate = nullptr;

    QWidget *m_gpuMemberID = nullptr;
    QWidget *m_gpuValidThrough = nullptr;
    QWidget *m_gpuAwardDate = nullptr;
    QPushButton *m_gpuClearAwardDate = nullptr;

    QLabel *m_previewName = nullptr;
    QLabel *m_calculatedDistinctions = nullptr;
};
