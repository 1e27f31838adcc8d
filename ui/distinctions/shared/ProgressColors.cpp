/*
 * Turns a colour role into a QColor: the hue picks a palette text colour or the fixed orange, then
 * the role's opacity scales that colour's own alpha.
 */
#include "distinctions/shared/ProgressColors.h"

#include "platform/TextStyle.h"

namespace ProgressColors {

QColor orange()
{
    return QColor(0xF0, 0x8A, 0x00);
}

QColor warningText()
{
    return QColor(0xB3, 0x58, 0x00);
}

QColor color(const ProgressColorRole &role, const QPalette &palette)
{
    QColor result;
    switch (role.hue) {
    case ProgressHue::primary: result = TextStyles::color(TextColor::primary, palette); break;
    case ProgressHue::secondary: result = TextStyles::color(TextColor::secondary, palette); break;
    case ProgressHue::orange: result = orange(); break;
    }
    // The alpha is multiplied, not replaced: a secondary colour already at alpha 0.5 with opacity
    // 0.18 ends at 0.09.
    result.setAlphaF(result.alphaF() * role.opacity);
    return result;
}

} // namespace ProgressColors
