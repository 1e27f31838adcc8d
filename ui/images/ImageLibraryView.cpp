/*
 * The Images section: a splitter with the library column (search field, image list, action tiles)
 * and a detail column. ImageLibraryController holds the state; the view forwards user actions to
 * it and rebuilds from its changed signal through refresh(), which brings the list rows, search
 * text and selection in line and then swaps the detail content between the editor of a new image,
 * the detail of the selected one and an empty state. Thumbnails of the visible rows are loaded
 * after scrolling, showing or resizing, coalesced into one queued call. Each detail content is
 * registered as unsaved work while shown and dropped when the section is hidden.
 */
#include "images/ImageLibraryView.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AppServices.h"
#include "images/ImageLibraryListModel.h"
#include "images/ImageLibraryRow.h"
#include "images/ImageRecordDetailView.h"
#include "images/MasterImageEditorView.h"
#include "images/RenameMasterImageView.h"
#include "models/ImageModel.h"
#include "platform/AccessLetters.h"
#include "platform/AlertPresenter.h"
#include "platform/ContentUnavailableView.h"
#include "platform/CurrentRowSelection.h"
#include "platform/ScrollPositions.h"
#include "platform/SheetUnsavedWork.h"
#include "platform/SearchFieldEscape.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "platform/TourMarkers.h"
#include "store/ModelContainer.h"
#include "workspaces/images/ImageLibraryController.h"

