#pragma once

// What may stand in a bundled file's place instead of the file: nothing, an
// empty file, a file of text, the file cut short at its parts (a library's
// are found from its own headers) or at places through it, a tail of zeros
// as an interrupted copy leaves, a library of another machine, bytes
// changed at places a fixed seed chooses, a library whose code loops, and a
// bitmap whose header lies.

#include <elf.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstring>
#include <random>
#include <string>

#include "support/files.h"

namespace tavisol::testsupport {

enum class Damage {
    Missing, Empty, Text, InElfHeader, InProgramHeaders, InLoadSegment, InSectionHeaders, OtherMachine,
    // Not about a library's parts: the rows of every bundled file.
    CutAtAnEighth, CutAtHalf, CutAtSevenEighths, ZerosFromAQuarter, ZerosFromHalf, ZerosFromThreeQuarters,
    ZerosInTheLast4K, ChangedBytes1, ChangedBytes2, ChangedBytes3, ChangedBytes4, ChangedBytes5, ChangedBytes6,
    // A library's code; a bitmap's header (of a whole one of 24 bits a pixel).
    CodeLoops, InColourTable, InRuns,
    Count
};
constexpr Damage FirstOfEveryFile = Damage::CutAtAnEighth, FirstOfABitmap = Damage::InColourTable;

// Every damage of a library's parts, as the rows of a parameterised test.
inline auto EveryDamage() { return ::testing::Range(0, static_cast<int>(FirstOfEveryFile)); }

inline std::string DamageName(Damage d) {
    constexpr const char *names[] = {
        "Missing", "Empty", "Text", "InElfHeader", "InProgramHeaders", "InLoadSegment", "InSectionHeaders",
        "OtherMachine", "CutAtAnEighth", "CutAtHalf", "CutAtSevenEighths", "ZerosFromAQuarter", "ZerosFromHalf",
        "ZerosFromThreeQuarters", "ZerosInTheLast4K", "ChangedBytes1", "ChangedBytes2", "ChangedBytes3",
        "ChangedBytes4", "ChangedBytes5", "ChangedBytes6", "CodeLoops", "InColourTable", "InRuns"};
    static_assert(std::size(names) == static_cast<std::size_t>(Damage::Count));
    return names[static_cast<int>(d)];
}
inline std::string DamageRowName(const ::testing::TestParamInfo<int> &info) {
    return DamageName(static_cast<Damage>(info.param));
}

// The damaged bytes of `whole`, a copy of the file.
inline std::string Damaged(const std::string &whole, Damage d) {
    ElfW(Ehdr) h{};
    std::memcpy(&h, whole.data(), std::min(sizeof h, whole.size()));
    const std::size_t n = whole.size();
    std::string bytes = whole;
    switch (d) {
    case Damage::Missing:
    case Damage::Count:
    case Damage::Empty:
        return {};
    case Damage::Text:
        return "not a library";
    case Damage::InElfHeader:
        return whole.substr(0, sizeof h / 2);
    case Damage::InProgramHeaders:
        return whole.substr(0, h.e_phoff + h.e_phnum * sizeof(ElfW(Phdr)) / 2);
    case Damage::InLoadSegment: {
        // Halfway into the last load segment: the pages the loader writes.
        ElfW(Phdr) last{};
        for (int i = 0; i < h.e_phnum; ++i) {
            ElfW(Phdr) p;
            std::memcpy(&p, whole.data() + h.e_phoff + i * sizeof p, sizeof p);
            if (p.p_type == PT_LOAD && p.p_filesz > 0)
                last = p;
        }
        return whole.substr(0, last.p_offset + last.p_filesz / 2);
    }
    case Damage::InSectionHeaders:
        return whole.substr(0, h.e_shoff + h.e_shentsize);
    case Damage::OtherMachine:
        h.e_machine = h.e_machine == EM_AARCH64 ? EM_X86_64 : EM_AARCH64;
        std::memcpy(bytes.data(), &h, sizeof h);
        return bytes;
    case Damage::CutAtAnEighth: return whole.substr(0, n / 8);
    case Damage::CutAtHalf: return whole.substr(0, n / 2);
    case Damage::CutAtSevenEighths: return whole.substr(0, n * 7 / 8);
    case Damage::ZerosFromAQuarter: return whole.substr(0, n / 4) + std::string(n - n / 4, '\0');
    case Damage::ZerosFromHalf: return whole.substr(0, n / 2) + std::string(n - n / 2, '\0');
    case Damage::ZerosFromThreeQuarters: return whole.substr(0, n * 3 / 4) + std::string(n - n * 3 / 4, '\0');
    case Damage::ZerosInTheLast4K: return whole.substr(0, n - 4096) + std::string(4096, '\0');
    case Damage::CodeLoops:
        // Each instruction a jump to itself (on x86), as changed bytes can make it loop.
        for (int i = 0; i < h.e_phnum; ++i) {
            ElfW(Phdr) p;
            std::memcpy(&p, whole.data() + h.e_phoff + i * sizeof p, sizeof p);
            for (std::size_t at = p.p_offset; (p.p_flags & PF_X) && at + 2 <= p.p_offset + p.p_filesz; at += 2)
                bytes.replace(at, 2, "\xEB\xFE");
        }
        return bytes;
    case Damage::InColourTable: // 256 colours, with no room for their table before the pixels
        bytes[28] = 8;
        return bytes;
    case Damage::InRuns: // compressed, of one colour: three runs of 255 in a row of 720, the end mark
        for (const auto &[at, value] : {std::pair{10, 58}, {28, 8}, {30, 1}, {34, 0}, {46, 1}})
            for (int k = 0; k < (at == 28 ? 2 : 4); ++k)
                bytes[static_cast<std::size_t>(at + k)] = static_cast<char>(value >> (8 * k));
        return bytes.replace(58, 8, std::string("\xFF\0\xFF\0\xFF\0\0\1", 8));
    default: {
        // One to three bytes anywhere, each row its own seed.
        std::mt19937 pick(static_cast<unsigned>(d));
        for (int k = 0, changes = 1 + static_cast<int>(pick() % 3); k < changes; ++k)
            bytes[pick() % n] = static_cast<char>(pick() % 256);
        return bytes;
    }
    }
}

// Puts what stands in for the file at `original` at `path`; nothing for Missing.
inline void PutDamaged(const std::string &original, Damage d, const std::string &path) {
    if (d != Damage::Missing)
        Put(path, Damaged(Slurp(original), d));
}

} // namespace tavisol::testsupport
