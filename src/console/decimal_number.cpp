/*
 * Converts floats to their shortest decimal text and decimal text to the nearest double, with
 * integer arithmetic deciding the digits and bits. Both directions turn the number into a fraction
 * of BigNumber integers: shortest_decimal_text has shortest_digits peel digits off the fraction
 * and then places the decimal point, while decimal_text_value divides the fraction in binary and
 * rounds the quotient once. Both rely on BigNumber having no leading zero limbs, since its
 * comparison, zero test and bit length read the limb count directly.
 */
#include "console/decimal_number.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <compare>
#include <cstdint>
#include <cstring>
#include <vector>

namespace orva {
namespace {

// An unsigned integer of any size, 32 bits a limb, least significant first, no leading zero limb.
class BigNumber {
  public:
    explicit BigNumber(std::uint64_t value = 0) {
        for (; value != 0; value >>= 32) limbs_.push_back(static_cast<std::uint32_t>(value));
    }

    bool is_zero() const { return limbs_.empty(); }

    int bit_length() const {
        if (limbs_.empty()) return 0;
        return static_cast<int>(32 * (limbs_.size() - 1)) + std::bit_width(limbs_.back());
    }

    // The largest product plus carry is (2^32 - 1)^2 + (2^32 - 1), which still fits in 64 bits.
    // Zero has no limbs, so the loop is skipped and the addend alone becomes the number, which is
    // how decimal_text_value gets its first nonzero digit in.
    BigNumber& multiply_add(std::uint32_t factor, std::uint32_t addend = 0) {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
        trim();
        return *this;
    }

    BigNumber& multiply_by_power_of_ten(int exponent) {
        // 1'000'000'000 is the largest power of ten that fits in a limb; an exponent of 20 takes
        // two of these steps and two by 10.
        for (; exponent >= 9; exponent -= 9) multiply_add(1'000'000'000);
        for (; exponent > 0; --exponent) multiply_add(10);
        return *this;
    }

    BigNumber& shift_left(int bits) {
        // Zero must leave here, or the inserted limbs would be leading zeros.
        if (limbs_.empty() || bits == 0) return *this;
        const auto whole = static_cast<std::size_t>(bits / 32);
        const int part = bits % 32;
        limbs_.insert(limbs_.begin(), whole, 0);
        // A shift by whole limbs skips this, as limb >> 32 would be undefined.
        if (part != 0) {
            std::uint32_t carry = 0;
            for (std::size_t i = whole; i < limbs_.size(); ++i) {
                const std::uint32_t limb = limbs_[i];
                limbs_[i] = (limb << part) | carry;
                carry = limb >> (32 - part);
            }
            if (carry != 0) limbs_.push_back(carry);
        }
        return *this;
    }

    // Requires *this >= other.
    BigNumber& subtract(const BigNumber& other) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            std::int64_t difference = std::int64_t{limbs_[i]} - borrow -
                                      (i < other.limbs_.size() ? std::int64_t{other.limbs_[i]} : 0);
            borrow = difference < 0 ? 1 : 0;
            if (difference < 0) difference += std::int64_t{1} << 32;
            limbs_[i] = static_cast<std::uint32_t>(difference);
        }
        trim();
        return *this;
    }

    friend BigNumber operator+(BigNumber a, const BigNumber& b) {
        if (a.limbs_.size() < b.limbs_.size()) a.limbs_.resize(b.limbs_.size(), 0);
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
            const std::uint64_t sum =
                std::uint64_t{a.limbs_[i]} + (i < b.limbs_.size() ? b.limbs_[i] : 0) + carry;
            a.limbs_[i] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
        if (carry != 0) a.limbs_.push_back(static_cast<std::uint32_t>(carry));
        return a;
    }

    friend std::strong_ordering operator<=>(const BigNumber& a, const BigNumber& b) {
        // With no leading zeros the number with more limbs is the larger; otherwise the highest
        // limb that differs decides.
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() <=> b.limbs_.size();
        for (std::size_t i = a.limbs_.size(); i-- > 0;)
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
        return std::strong_ordering::equal;
    }
    friend bool operator==(const BigNumber& a, const BigNumber& b) = default;

  private:
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }

    std::vector<std::uint32_t> limbs_;
};

