#pragma once

// What may stand in a library's place instead of the library: nothing, an
// empty file, a file of text, or the library cut short at its parts. The cuts
// are found from the library's own headers.

#include <elf.h>
#include <link.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <cstddef>
#include <optional>
#include <string>

namespace tavisol::testsupport {

enum class Damage { Missing, Empty, Text, InElfHeader, InProgramHeaders, InLoadSegment, InSectionHeaders, Count };

inline const char *NameOf(Damage d) {
    constexpr const char *names[] = {"Missing",          "Empty",         "Text",           "InElfHeader",
                                     "InProgramHeaders", "InLoadSegment", "InSectionHeaders"};
    static_assert(std::size(names) == static_cast<std::size_t>(Damage::Count));
    return names[static_cast<int>(d)];
}

// The bytes to stand in place of the library `whole`; nothing for Missing.
inline std::optional<std::string> Damaged(const std::string &whole, Damage d) {
    ElfW(Ehdr) h;
    std::memcpy(&h, whole.data(), sizeof h);
    const auto at = [&](std::uint64_t n) { return whole.substr(0, n); };
    switch (d) {
    case Damage::Missing:
    case Damage::Count:
        return std::nullopt;
    case Damage::Empty:
        return std::string();
    case Damage::Text:
        return std::string("not a library");
    case Damage::InElfHeader:
        return at(sizeof h / 2);
    case Damage::InProgramHeaders:
        return at(h.e_phoff + h.e_phnum * sizeof(ElfW(Phdr)) / 2);
    case Damage::InLoadSegment: {
        // Halfway into the last load segment: the pages the loader writes.
        ElfW(Phdr) last{};
        for (int i = 0; i < h.e_phnum; ++i) {
            ElfW(Phdr) p;
            std::memcpy(&p, whole.data() + h.e_phoff + i * sizeof p, sizeof p);
            if (p.p_type == PT_LOAD && p.p_filesz > 0)
                last = p;
        }
        return at(last.p_offset + last.p_filesz / 2);
    }
    case Damage::InSectionHeaders:
        return at(h.e_shoff + h.e_shentsize);
    }
    return std::nullopt;
}

inline std::string ReadBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Puts what stands in for the library `whole` at `path`.
inline void PutDamaged(const std::string &whole, Damage d, const std::string &path) {
    if (const auto bytes = Damaged(whole, d))
        std::ofstream(path, std::ios::binary) << *bytes;
}

} // namespace tavisol::testsupport
