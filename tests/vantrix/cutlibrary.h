#pragma once

// What may stand in a library's place instead of the library: nothing, an
// empty file, a file of text, or the library cut short at its parts. The cuts
// are found from the library's own headers.

#include <elf.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstring>
#include <string>

#include "support/files.h"

namespace tavisol::testsupport {

enum class Damage { Missing, Empty, Text, InElfHeader, InProgramHeaders, InLoadSegment, InSectionHeaders, Count };

// Every damage, as the rows of a parameterised test.
inline auto EveryDamage() { return ::testing::Range(0, static_cast<int>(Damage::Count)); }

inline std::string DamageName(const ::testing::TestParamInfo<int> &info) {
    constexpr const char *names[] = {"Missing",          "Empty",         "Text",           "InElfHeader",
                                     "InProgramHeaders", "InLoadSegment", "InSectionHeaders"};
    static_assert(std::size(names) == static_cast<std::size_t>(Damage::Count));
    return names[info.param];
}

// Puts what stands in for the library at `library` at `path`; nothing for Missing.
inline void PutDamaged(const std::string &library, Damage d, const std::string &path) {
    const std::string whole = Slurp(library);
    ElfW(Ehdr) h;
    std::memcpy(&h, whole.data(), sizeof h);
    std::string bytes;
    switch (d) {
    case Damage::Missing:
    case Damage::Count:
        return;
    case Damage::Empty:
        break;
    case Damage::Text:
        bytes = "not a library";
        break;
    case Damage::InElfHeader:
        bytes = whole.substr(0, sizeof h / 2);
        break;
    case Damage::InProgramHeaders:
        bytes = whole.substr(0, h.e_phoff + h.e_phnum * sizeof(ElfW(Phdr)) / 2);
        break;
    case Damage::InLoadSegment: {
        // Halfway into the last load segment: the pages the loader writes.
        ElfW(Phdr) last{};
        for (int i = 0; i < h.e_phnum; ++i) {
            ElfW(Phdr) p;
            std::memcpy(&p, whole.data() + h.e_phoff + i * sizeof p, sizeof p);
            if (p.p_type == PT_LOAD && p.p_filesz > 0)
                last = p;
        }
        bytes = whole.substr(0, last.p_offset + last.p_filesz / 2);
        break;
    }
    case Damage::InSectionHeaders:
        bytes = whole.substr(0, h.e_shoff + h.e_shentsize);
        break;
    }
    Put(path, bytes);
}

} // namespace tavisol::testsupport
