/*
 * Checks the conversion between JSON text and C++ maps, records and lists in both directions.
 * Written text is compared exactly, while the readers return a Result whose error is searched for
 * a fragment when the input is bad. For records, ToJson and ReadEntry are the two directions for
 * Entry, and ReadList applies ReadEntry to the items of an array. The failure tests are tables of
 * cases, traced by their text or name so that a failing row can be told from the others.
 */
#include "engine/platform/Json.h"

#include <gtest/gtest.h>

#include <climits>

namespace Engine {
namespace {

TEST(JsonTest, MapsRoundTripAsCompactObjects) {
    // The map sorts its keys, so Bottom is written second although it is listed last. INT_MAX and
    // INT_MIN are the two ends of what an int member may hold.
    const std::map<std::string, int> counts = {{"AGrade", 3}, {"Revive", -2}, {"Top", INT_MAX}, {"Bottom", INT_MIN}};
    const std::string countsText = Json::ToText(counts);
    EXPECT_EQ(countsText, R"({"AGrade":3,"Bottom":-2147483648,"Revive":-2,"Top":2147483647})");
    Result<std::map<std::string, int>> countsRead = Json::ReadIntMap(countsText);
    ASSERT_TRUE(countsRead.IsOk()) << countsRead.Error();
    EXPECT_EQ(countsRead.Value(), counts);

    const std::map<std::string, bool> unlocked = {{"Rollie", true}, {"Suk", false}};
    const std::string unlockedText = Json::ToText(unlocked);
    EXPECT_EQ(unlockedText, R"({"Rollie":true,"Suk":false})");
    Result<std::map<std::string, bool>> unlockedRead = Json::ReadBoolMap(unlockedText);
    ASSERT_TRUE(unlockedRead.IsOk()) << unlockedRead.Error();
    EXPECT_EQ(unlockedRead.Value(), unlocked);

    EXPECT_EQ(Json::ToText(std::map<std::string, bool>()), "{}");
    // White space around and between the tokens is accepted on reading, though none is written.
    Result<std::map<std::string, int>> spaced = Json::ReadIntMap(" {\n \"a\" : 1 } ");
    ASSERT_TRUE(spaced.IsOk()) << spaced.Error();
    EXPECT_EQ(spaced.Value().at("a"), 1);
}

TEST(JsonTest, TextOfTheWrongShapeFailsWithAMessage) {
    enum class Reader { IntMap, BoolMap };
    // The rows go from text that is no JSON, through JSON whose outermost value is no object, to a
    // single bad member. 2147483648 is one past INT_MAX and -2147483649 one below INT_MIN;
    // 18446744073709551615 is the largest unsigned 64-bit number and would turn into -1 if it were
    // simply narrowed.
    const struct {
        Reader reader;
        const char* text;
        const char* expected;
    } cases[] = {
        {Reader::IntMap, "", "not valid JSON"},
        {Reader::IntMap, "not json", "not valid JSON"},
        {Reader::IntMap, R"({"a":1)", "not valid JSON"},
        {Reader::IntMap, R"({"a":1} trailing)", "not valid JSON"},
        {Reader::IntMap, "null", "expected a JSON object"},
        {Reader::IntMap, "[1,2]", "expected a JSON object"},
        {Reader::IntMap, R"({"a":"1"})", R"("a" must be an integer)"},
        {Reader::IntMap, R"({"a":1.5})", R"("a" must be an integer)"},
        {Reader::IntMap, R"({"a":true})", R"("a" must be an integer)"},
        {Reader::IntMap, R"({"a":2147483648})", R"("a" is out of range)"},
        {Reader::IntMap, R"({"a":-2147483649})", R"("a" is out of range)"},
        {Reader::IntMap, R"({"a":18446744073709551615})", R"("a" is out of range)"},
        {Reader::BoolMap, R"({"a":1})", R"("a" must be true or false)"},
        {Reader::BoolMap, R"({"a":null})", R"("a" must be true or false)"},
        {Reader::BoolMap, "[true]", "expected a JSON object"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text);
        // The two readers return different Result types, so only the error text leaves the choice.
        // Text that was read after all has an empty error, in which no fragment is found, and the
        // row fails.
        const std::string error = entry.reader == Reader::IntMap ? Json::ReadIntMap(entry.text).Error()
                                                                 : Json::ReadBoolMap(entry.text).Error();
        EXPECT_NE(error.find(entry.expected), std::string::npos) << error;
    }
}

TEST(JsonTest, NestingIsBoundedSoThatNothingReadRunsOutOfStack) {
    // arrays(2) gives [[]], so the depth counts the brackets that are open at once.
    const auto arrays = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // objects(2) gives {"a":{"a":0}}; the innermost 0 does not count as a level.
    const auto objects = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += R"({"a":)";
        return text + "0" + std::string(depth, '}');
    };
    const struct {
        const char* name;
        std::string text;
        bool readable;
    } cases[] = {
        {"arrays at the limit", arrays(Json::MAX_DEPTH), true},
        {"objects at the limit", objects(Json::MAX_DEPTH), true},
        {"arrays one past the limit", arrays(Json::MAX_DEPTH + 1), false},
        {"objects one past the limit", objects(Json::MAX_DEPTH + 1), false},
        {"a hundred thousand arrays", arrays(100000), false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        Result<Json::Value> parsed = Json::Parse(entry.text);
        // An assertion that stops the test, because the branches below take the value or the error
        // on the strength of it.
        ASSERT_EQ(parsed.IsOk(), entry.readable) << parsed.Error();
        if (entry.readable) {
            // The generated text has no spaces, so writing the value back must give the very same
            // text. It also shows that a value at the limit can be written as well as read.
            EXPECT_EQ(Json::ToText(parsed.Value()), entry.text);
        } else {
            // The 64 is spelt out here and not taken from MAX_DEPTH, so a changed limit needs a
            // change here too.
            EXPECT_NE(parsed.Error().find("nested deeper than 64"), std::string::npos) << parsed.Error();
        }
    }
}

// A record for the list tests. The defaulted comparison covers all four fields, which lets whole
// vectors of entries be compared.
struct Entry {
    int place = 0;
    std::string date;
    std::string username;
    int room = 0;

