#pragma once
// A shared library checked before the loader maps it: the loader maps its
// load segments without looking at the file's size, and a page beyond the
// end of a cut-short file ends the program at its first touch.

#include <filesystem>
#include <optional>
#include <string>

namespace tavisol::numfmt {

// Nothing when `path` is a regular file that opens for reading and, when it
// is a library, one of this machine that holds its ELF header, program
// headers, every load segment and its section headers within its size.
// Otherwise what is wrong, naming the file: the failures of CheckFileToRead,
// "The library <path> is not one this program can load: it is made for
// another machine.", or "The library <path> is cut short: its <part> runs
// (its headers run) past the end of the file (<n> bytes)." A file that is no
// library at all is left to the loader, which refuses it before mapping
// anything.
std::optional<std::string> CheckLibraryToLoad(const std::filesystem::path &path);

} // namespace tavisol::numfmt
