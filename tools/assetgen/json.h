#pragma once
// A small JSON value that keeps its keys in the order they were added and prints numbers the
// same way on every machine: the Lottie texts are compared byte for byte.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class Json {
public:
    using Member = std::pair<std::string, Json>;

    Json(bool flag);
    Json(double number);
    Json(int number);
    Json(const char* text);
    Json(std::string text);
    static Json array(std::vector<Json> items);
    static Json object(std::vector<Member> members);

    Json& add(std::string key, Json value); // objects only
    Json& push(Json value);                 // arrays only

    std::string dump() const; // compact, one line

private:
    enum class Kind { Boolean, Number, Text, Array, Object };
    Json() = default;
    void write(std::string& out) const;

    Kind kind_ = Kind::Number;
    bool flag_ = false;
    double number_ = 0.0;
    std::string text_;
    std::vector<Json> items_;
    std::vector<Member> members_;
};
