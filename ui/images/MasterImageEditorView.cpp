/*
 * Builds the new-master-image form and keeps its widgets in step with MasterImageForm, which holds
 * the values and rules. Each edit goes into m_form first, and refresh then copies the form's state
 * back into the fields, warning row, buttons and confirmation. A photograph from the file panel or
 * a drop goes through takePhotograph, and the box gets the form's thumbnailData only when the
 * outcome is taken. Saving hands the form's values to onSave or onSaveAndContinue, which report
 * whether the image was stored; the form is reset for the next image only after a stored "Create &
 * Add Another".
 */
#include "images/MasterImageEditorView.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "images/MasterImageAspectFitView.h"
#include "platform/AlertPresenter.h"
#include "platform/DefaultButtonReturn.h"
#include "platform/FilePanelPresenter.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

namespace {

// Base help texts; refresh passes them through m_form.buttonHelp to make the buttons' tool tips.
const QString addAnotherHelp = QStringLiteral("Create this image and prepare for the next one");
const QString createHelp = QStringLiteral("Save this master image");

// Every file extension the installed image readers know.
QStringList readableImageExtensions()
{
    // Lower-cased so that removeDuplicates merges case variants: readers reporting "JPG" and "jpg"
    // give a single "jpg".
    QStringList extensions;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        extensions.append(QString::fromLatin1(format).toLower());
    extensions.removeDuplicates();
    return extensions;
}

// A notes field that shows between `minimum` and `maximum` lines, growing with its text.
void fitLines(QPlainTextEdit *edit, int minimum, int maximum)
{
    const int line = edit->fontMetrics().lineSpacing();
    // The document margin and the frame width, each counted on both sides.
    const int chrome = int(edit->document()->documentMargin() * 2) + edit->frameWidth() * 2;
    // A plain text edit's document reports its height in lines, so it is clamped as a line count:
    // one line of notes shows 3 lines, ten lines show 6 and scroll.
    const int lines = std::clamp(int(edit->document()->size().height()), minimum, maximum);
    edit->setFixedHeight(lines * line + chrome);
}

} // namespace

