#include "store/SharedTexts.h"

QString SharedTexts::text(std::string_view utf8)
{
    if (const auto found = m_texts.find(utf8); found != m_texts.end())
        return found->second;
    const QString decoded = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    m_texts.emplace(std::string(utf8), decoded);
    return decoded;
}
