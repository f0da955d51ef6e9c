#pragma once

// Shape texts of many lines or dots for the maps' overlay tests, numbers
// written with a point whatever the locale. Header only.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace tavisol::testsupport {

inline std::string ShapePoint(double lon, double lat) {
    char s[64];
    char *end = std::to_chars(s, s + 30, lon, std::chars_format::general, 7).ptr;
    *end++ = ',';
    end = std::to_chars(end, s + sizeof s, lat, std::chars_format::general, 7).ptr;
    return std::string(s, end) + "\r\n";
}

// Boundaries as they lie: `rings` closed rings of `points` points each, of
// radii rMin..rMax degrees, wobbling, centred over lon0..lon1 and lat0..lat1.
inline std::string RingsText(int rings, int points, double lon0, double lon1, double lat0, double lat1, double rMin,
                             double rMax) {
    std::uint64_t seed = 7;
    const auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(seed >> 11) / 9007199254740992.0;
    };
    std::string text;
    for (int s = 0; s < rings; ++s) {
        const double lon = lon0 + next() * (lon1 - lon0), lat = lat0 + next() * (lat1 - lat0);
        const double r = rMin + next() * (rMax - rMin);
        text += "\"Ring " + std::to_string(s) + "\"," + std::to_string(points) + "\r\n";
        std::string first;
        for (int k = 0; k + 1 < points; ++k) {
            const double a = 2 * std::numbers::pi * k / (points - 1), rr = r * (0.9 + 0.2 * next());
            text += ShapePoint(lon + rr * std::cos(a), lat + rr * std::sin(a));
            if (k == 0)
                first = text.substr(text.rfind('\n', text.size() - 2) + 1);
        }
        text += first;
    }
    return text;
}

} // namespace tavisol::testsupport
