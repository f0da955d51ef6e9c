#include "numfmt/libraryfile.h"

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "numfmt/textread.h"

namespace tavisol::numfmt {

namespace {

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char NativeData = ELFDATA2LSB;
#else
constexpr unsigned char NativeData = ELFDATA2MSB;
#endif
constexpr unsigned char NativeClass = sizeof(ElfW(Addr)) == 8 ? ELFCLASS64 : ELFCLASS32;
// The machine this program runs on; 0 where unknown here, left to the loader.
constexpr unsigned NativeMachine =
#if defined(__x86_64__)
    EM_X86_64;
#elif defined(__aarch64__)
    EM_AARCH64;
#elif defined(__i386__)
    EM_386;
#elif defined(__arm__)
    EM_ARM;
#elif defined(__riscv)
    EM_RISCV;
#elif defined(__powerpc64__)
    EM_PPC64;
#else
    0;
#endif

// offset + length within size, without overflow.
bool Within(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
    return length <= size && offset <= size - length;
}

// `part` ends in "s" for the headers, which run; a header or a segment runs.
std::string CutShort(const std::filesystem::path &path, const std::string &part, std::uint64_t size) {
    return "The library " + path.string() + " is cut short: its " + part +
           (part.back() == 's' ? " run" : " runs") + " past the end of the file (" + std::to_string(size) +
           " bytes).";
}

} // namespace

std::optional<std::string> CheckLibraryToLoad(const std::filesystem::path &path) {
    std::string bytes;
    std::uint64_t size = 0;
    if (auto failure = ReadFileAt(path, 0, sizeof(ElfW(Ehdr)), bytes, &size))
        return failure;
    if (bytes.size() < SELFMAG || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0)
        return std::nullopt;
    if (bytes.size() < sizeof(ElfW(Ehdr)))
        return CutShort(path, "ELF header", bytes.size());
    if (size == 0) // a file that reports no size: nothing to measure against
        return std::nullopt;
    ElfW(Ehdr) header;
    std::memcpy(&header, bytes.data(), sizeof header);
    // The loader refuses these before it maps anything, but in words about
    // a file it did not find.
    if (header.e_ident[EI_CLASS] != NativeClass || header.e_ident[EI_DATA] != NativeData ||
        header.e_phentsize != sizeof(ElfW(Phdr)) || (NativeMachine != 0 && header.e_machine != NativeMachine))
        return "The library " + path.string() + " is not one this program can load: it is made for another machine.";

    const std::uint64_t headersLength = std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
    if (!Within(header.e_phoff, headersLength, size))
        return CutShort(path, "program headers", size);
    if (header.e_shoff != 0) {
        // With more sections than the header can count, the first section
        // header holds the count: that one must be there at least.
        const std::uint64_t sections = header.e_shnum != 0 ? header.e_shnum : 1;
        if (!Within(header.e_shoff, sections * header.e_shentsize, size))
            return CutShort(path, "section headers", size);
        // They end the file: a copy that stopped short and left zeros in the
        // rest of its room has lost the one that names the sections.
        if (header.e_shentsize == sizeof(ElfW(Shdr)) && header.e_shstrndx != SHN_UNDEF &&
            header.e_shstrndx < header.e_shnum) {
            if (auto failure = ReadFileAt(path, header.e_shoff + header.e_shstrndx * sizeof(ElfW(Shdr)),
                                          sizeof(ElfW(Shdr)), bytes))
                return failure;
            ElfW(Shdr) names{};
            std::memcpy(&names, bytes.data(), std::min(bytes.size(), sizeof names));
            if (names.sh_type != SHT_STRTAB || !Within(names.sh_offset, names.sh_size, size))
                return DamagedFile("library", path.string(), "the section that names its sections is gone");
        }
    }
    if (auto failure = ReadFileAt(path, header.e_phoff, headersLength, bytes))
        return failure;
    if (bytes.size() < headersLength) // cut while we looked
        return CutShort(path, "program headers", size);
    int load = 0;
    for (std::uint64_t i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment;
        std::memcpy(&segment, bytes.data() + i * sizeof segment, sizeof segment);
        if (segment.p_type != PT_LOAD)
            continue;
        ++load;
        if (!Within(segment.p_offset, segment.p_filesz, size))
            return CutShort(path, "load segment " + std::to_string(load), size);
    }
    return std::nullopt;
}

} // namespace tavisol::numfmt