// std::bit_cast is missing from some C++ libraries still in use.
std::uint32_t bits_of(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

BigNumber power_of_two(int exponent) {
    return BigNumber(1).shift_left(exponent);
}

// The shortest digits of a positive finite float: value = 0.DIGITS x 10^exponent. Free-format
// digit generation with exact bounds (the halfway points to the neighbouring floats, inclusive
// when the mantissa is even since reading rounds ties to even); a last digit that could go either
// way is the nearer one, the even one on a tie.
struct ShortestDigits {
    std::string digits;
    int exponent = 0;
};

ShortestDigits shortest_digits(float value) {
    const std::uint32_t bits = bits_of(value);
    const auto biased = static_cast<int>((bits >> 23) & 0xFF);
    const std::uint32_t fraction = bits & 0x7FFFFF;
    const std::uint64_t mantissa = biased == 0 ? fraction : (fraction | 0x800000);
    // The value is mantissa x 2^exponent. Normal floats get their implicit leading bit; subnormals
    // have none and share the exponent of the smallest normal floats, as a biased exponent of 1
    // also gives -149.
    const int exponent = biased == 0 ? -149 : biased - 150;
    const bool inclusive = mantissa % 2 == 0;
    // Just above a power of two the float below is nearer than the float above.
    const bool narrow_below = biased > 1 && fraction == 0;

    BigNumber r, s, above, below;
    // r / s is the value, and above / s and below / s are half the gaps to the neighbouring
    // floats. The extra factor of two keeps the narrower lower gap an integer. For 1.0f, r and s
    // are both 2^25, above is 2 and below is 1.
    if (exponent >= 0) {
        const int extra = narrow_below ? 1 : 0;
        r = BigNumber(mantissa).shift_left(exponent + 1 + extra);
        s = BigNumber(2).shift_left(extra);
        above = power_of_two(exponent + extra);
        below = power_of_two(exponent);
    } else {
        const int extra = narrow_below ? 1 : 0;
        r = BigNumber(mantissa).shift_left(1 + extra);
        s = power_of_two(1 - exponent + extra);
        above = BigNumber(1).shift_left(extra);
        below = BigNumber(1);
    }

    int k = static_cast<int>(std::ceil(std::log10(static_cast<double>(value)) - 1e-10));
    // A negative k multiplies the three numerators instead of dividing s, so all four numbers stay
    // integers.
    if (k >= 0) {
        s.multiply_by_power_of_ten(k);
    } else {
        r.multiply_by_power_of_ten(-k);
        above.multiply_by_power_of_ten(-k);
        below.multiply_by_power_of_ten(-k);
    }
    const auto reaches = [inclusive](const BigNumber& high, const BigNumber& limit) {
        return inclusive ? high >= limit : high > limit;
    };
    // The estimate of the exponent can be one off either way.
    while (reaches(r + above, s)) {
        s.multiply_add(10);
        ++k;
    }
    for (;;) {
        BigNumber scaled = r + above;
        scaled.multiply_add(10);
        if (reaches(scaled, s)) break;
        r.multiply_add(10);
        above.multiply_add(10);
        below.multiply_add(10);
        --k;
    }

    ShortestDigits result;
    result.exponent = k;
    // At the start of each round r + above does not reach s, so digit comes out as 9 at most and
    // rounding it up cannot give 10.
    for (;;) {
        r.multiply_add(10);
        above.multiply_add(10);
        below.multiply_add(10);
        int digit = 0;
        while (r >= s) {
            r.subtract(s);
            ++digit;
        }
        // low_enough means the digits cut off here still read back as value; high_enough means
        // they do with the last digit one higher. With neither, another digit is needed.
        const bool low_enough = inclusive ? r <= below : r < below;
        const bool high_enough = reaches(r + above, s);
        if (!low_enough && !high_enough) {
            result.digits += static_cast<char>('0' + digit);
            continue;
        }
        if (low_enough && high_enough) {
            const BigNumber twice = r + r;
            if (twice > s || (twice == s && digit % 2 == 1)) ++digit;
        } else if (high_enough) {
            ++digit;
        }
        result.digits += static_cast<char>('0' + digit);
        return result;
    }
}

std::string integer_text(std::uint64_t value) {
    std::string text;
    do {
        text.insert(text.begin(), static_cast<char>('0' + value % 10));
        value /= 10;
    } while (value != 0);
    return text;
}

// The exact value of an integral float below 1e16.
std::uint64_t integral_value(float value) {
    const std::uint32_t bits = bits_of(value);
    const auto biased = static_cast<int>((bits >> 23) & 0xFF);
    const std::uint64_t mantissa = (bits & 0x7FFFFF) | 0x800000;
    const int exponent = biased - 150;
    // Below 1e16 the exponent is at most 30, so the 24-bit mantissa moved left fits in 64 bits; a
    // right shift drops only zero bits of an integral value. 1e15f is 14901161 << 26.
    return exponent >= 0 ? mantissa << exponent : mantissa >> -exponent;
}

}  // namespace

