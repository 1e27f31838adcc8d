/*
 * Runs a modal sheet that adds or edits one salon entry. The upper part is a searchable list of
 * available images with a preview when adding, or a locked card for the entry's image when
 * editing. The lower part is a form for the submitted title, class, class name, PSA star path,
 * status, score and notes. Every value lives in the SalonEntryEditorState held in m_state: each
 * widget signal writes into it, and refreshChooser, refreshForm and refreshMessages read it back
 * into the widgets. save() checks the state, asks it to save and emits entrySaved; Save & Close
 * then accepts, while Save & Add Another resets the state and rebuilds the list, chooser and form
 * in that order. An event filter on the form controls sends Tab through the state's nextField and
 * swallows Return while the entry can't be saved.
 */
#include "salons/SalonEntryEditorView.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include "import/PickerOption.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/AlertPresenter.h"
#include "platform/ContentUnavailableView.h"
#include "platform/ItemViewKeys.h"
#include "platform/ElidedText.h"
#include "platform/SearchFieldEscape.h"
#include "platform/SheetUnsavedWork.h"
#include "platform/SymbolIcons.h"
#include "platform/TextServices.h"
#include "platform/TextStyle.h"
#include "platform/TourMarkers.h"
#include "salons/ThumbnailPainting.h"
#include "workspaces/salons/SalonDetailState.h"

using Field = SalonEntryEditorState::Field;

namespace {

// A row holds its image's identifier; the image is looked up among those the chooser offers.
constexpr int imageIDRole = Qt::UserRole + 1;
// The chooser's list is 114 high: inside its 1-point outline, rows of a 46-point thumbnail with 2
// points above and below, 4 points apart and 4 points from the edges, so that two whole rows show.
// The list puts half the spacing around each row; the padding makes up the rest of the edges.
constexpr int rowHeight = 46 + 2 * 2;
// Two rows then fill m_listStack's fixed 114 points: 1 outline + 2 padding + 2 half-spacing + 50
// row + 4 spacing + 50 row + 2 half-spacing + 2 padding + 1 outline.
constexpr int rowSpacing = 4;

// Looks up the identifier stored under imageIDRole through the state's availableImage. A null
// result means the row has nothing to draw, and chooseImage ignores it.
ImageModel *imageOf(const SalonEntryEditorState &state, const QModelIndex &index)
{
    return state.availableImage(index.data(imageIDRole).toString());
}

// A thumbnail of a master image, exactly the given size; the photograph is read when drawn.
class ThumbnailView : public QWidget
{
public:
    // The size is fixed so layouts never stretch the thumbnail: 168 by 122 for the preview card
    // and 76 by 58 on the locked card.
    ThumbnailView(int width, int height) { setFixedSize(width, height); }
    // Keeps only the pointer, which paintEvent reads again on every repaint. It does not own the
    // image, and update() schedules the redraw.
    void setImage(const ImageModel *image)
    {
        m_image = image;
        update();
    }

protected:
    // Fills the whole fixed rect with the widget's palette. m_image is still null until the first
    // setImage.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintThumbnail(&painter, rect(), m_image, palette());
    }

private:
    const ImageModel *m_image = nullptr;
};

// A row of the available images: thumbnail, title, notes, and the check mark of the chosen one.
class ImageRowDelegate : public QStyledItemDelegate
{
public:
    // Holds the state rather than a copied choice, so each paint reads the current
    // selectedImageID. Choosing another image then only needs a viewport update, not new items.
    // The state is owned by the view and the delegate is parented to the list.
    explicit ImageRowDelegate(const SalonEntryEditorState *state, QObject *parent)
        : QStyledItemDelegate(parent), m_state(state)
    {
    }

