/*
 * Builds a tree of JSON values and prints it as compact text. A value's kind is set when it is
 * made and decides which of the fields holds its content. add and push grow objects and arrays in
 * place, and dump walks the tree through write, which calls itself for nested values and appends
 * to one shared string.
 */
#include "json.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

Json::Json(bool flag) : kind_(Kind::Boolean), flag_(flag) {}
Json::Json(double number) : number_(number) {}
// Without this overload an int would be ambiguous between the bool and double constructors.
Json::Json(int number) : number_(number) {}
// Needed because a string literal would otherwise turn into a bool before it turned into a
// std::string.
Json::Json(const char* text) : kind_(Kind::Text), text_(text) {}
Json::Json(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}

Json Json::array(std::vector<Json> items)
{
    Json j;
    j.kind_ = Kind::Array;
    j.items_ = std::move(items);
    return j;
}

Json Json::object(std::vector<Member> members)
{
    Json j;
    j.kind_ = Kind::Object;
    j.members_ = std::move(members);
    return j;
}

// Returns the object itself so that calls can be chained. Keys are appended without a search, so
// each must be added just once.
Json& Json::add(std::string key, Json value)
{
    if (kind_ != Kind::Object)
        throw std::logic_error("add on a JSON value that is not an object");
    members_.emplace_back(std::move(key), std::move(value));
    return *this;
}

Json& Json::push(Json value)
{
    if (kind_ != Kind::Array)
        throw std::logic_error("push on a JSON value that is not an array");
    items_.push_back(std::move(value));
    return *this;
}

std::string Json::dump() const
{
    std::string out;
    write(out);
    return out;
}

namespace {

// At most three decimals, trailing zeros dropped: 257.4, 100, -10.5. std::to_chars ignores the
// C locale, which QGuiApplication takes from the user's: printf's "%f" would write a decimal
// comma under a German locale, and the file would no longer be JSON.
std::string formatNumber(double v)
{
    if (!std::isfinite(v))
        throw std::runtime_error("JSON has no infinite numbers and no NaN");
    const double rounded = std::round(v * 1000.0) / 1000.0;
    char buffer[64];
    // Rounding can leave a negative zero, as with -0.0004; the comparison swaps it for plain 0 so
    // that no "-0" is written.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0.0 ? 0.0 : rounded,
                                            std::chars_format::fixed, 3);
    if (error != std::errc())
        throw std::runtime_error("a JSON number too large to write");
    std::string s(buffer, end);
    // Three decimals are always printed, so this stops at the point at the latest and the zeros of
    // 100 are kept.
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s;
}

void writeText(std::string& out, const std::string& text)
{
    out += '"';
    for (char c : text) {
        // A quote or backslash inside the text would end or alter the string, so it gets a
        // backslash in front.
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
}

} // namespace

void Json::write(std::string& out) const
{
    switch (kind_) {
    case Kind::Boolean:
        out += flag_ ? "true" : "false";
        break;
    case Kind::Number:
        out += formatNumber(number_);
        break;
    case Kind::Text:
        writeText(out, text_);
        break;
    case Kind::Array:
        out += '[';
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (i > 0)
                out += ',';
            items_[i].write(out);
        }
        out += ']';
        break;
    case Kind::Object:
        out += '{';
        for (std::size_t i = 0; i < members_.size(); ++i) {
            if (i > 0)
                out += ',';
            writeText(out, members_[i].first);
            out += ':';
            members_[i].second.write(out);
        }
        out += '}';
        break;
    }
}