std::string shortest_decimal_text(float value) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return sign + "nan";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    const float magnitude = std::fabs(value);
    const ShortestDigits shortest = shortest_digits(magnitude);
    const std::string& digits = shortest.digits;
    const int count = static_cast<int>(digits.size());
    // Built by appending: GCC 12 warns falsely on literal + temporary string.
    std::string text = sign;
    if (magnitude >= 1e16f) {
        text += digits.front();
        if (count > 1) text.append(".").append(digits, 1);
        // The digits stand for 0.DIGITS, so the form d.ddd needs an exponent one lower: the
        // largest float has digits 34028235 and exponent 39, giving 3.4028235e+38.
        const int exponent = shortest.exponent - 1;
        text += exponent < 10 ? "e+0" : "e+";
        return text.append(integer_text(static_cast<std::uint64_t>(exponent)));
    }
    const int point = shortest.exponent;  // digits before the decimal point
    // Padding the shortest digits with zeros would print 1000000000000000 for 1e15f, not its exact
    // value.
    if (point >= count) return text.append(integer_text(integral_value(magnitude)));
    // Digits "1" with exponent -2 give "0.001"; digits "125" with exponent 2 go on to the split
    // below and give "12.5".
    if (point <= 0)
        return text.append("0.").append(static_cast<std::size_t>(-point), '0').append(digits);
    const auto split = static_cast<std::size_t>(point);
    return text.append(digits, 0, split).append(".").append(digits, split);
}

double decimal_text_value(std::string_view digits) {
    // The digits without the point form the numerator and 10^fraction_digits the denominator, so
    // 12.5 becomes 125 / 10.
    BigNumber numerator;
    int fraction_digits = 0;
    bool after_point = false;
    for (const char c : digits) {
        if (c == '.') {
            after_point = true;
            continue;
        }
        numerator.multiply_add(10, static_cast<std::uint32_t>(c - '0'));
        if (after_point) ++fraction_digits;
    }
    if (numerator.is_zero()) return 0;
    BigNumber denominator(1);
    denominator.multiply_by_power_of_ten(fraction_digits);

    // Scale so that the quotient has 56 or 57 bits: 53 kept, the rest and the remainder round.
    const int shift = 56 - (numerator.bit_length() - denominator.bit_length());
    if (shift >= 0) {
        numerator.shift_left(shift);
    } else {
        denominator.shift_left(-shift);
    }
    std::uint64_t quotient = 0;
    // Binary long division: a bit is set when the denominator shifted by it still fits, and what
    // is left in numerator at the end is the remainder.
    for (int bit = 57; bit >= 0; --bit) {
        BigNumber part = denominator;
        part.shift_left(bit);
        if (numerator >= part) {
            numerator.subtract(part);
            quotient |= std::uint64_t{1} << bit;
        }
    }
    const bool inexact = !numerator.is_zero();

    // value = quotient x 2^-shift; keep 53 bits, fewer where the result is subnormal.
    int dropped = std::bit_width(quotient) - 53;
    // The smallest subnormal is 2^-1074, so the unit 2^(dropped - shift) must not be finer. For
    // larger results dropped is 3 or 4, so the shift by dropped - 1 below is never negative.
    dropped = std::max(dropped, shift - 1074);
    // The quotient is under 2^58, less than half a unit here, and shifting a 64-bit number this
    // far would be undefined.
    if (dropped >= 64) return 0;
    std::uint64_t kept = quotient >> dropped;
    const std::uint64_t rest = quotient & ((std::uint64_t{1} << dropped) - 1);
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    // When rest is exactly half, a remainder tips it upward. For 0.1 shift is 59, quotient
    // 57646075230342348 and dropped 3; rest and half are both 4 and a remainder is left, so kept
    // becomes 7205759403792794, to be scaled by 2^-56.
    if (rest > half || (rest == half && (inexact || kept % 2 == 1))) ++kept;
    return std::ldexp(static_cast<double>(kept), dropped - shift);
}

}  // namespace orva