    // Every row is the same 50 points high whatever its index, which matches setUniformItemSizes
    // on the list.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(option.rect.width(), rowHeight);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const ImageModel *image = imageOf(*m_state, index);
        // A row whose identifier no longer names an available image is left blank.
        if (!image)
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect row = option.rect;
        // Compares against the state's chosen image, not the list's selection model. The tint and
        // check therefore mark the chosen image even while the keyboard's current row is
        // elsewhere.
        const bool selected = image->id() == m_state->selectedImageID;
        if (selected) {
            QColor tint = option.palette.color(QPalette::Highlight);
            tint.setAlphaF(0.14f);
            painter->setPen(Qt::NoPen);
            painter->setBrush(tint);
            painter->drawRoundedRect(row, 6, 6);
        }
        // Insets the content 7 points on each side and 2 above and below. The 60 by 46 thumbnail
        // is centred vertically by starting 23 (half of 46) above the content's centre.
        const QRect content = row.adjusted(7, 2, -7, -2);
        const QRect thumbnail(content.left(), content.center().y() - 23, 60, 46);
        paintThumbnail(painter, thumbnail, image, option.palette);
        // Example for a 280-wide row at x 0: content runs from 7 to 272, the thumbnail ends at 66,
        // and the text starts at 79. The text is 173 wide on the chosen row, which keeps 20 points
        // for the check, and 193 on any other row.
        const int textLeft = thumbnail.right() + 13;
        const int checkWidth = selected ? 20 : 0;
        const int textWidth = content.right() - textLeft - checkWidth;
        QFont titleFont = TextStyles::font(TextStyle::body, QFont::Medium);
        const QFontMetrics titleMetrics(titleFont);
        const QString notes = TextServices::trimmed(image->notes());
        const QFont captionFont = TextStyles::font(TextStyle::caption);
        const QFontMetrics captionMetrics(captionFont);
        // Height of the text block: the title alone, or the title plus a 3-point gap and a caption
        // line when the notes aren't empty. y starts half of it above the centre, so one or two
        // lines sit centred on the thumbnail.
        const int block = titleMetrics.height() + (notes.isEmpty() ? 0 : 3 + captionMetrics.height());
        int y = content.center().y() - block / 2;
        painter->setFont(titleFont);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(QRect(textLeft, y, textWidth, titleMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          ElidedText::elide(titleMetrics, image->title(), Qt::ElideRight, textWidth));
        if (!notes.isEmpty()) {
            y += titleMetrics.height() + 3;
            painter->setFont(captionFont);
            painter->setPen(TextStyles::color(TextColor::secondary, option.palette));
            painter->drawText(QRect(textLeft, y, textWidth, captionMetrics.height()),
                              Qt::AlignLeft | Qt::AlignVCenter,
                              ElidedText::elide(captionMetrics, notes, Qt::ElideRight, textWidth));
        }
        // The 16-point check sits at the right edge of the content, inside the 20 points kept out
        // of textWidth.
        if (selected)
            painter->drawPixmap(QRect(content.right() - 16, content.center().y() - 8, 16, 16),
                                SymbolIcons::pixmap(QStringLiteral("checkmark.circle.fill"), QSize(16, 16),
                                                    option.palette.color(QPalette::Highlight)));
        // Drawn after the tint and content so the current-row frame lies over them.
        drawCurrentRowFrame(painter, option, row, 6);
        painter->restore();
    }

private:
    const SalonEntryEditorState *m_state;
};

// The fixed 124-point width and right alignment line up every label of a grid column. The 4-point
// top margin lowers the text toward the top-aligned field beside it.
QLabel *rowLabel(const QString &text)
{
    auto *label = TextStyles::label(text, TextStyle::body, TextColor::secondary);
    label->setWordWrap(false);
    label->setFixedWidth(124);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setContentsMargins(0, 4, 0, 0);
    return label;
}

// Starts as a single space and clears back to one, with a fixed height of 16, so the rows below
// don't move when a message comes or goes. Rich text lets showMessage colour the line.
QLabel *messageLine()
{
    auto *label = new QLabel(QStringLiteral(" "));
    label->setFont(TextStyles::font(TextStyle::caption));
    label->setFixedHeight(16);
    label->setTextFormat(Qt::RichText);
    return label;
}

QWidget *withMessage(QWidget *field, QLabel *message)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(field);
    layout->addWidget(message);
    return box;
}

QWidget *sectionHeader(const QString &symbol, const QString &title)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *icon = new QLabel;
    icon->setPixmap(SymbolIcons::pixmap(symbol, QSize(16, 16), row->palette().color(QPalette::WindowText)));
    layout->addWidget(icon);
    layout->addWidget(TextStyles::label(title, TextStyle::headline));
    layout->addStretch(1);
    return row;
}

// Empty text resets the line to a space and drops the tooltip. Otherwise a warning shows in red
// with a warning sign, and a note shows in the placeholder colour with a circled i. The text is
// HTML-escaped so characters the user typed are never read as markup, and the accessible name
// carries the plain text.
void showMessage(QLabel *line, const QString &text, bool warning)
{
    if (text.isEmpty()) {
        line->setText(QStringLiteral(" "));
        line->setToolTip(QString());
        return;
    }
    line->setText(QStringLiteral("<span style=\"color:%1\">%2 %3</span>")
                      .arg(warning ? QStringLiteral("#d93025") : line->palette().color(QPalette::PlaceholderText).name(),
                           warning ? QStringLiteral("\u26A0") : QStringLiteral("\u24D8"), text.toHtmlEscaped()));
    line->setAccessibleName(text);
}

} // namespace