MasterImageEditorView::MasterImageEditorView(FilePanelPresenter &filePanels, AlertPresenter &alerts,
                                             MasterImageKeyIndex index, std::function<void()> onCancel,
                                             CreateAction onSave, CreateAction onSaveAndContinue, QWidget *parent)
    : QWidget(parent), m_filePanels(filePanels), m_alerts(alerts), m_form(std::move(index)),
      m_onCancel(std::move(onCancel)), m_onSave(std::move(onSave)), m_onSaveAndContinue(std::move(onSaveAndContinue)),
      m_title(new QLineEdit), m_warningIcon(new QLabel), m_warningText(new QLabel),
      m_box(new MasterImageAspectFitView(std::nullopt, 620, 400,
                                         QStringLiteral("Drop a photograph here or click to choose one"))),
      m_notes(new QPlainTextEdit), m_confirmation(new QWidget), m_confirmationText(new QLabel),
      m_cancel(new QPushButton(QStringLiteral("Cancel"))),
      m_addAnother(new QPushButton(QStringLiteral("Create && Add Another"))),
      m_create(new QPushButton(QStringLiteral("Create Image")))
{
    setObjectName(QStringLiteral("masterImageEditor"));

    // The form column: at most 860 wide, centred, 20 from every side, items 16 apart.
    auto *column = new QWidget;
    // With a stretch of weight 1 on each side and the column at weight 100, any width beyond 860
    // goes to the stretches and the column stays centred.
    column->setMaximumWidth(860);
    auto *form = new QVBoxLayout(column);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(16);

    m_title->setPlaceholderText(QStringLiteral("New image title"));
    m_title->setFont(TextStyles::scaledFont(22, QFont::Bold));
    m_title->setAccessibleName(QStringLiteral("Title"));
    form->addWidget(m_title);

    // The warning row keeps its 18 points whether or not a warning shows.
    auto *warningRow = new QWidget;
    warningRow->setFixedHeight(18);
    auto *warning = new QHBoxLayout(warningRow);
    warning->setContentsMargins(0, 0, 0, 0);
    warning->setSpacing(4);
    const QColor red(0xd7, 0x26, 0x1e);
    m_warningIcon->setPixmap(SymbolIcons::pixmap(QStringLiteral("exclamationmark.triangle.fill"), QSize(13, 13), red));
    TextStyles::apply(m_warningText, TextStyle::caption);
    QPalette warningColours = m_warningText->palette();
    warningColours.setColor(QPalette::WindowText, red);
    m_warningText->setPalette(warningColours);
    m_warningText->setObjectName(QStringLiteral("duplicateWarning"));
    warning->addWidget(m_warningIcon);
    warning->addWidget(m_warningText, 1);
    form->addWidget(warningRow);

    auto *photographGroup = new QGroupBox(QStringLiteral("Choose the Master Image"));
    auto *photograph = new QVBoxLayout(photographGroup);
    photograph->setContentsMargins(8, 4 + 8, 8, 8);
    photograph->setSpacing(12);
    photograph->addWidget(m_box, 0, Qt::AlignHCenter);
    form->addWidget(photographGroup);

    auto *notesGroup = new QGroupBox(QStringLiteral("Notes"));
    auto *notes = new QVBoxLayout(notesGroup);
    notes->setContentsMargins(8, 4 + 8, 8, 8);
    m_notes->setPlaceholderText(QStringLiteral("Optional notes"));
    m_notes->setTabChangesFocus(true);
    m_notes->setAccessibleName(QStringLiteral("Notes"));
    notes->addWidget(m_notes);
    form->addWidget(notesGroup);
    // Fitted once before any text is typed, so the field starts at its 3-line height.
    fitLines(m_notes, 3, 6);

    auto *centred = new QWidget;
    auto *centring = new QHBoxLayout(centred);
    centring->setContentsMargins(20, 20, 20, 20);
    centring->addStretch(1);
    centring->addWidget(column, 100);
    centring->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Always shown, so the width does not jump when growing notes make the form taller than the
    // view.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidget(centred);

    // The confirmation of the last "Create & Add Another", below the scrolling area.
    auto *confirmationRow = new QHBoxLayout(m_confirmation);
    confirmationRow->setContentsMargins(20, 0, 20, 4);
    confirmationRow->addStretch(1);
    auto *check = new QLabel;
    check->setPixmap(SymbolIcons::pixmap(QStringLiteral("checkmark.circle.fill"), QSize(13, 13),
                                         TextStyles::color(TextColor::secondary, palette())));
    TextStyles::apply(m_confirmationText, TextStyle::caption, TextColor::secondary);
    confirmationRow->addWidget(check);
    confirmationRow->addWidget(m_confirmationText);
    // Hidden until refresh finds a recently added title.
    m_confirmation->setVisible(false);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(20, 12, 20, 12);
    buttons->setSpacing(12);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_addAnother);
    buttons->addWidget(m_create);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scroll, 1);
    layout->addWidget(m_confirmation);
    layout->addWidget(TextStyles::divider());
    layout->addLayout(buttons);

    // textEdited fires only for the user's typing, not for setText, so refresh writing the title
    // does not feed back into setTitle.
    connect(m_title, &QLineEdit::textEdited, this, &MasterImageEditorView::setTitle);
    // textChanged also fires when refresh calls setPlainText; setNotes then receives the form's
    // own notes.
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        m_form.setNotes(m_notes->toPlainText());
        fitLines(m_notes, 3, 6);
    });
    connect(m_box, &MasterImageAspectFitView::clicked, this, &MasterImageEditorView::chooseFile);
    connect(m_box, &MasterImageAspectFitView::urlsDropped, this,
            [this](const QList<QUrl> &urls, bool *accepted) { *accepted = takeDroppedFiles(urls); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_onCancel(); });
    connect(m_addAnother, &QPushButton::clicked, this, &MasterImageEditorView::createAndAddAnother);
    connect(m_create, &QPushButton::clicked, this, &MasterImageEditorView::save);

    // Return in the notes field makes a new line; the shortcuts and Return act everywhere else in
    // the form: Return creates the image, unless another button has the focus.
    DefaultButtonReturn::install(this, m_create);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Active only while the focus is in this editor or one of its children.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { m_onCancel(); });
    // Both the main Return key and the keypad Enter.
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto *another = new QShortcut(keys, this);
        another->setContext(Qt::WidgetWithChildrenShortcut);
        connect(another, &QShortcut::activated, this, &MasterImageEditorView::createAndAddAnother);
    }
    m_addAnother->setToolTip(QStringLiteral("Ctrl+Return"));

    // The first refresh fills the fields, warning, buttons and confirmation from the new form.
    refresh();
}

void MasterImageEditorView::setIndex(MasterImageKeyIndex index)
{
    // The form checks duplicates against the new index; refresh then updates the warning and the
    // buttons.
    m_form.setIndex(std::move(index));
    refresh();
}