namespace {

// A bordered action-bar control: the symbol above its title, at least 36 high.
QToolButton *actionTile(const QString &title, const QString &symbol, const QString &toolTip)
{
    // Created without a parent; the layout it is added to takes it.
    auto *button = new QToolButton;
    button->setText(title);
    // The icon is tinted once, with the button's ButtonText colour at creation.
    button->setIcon(SymbolIcons::icon(symbol, button->palette().color(QPalette::ButtonText)));
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setToolTip(toolTip);
    button->setMinimumHeight(36);
    // Expanding, with stretch 1 in the tile row, so the three tiles share the bar's width equally.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFont(TextStyles::scaledFont(11));
    button->setAutoRaise(false);
    return button;
}

void setOpacity(QWidget *widget, qreal opacity)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    // At full opacity the effect is removed rather than kept at 1.0.
    if (opacity >= 1.0) {
        if (effect)
            widget->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        // The effect is created once, owned by the widget, and reused by later calls.
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

} // namespace

ImageLibraryView::ImageLibraryView(const AppServices &services, DraftFlagBinding draftFlag, QWidget *parent)
    : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("imagesWorkspace"));
    // The controller works on the container's main context; the draft flag binding is handed over
    // to it.
    m_library = std::make_unique<ImageLibraryController>(services.container->mainContext(), *services.navigation,
                                                         *services.defaults, *services.alerts, std::move(draftFlag));
    m_model = new ImageLibraryListModel(*m_library, this);
    // A starting value; loadVisibleThumbnails() sets the ratio again before every load.
    m_model->setDevicePixelRatio(devicePixelRatioF());

    // Library column.
    auto *libraryColumn = new QWidget;
    libraryColumn->setObjectName(QStringLiteral("libraryColumn"));
    libraryColumn->setMinimumWidth(210);
    libraryColumn->setMaximumWidth(300);
    auto *column = new QVBoxLayout(libraryColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new QWidget;
    auto *header = new QVBoxLayout(m_header);
    header->setContentsMargins(12, 8, 12, 8);
    header->setSpacing(8);
    header->addWidget(TextStyles::label(QStringLiteral("Images"), TextStyle::headline));
    column->addWidget(m_header);
    m_search = new QLineEdit;
    m_search->setPlaceholderText(QStringLiteral("Search images"));
    m_search->setClearButtonEnabled(true);
    SearchFieldEscape::install(m_search);
    m_search->setAccessibleName(QStringLiteral("Search images"));
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(10, 0, 10, 8);
    searchRow->addWidget(m_search);
    column->addLayout(searchRow);
    column->addWidget(TextStyles::divider());

    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("imageList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new ImageLibraryRow(m_list));
    // Uniform sizes match the delegate's single row height and spare the list from asking each
    // row.
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFrameShape(QFrame::NoFrame);
    // No horizontal scrolling: the delegate fits titles to the row's width.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    column->addWidget(m_list, 1);
    column->addWidget(TextStyles::divider());

    auto *actionBar = new QWidget;
    auto *actions = new QVBoxLayout(actionBar);
    actions->setContentsMargins(10, 8, 10, 10);
    actions->setSpacing(6);
    actions->addWidget(TextStyles::label(QStringLiteral("Image Actions"), TextStyle::caption, TextColor::secondary,
                                         QFont::DemiBold));
    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(6);
    m_new = actionTile(QStringLiteral("New"), QStringLiteral("plus"), QStringLiteral("Create a new master image"));
    m_menu = actionTile(QStringLiteral("Menu"), QStringLiteral("slider.horizontal.3"), QStringLiteral("Image options"));
    m_menu->setPopupMode(QToolButton::InstantPopup);
    // Hides the menu arrow so the Menu tile looks like the other two.
    m_menu->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    auto *options = new QMenu(m_menu);
    // The rename action is the menu's first action, which refresh() enables through
    // actions().constFirst().
    QAction *renameAction = options->addAction(SymbolIcons::icon(QStringLiteral("pencil"), palette().color(QPalette::Text)),
                                               QStringLiteral("Rename Master Image…"));
    AccessLetters::assign(options);
    m_menu->setMenu(options);
    m_delete = actionTile(QStringLiteral("Delete"), QStringLiteral("trash"),
                          QStringLiteral("Delete the selected master image"));
    tiles->addWidget(m_new, 1);
    tiles->addWidget(m_menu, 1);
    tiles->addWidget(m_delete, 1);
    actions->addLayout(tiles);
    column->addWidget(actionBar);

    // Detail column.
    m_detailColumn = new QWidget;
    m_detailColumn->setObjectName(QStringLiteral("detailColumn"));
    m_detailColumn->setMinimumWidth(1040);
    m_detailLayout = new QVBoxLayout(m_detailColumn);
    m_detailLayout->setContentsMargins(0, 0, 0, 0);

    auto *splitter = new QSplitter(Qt::Horizontal);
    // Neither column can be collapsed; the detail column's 1040 minimum holds while the splitter
    // is dragged.
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(libraryColumn);
    splitter->addWidget(m_detailColumn);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // The library column has stretch 0, so extra width goes to the detail column.
    splitter->setSizes({240, 1160});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    connect(m_search, &QLineEdit::textChanged, m_library.get(), &ImageLibraryController::setSearchText);
    // Only a change of the list's selection (a click, a moving key) chooses an image; the list's
    // current row is the selected one, or none.
    CurrentRowSelection::install(m_list);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // refreshList() raises this flag while it moves the selection itself, so its own changes
        // do not come back to the controller.
        if (m_updatingSelection)
            return;
        const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
        // An emptied selection never clears the controller's choice.
        if (!selected.isEmpty())
            m_library->setSelectedImageID(
                selected.constFirst().data(ImageLibraryListModel::imageIDRole).toString());
    });
    connect(m_list, &QListView::customContextMenuRequested, this, &ImageLibraryView::showRowMenu);
    TourMarkers::declareKeys(m_list, TourMarkers::Pointer::contextMenu, QKeySequence(Qt::Key_Menu));
    // Scrolling brings new rows into view, whose thumbnails are then asked for.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &ImageLibraryView::scheduleThumbnails);
    connect(m_new, &QToolButton::clicked, m_library.get(), &ImageLibraryController::beginCreating);
    connect(renameAction, &QAction::triggered, this, [this] { m_library->requestRename(m_library->selectedImage()); });
    connect(m_delete, &QToolButton::clicked, this, [this] { m_library->requestDeletion(m_library->selectedImage()); });
    connect(m_library.get(), &ImageLibraryController::storeChanged, this, [this] {
        // An open editor is given the key index after each store change.
        if (m_editor)
            m_editor->setIndex(m_library->keyIndex());
        // The detail is reloaded only while its image is still among the controller's images;
        // otherwise it is left for refresh() to replace.
        if (m_detail && m_library->images().contains(&m_detail->image()))
            m_detail->reload();
    });
    connect(m_library.get(), &ImageLibraryController::changed, this, &ImageLibraryView::refresh);
    connect(m_library.get(), &ImageLibraryController::renameRequested, this, &ImageLibraryView::presentRename);
    connect(m_library.get(), &ImageLibraryController::deletionRequested, this, [this] {
        // The confirmation waits for the user; it is shown once the request's handling is over.
        QTimer::singleShot(0, this, &ImageLibraryView::presentDeletion);
    });

    // The section is being shown.
    m_library->show();
    refresh();
}

