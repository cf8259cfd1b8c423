/*
 * Joins the stored lines into one text and splits a text back into lines; a stored line that
 * itself holds a CR or LF comes back as several.
 */
#include "platform/stringlist.h"

std::string TStringList::text() const
{
    std::size_t size = 0;
    for (const auto& line : lines_)
        size += line.size() + 2;
    std::string out;
    out.reserve(size);
    for (const auto& line : lines_) {
        out += line;
        out += "\r\n";
    }
    return out;
}

void TStringList::setText(std::string_view text)
{
    lines_.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines_.emplace_back(text.substr(start));
            break;
        }
        lines_.emplace_back(text.substr(start, end - start));
        start = end + 1;
        // A CR LF pair is one break: "a\r\nb" gives a and b with no empty line between.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
}
