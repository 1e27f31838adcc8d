#pragma once

// Texts that repeat across many rows (a class, a result, a PSA path, a country), decoded once and
// shared: every row that holds the same bytes gets the same implicitly shared QString, so loading
// fifty thousand entries keeps a handful of strings instead of one per row and field.

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

class SharedTexts
{
public:
    // The text of the UTF-8 bytes; the same string for the same bytes.
    QString text(std::string_view utf8);

private:
    // The last texts seen, by a cheap key of their bytes: most rows repeat the texts of earlier
    // rows, found here by comparing bytes, without hashing them.
    struct Recent {
        std::string bytes;
        QString text;
        bool used = false;
    };
    static constexpr std::size_t recentSlots = 32;
    Recent m_recent[recentSlots];

    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>{}(bytes); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_texts;
};