ImageLibraryView::~ImageLibraryView()
{
    // The detail's working notes go with it; the controller's binding lowers the draft flag.
    disconnect(m_library.get(), nullptr, this, nullptr);
}

void ImageLibraryView::refresh()
{
    // The list first, then the detail, then the controls' enabled state.
    refreshList();
    refreshDetail();
    const bool locked = m_library->isLocked();
    const bool current = m_library->selectedImage() != nullptr;
    m_new->setEnabled(!locked);
    // Menu, its rename action and Delete need a selected image and an unlocked library; New only
    // an unlocked library.
    m_menu->setEnabled(current && !locked);
    m_menu->menu()->actions().constFirst()->setEnabled(current && !locked);
    m_delete->setEnabled(current && !locked);
    m_list->setEnabled(!locked);
    // The header is faded with an opacity effect, while the disabled list is drawn faintly by its
    // delegate.
    setOpacity(m_header, locked ? 0.5 : 1.0);
}

void ImageLibraryView::refreshList()
{
    // A refresh leaves the list where the user scrolled it; only an image selected by other means
    // than the list itself (a request, a new image) is brought into view.
    QScrollBar *bar = m_list->verticalScrollBar();
    // The position to keep is read before the model may be reset.
    const int scrolled = ScrollPositions::intendedValue(*bar);
    const QList<ImageModel *> wanted = m_library->filteredImages();
    // Compared pointer by pointer: the same images in the same order need no reset, which would
    // lose the current row and scroll position.
    bool same = wanted.size() == m_model->rowCount();
    for (int row = 0; same && row < wanted.size(); ++row)
        same = m_model->image(row) == wanted.at(row);
    if (!same) {
        // A reset brings rows whose thumbnails have not been asked for.
        m_model->reload();
        scheduleThumbnails();
    } else if (m_model->rowCount() > 0) {
        // Titles and entry counts may have changed in place.
        Q_EMIT m_model->dataChanged(m_model->index(0), m_model->index(m_model->rowCount() - 1));
    }
    // The search field follows the controller, which clears it for an image chosen while hidden.
    if (m_search->text() != m_library->searchText()) {
        // Blocked so setting the text does not call setSearchText back.
        const QSignalBlocker quiet(m_search);
        m_search->setText(m_library->searchText());
    }
    // The list marks the image the detail shows: the selected one, or the first listed.
    const QScopedValueRollback<bool> guard(m_updatingSelection, true);
    const ImageModel *shown = m_library->selectedImage();
    const std::optional<QString> selected = shown ? std::optional<QString>(shown->id()) : std::nullopt;
    // Optional comparison: a change from none to an image, from an image to none or between two
    // images counts as a move.
    const bool selectionMoved = selected != m_shownSelectionID;
    m_shownSelectionID = selected;
    const int row = selected ? m_model->rowOf(*selected) : -1;
    if (row < 0) {
        m_list->selectionModel()->clear();
    } else if (m_list->currentIndex().row() != row || !m_list->selectionModel()->isSelected(m_model->index(row))) {
        m_list->selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::ClearAndSelect);
    }
    // Only a moved selection is scrolled into view; otherwise the kept position is put back after
    // a reset or when the bar has shifted.
    if (selectionMoved && row >= 0)
        m_list->scrollTo(m_model->index(row));
    else if (!same || bar->value() != scrolled)
        ScrollPositions::restoreValue(*bar, scrolled);
}

