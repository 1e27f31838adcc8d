/*
 * Builds and runs the detail pane of one image. The constructor lays out the header, the preview
 * and overview groups, the history and the notes inside a scroll area, then fills the figures and
 * the header. Notes typed in the field go into the ImageNotesSession m_notes, and each change in
 * its unsaved state re-runs refreshHeader and the unsaved-changes callback. The buttons, the
 * Escape and Save shortcuts and the UnsavedWork overrides all end in saveChanges or cancelChanges.
 * reload re-reads the store while keeping scroll positions, and arrangeGroups switches the preview
 * and overview between side by side and stacked on each resize.
 */
#include "images/ImageRecordDetailView.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>

#include "images/ImageHistoryView.h"
#include "images/ImageThumbnailView.h"
#include "models/ImageModel.h"
#include "platform/ElidedLabel.h"
#include "platform/ScrollPositions.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "store/ModelContext.h"
#include "workspaces/images/ImageRecordFigures.h"

namespace {

// These widths are shared by the layout and by the fit test in arrangeGroups; the overview group's
// width is fixed to overviewWidth, so the test can count on it.
constexpr int overviewWidth = 390;
constexpr int previewWidth = 520;
constexpr int previewHeight = 340;

// The notes block's rounded, faintly filled and outlined background.
class NotesBlock : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The half-pixel inset keeps the 1-pixel antialiased outline inside the widget. The fill is
    // the text colour at 3% alpha and the outline is the Mid colour at 60%, so both follow the
    // palette.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(0.03f);
        painter.fillPath(shape, fill);
        QColor separator = palette().color(QPalette::Mid);
        separator.setAlphaF(0.6f);
        painter.setPen(QPen(separator, 1));
        painter.drawPath(shape);
    }
};

// Each value label is right-aligned in headline style. Callers register it in m_values under its
// row title, which is where refreshFigures later finds it.
QLabel *valueLabel()
{
    auto *value = new QLabel;
    QFont font = TextStyles::font(TextStyle::headline);
    value->setFont(font);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return value;
}

} // namespace

