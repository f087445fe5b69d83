#pragma once

#include <QString>
#include <QVarLengthArray>
#include <QVariant>

#include <compare>
#include <cstdint>
#include <optional>

namespace kestrune {

// A signed fixed-point decimal with `Places` digits after the point, held as a whole
// number of the smallest unit (for two places: cents). Database values are rounded to
// that unit once, halves away from zero, as they are read; everything after that is
// exact integer arithmetic, so a sum is zero exactly when its parts cancel.
template <int Places>
class FixedDecimal {
    static_assert(Places >= 0 && Places <= 9);

public:
    static constexpr int places = Places;
    static constexpr std::int64_t scale()
    {
        std::int64_t s = 1;
        for (int i = 0; i < Places; ++i)
            s *= 10;
        return s;
    }

    constexpr FixedDecimal() = default;
    static constexpr FixedDecimal fromUnits(std::int64_t units)
    {
        FixedDecimal d;
        d.mUnits = units;
        return d;
    }
    static constexpr FixedDecimal fromWhole(std::int64_t whole) { return fromUnits(whole * scale()); }

    // Parses decimal text ("-12.345", " 7 ", "1.5e-3"), rounding to the unit with halves
    // away from zero. Returns nothing when the text is not a number.
    static std::optional<FixedDecimal> parse(QStringView text);

    // A database value: NULL and empty read as zero; a floating-point value is first written
    // with 15 significant digits (what it was stored from), then rounded as text is.
    // Text that is not a number reads as zero.
    static FixedDecimal fromVariant(const QVariant& value);
    static FixedDecimal fromDouble(double value);

    constexpr std::int64_t units() const { return mUnits; }
    constexpr bool isZero() const { return mUnits == 0; }
    double toDouble() const { return double(mUnits) / double(scale()); }

    // Fixed number of decimals ("0.00" for Money); never prints "-0.00".
    QString toString() const;
    // As few decimals as the value needs: 7.00 gives "7", 0.50 gives "0.5".
    QString toPlainString() const;

    // Rounds to `digits` places (digits <= Places), halves away from zero.
    FixedDecimal rounded(int digits) const;

    constexpr FixedDecimal operator-() const { return fromUnits(-mUnits); }
    constexpr FixedDecimal& operator+=(FixedDecimal o)
    {
        mUnits += o.mUnits;
        return *this;
    }
    constexpr FixedDecimal& operator-=(FixedDecimal o)
    {
        mUnits -= o.mUnits;
        return *this;
    }
    friend constexpr FixedDecimal operator+(FixedDecimal a, FixedDecimal b) { return a += b; }
    friend constexpr FixedDecimal operator-(FixedDecimal a, FixedDecimal b) { return a -= b; }
    friend constexpr auto operator<=>(FixedDecimal, FixedDecimal) = default;

    // The product with a factor of another scale, rounded to this unit (halves away from zero).
    template <int P2>
    FixedDecimal multipliedBy(FixedDecimal<P2> factor) const
    {
        return fromUnits(roundedDivision(mUnits * factor.units(), FixedDecimal<P2>::scale()));
    }

    static constexpr std::int64_t roundedDivision(std::int64_t numerator, std::int64_t divisor)
    {
        const std::int64_t q = numerator / divisor;
        const std::int64_t r = numerator % divisor;
        if (2 * (r < 0 ? -r : r) >= divisor)
            return q + (numerator < 0 ? -1 : 1);
        return q;
    }

private:
    std::int64_t mUnits = 0;
};

// Amounts: whole cents.
using Money = FixedDecimal<2>;
// Tax rates as fractions, exact to six places (0.06, 0.095).
using Rate = FixedDecimal<6>;

// A decimal number held exactly, however many digits its text has: for typed figures that
// must add up to an exact total (the split ratios), where rounding each to a unit first
// would take a sum that only rounds to the total and refuse one that is the total.
class ExactDecimal {
public:
    ExactDecimal() = default; // zero
    static ExactDecimal fromWhole(std::int64_t whole);

    // Reads [blanks][sign]digits[.digits][blanks] (digits may stand on one side of the
    // point only) as it stands, nothing rounded. Returns nothing for any other text,
    // exponents included.
    static std::optional<ExactDecimal> parse(QStringView text);

    bool isZero() const { return mDigits.isEmpty(); }
    bool isNegative() const { return mNegative; }

    // Rounded to FixedDecimal's unit as FixedDecimal::parse rounds its text (halves away
    // from zero); nothing when beyond the range of that type.
    template <int Places>
    std::optional<FixedDecimal<Places>> rounded() const
    {
        if (const std::optional<std::int64_t> units = roundedUnits(Places))
            return FixedDecimal<Places>::fromUnits(*units);
        return std::nullopt;
    }

    // Plain text with as few decimals as the value needs: "-0.5", "100", "0.00001".
    QString toString() const;

    ExactDecimal operator-() const;
    friend ExactDecimal operator+(const ExactDecimal& a, const ExactDecimal& b);
    friend ExactDecimal operator-(const ExactDecimal& a, const ExactDecimal& b) { return a + -b; }
    // Every value has one form (no leading zeros, no trailing zeros after the point, zero
    // without a sign), so equal values have equal members.
    friend bool operator==(const ExactDecimal&, const ExactDecimal&) = default;
    friend std::strong_ordering operator<=>(const ExactDecimal& a, const ExactDecimal& b);

private:
    std::optional<std::int64_t> roundedUnits(int places) const;
    void normalize();

    bool mNegative = false;
    // The significant digits, '0' to '9', the first and the last not '0'; empty for zero.
    QVarLengthArray<char16_t, 24> mDigits;
    // The power of ten they are scaled by: the value is digits * 10^scale.
    int mScale = 0;
};

extern template class FixedDecimal<2>;
extern template class FixedDecimal<4>;
extern template class FixedDecimal<6>;

} // namespace kestrune