    bool operator==(const Entry&) const = default;
};

// No test calls this by name; Json::ToText reaches it for the entries of a list. The order of the
// assignments is the order of the members in the text, which the test below compares exactly, so
// moving a line changes the output.
void ToJson(Json::Value& value, const Entry& entry) {
    value = Json::Value::Object();
    value["place"] = entry.place;
    value["date"] = entry.date;
    value["username"] = entry.username;
    value["room"] = entry.room;
}

// Reads all four members before it looks at any error, then reports the first one in the order
// place, date, username, room. With a bad date and a missing room, only the date is named.
Result<Entry> ReadEntry(const Json::Value& value) {
    Result<int> place = Json::IntMember(value, "place");
    Result<std::string> date = Json::StringMember(value, "date");
    Result<std::string> username = Json::StringMember(value, "username");
    Result<int> room = Json::IntMember(value, "room");
    // An empty error stands for success. The pointers lead into the four results above, which live
    // until the function returns.
    for (const std::string* error : {&place.Error(), &date.Error(), &username.Error(), &room.Error()}) {
        if (!error->empty()) return Result<Entry>::Failure(*error);
    }
    return Result<Entry>::Success({place.Value(), date.Value(), username.Value(), room.Value()});
}

TEST(JsonTest, RecordListsKeepTheirMemberOrderAndReadBack) {
    // The quotes in the second name show that text is escaped on writing and comes back without
    // the escapes.
    const std::vector<Entry> board = {{1, "2024-05-01", "ann", 12}, {2, "2024-05-01", "bo \"b\"", 9}};
    const std::string text = Json::ToText(board);
    EXPECT_EQ(text, R"([{"place":1,"date":"2024-05-01","username":"ann","room":12},)"
                    R"({"place":2,"date":"2024-05-01","username":"bo \"b\"","room":9}])");
    Result<std::vector<Entry>> read = Json::ReadList<Entry>(text, ReadEntry);
    ASSERT_TRUE(read.IsOk()) << read.Error();
    EXPECT_EQ(read.Value(), board);

    Result<std::vector<Entry>> empty = Json::ReadList<Entry>("[]", ReadEntry);
    ASSERT_TRUE(empty.IsOk());
    EXPECT_TRUE(empty.Value().empty());
}

TEST(JsonTest, BadRecordListFailsNamingTheItemAndMember) {
    // Every fragment of a row must be in the message. Items count from zero, so a fault in the
    // second record is told as item 1.
    const struct {
        const char* text;
        std::vector<const char*> expected;
    } cases[] = {
        {R"({"place":1})", {"expected a JSON array"}},
        {"[1", {"not valid JSON"}},
        {R"([{"place":1,"date":"d","username":"u","room":2},{"place":2,"date":"d","username":"u","room":"2"}])",
         {"item 1", R"("room" must be an integer)"}},
        {R"([{"place":1,"date":"d","room":2}])", {"item 0", R"("username" is missing)"}},
        {R"([{"place":1,"date":7,"username":"u","room":2}])", {"item 0", R"("date" must be a string)"}},
        {R"([[1,2]])", {"item 0", "expected an object"}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text);
        Result<std::vector<Entry>> read = Json::ReadList<Entry>(entry.text, ReadEntry);
        ASSERT_FALSE(read.IsOk());
        for (const char* fragment : entry.expected)
            EXPECT_NE(read.Error().find(fragment), std::string::npos) << read.Error();
    }
}

TEST(JsonTest, TextThatIsNotUtf8IsStillWritten) {
    // The byte 0xff cannot occur in UTF-8, whatever stands around it.
    const std::vector<Entry> board = {{1, "2024-05-01", "bad \xff byte", 3}};
    std::string text;
    ASSERT_NO_THROW(text = Json::ToText(board));
    Result<std::vector<Entry>> read = Json::ReadList<Entry>(text, ReadEntry);
    ASSERT_TRUE(read.IsOk()) << read.Error();
    // The three bytes are U+FFFD, the replacement character. Such a name therefore does not read
    // back as it was: one bad byte has become three valid ones.
    EXPECT_EQ(read.Value()[0].username, "bad \xef\xbf\xbd byte");
}

}  // namespace
}  // namespace Engine
