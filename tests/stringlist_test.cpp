#include "platform/stringlist.h"

#include <gtest/gtest.h>

namespace {

TStringList listOf(std::initializer_list<std::string> lines)
{
    TStringList list;
    for (const auto& line : lines)
        list.append(line);
    return list;
}

} // namespace

TEST(TStringList, CountIndexAndAppend)
{
    TStringList list;
    EXPECT_EQ(list.count(), 0u);
    list.append("C:\\");
    list.append("");
    list.append("  spaced  ");
    ASSERT_EQ(list.count(), 3u);
    EXPECT_EQ(list[0], "C:\\");
    EXPECT_EQ(list[1], "");
    EXPECT_EQ(list[2], "  spaced  ");
}

TEST(TStringList, TextEndsEveryLineWithCrLf)
{
    EXPECT_EQ(TStringList().text(), "");
    EXPECT_EQ(listOf({"a", "", "b"}).text(), "a\r\n\r\nb\r\n");
}

TEST(TStringList, SettingTextSplitsAtEveryKindOfLineBreak)
{
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},                 // a trailing break makes no empty last line
        {"a\n\n", {"a", ""}},             // ... but a second one does
        {"\r\n", {""}},
        {"a\n\rb", {"a", "", "b"}},       // LF CR is two breaks
        {"a\r\r\nb", {"a", "", "b"}},
        {" x \t\r\n", {" x \t"}},         // nothing is trimmed
        {std::string("n\0ul", 4), {std::string("n\0ul", 4)}},
    };
    for (const auto& c : cases) {
        TStringList list;
        list.append("old content is replaced");
        list.setText(c.text);
        EXPECT_EQ(list.lines(), c.lines) << testing::PrintToString(c.text);
    }
}

TEST(TStringList, TextRoundTripsLinesWithoutBreaks)
{
    const TStringList original = listOf({"HKCU", "", "  ", "Software\\X", ""});
    TStringList copy;
    copy.setText(original.text());
    EXPECT_EQ(copy, original);

    // A line holding a break comes back as two lines: the registry walk relies on this.
    TStringList split;
    split.setText(listOf({"Line\nBreak", "next"}).text());
    EXPECT_EQ(split.lines(), (std::vector<std::string>{"Line", "Break", "next"}));
}