// The widgets made here end up parented through the layouts, so Qt deletes them with the pane. The
// unsaved-changes callback may be empty, and every use checks it first.
ImageRecordDetailView::ImageRecordDetailView(ImageModel &image, bool allowsEditing, ModelContext &context,
                                             AppNavigationState &navigation, AlertPresenter &alerts,
                                             std::function<void(bool)> setHasUnsavedRecordChanges, QWidget *parent)
    : QWidget(parent), m_image(image), m_allowsEditing(allowsEditing), m_context(context), m_alerts(alerts),
      m_setHasUnsavedRecordChanges(std::move(setHasUnsavedRecordChanges)), m_notes(image), m_title(new QLabel),
      m_unsaved(new QWidget), m_cancel(new QPushButton(QStringLiteral("Cancel Changes"))),
      m_save(new QPushButton(QStringLiteral("Save Changes"))), m_added(new QWidget), m_addedDate(new QLabel),
      m_previewGroup(new QGroupBox(QStringLiteral("Image Preview"))),
      m_overviewGroup(new QGroupBox(QStringLiteral("Image Overview"))),
      m_preview(new ImageThumbnailView(std::nullopt, previewWidth, previewHeight, ThumbnailDecoder::Fit::fit,
                                       QStringLiteral("photo"))),
      m_history(new ImageHistoryView(image, navigation)), m_notesField(new QPlainTextEdit)
{
    setObjectName(QStringLiteral("imageRecordDetail"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 24, 16);
    column->setSpacing(10);

    // Header: the title, then the unsaved-changes controls or the date added.
    auto *headerRow = new QWidget;
    // The fixed height keeps the header row the same height whichever of m_unsaved (with its
    // buttons) or m_added is visible.
    headerRow->setFixedHeight(36);
    auto *header = new QHBoxLayout(headerRow);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(10);
    // The title as stored: "<b>Harbour</b> at Dawn" is never taken for markup.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(TextStyles::scaledFont(22, QFont::Bold));
    m_title->setObjectName(QStringLiteral("imageTitle"));
    // The Ignored horizontal policy lets a long title shrink below its text width instead of
    // widening the pane, and stretch 1 gives it the spare room.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(m_title, 1);
    header->addSpacing(12);
    auto *unsaved = new QHBoxLayout(m_unsaved);
    unsaved->setContentsMargins(0, 0, 0, 0);
    unsaved->setSpacing(10);
    auto *dot = new QLabel;
    dot->setPixmap(SymbolIcons::pixmap(QStringLiteral("circle.fill"), QSize(8, 8),
                                       TextStyles::color(TextColor::secondary, palette())));
    auto *unsavedText = TextStyles::label(QStringLiteral("Unsaved changes"), TextStyle::caption, TextColor::secondary);
    unsavedText->setWordWrap(false);
    auto *label = new QHBoxLayout;
    label->setSpacing(4);
    label->addWidget(dot);
    label->addWidget(unsavedText);
    unsaved->addLayout(label);
    unsaved->addWidget(m_cancel);
    unsaved->addWidget(m_save);
    // m_unsaved and m_added share this row, and refreshHeader makes exactly one of them visible.
    header->addWidget(m_unsaved);
    auto *added = new QHBoxLayout(m_added);
    added->setContentsMargins(0, 0, 0, 0);
    added->setSpacing(5);
    auto *addedText = TextStyles::label(QStringLiteral("Image added"), TextStyle::body, TextColor::secondary);
    addedText->setWordWrap(false);
    TextStyles::apply(m_addedDate, TextStyle::body, TextColor::secondary);
    added->addWidget(addedText);
    added->addWidget(m_addedDate);
    header->addWidget(m_added);
    column->addWidget(headerRow);

    // Preview and overview, side by side when they fit.
    auto *preview = new QVBoxLayout(m_previewGroup);
    preview->setContentsMargins(8, 4 + 8, 8, 8);
    preview->addWidget(m_preview, 0, Qt::AlignHCenter | Qt::AlignTop);
    // The photograph is not passed in as bytes. It is read apart through the context's reader
    // under the stored-photograph key, and the preview repaints when the cache reports that key
    // drawn.
    m_preview->setSourceReadApart(ThumbnailCache::storedPhotographKey(m_image.id()), m_context.photographReading(&m_image));

    auto *overview = new QVBoxLayout(m_overviewGroup);
    overview->setContentsMargins(12, 12, 12, 12);
    overview->setSpacing(14);
    auto *blocks = new QHBoxLayout;
    blocks->setSpacing(24);
    // block builds one titled column of rows and records each value label in m_values by its row
    // title. These titles must match the names refreshFigures sets, because a lookup of an unknown
    // name yields a null label.
    const auto block = [this](const QString &heading, const QStringList &rows) {
        auto *rowsLayout = new QVBoxLayout;
        rowsLayout->setSpacing(10);
        rowsLayout->addWidget(TextStyles::label(heading, TextStyle::headline));
        for (const QString &row : rows) {
            auto *line = new QHBoxLayout;
            line->addWidget(new QLabel(row));
            line->addStretch(1);
            QLabel *value = valueLabel();
            // A duplicate row title would replace the earlier label in m_values, and that earlier
            // label would then never be updated.
            m_values.insert(row, value);
            line->addWidget(value);
            rowsLayout->addLayout(line);
        }
        rowsLayout->addStretch(1);
        return rowsLayout;
    };
    blocks->addLayout(block(QStringLiteral("Activity"), {QStringLiteral("Entries"), QStringLiteral("Pending"),
                                                         QStringLiteral("Accepted"), QStringLiteral("Rejected"),
                                                         QStringLiteral("Awards")}),
                      1);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    blocks->addWidget(divider);
    blocks->addLayout(block(QStringLiteral("Recognition"),
                            {QStringLiteral("FIAP"), QStringLiteral("PSA"), QStringLiteral("IAAP"),
                             QStringLiteral("GPU"), QStringLiteral("BPE"), QStringLiteral("UKICPG")}),
                      1);
    overview->addLayout(blocks);
    // row does the same for a single row outside the two columns, such as the acceptance rate and
    // the dates.
    const auto row = [this](const QString &title) {
        auto *line = new QHBoxLayout;
        line->addWidget(new QLabel(title));
        line->addStretch(1);
        QLabel *value = valueLabel();
        m_values.insert(title, value);
        line->addWidget(value);
        return line;
    };
    overview->addWidget(TextStyles::divider());
    overview->addLayout(row(QStringLiteral("Acceptance Rate")));
    overview->addWidget(TextStyles::divider());
    auto *dates = new QVBoxLayout;
    dates->setSpacing(8);
    dates->addLayout(row(QStringLiteral("First entered")));
    dates->addLayout(row(QStringLiteral("Latest entry")));
    overview->addLayout(dates);
    // The two date rows are restyled in the secondary colour after row has created them in the
    // default value style.
    for (const QString &dateRow : {QStringLiteral("First entered"), QStringLiteral("Latest entry")})
        TextStyles::apply(m_values.value(dateRow), TextStyle::headline, TextColor::secondary);
    m_overviewGroup->setFixedWidth(overviewWidth);

    // The groups start side by side, and the first resize through arrangeGroups stacks them if the
    // width does not fit.
    m_groups = new QBoxLayout(QBoxLayout::LeftToRight);
    m_groups->setSpacing(18);
    m_groups->addWidget(m_previewGroup, 1, Qt::AlignTop);
    m_groups->addWidget(m_overviewGroup, 0, Qt::AlignTop);
    column->addLayout(m_groups);

    // History in an untitled group box.
    auto *historyGroup = new QGroupBox;
    auto *history = new QVBoxLayout(historyGroup);
    history->setContentsMargins(10, 10, 10, 10);
    history->addWidget(m_history);
    column->addWidget(historyGroup);

    // Notes.
    column->addSpacing(2);
    auto *notesBlock = new NotesBlock;
    auto *notes = new QVBoxLayout(notesBlock);
    notes->setContentsMargins(5 + 5, 5 + 1, 5 + 5, 5 + 10);
    notes->setSpacing(7);
    notes->addWidget(TextStyles::label(QStringLiteral("Notes"), TextStyle::headline));
    m_notesField->setPlaceholderText(QStringLiteral("Notes"));
    // The text is loaded before textChanged is connected further down, so filling the field here
    // does not count as an edit.
    m_notesField->setPlainText(m_notes.text());
    // When editing is not allowed the field is read-only, and notesEdited also returns early.
    m_notesField->setReadOnly(!m_allowsEditing);
    // Tab moves focus out of the field instead of inserting a tab character.
    m_notesField->setTabChangesFocus(true);
    m_notesField->setAccessibleName(QStringLiteral("Notes"));
    // The field is 4 to 7 lines tall plus 12, never under 50 and never over 140. With a line
    // spacing of 16 that gives a minimum of 76 and a maximum of 124. With 20 the maximum would be
    // 152, so it is capped at 140.
    const int line = m_notesField->fontMetrics().lineSpacing();
    m_notesField->setMinimumHeight(std::max(50, 4 * line + 12));
    m_notesField->setMaximumHeight(std::min(140, std::max(50, 7 * line + 12)));
    notes->addWidget(m_notesField);
    column->addWidget(notesBlock);
    column->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // With the vertical bar always shown, the content width does not shift as the content grows
    // past the viewport or shrinks back.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidget(content);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    connect(m_notesField, &QPlainTextEdit::textChanged, this, &ImageRecordDetailView::notesEdited);
    connect(m_save, &QPushButton::clicked, this, &ImageRecordDetailView::saveChanges);
    connect(m_cancel, &QPushButton::clicked, this, &ImageRecordDetailView::cancelChanges);
    // Both shortcuts act only within this pane and its children. They do nothing while the notes
    // have no unsaved changes.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (hasUnsavedChanges())
            cancelChanges();
    });
    auto *save = new QShortcut(QKeySequence::Save, this);
    save->setContext(Qt::WidgetWithChildrenShortcut);
    connect(save, &QShortcut::activated, this, [this] {
        if (hasUnsavedChanges())
            saveChanges();
    });
    m_save->setToolTip(QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText));

    // Figures and header are filled once, then the owner is told there are no unsaved changes, so
    // the pane starts from a clean state.
    refreshFigures();
    refreshHeader();
    if (m_setHasUnsavedRecordChanges)
        m_setHasUnsavedRecordChanges(false);
}

