/*
 * Builds the salon name header in one of two modes chosen at construction. When creating, only the
 * name field exists, and it takes the focus when shown. Otherwise a stacked widget swaps between a
 * read-only row (the name in a shrinking label with a pencil) and that same line edit: a click, F2
 * or Space on the row calls beginEditingName, and Return in the field calls endEditingName.
 * update() pushes in the stored name, the unsaved flag and whether saving is allowed, and the
 * Cancel Changes and Save Changes buttons only forward their clicks as signals.
 */
#include "salons/SalonNameHeader.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <functional>

#include "platform/ShrinkingLabel.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "platform/TourMarkers.h"

namespace {

// The stored name with its pencil, one Tab stop: a click, F2 or Space starts editing the name.
class NameRow : public QWidget
{
public:
    explicit NameRow(std::function<void()> edit) : m_edit(std::move(edit))
    {
        setObjectName(QStringLiteral("salonNameRow"));
        // StrongFocus makes the row both a Tab stop and a click stop, so it can receive F2 and
        // Space.
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(QStringLiteral("Salon name"));
        TourMarkers::declareKeys(this, TourMarkers::Pointer::click, QKeySequence(Qt::Key_F2));
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // The name and the pencil leave their presses to the row.
        if (event->button() != Qt::LeftButton) {
            // Only the left button starts editing; other buttons keep QWidget's default handling.
            QWidget::mousePressEvent(event);
            return;
        }
        m_edit();
        event->accept();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Only unmodified F2 or Space edit; with any modifier the key falls through to the base
        // class.
        if ((event->key() == Qt::Key_F2 || event->key() == Qt::Key_Space) && event->modifiers() == Qt::NoModifier) {
            m_edit();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QWidget::focusInEvent(event);
        // Repainting on each focus change makes the underline drawn in paintEvent appear or go
        // away.
        update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }
    void paintEvent(QPaintEvent *) override
    {
        // The keyboard's place: a line in the accent colour under the name and its pencil, which
        // a frame around them would touch.
        if (!hasFocus())
            return;
        QPainter painter(this);
        // childrenRect spans the name and pencil but not the trailing stretch, so the 2-pixel line
        // under them covers only that width, at the row's bottom.
        const QRect shown = childrenRect();
        painter.fillRect(QRect(shown.left(), height() - 2, shown.width(), 2), palette().color(QPalette::Highlight));
    }

private:
    std::function<void()> m_edit;
};

} // namespace

SalonNameHeader::SalonNameHeader(bool creating, QWidget *parent) : QWidget(parent), m_creating(creating)
{
    setMinimumHeight(36);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    m_field = new QLineEdit;
    m_field->setObjectName(QStringLiteral("salonNameField"));
    m_field->setFont(TextStyles::scaledFont(17, QFont::Bold));
    m_field->setPlaceholderText(creating ? QStringLiteral("New salon name") : QStringLiteral("Salon name"));
    // textEdited fires only for typing, not for the setText calls in update and beginEditingName,
    // so nameEdited reports user edits alone.
    connect(m_field, &QLineEdit::textEdited, this, &SalonNameHeader::nameEdited);

    // In creating mode construction stops here, leaving the stack, name row, label, pencil,
    // unsaved row and buttons null; the other methods check m_creating, m_stack or m_name before
    // using them.
    if (creating) {
        layout->addWidget(m_field, 1);
        return;
    }
    m_stack = new QStackedWidget;
    m_nameRow = new NameRow([this] { beginEditingName(); });
    m_nameRow->setToolTip(QStringLiteral("Click to edit the salon name"));
    m_nameRow->setCursor(Qt::IBeamCursor);
    auto *nameLayout = new QHBoxLayout(m_nameRow);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    nameLayout->setSpacing(8);
    // The whole name, which tells salons of the same series apart by their year: in a row too
    // narrow for it the name shrinks to the title-2 size, then goes on to a second line.
    m_name = new ShrinkingLabel(QString(), TextStyles::scaledFont(22, QFont::Bold), 17.0 / 22.0,
                                Qt::AlignLeft | Qt::AlignVCenter);
    m_name->setObjectName(QStringLiteral("salonNameLabel"));
    m_name->setWrapsWhenTooLong(true);
    // Maximum width keeps the label no wider than its text, so the pencil sits right after the
    // name; height-for-width lets a wrapped name take a second line's height.
    QSizePolicy namePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    namePolicy.setHeightForWidth(true);
    m_name->setSizePolicy(namePolicy);
    m_pencil = new QLabel;
    m_pencil->setPixmap(SymbolIcons::pixmap(QStringLiteral("pencil"), QSize(16, 16),
                                            TextStyles::color(TextColor::secondary, palette())));
    // The name takes its whole width before the trailing stretch takes any; it is cut only when
    // the row itself is too narrow.
    nameLayout->addWidget(m_name);
    nameLayout->addWidget(m_pencil);
    nameLayout->addStretch(1);
    // The name row is added first, so it is the page shown until editing begins.
    m_stack->addWidget(m_nameRow);
    m_stack->addWidget(m_field);
    layout->addWidget(m_stack, 1);
    layout->addSpacing(12);
    // Return only switches back to the name row; it does not save, because each change has already
    // been reported through nameEdited.
    connect(m_field, &QLineEdit::returnPressed, this, &SalonNameHeader::endEditingName);

    m_unsavedRow = new QWidget;
    auto *unsavedLayout = new QHBoxLayout(m_unsavedRow);
    unsavedLayout->setContentsMargins(0, 0, 0, 0);
    unsavedLayout->setSpacing(10);
    auto *dot = new QLabel;
    dot->setPixmap(SymbolIcons::pixmap(QStringLiteral("circle.fill"), QSize(8, 8),
                                       TextStyles::color(TextColor::secondary, palette())));
    unsavedLayout->addWidget(dot);
    unsavedLayout->addWidget(TextStyles::label(QStringLiteral("Unsaved changes"), TextStyle::caption, TextColor::secondary));
    m_cancel = new QPushButton(QStringLiteral("Cancel Changes"));
    m_cancel->setObjectName(QStringLiteral("cancelChangesButton"));
    m_save = new QPushButton(QStringLiteral("Save Changes"));
    m_save->setObjectName(QStringLiteral("saveChangesButton"));
    // As the default button, Save Changes is the one that Return in the dialog presses.
    m_save->setDefault(true);
    unsavedLayout->addWidget(m_cancel);
    unsavedLayout->addWidget(m_save);
    layout->addWidget(m_unsavedRow);
    // The unsaved row stays hidden until update reports unsaved changes.
    m_unsavedRow->hide();
    connect(m_cancel, &QPushButton::clicked, this, &SalonNameHeader::cancelRequested);
    connect(m_save, &QPushButton::clicked, this, &SalonNameHeader::saveRequested);
}

bool SalonNameHeader::isEditingName() const
{
    // In creating mode the field is the only control, so the header always counts as editing.
    return m_creating || (m_stack && m_stack->currentWidget() == m_field);
}

void SalonNameHeader::update(const QString &name, bool unsaved, bool canSave)
{
    // While the field has focus it is left alone, so a value coming back from the state does not
    // reset the text or cursor as the user types.
    if (m_field->text() != name && !m_field->hasFocus())
        m_field->setText(name);
    // Creating mode has no label or unsaved row to update.
    if (m_creating)
        return;
    m_fullName = name;
    m_name->setToolTip(TextStyles::toolTip(name));
    m_unsavedRow->setVisible(unsaved);
    showName();
    m_save->setEnabled(canSave);
}

void SalonNameHeader::beginEditingName()
{
    if (!m_stack)
        return;
    // The field starts from the stored full name, so text left over from an earlier edit is
    // dropped.
    m_field->setText(m_fullName);
    m_stack->setCurrentWidget(m_field);
    m_field->setFocus(Qt::OtherFocusReason);
}

void SalonNameHeader::endEditingName()
{
    if (!m_stack)
        return;
    // Clearing the focus first lets the next update() write the stored name into the field again.
    m_field->clearFocus();
    m_stack->setCurrentWidget(m_nameRow);
}

void SalonNameHeader::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_creating)
        m_field->setFocus(Qt::OtherFocusReason);
}

void SalonNameHeader::showName()
{
    // m_name is null in creating mode.
    if (m_name)
        m_name->setText(m_fullName);
}