// The state is built from the detail's context, salon and fields plus the entry. A null entry
// gives the "Add Entry" title; isAdding decides which chooser page and buttons are built.
SalonEntryEditorView::SalonEntryEditorView(const AppServices &services, SalonDetailState &detail, EntryModel *entry,
                                           QWidget *parent)
    : QDialog(parent), m_services(services),
      m_state(std::make_unique<SalonEntryEditorState>(detail.context(), *detail.salon(), detail.fields(), entry))
{
    // The dialog deletes itself when closed, so callers must not keep its pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setObjectName(QStringLiteral("salonEntryEditor"));
    SheetUnsavedWork::registerWhileOpen(*this, *this, services.unsavedWork,
                                        UnsavedWorkScope::section(AppSection::salons));
    setWindowTitle(TextStyles::windowTitle((entry ? QStringLiteral("Edit Entry \u2014 ") : QStringLiteral("Add Entry \u2014 "))
                                           + detail.salon()->name()));
    setMinimumSize(740, 585);
    resize(780, 600);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *column = new QWidget;
    column->setMaximumWidth(820);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(16, 20, 16, 16);
    columnLayout->setSpacing(0);
    columnLayout->addWidget(makeChooser());
    columnLayout->addSpacing(7);
    columnLayout->addWidget(TextStyles::divider());
    columnLayout->addSpacing(7);
    columnLayout->addWidget(makeForm());
    columnLayout->addStretch(1);
    // The equal stretches on either side centre the column, and its weight of 100 lets it take
    // nearly all the width up to its 820-point maximum.
    auto *centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(column, 100);
    centred->addStretch(1);
    layout->addLayout(centred, 1);
    layout->addWidget(TextStyles::divider());

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(16, 14, 16, 14);
    actions->setSpacing(12);
    actions->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    // With autoDefault off, focusing Cancel never takes Return away from the default Save & Close.
    cancel->setAutoDefault(false);
    actions->addWidget(cancel);
    // Only adding gets Save & Add Another. Otherwise m_saveAndAdd is not created, and
    // refreshMessages checks for it before enabling it.
    if (m_state->isAdding()) {
        m_saveAndAdd = new QPushButton(QStringLiteral("Save && Add Another"));
        m_saveAndAdd->setToolTip(QStringLiteral("Save this entry and keep the window open for the next image"));
        m_saveAndAdd->setAutoDefault(false);
        actions->addWidget(m_saveAndAdd);
        connect(m_saveAndAdd, &QPushButton::clicked, this, &SalonEntryEditorView::saveAndAddAnother);
    }
    m_saveAndClose = new QPushButton(QStringLiteral("Save && Close"));
    m_saveAndClose->setToolTip(QStringLiteral("Save this entry and return to the salon"));
    actions->addWidget(m_saveAndClose);
    layout->addLayout(actions);
    // Made the default once it is in the dialog, which then draws it so and gives it Return.
    m_saveAndClose->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_saveAndClose, &QPushButton::clicked, this, &SalonEntryEditorView::saveAndClose);

    // Runs after makeForm has created these controls. m_search and the image list are left out, so
    // Tab inside the chooser follows the dialog's own order.
    for (QWidget *control : {static_cast<QWidget *>(m_title), static_cast<QWidget *>(m_class),
                             static_cast<QWidget *>(m_className), static_cast<QWidget *>(m_starPath),
                             static_cast<QWidget *>(m_status), static_cast<QWidget *>(m_score),
                             static_cast<QWidget *>(m_notes)})
        control->installEventFilter(this);
    // Both refreshes read the state. They must follow the creation of the buttons because
    // refreshForm ends in refreshMessages, which enables or disables them.
    refreshChooser();
    refreshForm();
}

SalonEntryEditorView::~SalonEntryEditorView() = default;

