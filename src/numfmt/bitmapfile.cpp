#include "numfmt/bitmapfile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "numfmt/textread.h"

namespace tavisol::numfmt {

namespace {

std::uint64_t At(std::string_view b, std::size_t offset, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[offset + static_cast<std::size_t>(i)]);
    return v;
}

// How compressed pixels end: at their end mark, at the end of the file
// first, or at a run that leaves the picture (the decoders cut it off there).
enum class Runs { Whole, Unended, Outside };

// Walks compressed pixels from `at` to their end mark, keeping count of the
// place each run draws at.
Runs WalkRunLengths(std::string_view b, std::size_t at, bool fourBits, std::uint64_t width, std::uint64_t height) {
    std::uint64_t x = 0, y = 0;
    const auto draws = [&](std::uint64_t pixels) { return y < height && (x += pixels) <= width; };
    while (at + 2 <= b.size()) {
        const unsigned count = static_cast<unsigned char>(b[at]), code = static_cast<unsigned char>(b[at + 1]);
        at += 2;
        if (count != 0) { // a run
            if (!draws(count))
                return Runs::Outside;
        } else if (code == 0) { // the end of a row
            x = 0;
            ++y;
        } else if (code == 1) {
            return Runs::Whole;
        } else if (code == 2) { // a move
            if (at + 2 > b.size())
                break;
            x += static_cast<unsigned char>(b[at]);
            y += static_cast<unsigned char>(b[at + 1]);
            at += 2;
            if (x > width || y >= height)
                return Runs::Outside;
        } else { // literal pixels, to a word
            if (!draws(code))
                return Runs::Outside;
            at += ((fourBits ? (code + 1) / 2 : code) + 1) / 2 * 2;
        }
    }
    return Runs::Unended;
}

} // namespace

std::optional<std::string> CheckBitmapWhole(std::string_view b, const std::string &kind, const std::string &file) {
    if (b.size() < 2 || b.substr(0, 2) != "BM")
        return std::nullopt;
    const auto said = [&](const std::string &why) -> std::optional<std::string> {
        return DamagedFile(kind, file, why);
    };
    const auto damaged = [&](std::uint64_t needs) {
        return said("it holds " + std::to_string(b.size()) + " bytes where its header needs " + std::to_string(needs));
    };
    if (b.size() < 18)
        return damaged(18);
    const std::uint64_t infoSize = At(b, 14, 4);
    const bool core = infoSize == 12;
    if (!core && infoSize < 16) // no header a decoder knows
        return std::nullopt;
    if (b.size() < 14 + infoSize)
        return damaged(14 + infoSize);
    // Rows stored top-down have a negative height.
    const auto size = [&](std::size_t offset) {
        return static_cast<std::uint64_t>(std::llabs(static_cast<std::int32_t>(At(b, offset, 4))));
    };
    const std::uint64_t width = core ? At(b, 18, 2) : size(18);
    const std::uint64_t height = core ? At(b, 20, 2) : size(22);
    const std::uint64_t bits = At(b, core ? 24 : 28, 2);
    const std::uint64_t compression = infoSize >= 40 ? At(b, 30, 4) : 0;
    const std::uint64_t pixelsAt = At(b, 10, 4);
    // Between the headers and the pixels: the colour table of a picture of
    // up to 256 colours (the number used, or every one its bits give), and
    // the colour masks after the short header of one with bit fields.
    const std::uint64_t used = infoSize >= 36 ? At(b, 46, 4) : 0;
    const std::uint64_t colours = bits == 0 || bits > 8 ? 0 : used != 0 ? used : std::uint64_t{1} << bits;
    const std::uint64_t masks = infoSize != 40 ? 0 : compression == 3 ? 12 : compression == 6 ? 16 : 0;
    const std::uint64_t headers = 14 + infoSize + colours * (core ? 3 : 4) + masks;
    if (pixelsAt < headers)
        return said("its pixels begin at byte " + std::to_string(pixelsAt) +
                    ", where its headers and colour table need " + std::to_string(headers));
    // The size it gives for itself, and where its pixels begin.
    std::uint64_t needs = std::max(At(b, 2, 4), pixelsAt);
    if (compression == 0 || compression == 3 || compression == 6) {
        const std::uint64_t row = (width * bits + 31) / 32 * 4;
        if (height != 0 && row > (UINT64_MAX - pixelsAt) / height)
            return damaged(UINT64_MAX);
        needs = std::max(needs, pixelsAt + row * height);
    } else if (compression == 1 || compression == 2) {
        needs = std::max(needs, pixelsAt + At(b, 34, 4));
        const Runs runs = needs <= b.size() ? WalkRunLengths(b, pixelsAt, compression == 2, width, height) : Runs::Whole;
        if (runs == Runs::Unended)
            return said("its pixels end before their end mark");
        if (runs == Runs::Outside)
            return said("its pixels run outside its " + std::to_string(width) + " x " + std::to_string(height) +
                        " picture");
    }
    if (needs > b.size())
        return damaged(needs);
    return std::nullopt;
}

} // namespace tavisol::numfmt
