#include "numfmt/libraryfile.h"

#include <elf.h>
#include <link.h>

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

// offset + length within size, without overflow.
bool Within(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
    return length <= size && offset <= size - length;
}

std::string CutShort(const std::filesystem::path &path, const std::string &part, std::uint64_t size) {
    return "The library " + path.string() + " is cut short: its " + part + " runs past the end of the file (" +
           std::to_string(size) + " bytes).";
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
    // The loader refuses these itself before it maps anything.
    if (header.e_ident[EI_CLASS] != NativeClass || header.e_ident[EI_DATA] != NativeData ||
        header.e_phentsize != sizeof(ElfW(Phdr)))
        return std::nullopt;

    const std::uint64_t headersLength = std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
    if (!Within(header.e_phoff, headersLength, size))
        return CutShort(path, "program headers", size);
    if (header.e_shoff != 0) {
        // With more sections than the header can count, the first section
        // header holds the count: that one must be there at least.
        const std::uint64_t sections = header.e_shnum != 0 ? header.e_shnum : 1;
        if (!Within(header.e_shoff, sections * header.e_shentsize, size))
            return CutShort(path, "section headers", size);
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