QWidget *SalonEntryEditorView::makeChooser()
{
    auto *section = new QWidget;
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(sectionHeader(QStringLiteral("photo.on.rectangle"), QStringLiteral("Image")));
    // Holds the chooser page when adding or the locked page when editing, plus the empty view that
    // refreshChooser swaps in.
    m_chooserStack = new QStackedWidget;
    m_chooserStack->setMinimumHeight(164);

    // The preview card, shared by adding and editing.
    m_previewCard = new QWidget;
    auto *preview = new QVBoxLayout(m_previewCard);
    preview->setContentsMargins(0, 0, 0, 0);
    preview->setSpacing(8);
    auto *thumbnail = new ThumbnailView(168, 122);
    m_previewThumbnail = thumbnail;
    preview->addWidget(thumbnail, 0, Qt::AlignHCenter);
    m_previewTitle = new QLabel;
    m_previewTitle->setFont(TextStyles::scaledFont(15, QFont::DemiBold));
    m_previewTitle->setAlignment(Qt::AlignHCenter);
    m_previewTitle->setTextFormat(Qt::PlainText);
    preview->addWidget(m_previewTitle);
    m_recordLine = TextStyles::label(QString(), TextStyle::caption, TextColor::secondary);
    m_recordLine->setObjectName(QStringLiteral("recordLine"));
    m_recordLine->setAlignment(Qt::AlignHCenter);
    m_recordLine->setWordWrap(false);
    preview->addWidget(m_recordLine);
    preview->addStretch(1);

    if (m_state->isAdding()) {
        m_chooserPage = new QWidget;
        auto *row = new QHBoxLayout(m_chooserPage);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(18);
        auto *left = new QWidget;
        left->setFixedWidth(290);
        auto *leftLayout = new QVBoxLayout(left);
        leftLayout->setContentsMargins(0, 0, 0, 0);
        leftLayout->setSpacing(8);
        m_search = new QLineEdit;
        m_search->setObjectName(QStringLiteral("imageSearchField"));
        m_search->setPlaceholderText(QStringLiteral("Search available images"));
        m_search->setClearButtonEnabled(true);
        SearchFieldEscape::install(m_search);
        leftLayout->addWidget(m_search);
        m_listStack = new QStackedWidget;
        // The list and the "No Results" label take turns in this fixed 290 by 114 area (see
        // rowSpacing), so the layout never shifts between them.
        m_listStack->setFixedSize(290, 114);
        m_list = new QListWidget;
        m_list->setObjectName(QStringLiteral("availableImageList"));
        m_list->setItemDelegate(new ImageRowDelegate(m_state.get(), m_list));
        m_list->setUniformItemSizes(true);
        m_list->setSpacing(rowSpacing / 2);
        // Keeping the scroll bar shown means the rows' width, and so their elided text, doesn't
        // change as the match count crosses two rows.
        m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_list->setStyleSheet(QStringLiteral("QListWidget { border: 1px solid palette(mid); border-radius: 8px; "
                                             "background: palette(window); padding: 2px; }"));
        m_noResults = TextStyles::label(QString(), TextStyle::body, TextColor::secondary);
        m_noResults->setAlignment(Qt::AlignCenter);
        m_listStack->addWidget(m_list);
        m_listStack->addWidget(m_noResults);
        leftLayout->addWidget(m_listStack);
        leftLayout->addStretch(1);
        row->addWidget(left, 0, Qt::AlignTop);
        m_previewStack = new QStackedWidget;
        m_previewStack->setFixedHeight(164);
        m_choosePlaceholder = new ContentUnavailableView(QStringLiteral("Choose an Image"), QStringLiteral("photo"),
                                                         QStringLiteral("Select an available image from the list."));
        m_previewStack->addWidget(m_choosePlaceholder);
        m_previewStack->addWidget(m_previewCard);
        row->addWidget(m_previewStack, 1, Qt::AlignTop);
        m_chooserStack->addWidget(m_chooserPage);
        // textEdited fires only on the user's typing, so m_search->clear() in saveAndAddAnother
        // doesn't come back here. That path calls fillImageList itself.
        connect(m_search, &QLineEdit::textEdited, this, [this](const QString &text) {
            m_state->imageSearchText = text;
            fillImageList();
        });
        connect(m_list, &QListWidget::itemClicked, this,
                [this](QListWidgetItem *item) { chooseImage(m_list->indexFromItem(item)); });
        // A row is a button: Return, Enter and Space choose the current one as a click does.
        const auto choose = [this](const QModelIndex &index) { chooseImage(index); };
        ItemViewKeys::install(m_list, choose, choose);
        TourMarkers::declareKeys(m_list, TourMarkers::Pointer::click, QKeySequence(Qt::Key_Return));
        // The first fill, with whatever search text the state starts with.
        fillImageList();
    } else {
        // Editing can't change the image, so the locked card's thumbnail and title are set once
        // here from the state's selected image.
        m_lockedPage = new QWidget;
        auto *row = new QHBoxLayout(m_lockedPage);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(18);
        auto *card = new QFrame;
        card->setObjectName(QStringLiteral("lockedImageCard"));
        card->setFixedWidth(290);
        card->setMinimumHeight(150);
        card->setStyleSheet(QStringLiteral("QFrame#lockedImageCard { border: 1px solid palette(mid); border-radius: 8px; "
                                           "background: rgba(128, 128, 128, 20); }"));
        auto *cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(12, 12, 12, 12);
        cardLayout->setSpacing(10);
        auto *top = new QHBoxLayout;
        top->setSpacing(12);
        auto *lockedThumbnail = new ThumbnailView(76, 58);
        lockedThumbnail->setImage(m_state->selectedImage());
        top->addWidget(lockedThumbnail);
        auto *names = new QVBoxLayout;
        names->setSpacing(4);
        // With no linked image the title is empty. refreshChooser then shows "Missing Master
        // Image" over this page anyway.
        auto *title = TextStyles::label(m_state->selectedImage() ? m_state->selectedImage()->title() : QString(),
                                        TextStyle::body, TextColor::primary, QFont::DemiBold);
        // Caps the title at two lines plus 2 points so a long title can't push the lock line down.
        title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
        names->addWidget(title);
        auto *lockRow = new QHBoxLayout;
        lockRow->setSpacing(4);
        auto *lock = new QLabel;
        lock->setPixmap(SymbolIcons::pixmap(QStringLiteral("lock.fill"), QSize(11, 11),
                                            TextStyles::color(TextColor::secondary, palette())));
        lockRow->addWidget(lock);
        auto *lockText = TextStyles::label(QStringLiteral("Master image locked"), TextStyle::caption, TextColor::secondary);
        lockText->setWordWrap(false);
        lockRow->addWidget(lockText);
        lockRow->addStretch(1);
        names->addLayout(lockRow);
        top->addLayout(names, 1);
        cardLayout->addLayout(top);
        cardLayout->addWidget(TextStyles::label(QStringLiteral("Edit the salon submission details below. The master "
                                                               "photograph remains unchanged."),
                                                TextStyle::caption, TextColor::secondary));
        cardLayout->addStretch(1);
        row->addWidget(card, 0, Qt::AlignTop);
        row->addWidget(m_previewCard, 1, Qt::AlignTop);
        m_chooserStack->addWidget(m_lockedPage);
    }
    // Starts untitled. refreshChooser replaces it with a titled view whenever one of the empty
    // cases applies.
    m_chooserEmpty = new ContentUnavailableView(QString(), QStringLiteral("photo"), QString());
    m_chooserStack->addWidget(m_chooserEmpty);
    layout->addWidget(m_chooserStack);
    return section;
}

