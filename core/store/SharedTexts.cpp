/*
 * Turns UTF-8 bytes into one shared QString, first looking in a small table of recent texts, then
 * in a map that keeps every text ever decoded.
 */
#include "store/SharedTexts.h"

QString SharedTexts::text(std::string_view utf8)
{
    // For "ab": 2*31+98 = 160, which is slot 0.
    const std::size_t key = utf8.size() * 31 + (utf8.empty() ? 0 : static_cast<unsigned char>(utf8.back()));
    Recent &recent = m_recent[key % recentSlots];
    if (recent.used && recent.bytes == utf8)
        return recent.text;
    QString text;
    if (const auto found = m_texts.find(utf8); found != m_texts.end()) {
        text = found->second;
    } else {
        text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        m_texts.emplace(std::string(utf8), text);
    }
    recent = {std::string(utf8), text, true};
    return text;
}
