/*
 * Puts the style's two departures into effect. drawControl paints a non-editable combo box's label
 * from comboBoxShownText. ComboBoxTips is put on each combo box by polish and taken off by
 * unpolish, and it answers a tooltip request with the whole value when the shown text differs from
 * it. The two toolbar extension icons come back as a DeferredIconEngine that asks the base style
 * only when first painted or measured.
 */
#include "platform/ApplicationStyle.h"

#include <QComboBox>
#include <QHelpEvent>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionComboBox>
#include <QToolTip>
#include <functional>
#include <optional>
#include <utility>

#include "platform/ElidingComboBox.h"
#include "platform/TextStyle.h"

namespace {

// An icon made by `make` the first time anything asks for its pictures or sizes.
class DeferredIconEngine : public QIconEngine
{
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : m_make(std::move(make)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // Even asking whether the icon is null builds it.
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    // A copy made before the icon is built runs make itself; one made after carries the built icon
    // along.
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }

private:
    // Runs m_make on the first request and keeps the result, a null icon included, so make runs at
    // most once per engine.
    const QIcon &icon()
    {
        if (!m_icon)
            m_icon = m_make();
        return *m_icon;
    }

    std::function<QIcon()> m_make;
    std::optional<QIcon> m_icon;
};

// Shows a pop-up button's whole value as its tooltip while the button shows it cut.
class ComboBoxTips : public QObject
{
public:
    using QObject::QObject;

    // Returning false lets every other event go on as usual, as well as the tooltip of a non-combo
    // object, of a button with its own tooltip, or of one showing its whole value; returning true
    // after showing the tip stops Qt from showing anything else.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto *combo = qobject_cast<QComboBox *>(watched);
        if (!combo || !combo->toolTip().isEmpty() || comboBoxShownText(*combo) == combo->currentText())
            return false;
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(),
                           TextStyles::toolTip(combo->currentText()), combo);
        return true;
    }
};

} // namespace

ApplicationStyle::ApplicationStyle() : m_comboBoxTips(new ComboBoxTips(this))
{
}

ApplicationStyle::~ApplicationStyle() = default;

void ApplicationStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    // A copy of the option carries the shown text, so the caller's option is left as given;
    // editable boxes and every other element draw unchanged.
    if (element == CE_ComboBoxLabel) {
        if (const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option);
            combo && !combo->editable) {
            QStyleOptionComboBox shown(*combo);
            shown.currentText = comboBoxShownText(*combo, widget);
            QProxyStyle::drawControl(element, &shown, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void ApplicationStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    if (qobject_cast<QComboBox *>(widget))
        widget->installEventFilter(m_comboBoxTips);
}

void ApplicationStyle::unpolish(QWidget *widget)
{
    if (qobject_cast<QComboBox *>(widget))
        widget->removeEventFilter(m_comboBoxTips);
    QProxyStyle::unpolish(widget);
}

QIcon ApplicationStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                     const QWidget *widget) const
{
    if (standardIcon != SP_ToolBarHorizontalExtensionButton && standardIcon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    // Asked again when drawn, without the option and widget of this call, which may be gone by
    // then; the base style gives these two icons from its own files.
    return QIcon(new DeferredIconEngine([base = QPointer<QStyle>(baseStyle()), standardIcon] {
        // If the base style is deleted before the first drawing, the QPointer yields a null icon
        // rather than a call on a dead object.
        return base ? base->standardIcon(standardIcon) : QIcon();
    }));
}