QWidget *SalonEntryEditorView::makeForm()
{
    auto *form = new QWidget;
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(sectionHeader(QStringLiteral("rectangle.and.pencil.and.ellipsis"), QStringLiteral("Entry Details")));
    layout->addSpacing(10);
    auto *details = new QGridLayout;
    details->setHorizontalSpacing(16);
    details->setVerticalSpacing(10);
    m_title = new QLineEdit;
    m_title->setObjectName(QStringLiteral("submittedTitleField"));
    m_title->setPlaceholderText(QStringLiteral("Title used for this salon entry"));
    m_title->setFixedWidth(390);
    m_titleMessage = messageLine();
    details->addWidget(rowLabel(QStringLiteral("Submitted Title")), 0, 0, Qt::AlignTop);
    details->addWidget(withMessage(m_title, m_titleMessage), 0, 1, Qt::AlignLeft | Qt::AlignTop);
    m_class = new QComboBox;
    m_class->setObjectName(QStringLiteral("entryClassPicker"));
    m_class->setAccessibleName(QStringLiteral("Entry Class"));
    for (EntryClass entryClass : allCases<EntryClass>())
        entryClassPickerOption(m_class, entryClass);
    m_class->setMaximumWidth(230);
    details->addWidget(rowLabel(QStringLiteral("Entry Class")), 1, 0, Qt::AlignVCenter);
    details->addWidget(m_class, 1, 1, Qt::AlignLeft | Qt::AlignVCenter);
    m_className = new QLineEdit;
    m_className->setObjectName(QStringLiteral("classNameField"));
    m_className->setPlaceholderText(QStringLiteral("e.g. Motion or Minimalism"));
    m_className->setFixedWidth(390);
    m_classNameMessage = messageLine();
    auto *classNameLabel = rowLabel(QStringLiteral("Class Name"));
    m_classNameRow = withMessage(m_className, m_classNameMessage);
    details->addWidget(classNameLabel, 2, 0, Qt::AlignTop);
    details->addWidget(m_classNameRow, 2, 1, Qt::AlignLeft | Qt::AlignTop);
    // The label is stored on the row as a dynamic property so refreshForm can hide or show the
    // label together with the row.
    m_classNameRow->setProperty("label", QVariant::fromValue(static_cast<QObject *>(classNameLabel)));
    m_starPath = new QComboBox;
    m_starPath->setObjectName(QStringLiteral("starPathPicker"));
    m_starPath->setAccessibleName(QStringLiteral("PSA Star Path"));
    m_starPath->setFixedWidth(390);
    auto *starPathLabel = rowLabel(QStringLiteral("PSA Star Path"));
    // The star path has no message line, so its row is the combo box itself, and the label is
    // stored on it in the same way.
    m_starPathRow = m_starPath;
    m_starPath->setProperty("label", QVariant::fromValue(static_cast<QObject *>(starPathLabel)));
    details->addWidget(starPathLabel, 3, 0, Qt::AlignVCenter);
    details->addWidget(m_starPath, 3, 1, Qt::AlignLeft | Qt::AlignVCenter);
    // The empty stretching third column takes the slack, so labels and fields keep their natural
    // widths at the left.
    details->setColumnStretch(2, 1);
    layout->addLayout(details);
    layout->addSpacing(7);
    layout->addWidget(TextStyles::divider());
    layout->addSpacing(7);

    layout->addWidget(sectionHeader(QStringLiteral("checkmark.seal"), QStringLiteral("Result")));
    layout->addSpacing(10);
    auto *result = new QGridLayout;
    result->setHorizontalSpacing(16);
    result->addWidget(rowLabel(QStringLiteral("Status")), 0, 0, Qt::AlignTop);
    auto *resultRow = new QHBoxLayout;
    resultRow->setSpacing(16);
    m_status = new QComboBox;
    m_status->setObjectName(QStringLiteral("statusPicker"));
    m_status->setAccessibleName(QStringLiteral("Status"));
    m_status->setMaximumWidth(210);
    resultRow->addWidget(m_status, 0, Qt::AlignTop);
    auto *scoreLabel = TextStyles::label(QStringLiteral("Score"), TextStyle::body, TextColor::secondary);
    scoreLabel->setWordWrap(false);
    scoreLabel->setContentsMargins(0, 4, 0, 0);
    resultRow->addWidget(scoreLabel, 0, Qt::AlignTop);
    m_score = new QLineEdit;
    m_score->setObjectName(QStringLiteral("scoreField"));
    m_score->setPlaceholderText(QStringLiteral("\u2014"));
    m_score->setFixedWidth(72);
    m_scoreMessage = messageLine();
    m_scoreMessage->setMinimumWidth(220);
    resultRow->addWidget(withMessage(m_score, m_scoreMessage), 0, Qt::AlignTop);
    resultRow->addStretch(1);
    result->addLayout(resultRow, 0, 1);
    result->setColumnStretch(1, 1);
    layout->addLayout(result);
    layout->addSpacing(7);
    layout->addWidget(TextStyles::divider());
    layout->addSpacing(7);

    layout->addWidget(sectionHeader(QStringLiteral("note.text"), QStringLiteral("Notes")));
    layout->addSpacing(10);
    auto *notesGrid = new QGridLayout;
    notesGrid->setHorizontalSpacing(16);
    m_notes = new QLineEdit;
    m_notes->setObjectName(QStringLiteral("entryNotesField"));
    m_notes->setPlaceholderText(QStringLiteral("Optional notes"));
    m_notes->setFixedWidth(390);
    notesGrid->addWidget(rowLabel(QStringLiteral("Notes")), 0, 0, Qt::AlignTop);
    notesGrid->addWidget(m_notes, 0, 1, Qt::AlignLeft | Qt::AlignTop);
    notesGrid->setColumnStretch(2, 1);
    layout->addLayout(notesGrid);

    // Only the messages are refreshed, not the whole form, so the field being typed in is not
    // written back.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_state->submittedTitle = text;
        refreshMessages();
    });
    // A class change needs refreshForm because the class decides whether the Class Name row shows
    // and which star paths are offered. An empty pickerValue leaves the class unchanged.
    connect(m_class, &QComboBox::activated, this, [this](int index) {
        if (const auto chosen = pickerValue<EntryClass>(m_class, index))
            m_state->chooseEntryClass(*chosen);
        refreshForm();
    });
    connect(m_className, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_state->customEntryClass = text;
        refreshMessages();
    });
    // The optional from pickerValue goes to chooseStarPath as it is, unlike the class and status
    // pickers, which ignore an empty value.
    connect(m_starPath, &QComboBox::activated, this, [this](int index) {
        m_state->chooseStarPath(pickerValue<PSAStarPath>(m_starPath, index));
        refreshForm();
    });
    connect(m_status, &QComboBox::activated, this, [this](int index) {
        if (const auto chosen = pickerValue<EntryStatus>(m_status, index))
            m_state->status = *chosen;
        refreshMessages();
    });
    connect(m_score, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_state->scoreText = text;
        refreshMessages();
    });
    // Notes have no message or save rule here, so nothing is refreshed.
    connect(m_notes, &QLineEdit::textEdited, this, [this](const QString &text) { m_state->notes = text; });
    return form;
}