ImageRecordDetailView::~ImageRecordDetailView() = default;

// A title that has no row gives an empty string.
QString ImageRecordDetailView::overviewValue(const QString &row) const
{
    const QLabel *value = m_values.value(row);
    return value ? value->text() : QString();
}

bool ImageRecordDetailView::isStacked() const
{
    // The groups count as stacked when arrangeGroups last chose top to bottom.
    return m_groups->direction() == QBoxLayout::TopToBottom;
}

void ImageRecordDetailView::refreshFigures()
{
    // Every call recomputes all figures from the image's current entries; nothing is kept between
    // calls.
    const ImageRecordFigures figures = ImageRecordFigures::of(m_image.entries());
    const auto set = [this](const QString &row, qint64 value) { m_values.value(row)->setText(QString::number(value)); };
    set(QStringLiteral("Entries"), figures.entries);
    set(QStringLiteral("Pending"), figures.pending);
    set(QStringLiteral("Accepted"), figures.accepted);
    set(QStringLiteral("Rejected"), figures.rejected);
    set(QStringLiteral("Awards"), figures.awards);
    set(QStringLiteral("FIAP"), figures.fiap);
    set(QStringLiteral("PSA"), figures.psa);
    set(QStringLiteral("IAAP"), figures.iaap);
    set(QStringLiteral("GPU"), figures.gpu);
    set(QStringLiteral("BPE"), figures.bpe);
    set(QStringLiteral("UKICPG"), figures.ukicpg);
    // The acceptance rate and the two dates arrive already formatted as text from
    // ImageRecordFigures.
    m_values.value(QStringLiteral("Acceptance Rate"))->setText(figures.acceptanceRateText());
    m_values.value(QStringLiteral("First entered"))->setText(ImageRecordFigures::entryDateText(figures.firstEntered));
    m_values.value(QStringLiteral("Latest entry"))->setText(ImageRecordFigures::entryDateText(figures.latestEntry));
}

