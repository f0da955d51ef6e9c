#pragma once

// The texts every number field of every window and every number of a
// location list is tried with, and what each of them is: exactly one number
// (a comma counting as the point) or none. WholeNumber states the rule for
// any other text, such as what a field's key filter leaves of a typed one.

#include <charconv>
#include <cmath>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace tavisol::testsupport {

struct HostileNumber {
    std::string text; // UTF-8
    std::optional<double> value;
};

inline const std::vector<HostileNumber> &HostileNumbers() {
    static const std::vector<HostileNumber> rows = {
        // Wholly a number: read as it always was.
        {"12.5", 12.5}, {"12,5", 12.5}, {"-7.25", -7.25}, {"+3", 3}, {"1e3", 1000}, {"2.5E-1", 0.25},
        {".5", 0.5}, {" 42 ", 42},
        // Blanks between groups of three whole digits only.
        {"1 500", 1500}, {"12 345,5", 12345.5}, {"1\u00a0500", 1500}, {"1\u202f500", 1500},
        {"41.9 20", std::nullopt}, {"1 23", std::nullopt}, {"1  500", std::nullopt}, {"1 5000", std::nullopt},
        {"1\t5", std::nullopt}, {"- 5", std::nullopt}, {"1.500 5", std::nullopt},
        // Something after the number.
        {"12.5x", std::nullopt}, {"5;41", std::nullopt}, {"15x", std::nullopt}, {"2.5.1", std::nullopt},
        {"0x10", std::nullopt}, {"20 m", std::nullopt},
        // Empty, blank, a lone sign or point.
        {"", std::nullopt}, {" ", std::nullopt}, {"\t", std::nullopt}, {"-", std::nullopt}, {"+", std::nullopt},
        {".", std::nullopt}, {",", std::nullopt}, {"--5", std::nullopt}, {"+-5", std::nullopt},
        // Exponents cut short, both decimal marks, other scripts' digits, words.
        {"1e", std::nullopt}, {"1e+", std::nullopt}, {"1.234,5", std::nullopt}, {"1,234.5", std::nullopt},
        {"\u0661\u0662", std::nullopt}, {"\uff11\uff12", std::nullopt}, {"NaN", std::nullopt},
        {"inf", std::nullopt},
        // Beyond every double or single: numbers out of every field's range.
        {"1e400", HUGE_VAL}, {"-1D400", -HUGE_VAL}, {"1e39", 1e39},
        // Longer than a field takes, negative where no key types the sign,
        // a cell size and a region box as typed.
        {"120", 120}, {"12345", 12345}, {"123456", 123456}, {"1.500,5", std::nullopt}, {"8848", 8848},
        {"-5", -5}, {"-100", -100}, {"-0.5", -0.5}, {"0.25", 0.25}, {"1 000", 1000}, {"5,7 E", std::nullopt},
        // Typed part way: what a list holds begins so.
        {"0.", 0}};
    return rows;
}

// The rule itself, written out here on its own: blanks or tabs around; a
// sign; digits, where blanks (space, no-break space, narrow no-break space)
// may part the whole digits into groups of three; a point (or comma); an
// exponent.
inline std::optional<double> WholeNumber(const std::string &text) {
    static const std::string blank = "(?: |\xC2\xA0|\xE2\x80\xAF)";
    static const std::regex rule("^(?:" + blank + "|\t)*([+-]?)(\\d{1,3}(?:" + blank + "\\d{3})+|\\d*)([.,]\\d*)?(" +
                                 "[eEdD][+-]?\\d+)?(?:" + blank + "|\t)*$");
    std::smatch m;
    if (!std::regex_match(text, m, rule))
        return std::nullopt;
    std::string digits;
    for (char c : m[2].str())
        if (c >= '0' && c <= '9')
            digits += c;
    std::string fraction = m[3].str();
    if (digits.empty() && fraction.size() < 2)
        return std::nullopt;
    if (!fraction.empty())
        fraction[0] = '.';
    std::string exponent = m[4].str();
    if (!exponent.empty())
        exponent[0] = 'e';
    // Whatever the C locale's decimal sign.
    const std::string plain = (m[1].str() == "-" ? "-" : "") + (digits.empty() ? "0" : digits) + fraction + exponent;
    double v = 0;
    if (std::from_chars(plain.data(), plain.data() + plain.size(), v).ec == std::errc::result_out_of_range)
        return exponent.find('-') != std::string::npos ? 0.0 : m[1].str() == "-" ? -HUGE_VAL : HUGE_VAL;
    return v;
}

} // namespace tavisol::testsupport