// Rows without an available image are ignored. After selectImage both the chooser and the form are
// refreshed from whatever the state now holds, and the focus moves to the title field.
void SalonEntryEditorView::chooseImage(const QModelIndex &row)
{
    if (ImageModel *image = imageOf(*m_state, row)) {
        m_state->selectImage(*image);
        refreshChooser();
        refreshForm();
        m_title->setFocus(Qt::OtherFocusReason);
    }
}

// Does nothing when editing, where no list exists. Otherwise it rebuilds every item from
// filteredAvailableImages, keeping only the identifier and the title for accessibility.
void SalonEntryEditorView::fillImageList()
{
    if (!m_list)
        return;
    const QList<ImageModel *> images = m_state->filteredAvailableImages();
    m_list->clear();
    for (ImageModel *image : images) {
        auto *item = new QListWidgetItem;
        item->setData(imageIDRole, image->id());
        item->setData(Qt::AccessibleTextRole, image->title());
        m_list->addItem(item);
    }
    // Must run before the current-row loop so the rebuilt items have their accessibility values.
    refreshRowStates();
    // The keys start from the chosen image's row while the search lists it.
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->data(imageIDRole).toString() == m_state->selectedImageID)
            m_list->setCurrentRow(row, QItemSelectionModel::NoUpdate);
    }
    // An empty result quotes the search text in the label, for example No Results for “dune”, and
    // shows the label instead of the list.
    if (images.isEmpty()) {
        m_noResults->setText(QStringLiteral("No Results for \u201C") + m_state->imageSearchText + QStringLiteral("\u201D"));
        m_listStack->setCurrentWidget(m_noResults);
    } else {
        m_listStack->setCurrentWidget(m_list);
    }
}

// Reads m_list without a check, so it is called only where the list exists: from fillImageList
// after its null check, and from refreshChooser's adding branch.
void SalonEntryEditorView::refreshRowStates()
{
    // The accessibility value of each row says whether its image is the chosen one, as the row's
    // highlight shows.
    for (int row = 0; row < m_list->count(); ++row) {
        const bool selected =
            m_list->model()->index(row, 0).data(imageIDRole).toString() == m_state->selectedImageID;
        m_list->item(row)->setData(Qt::AccessibleDescriptionRole,
                                   selected ? QStringLiteral("Selected") : QStringLiteral("Available"));
    }
}