void ImageRecordDetailView::refreshHeader()
{
    m_title->setText(m_image.title());
    // Without editing rights the header always shows the date added, whatever the session reports.
    const bool unsaved = m_allowsEditing && hasUnsavedChanges();
    m_unsaved->setVisible(unsaved);
    m_added->setVisible(!unsaved);
    // The date is converted to local time before its day is taken, then shown in the locale's
    // short format.
    m_addedDate->setText(QLocale().toString(m_image.dateAdded().toLocalTime().date(), QLocale::ShortFormat));
}

void ImageRecordDetailView::notesEdited()
{
    // The header and the callback are touched only when hasUnsavedChanges flips, such as on the
    // first keystroke after a save, not on every keystroke.
    if (!m_allowsEditing)
        return;
    const bool before = hasUnsavedChanges();
    m_notes.setText(m_notesField->toPlainText());
    if (before != hasUnsavedChanges()) {
        refreshHeader();
        if (m_setHasUnsavedRecordChanges)
            m_setHasUnsavedRecordChanges(hasUnsavedChanges());
    }
}

bool ImageRecordDetailView::saveChanges()
{
    // On failure the field keeps focus, and the session decides what stays unsaved. The header and
    // the callback then report whatever state the session is in after the attempt.
    const bool saved = m_notes.save(m_context, m_alerts);
    if (saved)
        m_notesField->clearFocus();
    refreshHeader();
    if (m_setHasUnsavedRecordChanges)
        m_setHasUnsavedRecordChanges(hasUnsavedChanges());
    return saved;
}

QString ImageRecordDetailView::unsavedChangesSubject() const
{
    // This is the subject named in unsaved-work prompts, with the title between curly quotes.
    return QStringLiteral("the notes of the image “") + m_image.title() + QStringLiteral("”");
}

void ImageRecordDetailView::cancelChanges()
{
    // The session is reverted first, then the field is refilled with textChanged blocked, so
    // notesEdited does not treat the restored text as a new edit. Afterwards the owner is always
    // told false.
    m_notes.cancel();
    const QSignalBlocker blocker(m_notesField);
    m_notesField->setPlainText(m_notes.text());
    m_notesField->clearFocus();
    refreshHeader();
    if (m_setHasUnsavedRecordChanges)
        m_setHasUnsavedRecordChanges(false);
}

void ImageRecordDetailView::reload()
{
    // The history is rebuilt: the pane and the history's rows stay where the user scrolled them.
    const ScrollPositions scrolled = ScrollPositions::capture(*this);
    // The unsaved state is captured before imageChanged. Typed notes are never overwritten by the
    // store's text: the field is refilled only when it held no unsaved changes and differs from
    // the store, again with textChanged blocked.
    const bool unsaved = hasUnsavedChanges();
    m_notes.imageChanged();
    if (!unsaved && m_notesField->toPlainText() != m_notes.text()) {
        const QSignalBlocker blocker(m_notesField);
        m_notesField->setPlainText(m_notes.text());
    }
    refreshFigures();
    refreshHeader();
    m_history->reload();
    // Positions are restored after the history reload, because rebuilding its rows would otherwise
    // reset the scrolling.
    scrolled.restore(*this);
}

void ImageRecordDetailView::arrangeGroups()
{
    // Side by side when the preview's ideal width, the gap and the overview fit.
    const int ideal = previewWidth + 2 * 8 + 2 + 18 + overviewWidth;
    const int available = width() - 20 - 24 - 16;
    const QBoxLayout::Direction wanted = available >= ideal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Layout properties are changed only on a switch of direction, not on every resize.
    if (m_groups->direction() == wanted)
        return;
    m_groups->setDirection(wanted);
    // When stacked, the groups are left-aligned with a gap of 10. The preview's Maximum policy
    // then keeps it at its natural width instead of stretching it across the column.
    m_groups->setSpacing(wanted == QBoxLayout::LeftToRight ? 18 : 10);
    m_groups->setAlignment(m_previewGroup, wanted == QBoxLayout::LeftToRight ? Qt::AlignTop : Qt::AlignLeft);
    m_groups->setAlignment(m_overviewGroup, wanted == QBoxLayout::LeftToRight ? Qt::AlignTop : Qt::AlignLeft);
    m_previewGroup->setSizePolicy(wanted == QBoxLayout::LeftToRight ? QSizePolicy::Expanding : QSizePolicy::Maximum,
                                  QSizePolicy::Preferred);
}

void ImageRecordDetailView::resizeEvent(QResizeEvent *event)
{
    // The base handler runs first, then the groups are re-arranged for the new width.
    QWidget::resizeEvent(event);
    arrangeGroups();
}
