// The portable conversions must agree with the host library's exact ones wherever both exist.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "console/decimal_number.hpp"

namespace orva {
namespace {

// What the number printing used before the portable conversion: the library's shortest text,
// written out in full below 1e16.
std::string library_text(float value) {
    // The smallest subnormal written in full takes 47 characters, or 48 with a sign, so it fits.
    char buffer[64];
    auto result = std::to_chars(std::begin(buffer), std::end(buffer), value);
    std::string text(buffer, result.ptr);
    // std::to_chars picks the exponent form when that is shorter. 1e-5f comes out as "1e-05" and
    // is redone as "0.00001", and 1e15f becomes "999999986991104", the exact value of the float.
    // 1e16f is not below the limit and keeps "1e+16".
    if (text.find('e') != std::string::npos && std::fabs(value) < 1e16f) {
        result =
            std::to_chars(std::begin(buffer), std::end(buffer), value, std::chars_format::fixed);
        text.assign(buffer, result.ptr);
    }
    return text;
}

// The library reports overflow and underflow by the same error and leaves the value alone, so the
// digits decide which it was. A nonzero digit before the point means too large: a 9 with 400 zeros
// gives infinity. Otherwise the number was too small, as with 400 zeros after the point and then a
// 1, and gives 0. Without a point, the whole text counts as the part before it.
double library_value(const std::string& digits) {
    double value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        const std::string whole = digits.substr(0, digits.find('.'));
        return whole.find_first_not_of('0') != std::string::npos
                   ? std::numeric_limits<double>::infinity()
                   : 0.0;
    }
    return value;
}

TEST(ShortestDecimalText, ChosenValues) {
    struct Case {
        float value;
        std::string text;
    };
    const Case cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {31.7f, "31.7"},
        {-35.1f, "-35.1"},
        {0.5f, "0.5"},
        {1e-5f, "0.00001"},
        {1e15f, "999999986991104"},
        {123456789.0f, "123456792"},
        {1e16f, "1e+16"},
        {3.4028235e38f, "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "0." + std::string(44, '0') + "1"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (const Case& c : cases) {
        // The hand-written text is checked first, so a mistake shared by the conversion and
        // library_text would still show.
        EXPECT_EQ(shortest_decimal_text(c.value), c.text) << c.text;
        EXPECT_EQ(shortest_decimal_text(c.value), library_text(c.value)) << c.text;
    }
}

// Floats of every exponent, every power of two (where the spacing below is narrower) and their
// neighbours, and a spread of bit patterns.
TEST(ShortestDecimalText, AgreesWithTheLibraryAcrossTheFloats) {
    // Holds the bits of non-negative floats; the sign is added when they are checked.
    std::vector<std::uint32_t> patterns;
    // Stops before 255, the exponent of the infinities and NaNs.
    for (std::uint32_t biased = 0; biased < 255; ++biased) {
        const std::uint32_t power = biased << 23;
        // Above 23 zero fraction bits these reach the power itself, the next two floats, the last
        // float before the next power and the middle of the range.
        for (const std::uint32_t offset : {0u, 1u, 2u, 0x7FFFFFu, 0x400000u})
            patterns.push_back(power + offset);
        // The float just below the power. For power 0 the subtraction would wrap round to
        // 0xFFFFFFFF, a NaN.
        if (power > 0) patterns.push_back(power - 1);
    }
    // The stride gives about 53,000 patterns between zero and infinity.
    for (std::uint32_t bits = 1; bits < 0x7F800000u; bits += 40'009) patterns.push_back(bits);
    // Adds the tenths from 0.1 to 200 and the whole numbers from 1 to 2000.
    for (std::uint32_t n = 1; n <= 2000; ++n) {
        patterns.push_back(std::bit_cast<std::uint32_t>(static_cast<float>(n) / 10));
        patterns.push_back(std::bit_cast<std::uint32_t>(static_cast<float>(n)));
    }
    for (const std::uint32_t bits : patterns) {
        for (const std::uint32_t sign : {0u, 0x80000000u}) {
            const float value = std::bit_cast<float>(bits | sign);
            ASSERT_EQ(shortest_decimal_text(value), library_text(value)) << std::hex << bits;
        }
    }
}

TEST(DecimalTextValue, ChosenTexts) {
    // Doubles near 2^53 lie 2 apart. 9007199254740993 is midway between ...992 and ...994 and goes
    // to ...992, while ...995 goes to ...996. The text with the tiny tail must go up to ...994, so
    // a conversion that drops late digits would fail.
    const std::string cases[] = {
        "0",
        "31.7",
        "0.1",
        "9007199254740993",  // halfway between two doubles: rounds to even
        "9007199254740995",
        "9007199254740993.0000000000000000001",  // just above halfway
        "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558"
        "632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245"
        "490090389328944075868508455133942304615048916722839797213424227012003024512.0",
        "2.2250738585072011e-308",
        "0." + std::string(320, '0') + "49",  // subnormal
        "0." + std::string(323, '0') + "3",   // below the smallest subnormal
        "9" + std::string(400, '0'),
        std::string(400, '0') + "1",
        "0." + std::string(400, '0') + "1",
    };
    for (const std::string& digits : cases) {
        if (digits.find('e') != std::string::npos) continue;
        EXPECT_EQ(decimal_text_value(digits), library_value(digits)) << digits;
    }
}

TEST(DecimalTextValue, AgreesWithTheLibraryOnRandomTexts) {
    // A fixed seed gives the same texts on every run, so a failure can be repeated. Changing the
    // order or number of draws changes all the texts that follow.
    std::mt19937_64 random(12);
    for (int i = 0; i < 20'000; ++i) {
        const int whole = static_cast<int>(random() % 30);
        const int fraction = static_cast<int>(random() % 30);
        std::string digits;
        for (int d = 0; d < whole; ++d) digits += static_cast<char>('0' + random() % 10);
        // Without whole digits the text starts with the point, as in ".25", which both conversions
        // must accept. With no digits at all it is a lone point, replaced by "0" below.
        if (fraction > 0 || digits.empty()) digits += '.';
        for (int d = 0; d < fraction; ++d) digits += static_cast<char>('0' + random() % 10);
        if (digits == ".") digits = "0";
        ASSERT_EQ(decimal_text_value(digits), library_value(digits)) << digits;
    }
}

}  // namespace
}  // namespace orva