// Gives the empty view's title only while that view is the visible page, and an empty string
// otherwise.
QString SalonEntryEditorView::chooserEmptyTitle() const
{
    return m_chooserStack->currentWidget() == m_chooserEmpty ? m_chooserEmpty->title() : QString();
}

// Chooses the page in this order. Editing without a linked image shows "Missing Master Image".
// Adding with no images in the store shows "No Images Available". Adding with every image already
// entered shows "All Images Already Entered". Any other case shows the chooser or locked page, and
// the preview is filled whenever an image is selected.
void SalonEntryEditorView::refreshChooser()
{
    auto showEmpty = [this](const QString &title, const QString &symbol, const QString &description) {
        // Builds a new view each time instead of retitling the old one. The old view is taken out
        // of the stack before its deletion is scheduled.
        auto *replacement = new ContentUnavailableView(title, symbol, description);
        m_chooserStack->removeWidget(m_chooserEmpty);
        m_chooserEmpty->deleteLater();
        m_chooserEmpty = replacement;
        m_chooserStack->addWidget(m_chooserEmpty);
        m_chooserStack->setCurrentWidget(m_chooserEmpty);
    };
    ImageModel *selected = m_state->selectedImage();
    if (!m_state->isAdding()) {
        if (!selected) {
            showEmpty(QStringLiteral("Missing Master Image"), QStringLiteral("exclamationmark.triangle"),
                      QStringLiteral("This salon entry is not currently linked to an image."));
            return;
        }
        m_chooserStack->setCurrentWidget(m_lockedPage);
    } else if (!m_state->storeHasImages()) {
        showEmpty(QStringLiteral("No Images Available"), QStringLiteral("photo"),
                  QStringLiteral("Add images to your Images library, then return here to enter them in this salon."));
        return;
    } else if (m_state->availableImages().isEmpty()) {
        showEmpty(QStringLiteral("All Images Already Entered"), QStringLiteral("checkmark.circle"),
                  QStringLiteral("Every image in your library has already been entered in this salon."));
        return;
    } else {
        m_chooserStack->setCurrentWidget(m_chooserPage);
        // While no image is chosen the placeholder stands where the preview card would be.
        m_previewStack->setCurrentWidget(selected ? m_previewCard : m_choosePlaceholder);
        refreshRowStates();
        m_list->viewport()->update();
    }
    if (selected) {
        // m_previewThumbnail is assigned only once, in makeChooser, to a ThumbnailView, so the
        // cast matches.
        static_cast<ThumbnailView *>(m_previewThumbnail)->setImage(selected);
        m_previewTitle->setText(selected->title());
        m_recordLine->setText(imageRecordLine(*selected));
    }
}

// m_refreshing is true while the widgets are written from the state. Text fields are set only when
// they differ, so an unchanged field keeps its cursor and selection.
void SalonEntryEditorView::refreshForm()
{
    m_refreshing = true;
    if (m_title->text() != m_state->submittedTitle)
        m_title->setText(m_state->submittedTitle);
    selectPickerValue<EntryClass>(m_class, m_state->entryClass);
    const bool other = m_state->entryClass == EntryClass::other;
    m_classNameRow->setVisible(other);
    // The stored label follows the row's visibility, so both appear only for the "other" class.
    qobject_cast<QWidget *>(m_classNameRow->property("label").value<QObject *>())->setVisible(other);
    if (m_className->text() != m_state->customEntryClass)
        m_className->setText(m_state->customEntryClass);
    const bool psa = m_state->hasPSAPatronage();
    m_starPath->setVisible(psa);
    qobject_cast<QWidget *>(m_starPath->property("label").value<QObject *>())->setVisible(psa);
    // The star path picker is rebuilt every time: the "Select Star path" prompt at 0, a separator
    // at 1, then the paths allowed for the current class. A stored path is selected; with none
    // stored, the prompt is selected.
    m_starPath->clear();
    m_starPath->addItem(QStringLiteral("Select Star path"));
    m_starPath->insertSeparator(1);
    for (PSAStarPath path : allowedStarPaths(m_state->entryClass))
        pickerOption(m_starPath, path, [](PSAStarPath value) { return displayName(value); });
    if (m_state->psaStarPath)
        selectPickerValue<PSAStarPath>(m_starPath, m_state->psaStarPath);
    else
        m_starPath->setCurrentIndex(0);
    // Status choices come from the state and are rebuilt on every refresh, so the list can change
    // with the other fields.
    m_status->clear();
    for (EntryStatus status : m_state->statusChoices())
        entryStatusPickerOption(m_status, status);
    selectPickerValue<EntryStatus>(m_status, m_state->status);
    if (m_score->text() != m_state->scoreText)
        m_score->setText(m_state->scoreText);
    if (m_notes->text() != m_state->notes)
        m_notes->setText(m_state->notes);
    m_refreshing = false;
    refreshMessages();
}

