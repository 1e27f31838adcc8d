#pragma once

// The records browser of a federation card, driven by its member's data: the images with
// qualifying results on the left, the chosen image's salon history on the right. It shows the
// stored selection it is given and reports clicks; its owner stores the selection (only a click
// writes it) and opens images and salons.

#include <QList>
#include <QWidget>
#include <optional>

#include "workspaces/distinctions/browsers/ImageRecordGroup.h"
#include "workspaces/distinctions/browsers/RecordsBrowserMember.h"

class ContentUnavailableView;
class EntryModel;
class HistoryTable;
class ImageRowListView;
class PreferredWidthPane;
class QLabel;
class QStackedLayout;

class RecordsBrowser : public QWidget
{
    Q_OBJECT

public:
    explicit RecordsBrowser(RecordsBrowserKind kind, QWidget *parent = nullptr);

    const RecordsBrowserMember &member() const { return m_member; }
    void setGroups(QList<ImageRecordGroup> groups, const std::optional<QString> &selectedImageID);
    void setSelectedImageID(const std::optional<QString> &selectedImageID);

    const QList<ImageRecordGroup> &groups() const { return m_groups; }
    QString headerCaption() const;
    ImageRowListView *imageList() const { return m_imageList; }
    HistoryTable *history() const { return m_history; }
    QString historyTitle() const;
    bool isShowingPlaceholder() const;

Q_SIGNALS:
    // A click on an image row: the owner stores the id and hands it back.
    void selectionChosen(const QString &imageID);
    void openImage(const QString &imageID);
    void openSalon(EntryModel *entry);

private:
    void showHistory();

    const RecordsBrowserMember &m_member;
    QList<ImageRecordGroup> m_groups;
    std::optional<QString> m_selectedImageID;
    QList<EntryModel *> m_shownEntries;

    QLabel *m_caption = nullptr;
    QStackedLayout *m_body = nullptr;
    ContentUnavailableView *m_placeholder = nullptr;
    ImageRowListView *m_imageList = nullptr;
    PreferredWidthPane *m_listPane = nullptr;
    QLabel *m_historyTitle = nullptr;
    QLabel *m_historyCount = nullptr;
    HistoryTable *m_history = nullptr;
};
