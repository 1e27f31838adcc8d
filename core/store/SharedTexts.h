#pragma once

// Texts that repeat across many rows (a class, a result, a PSA path, a country), decoded once and
// shared: every row that holds the same bytes gets the same implicitly shared QString, so loading
// fifty thousand entries keeps a handful of strings instead of one per row and field.

#include <QString>
#include <string>
#include <string_view>
#include <unordered_map>

class SharedTexts
{
public:
    // The text of the UTF-8 bytes; the same string for the same bytes.
    QString text(std::string_view utf8);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>{}(bytes); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_texts;
};