// A title warning shows in red; without one, the state's note shows in the placeholder colour.
// Class-name and score messages are always warnings, and canSave enables both save buttons.
void SalonEntryEditorView::refreshMessages()
{
    const QString titleWarning = m_state->titleMessage();
    showMessage(m_titleMessage, titleWarning.isEmpty() ? m_state->titleNote() : titleWarning, !titleWarning.isEmpty());
    showMessage(m_classNameMessage, m_state->classNameMessage(), true);
    showMessage(m_scoreMessage, m_state->scoreMessage(), true);
    const bool canSave = m_state->canSave();
    m_saveAndClose->setEnabled(canSave);
    if (m_saveAndAdd)
        m_saveAndAdd->setEnabled(canSave);
}

// Marks the attempt and refreshes the messages before checking canSave, so a refused save still
// updates the message lines. A save error shows an alert and returns false. A result with no error
// and no entry ID also returns false, without any alert.
bool SalonEntryEditorView::save()
{
    m_state->hasAttemptedSave = true;
    refreshMessages();
    if (!m_state->canSave())
        return false;
    const auto outcome = m_state->save();
    if (outcome.error) {
        m_services.alerts->showErrorAlert(QStringLiteral("Entry Could Not Be Saved"), outcome.error->description());
        return false;
    }
    if (!outcome.entryID)
        return false;
    Q_EMIT entrySaved(*outcome.entryID);
    return true;
}

// Closes only after a successful save; a failed one leaves the sheet open with its messages.
void SalonEntryEditorView::saveAndClose()
{
    if (save())
        accept();
}

// A blocker from the state marks the attempt, shows the messages and a critical alert, and returns
// false with the sheet still open. Otherwise it saves and closes, and returns whether it did.
bool SalonEntryEditorView::saveUnsavedChanges(AlertPresenter &alerts)
{
    if (const auto blocker = m_state->saveBlocker()) {
        m_state->hasAttemptedSave = true;
        refreshMessages();
        alerts.showCriticalAlert(QStringLiteral("Entry Could Not Be Saved"), *blocker);
        return false;
    }
    if (!save())
        return false;
    accept();
    return true;
}

void SalonEntryEditorView::discardUnsavedChanges()
{
    reject();
}

// Only works when adding, and only after a successful save. It then resets the state, clears the
// search (textEdited does not fire), refills the list, and refreshes the chooser and the form from
// the reset state.
void SalonEntryEditorView::saveAndAddAnother()
{
    if (!m_state->isAdding() || !save())
        return;
    m_state->resetForNextImage();
    if (m_search)
        m_search->clear();
    fillImageList();
    refreshChooser();
    refreshForm();
    // The search field takes the focus once the cleared form is shown.
    QTimer::singleShot(0, this, [this] {
        if (m_search)
            m_search->setFocus(Qt::OtherFocusReason);
    });
}

// The division field has no widget here and gives null. The search field is also null when
// editing, because it is built only when adding.
QWidget *SalonEntryEditorView::widgetFor(Field field) const
{
    switch (field) {
    case Field::imageSearch:
        return m_search;
    case Field::submittedTitle:
        return m_title;
    case Field::entryClass:
        return m_class;
    case Field::customEntryClass:
        return m_className;
    case Field::psaStarPath:
        return m_starPath;
    case Field::status:
        return m_status;
    case Field::score:
        return m_score;
    case Field::notes:
        return m_notes;
    case Field::psaDivision:
        break;
    }
    return nullptr;
}

// A field without a widget leaves the focus where it is.
void SalonEntryEditorView::moveFocus(Field field)
{
    if (QWidget *widget = widgetFor(field))
        widget->setFocus(Qt::TabFocusReason);
}

// For Tab or Backtab on a form control, the state picks the next field. With none, the event falls
// through to the dialog. A next field that has no widget still consumes the key without moving
// focus.
bool SalonEntryEditorView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            for (Field field : {Field::submittedTitle, Field::entryClass, Field::customEntryClass, Field::psaStarPath,
                                Field::status, Field::score, Field::notes}) {
                if (widgetFor(field) != watched)
                    continue;
                // Past the form's ends the sheet's own order goes on to the chooser and the buttons.
                const std::optional<Field> next = m_state->nextField(field, key->key() == Qt::Key_Backtab);
                if (!next)
                    break;
                moveFocus(*next);
                return true;
            }
        }
        // While the entry can't be saved, Return and Enter are swallowed here, so they never reach
        // the default Save & Close.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !m_state->canSave())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Adding puts the focus in the search field at once. Editing moves it to the title field 150
// milliseconds after the sheet is shown.
void SalonEntryEditorView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_state->isAdding()) {
        if (m_search)
            m_search->setFocus(Qt::OtherFocusReason);
    } else {
        QTimer::singleShot(150, this, [this] { m_title->setFocus(Qt::OtherFocusReason); });
    }
}
