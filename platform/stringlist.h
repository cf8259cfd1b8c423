#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// An ordered list of text lines: count, indexed read, append, and the whole list as one text.
// The text form ends every line with CR LF; setting it splits at CR, LF or CR LF, and a line break
// at the very end does not make an empty last line, so text() read back gives the same lines.
class TStringList {
public:
    std::size_t count() const { return lines_.size(); }
    const std::string& operator[](std::size_t index) const { return lines_[index]; }
    void append(std::string line) { lines_.push_back(std::move(line)); }
    void clear() { lines_.clear(); }

    std::string text() const;
    void setText(std::string_view text);

    const std::vector<std::string>& lines() const { return lines_; }
    bool operator==(const TStringList&) const = default;

private:
    std::vector<std::string> lines_;
};