void MasterImageEditorView::refresh()
{
    // Each field is written only when it differs, since replacing the text would move the cursor
    // and, for the notes, clear the undo history.
    if (m_title->text() != m_form.title())
        m_title->setText(m_form.title());
    if (m_notes->toPlainText() != m_form.notes())
        m_notes->setPlainText(m_form.notes());
    const std::optional<QString> warning = m_form.duplicateWarning();
    // A single blank keeps the row's height when there is no warning.
    m_warningText->setText(warning.value_or(QStringLiteral(" ")));
    m_warningIcon->setVisible(warning.has_value());
    const bool canSave = m_form.canSave();
    m_addAnother->setEnabled(canSave);
    m_create->setEnabled(canSave);
    m_addAnother->setToolTip(m_form.buttonHelp(addAnotherHelp));
    m_create->setToolTip(m_form.buttonHelp(createHelp));
    // Visibility and text both come from recentlyAddedTitle; when it is gone the label is hidden
    // and keeps its old text.
    m_confirmation->setVisible(m_form.recentlyAddedTitle().has_value());
    if (const auto added = m_form.recentlyAddedTitle())
        m_confirmationText->setText(QStringLiteral("“") + *added + QStringLiteral("” added"));
}

void MasterImageEditorView::setTitle(const QString &title)
{
    m_form.setTitle(title);
    refresh();
}

void MasterImageEditorView::chooseFile()
{
    OpenPanelRequest request;
    request.title = QStringLiteral("Choose the Master Image");
    request.prompt = QStringLiteral("Choose");
    // The panel offers only files whose extension an installed image reader knows.
    request.allowedExtensions = readableImageExtensions();
    const std::optional<QString> path = m_filePanels.runOpenPanel(request);
    if (!path)
        return;
    // Only a taken photograph changes the box and the buttons.
    if (m_form.takePhotograph(*path, m_alerts) == MasterImageForm::PhotographOutcome::taken) {
        m_box->setData(m_form.thumbnailData());
        refresh();
    }
}

bool MasterImageEditorView::takeDroppedFiles(const QList<QUrl> &urls)
{
    // Only the first item counts, and only a local file is read.
    if (urls.isEmpty() || !urls.constFirst().isLocalFile())
        return false;
    // Any outcome but taken returns false, and the box then ignores the drop.
    if (m_form.takePhotograph(urls.constFirst().toLocalFile(), m_alerts) != MasterImageForm::PhotographOutcome::taken)
        return false;
    m_box->setData(m_form.thumbnailData());
    refresh();
    return true;
}

bool MasterImageEditorView::save()
{
    // save is public and is also reached from saveUnsavedChanges, so canSave is checked here and
    // not only through the disabled button.
    if (!m_form.canSave())
        return false;
    return m_onSave(m_form.values());
}

bool MasterImageEditorView::saveUnsavedChanges(AlertPresenter &alerts)
{
    // When the form names a reason the image cannot be stored, it is shown as an alert; otherwise
    // save decides.
    if (const auto blocker = m_form.saveBlocker()) {
        alerts.showCriticalAlert(QStringLiteral("Image Could Not Be Created"), *blocker);
        return false;
    }
    return save();
}

void MasterImageEditorView::discardUnsavedChanges()
{
    // Discarding is the same as pressing Cancel.
    m_onCancel();
}

void MasterImageEditorView::createAndAddAnother()
{
    if (!m_form.canSave())
        return;
    // The values are copied before the action, so the reset gets the title that was stored.
    const MasterImageForm::Values values = m_form.values();
    if (!m_onSaveAndContinue(values))
        return;
    m_form.resetForNextImage(values.title);
    // The box holds its own picture, so it is cleared separately from the form.
    m_box->setData(std::nullopt);
    refresh();
    // Each confirmation has its own timer; the first to end hides whatever is shown then.
    QTimer::singleShot(1200, this, [this] {
        m_form.clearConfirmation();
        refresh();
        m_title->setFocus();
    });
}

void MasterImageEditorView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only when embedded in another window, whose title is saved here and restored by hideEvent.
    if (window() != this) {
        m_previousWindowTitle = window()->windowTitle();
        window()->setWindowTitle(QStringLiteral("New Image"));
    }
    // Focus is set 150 ms after the show event, through a timer bound to this view.
    QTimer::singleShot(150, this, [this] { m_title->setFocus(); });
}

void MasterImageEditorView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Restored only if the title still reads "New Image", so a title someone else set in the
    // meantime is kept.
    if (window() != this && window()->windowTitle() == QStringLiteral("New Image"))
        window()->setWindowTitle(m_previousWindowTitle);
}
