#pragma once

// The Images section of the main window: a split view of the library column (header, search
// field, the list of images, and the action bar with "New", "Menu" and "Delete") and the detail
// column (the create editor, the current image's detail, or the "No Image Selected" empty state).
// It presents the rename sheet and the delete confirmation. The logic is ImageLibraryController's;
// this widget lays out, binds and forwards. Its three edit sessions (the rename sheet, the create
// editor and the image's notes) are registered apart, each in the Images section's scope.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "app/AppServices.h"
#include "platform/KeptSection.h"
#include "workspaces/DraftFlagBinding.h"
#include "workspaces/UnsavedWork.h"

class ImageLibraryController;
class ImageLibraryListModel;
class ImageModel;
class ImageRecordDetailView;
class MasterImageEditorView;
class QLineEdit;
class QListView;
class QToolButton;
class QVBoxLayout;
class RenameMasterImageView;

class ImageLibraryView : public QWidget, public KeptSection
{
    Q_OBJECT

public:
    ImageLibraryView(const AppServices &services, DraftFlagBinding draftFlag, QWidget *parent = nullptr);
    ~ImageLibraryView() override;

    ImageLibraryController &library() const { return *m_library; }
    QLineEdit *searchField() const { return m_search; }
    QListView *list() const { return m_list; }
    ImageLibraryListModel *listModel() const { return m_model; }
    QToolButton *newButton() const { return m_new; }
    QToolButton *menuButton() const { return m_menu; }
    QToolButton *deleteButton() const { return m_delete; }
    // What the detail column shows now: one of these, or the empty state (all null).
    MasterImageEditorView *editor() const { return m_editor; }
    ImageRecordDetailView *detail() const { return m_detail; }
    RenameMasterImageView *renameSheet() const;
    QWidget *detailColumn() const { return m_detailColumn; }

    // Decodes the thumbnails of the rows in view (run after scrolling, resizing and reloading).
    void loadVisibleThumbnails();

    // Hidden, the section keeps its list and lets its detail go; shown again, it starts without a
    // search, selects an image as on its first appearance and shows it in a new detail.
    void sectionHidden() override;
    void sectionShownAgain() override;
    QWidget *mainList() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void refreshList();
    void refreshDetail();
    void scheduleThumbnails();
    void presentRename();
    void presentDeletion();
    void showRowMenu(const QPoint &position);
    // Lets go of the detail column's content: hidden now, deleted once control has left it.
    void dropDetailContent();

    AppServices m_services;
    std::unique_ptr<ImageLibraryController> m_library;
    ImageLibraryListModel *m_model = nullptr;

    QWidget *m_header = nullptr;
    QLineEdit *m_search = nullptr;
    QListView *m_list = nullptr;
    QToolButton *m_new = nullptr;
    QToolButton *m_menu = nullptr;
    QToolButton *m_delete = nullptr;
    QWidget *m_detailColumn = nullptr;
    QVBoxLayout *m_detailLayout = nullptr;
    QWidget *m_detailContent = nullptr;
    MasterImageEditorView *m_editor = nullptr;
    ImageRecordDetailView *m_detail = nullptr;
    QPointer<RenameMasterImageView> m_renameSheet;
    bool m_thumbnailsScheduled = false;
    bool m_updatingSelection = false;
    // The selection the list last showed, to bring an image selected by other means into view.
    std::optional<QString> m_shownSelectionID;
    // The edit sessions of the create editor and of the shown image's notes, for as long as the
    // detail column shows them (the rename sheet registers itself while it is open).
    UnsavedWorkRegistry::Registration m_editorWork;
    UnsavedWorkRegistry::Registration m_detailWork;
};
