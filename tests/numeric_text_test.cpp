/*
 * Checks how a number is read from the front of a text, from blanks, signs and trailing text to
 * digit strings beyond a double's range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "console/numeric_text.hpp"

namespace orva {
namespace {

TEST(NumericValue, ReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    };
    // Reading stops at the first character that does not fit: "1e5" gives 1, as exponents are not
    // read, and "\t5" gives 0, as only spaces are skipped.
    const Case cases[] = {
        {"", 0},     {"   ", 0},     {"95", 95},      {"  -12.5abc", -12.5},
        {"+7", 7},   {"1.5.2", 1.5}, {".5", 0.5},     {"5.", 5},
        {"-", 0},    {"-.", 0},      {"abc", 0},      {"10-01-1991", 10},
        {" - 5", 0}, {"0651", 651},  {"31.7N", 31.7}, {"--5", 0},
        {"\t5", 0},  {"007", 7},     {"-0", 0},       {"1e5", 1},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(numeric_value(c.text), c.value) << c.text;
}

TEST(NumericValue, TooManyDigitsReadAsInfinityOrZero) {
    // This is 9 times 10 to the 400th, past the largest double, about 1.8e308.
    const std::string huge = "9" + std::string(400, '0');
    EXPECT_EQ(numeric_value(huge), INFINITY);
    EXPECT_EQ(numeric_value("-" + huge), -INFINITY);
    EXPECT_EQ(numeric_value("0." + std::string(400, '0') + "1"), 0);
    // Leading zeros add no size, so 401 digits still read as 1.
    EXPECT_EQ(numeric_value(std::string(400, '0') + "1"), 1);
}

}  // namespace
}  // namespace orva
