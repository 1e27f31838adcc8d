/*
 * Builds one form section: a headline shown only when a header is given, a styled frame holding a
 * QFormLayout for the rows, and a footer label. The footer is always created but hidden while
 * empty, so setFooter can reveal it later. Each add method appends to the form in call order, and
 * callers reach the layout through rows() to hide or enable rows.
 */
#include "settings/SettingsSection.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/TextStyle.h"

SettingsSection::SettingsSection(const QString &header, const QString &footer, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);

    if (!header.isEmpty()) {
        auto *title = new QLabel(header, this);
        TextStyles::apply(title, TextStyle::headline);
        title->setContentsMargins(8, 0, 0, 0);
        layout->addWidget(title);
    }

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("settingsSectionPanel"));
    // The object-name selector keeps the rounded border on this frame only, so child controls do
    // not inherit it.
    panel->setStyleSheet(
        QStringLiteral("#settingsSectionPanel { background: palette(base); border: 1px solid "
                       "palette(mid); border-radius: 8px; }"));
    m_rows = new QFormLayout(panel);
    m_rows->setContentsMargins(12, 10, 12, 10);
    m_rows->setHorizontalSpacing(12);
    m_rows->setVerticalSpacing(8);
    m_rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_rows->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Rows never wrap, so each label stays beside its field; addRow wraps long label text instead.
    m_rows->setRowWrapPolicy(QFormLayout::DontWrapRows);
    layout->addWidget(panel);

    m_footer = new QLabel(footer, this);
    m_footer->setWordWrap(true);
    m_footer->setContentsMargins(8, 0, 8, 0);
    TextStyles::apply(m_footer, TextStyle::caption, TextColor::secondary);
    m_footer->setVisible(!footer.isEmpty());
    layout->addWidget(m_footer);
}

void SettingsSection::addRow(const QString &label, QWidget *control)
{
    // A long label wraps instead of pushing the field past the window's edge at a large font.
    auto *title = new QLabel(label);
    title->setWordWrap(true);
    // Example: with an average character width of 7 pixels, the cap is 140 pixels. A label 90
    // pixels wide gets a minimum of 92 and stays on one line, while a label 200 pixels wide gets a
    // minimum of 140 and wraps.
    const int widest = title->fontMetrics().averageCharWidth() * 20;
    title->setMaximumWidth(widest);
    // A label that fits that width stays on one line.
    title->setMinimumWidth(std::min(title->fontMetrics().horizontalAdvance(label) + 2, widest));
    // The control's minimum is capped at 12 average character widths, so a wide control can shrink
    // to fit a narrow window.
    control->setMinimumWidth(std::min(control->minimumSizeHint().width(), title->fontMetrics().averageCharWidth() * 12));
    m_rows->addRow(title, control);
}

void SettingsSection::addWideRow(QWidget *content)
{
    m_rows->addRow(content);
}

QLabel *SettingsSection::addCaption(const QString &text)
{
    auto *caption = new QLabel(text);
    caption->setWordWrap(true);
    TextStyles::apply(caption, TextStyle::caption, TextColor::secondary);
    m_rows->addRow(caption);
    return caption;
}

void SettingsSection::addDivider()
{
    m_rows->addRow(TextStyles::divider());
}

void SettingsSection::setFooter(const QString &footer)
{
    m_footer->setText(footer);
    m_footer->setVisible(!footer.isEmpty());
}