void ImageLibraryView::refreshDetail()
{
    ImageModel *current = m_library->selectedImage();
    // Existing content is kept when it already matches: the editor while creating, the detail of
    // the selected image, or the empty state when nothing is selected.
    if (m_library->isCreating()) {
        if (m_editor)
            return;
    } else if (current && m_detail && &m_detail->image() == current) {
        return;
    } else if (!current && !m_editor && !m_detail && m_detailContent) {
        return;
    }

    // Anything else is replaced, the old content and its unsaved-work registration first.
    dropDetailContent();
    const UnsavedWorkScope images = UnsavedWorkScope::section(AppSection::images);
    if (m_library->isCreating()) {
        ImageLibraryController *library = m_library.get();
        m_editor = new MasterImageEditorView(
            *m_services.filePanels, *m_services.alerts, m_library->keyIndex(), [library] { library->cancelCreating(); },
            [library](const MasterImageForm::Values &values) {
                // The form's values go to the controller, and its result goes back to the editor.
                return library->createImage(values.title, values.notes, values.originalFilename, values.thumbnailData);
            },
            [library](const MasterImageForm::Values &values) {
                return library->createImageAndAddAnother(values.title, values.notes, values.originalFilename,
                                                         values.thumbnailData);
            });
        m_detailContent = m_editor;
        // The registration lives in a member; assigning an empty one in dropDetailContent() ends
        // it.
        m_editorWork = UnsavedWorkRegistry::Registration(m_services.unsavedWork, *m_editor, images);
    } else if (current) {
        ImageLibraryController *library = m_library.get();
        m_detail = new ImageRecordDetailView(*current, true, m_services.container->mainContext(),
                                             *m_services.navigation, *m_services.alerts,
                                             [library](bool unsaved) { library->setSelectedImageHasUnsavedChanges(unsaved); });
        m_detailContent = m_detail;
        m_detailWork = UnsavedWorkRegistry::Registration(m_services.unsavedWork, *m_detail, images);
    } else {
        m_detailContent = new ContentUnavailableView(QStringLiteral("No Image Selected"), QStringLiteral("photo"),
                                                     QStringLiteral("Create an image record or select one from the list."));
    }
    m_detailLayout->addWidget(m_detailContent);
    m_detailContent->show();
}

void ImageLibraryView::scheduleThumbnails()
{
    if (m_thumbnailsScheduled)
        return;
    m_thumbnailsScheduled = true;
    // A zero timer runs after the current event has been handled, when the list's geometry and
    // rows are up to date.
    QTimer::singleShot(0, this, [this] {
        m_thumbnailsScheduled = false;
        loadVisibleThumbnails();
    });
}

void ImageLibraryView::loadVisibleThumbnails()
{
    if (m_model->rowCount() == 0)
        return;
    // Read again here, since the window may have moved to a screen of another density.
    m_model->setDevicePixelRatio(devicePixelRatioF());
    const QRect viewport = m_list->viewport()->rect();
    const QModelIndex top = m_list->indexAt(viewport.topLeft());
    // When the rows end above the viewport's bottom the index is invalid and the last row is taken
    // instead.
    QModelIndex bottom = m_list->indexAt(QPoint(viewport.left() + 1, viewport.bottom()));
    const int first = top.isValid() ? top.row() : 0;
    const int last = bottom.isValid() ? bottom.row() : m_model->rowCount() - 1;
    m_model->loadThumbnails(first, last);
}

void ImageLibraryView::sectionHidden()
{
    // The controller is told first, before the detail goes.
    m_library->hide();
    // A hidden section holds no detail: the image shown on return opens afresh.
    if (m_detailContent)
        m_detailLayout->removeWidget(m_detailContent);
    dropDetailContent();
}

void ImageLibraryView::dropDetailContent()
{
    // Its sessions end here, before it is deleted.
    m_editorWork = {};
    m_detailWork = {};
    if (m_detailContent) {
        m_detailContent->hide();
        // deleteLater defers the deletion to the event loop; hiding first removes it from view at
        // once.
        m_detailContent->deleteLater();
    }
    m_detailContent = nullptr;
    m_editor = nullptr;
    m_detail = nullptr;
}

