#pragma once
// A Windows bitmap checked before a picture decoder reads it: the decoders
// take a file cut short as a picture whose missing rows are blank.

#include <optional>
#include <string>
#include <string_view>

namespace tavisol::numfmt {

// Nothing when `bytes` (the whole file) is no Windows bitmap ("BM"), or one
// that holds all its header describes: its headers, its colour table before
// its pixels, every row of its pixels (compressed ones within the picture and
// to their end mark) and the size it gives for itself. Otherwise "The <kind>
// <file> is damaged: it holds <n> bytes where its header needs <m>." (or
// "... its pixels begin at byte <p>, where its headers and colour table need
// <m>.", "... its pixels end before their end mark.", "... its pixels run
// outside its <w> x <h> picture.").
std::optional<std::string> CheckBitmapWhole(std::string_view bytes, const std::string &kind, const std::string &file);

} // namespace tavisol::numfmt
