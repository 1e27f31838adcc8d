#include "images/RenameMasterImageView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/AlertPresenter.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

RenameMasterImageView::RenameMasterImageView(ImageModel &image, MasterImageKeyIndex index, ModelContext &context,
                                             AlertPresenter &alerts, QWidget *parent)
    : QDialog(parent), m_form(image, std::move(index)), m_context(context), m_alerts(alerts),
      m_field(new QLineEdit(m_form.proposedTitle())), m_warning(new QWidget),
      m_cancel(new QPushButton(QStringLiteral("Cancel"))), m_rename(new QPushButton(QStringLiteral("Rename")))
{
    setObjectName(QStringLiteral("renameMasterImage"));
    setWindowTitle(QStringLiteral("Rename Master Image"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(500, 220);
    resize(560, 250);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);
    layout->addWidget(TextStyles::label(QStringLiteral("This changes the master image title everywhere it appears, "
                                                       "including all linked salon entries and image history."),
                                        TextStyle::body, TextColor::secondary));
    m_field->setPlaceholderText(QStringLiteral("Master image title"));
    m_field->setAccessibleName(QStringLiteral("Master image title"));
    layout->addWidget(m_field);

    const QColor red(0xd7, 0x26, 0x1e);
    auto *warning = new QHBoxLayout(m_warning);
    warning->setContentsMargins(0, 0, 0, 0);
    warning->setSpacing(4);
    auto *icon = new QLabel;
    icon->setPixmap(SymbolIcons::pixmap(QStringLiteral("exclamationmark.triangle"), QSize(13, 13), red));
    auto *text = new QLabel(RenameMasterImageForm::duplicateWarning);
    TextStyles::apply(text, TextStyle::caption);
    QPalette colours = text->palette();
    colours.setColor(QPalette::WindowText, red);
    text->setPalette(colours);
    warning->addWidget(icon);
    warning->addWidget(text, 1);
    layout->addWidget(m_warning);
    layout->addStretch(1);

    // A row of its own rather than a button box, which orders its buttons, and Tab through them,
    // by the desktop's rules: here Tab goes from the title to Cancel and then to Rename.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_rename);
    layout->addLayout(buttons);
    m_cancel->setAutoDefault(false);
    // Made the default once it is in the dialog, so that the dialog knows it: Rename is then the
    // button drawn as the default, and Return renames (or, while Rename is disabled, does nothing).
    m_rename->setDefault(true);

    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &title) {
        m_form.setProposedTitle(title);
        refresh();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_rename, &QPushButton::clicked, this, &RenameMasterImageView::rename);
    refresh();
}

void RenameMasterImageView::refresh()
{
    m_warning->setVisible(m_form.isDuplicateTitle());
    m_rename->setEnabled(m_form.canRename());
}

bool RenameMasterImageView::rename()
{
    if (!m_form.rename(m_context, m_alerts))
        return false;
    accept();
    return true;
}

bool RenameMasterImageView::saveUnsavedChanges(AlertPresenter &alerts)
{
    if (m_form.isDuplicateTitle()) {
        alerts.showCriticalAlert(QStringLiteral("Image Not Renamed"),
                                 RenameMasterImageForm::duplicateWarning);
        return false;
    }
    // A title that reads the same as the stored one leaves nothing to store.
    if (!m_form.canRename()) {
        reject();
        return true;
    }
    return rename();
}
