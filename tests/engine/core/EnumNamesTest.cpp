/*
 * Checks that enumerations declared through the naming macros can be turned into text and integers
 * and back. A few sample enumerations cover plain, sparse, trailing-comma and nested declarations,
 * and the tests run them through the lookups and conversions, partly at compile time. The last
 * test calls the list parser directly, because a list it refuses could not be declared here
 * without stopping the build.
 */
#include "engine/core/EnumNames.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace EnumNamesTest {

ENGINE_NAMED_ENUM(Fruit, Apple, Banana, Cherry);
// Covers a negative value, gaps, a value counted on from its neighbour and the largest int. Top
// has to stay last, since an entry counted on from it would overflow.
ENGINE_NAMED_ENUM(Sparse, Low = -3, Mid = 10, High, Top = 2147483647);
// The comma after Second must not count as a third, nameless entry.
ENGINE_NAMED_ENUM(Trailing, First, Second, );

class Holder {
public:
    ENGINE_NAMED_NESTED_ENUM(Actions, Start = 0, Stop = 1);
};

}  // namespace EnumNamesTest

namespace {

using EnumNamesTest::Fruit;
using EnumNamesTest::Holder;
using EnumNamesTest::Sparse;
using EnumNamesTest::Trailing;

// Everything is usable at compile time, so tables keyed by these enumerations can be checked there.
static_assert(Engine::EnumNames<Fruit>::COUNT == 3);
static_assert(Engine::Parse<Fruit>("Cherry") == Fruit::Cherry);
static_assert(Engine::ToString(Sparse::High) == "High");

TEST(EnumNames, ValuesAndNamesFollowTheDeclaration) {
    using Names = Engine::EnumNames<Fruit>;
    EXPECT_EQ(Names::Values(), (std::array{Fruit::Apple, Fruit::Banana, Fruit::Cherry}));
    EXPECT_EQ(Names::Names(), (std::array<std::string_view, 3>{"Apple", "Banana", "Cherry"}));
    EXPECT_TRUE(Names::IS_CONTIGUOUS);
    EXPECT_EQ(Engine::EnumCount<Trailing>(), 2u);
    EXPECT_EQ(Engine::EnumValues<Trailing>()[1], Trailing::Second);
}

TEST(EnumNames, ExplicitValuesAreCountedOnAsTheCompilerDoes) {
    using Names = Engine::EnumNames<Sparse>;
    // High has no value of its own, so it counts on from Mid: 10 + 1 = 11.
    EXPECT_EQ(Engine::ToInt(Sparse::High), 11);
    EXPECT_EQ(Names::Values(), (std::array{Sparse::Low, Sparse::Mid, Sparse::High, Sparse::Top}));
    EXPECT_FALSE(Names::IS_CONTIGUOUS);
    // IndexOf gives the position in the declaration, not the value. For an undeclared value, such
    // as 0 between Low and Mid, it gives COUNT, one past the last valid index, so check the result
    // before indexing with it.
    EXPECT_EQ(Names::IndexOf(Sparse::High), 2u);
    EXPECT_EQ(Names::IndexOf(static_cast<Sparse>(0)), Names::COUNT);
}

// Takes each declared value to its name and to its integer, and expects both ways back to reach
// the same value. An empty optional compares unequal to a value, so a failed conversion fails the
// test too.
template <typename E>
void ExpectRoundTrip() {
    for (E value : Engine::EnumValues<E>()) {
        std::string_view name = Engine::ToString(value);
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(Engine::Parse<E>(name), value) << name;
        EXPECT_EQ(Engine::FromInt<E>(Engine::ToInt(value)), value) << name;
    }
}

TEST(EnumNames, EveryValueRoundTripsThroughItsName) {
    ExpectRoundTrip<Fruit>();
    ExpectRoundTrip<Sparse>();
    ExpectRoundTrip<Trailing>();
    ExpectRoundTrip<Holder::Actions>();
}

TEST(EnumNames, TextThatIsNotExactlyANameIsRejected) {
    // Parsing does not trim, fold case, match prefixes, read numbers or accept a qualified name.
    for (std::string_view text : {"", "apple", "APPLE", " Apple", "Apple ", "Appl", "Apples", "0", "Fruit::Apple"}) {
        EXPECT_EQ(Engine::Parse<Fruit>(text), std::nullopt) << '"' << text << '"';
    }
    // The name ends before the equals sign; the entry's full text from the declaration is not a
    // name.
    EXPECT_EQ(Engine::Parse<Sparse>("Low = -3"), std::nullopt);
}

TEST(EnumNames, TryParseWritesOnlyOnSuccess) {
    // Starts at a value that neither parse would write, so an unwanted write would show.
    Fruit out = Fruit::Banana;
    EXPECT_FALSE(Engine::TryParse("banana", out));
    EXPECT_EQ(out, Fruit::Banana);
    EXPECT_TRUE(Engine::TryParse("Cherry", out));
    EXPECT_EQ(out, Fruit::Cherry);
}

TEST(EnumNames, UndeclaredValuesHaveNoNameAndDoNotConvertFromInt) {
    // Fruit runs from 0 to 2, so 3 and -1 are its nearest neighbours on either side.
    EXPECT_EQ(Engine::ToString(static_cast<Fruit>(3)), "");
    EXPECT_EQ(Engine::ToString(static_cast<Fruit>(-1)), "");
    EXPECT_EQ(Engine::FromInt<Fruit>(3), std::nullopt);
    EXPECT_EQ(Engine::FromInt<Fruit>(-1), std::nullopt);
    EXPECT_EQ(Engine::FromInt<Sparse>(0), std::nullopt);
    EXPECT_EQ(Engine::FromInt<Sparse>(-3), Sparse::Low);
    // 12 lies between Sparse's lowest and highest values, so comparing with those two would not be
    // enough to tell that it is undeclared.
    EXPECT_FALSE(Engine::EnumNames<Sparse>::IsDefined(static_cast<Sparse>(12)));
}

TEST(EnumNames, NestedEnumerationsWorkLikeOthers) {
    EXPECT_EQ(Engine::ToString(Holder::Actions::Stop), "Stop");
    EXPECT_EQ(Engine::Parse<Holder::Actions>("Start"), Holder::Actions::Start);
    EXPECT_EQ(Engine::EnumCount<Holder::Actions>(), 2u);
}

// The check behind EnumNames' static_assert: lists that could not round-trip do not compile.
#define ACCEPTS(list) \
    (Engine::EnumNamesDetail::ParseList<int, Engine::EnumNamesDetail::CountEntries(list)>(list).parsed.valid)

TEST(EnumNames, ListsThatCannotRoundTripAreRefused) {
    struct Case {
        std::string_view list;
        bool accepted;
        bool expected;
    };
    // The macro uses its list in a template argument, so it needs a literal and cannot take
    // `c.list` in the loop. Each list is therefore written twice, and the two copies must match
    // for a failure to name the right one.
    const Case cases[] = {
        {"A, B = 5, C", ACCEPTS("A, B = 5, C"), true},
        {"A = -2147483648, B", ACCEPTS("A = -2147483648, B"), true},
        {"A, B,", ACCEPTS("A, B,"), true},
        {"A, B = 0", ACCEPTS("A, B = 0"), false},                // B would share A's value
        {"A = 2, B = 1, C", ACCEPTS("A = 2, B = 1, C"), false},  // C counts on to 2
        {"A = 1 << 2", ACCEPTS("A = 1 << 2"), false},            // only plain literals are read
        {"A = 0x10", ACCEPTS("A = 0x10"), false},
        {"A = 10u", ACCEPTS("A = 10u"), false},
        {"A = B", ACCEPTS("A = B"), false},
        {"A = 2147483647, B", ACCEPTS("A = 2147483647, B"), false},  // B overflows int
        {"A = 2147483648", ACCEPTS("A = 2147483648"), false},
        {"1A", ACCEPTS("1A"), false},
        {"A, , B", ACCEPTS("A, , B"), false},
        {"", ACCEPTS(""), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.accepted, c.expected) << '"' << c.list << '"';
    }
}

}  // namespace
