/*
 * Checks turning text into numbers, rounding them and formatting them, running each test once in
 * the C locale and once in one with a decimal comma. The fixture enters the locale before the test
 * body and leaves it afterwards. Both runs share the same expected values, so a failure in only
 * one of them points to a conversion that follows the process locale.
 */
#include "fixtures/LocaleScope.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>
#include <memory>

namespace {
// Every number rule holds alike in the C locale and in one that writes a half as "0,5".
class Numbers : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        m_locale = std::make_unique<fixtures::LocaleScope>(GetParam());
        ASSERT_TRUE(m_locale->Active()) << GetParam() << " is not installed (scripts/setup generates it)";
        // Proves the locale really took effect; otherwise the comma run would pass without testing
        // anything.
        ASSERT_EQ(fixtures::LocaleScope::DecimalPoint(), GetParam() == std::string("C") ? '.' : ',');
    }
    void TearDown() override { m_locale.reset(); }

private:
    std::unique_ptr<fixtures::LocaleScope> m_locale;
};
} // namespace

// The generator supplies plain suffixes because test names may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Locales, Numbers, ::testing::Values("C", fixtures::LocaleScope::Comma),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "C" ? "C" : "DecimalComma";
                         });

TEST_P(Numbers, ValReadsTheLeadingNumber) {
    // Blanks inside a number are skipped, so " 1 2" gives 12, while "2,5" stops at the comma and
    // gives 2 in both locales.
    const struct {
        const char* text;
        double value;
    } table[] = {{"3.5x", 3.5}, {"EOF", 0},   {"", 0},
                 {" 1 2", 12},  {"-5", -5},   {"1e3", 1000},
                 {"&H1F", 31},  {"&O17", 15}, {"99999999999", 99999999999.0},
                 {".5", 0.5},   {"2,5", 2}};
    for (const auto& row : table)
        EXPECT_DOUBLE_EQ(Val(row.text), row.value) << row.text;
}

TEST_P(Numbers, IsNumericWholeText) {
    for (const char* yes : {"12", " 12 ", "-3.5", "1,000", "1e3", "&H1F", "+7", ".5"})
        EXPECT_TRUE(IsNumeric(yes)) << yes;
    // Unlike Val, which takes 3.5 from "3.5x", this must refuse any leftover text.
    for (const char* no : {"", " ", "abc", "3.5x", "1e", "--1", "C:\\A.TIF", ",5"})
        EXPECT_FALSE(IsNumeric(no)) << no;
}

TEST_P(Numbers, RoundsHalvesToEven) {
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(2.6), 3);
    EXPECT_EQ(RoundHalfEven(0.3 * 10000), 3000);
}

TEST_P(Numbers, GeneralFormat) {
    EXPECT_EQ(GeneralNumber(0), "0");
    EXPECT_EQ(GeneralNumber(4453), "4453");
    EXPECT_EQ(GeneralNumber(-2147221504.0), "-2147221504");
    EXPECT_EQ(GeneralNumber(2.5), "2.5");
    EXPECT_EQ(GeneralNumber(0.1), "0.1");
}

TEST_P(Numbers, PatternsTheProgramShows) {
    // Ties here round away from zero, not to even: 0.125 gives 0.13. An empty second section sends
    // negatives to the first with a minus sign, and the third serves zero. A lone # prints nothing
    // for 0, and "00:" pads but never cuts, so 123 stays whole.
    const struct {
        double value;
        const char* pattern;
        const char* text;
    } table[] = {
        {1234567, "#,###,##0", "1,234,567"},
        {0, "#,###,##0", "0"},
        {7, "#,###,##0", "7"},
        {2.0, "#,##0.0 kbytes", "2.0 kbytes"},
        {1536.25, "#,##0.0 kbytes", "1,536.3 kbytes"},
        {0, "#,##0.0 kbytes", "0.0 kbytes"},
        {3.5, "#0.00", "3.50"},
        {12.5, "#0.00", "12.50"},
        {0.125, "#0.00", "0.13"},
        {5, "00:", "05:"},
        {44, "00:", "44:"},
        {123, "00:", "123:"},
        {12, "# seconds;;< 0 seconds", "12 seconds"},
        {0, "# seconds;;< 0 seconds", "< 0 seconds"},
        {-3, "# seconds;;< 0 seconds", "-3 seconds"},
        {0, "###,###)", ")"},
        {1234, "###,###)", "1,234)"},
        {1234, "#,##0", "1,234"},
        {-1234.5, "#,##0.0", "-1,234.5"},
    };
    for (const auto& row : table)
        EXPECT_EQ(FormatNumber(row.value, row.pattern), row.text) << row.value << " " << row.pattern;
}
