#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace kestrune {

// The name of one row of a table of cases, for the test list: the row's index, then the
// ASCII letters and digits of `description`, every other run of characters made one
// underscore. The index keeps the names distinct; the name is a valid identifier.
inline std::string CaseName(size_t index, std::string_view description)
{
    std::string name = std::to_string(index);
    bool gap = true;
    for (const char c : description) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (kept) {
            if (gap)
                name += '_';
            name += c;
        }
        gap = !kept;
    }
    return name;
}

inline std::string CaseName(size_t index, const char* description)
{
    return CaseName(index, std::string_view(description));
}

inline std::string CaseName(size_t index, const QString& description)
{
    const std::string text = description.toStdString();
    return CaseName(index, std::string_view(text));
}

} // namespace kestrune