void ImageLibraryView::sectionShownAgain()
{
    // Whether a search was active is read before the field is cleared.
    const bool searched = !m_search->text().isEmpty();
    {
        // The controller starts without a search itself.
        const QSignalBlocker quiet(m_search);
        // Blocked so clearing the field does not reach the controller, which resets its search
        // itself in showAgain().
        m_search->clear();
    }
    m_library->showAgain();
    // The list stays where the user left it; one that a search had narrowed shows the selected
    // image's row of the whole list.
    if (const std::optional<QString> &selected = m_library->selectedImageID(); selected && searched) {
        // Scrolled only when a search had narrowed the list and the selected image is listed in
        // the whole list.
        if (const int row = m_model->rowOf(*selected); row >= 0)
            m_list->scrollTo(m_model->index(row));
    }
}

QWidget *ImageLibraryView::mainList() const
{
    return m_list;
}

void ImageLibraryView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Showing and resizing change which rows are visible.
    scheduleThumbnails();
}

void ImageLibraryView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A taller list shows more rows, whose thumbnails are then asked for.
    scheduleThumbnails();
}

void ImageLibraryView::presentRename()
{
    ImageModel *image = m_library->imageBeingRenamed();
    // Nothing without a pending rename, and only one rename sheet at a time.
    if (!image || m_renameSheet)
        return;
    m_renameSheet = new RenameMasterImageView(*image, m_library->keyIndex(), m_services.container->mainContext(),
                                              *m_services.alerts, this);
    // The sheet counts as unsaved work of the Images section while open.
    SheetUnsavedWork::registerWhileOpen(*m_renameSheet, *m_renameSheet, m_services.unsavedWork,
                                        UnsavedWorkScope::section(AppSection::images));
    connect(m_renameSheet, &QDialog::finished, this, [this] {
        // The controller is told on every finish; the sheet is deleted later, if it still exists.
        m_library->finishRename();
        if (m_renameSheet)
            m_renameSheet->deleteLater();
    });
    m_renameSheet->open();
}

void ImageLibraryView::presentDeletion()
{
    ImageModel *image = m_library->imageDeletionRequest();
    if (!image)
        return;
    AlertRequest request;
    request.style = AlertStyle::warning;
    request.message = m_library->deletionTitle();
    request.informativeText = ImageLibraryController::deletionMessage(image);
    request.buttons = {{QStringLiteral("Cancel"), AlertButton::Role::cancel},
                       {QStringLiteral("Delete Image"), AlertButton::Role::destructive}};
    // A result of 1 is "Delete Image"; any other result cancels the request.
    if (m_services.alerts->runModal(request) == 1)
        m_library->confirmDeletion();
    else
        m_library->cancelDeletion();
}

void ImageLibraryView::showRowMenu(const QPoint &position)
{
    // A click outside the rows gives an invalid index, row -1 and a null image, so no menu is
    // shown.
    const QModelIndex index = m_list->indexAt(position);
    ImageModel *image = m_model->image(index.row());
    if (!image || m_library->isLocked())
        return;
    QMenu menu(this);
    const QColor text = palette().color(QPalette::Text);
    QAction *rename = menu.addAction(SymbolIcons::icon(QStringLiteral("pencil"), text), QStringLiteral("Rename Master Image…"));
    menu.addSeparator();
    QAction *remove = menu.addAction(SymbolIcons::icon(QStringLiteral("trash"), text), QStringLiteral("Delete Image"));
    AccessLetters::assign(&menu);
    // exec blocks until the menu closes; the click position is in viewport coordinates and mapped
    // to the screen.
    QAction *chosen = menu.exec(m_list->viewport()->mapToGlobal(position));
    if (chosen == rename)
        m_library->requestRename(image);
    else if (chosen == remove)
        m_library->requestDeletion(image);
}

RenameMasterImageView *ImageLibraryView::renameSheet() const
{
    // The pointer reads null once the sheet has been deleted.
    return m_renameSheet.data();
}
