#include "helpctl/chmarchive.h"

#include <chm_lib.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "numfmt/textread.h"

namespace tavisol::help {

namespace {

// The archive states each object's length. No page, contents or index of a
// help file comes near this; a larger length is damage, not to be allocated.
constexpr std::uint64_t MaxObjectBytes = 32u << 20;
constexpr std::uint64_t MaxArchiveBytes = 256u << 20;

std::string withSlash(const std::string &path) {
    return !path.empty() && path.front() == '/' ? path : "/" + path;
}

std::string lowerCase(std::string s) {
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// A NUL-terminated text inside a #SYSTEM record.
std::string recordText(const std::string &data, std::size_t at, std::size_t length) {
    std::string s = data.substr(at, length);
    const auto nul = s.find('\0');
    return nul == std::string::npos ? s : s.substr(0, nul);
}

} // namespace

bool ChmArchive::open(const std::string &path) {
    open_ = false;
    objects_.clear();
    unreadable_.clear();
    contents_.clear();
    index_.clear();
    defaultTopic_.clear();
    title_.clear();
    // Only a regular file: the archive library would wait for ever on a pipe.
    if (numfmt::CheckFileToRead(path))
        return false;
    std::error_code ec;
    const std::uint64_t fileSize = std::filesystem::file_size(path, ec);
    if (ec)
        return false;
    chmFile *file = chm_open(path.c_str());
    if (file == nullptr)
        return false;
    readAll(file, fileSize);
    chm_close(file);
    open_ = true;
    readSystem();
    if (contents_.empty() || index_.empty())
        findByExtension();
    return true;
}

std::optional<std::string> ChmArchive::read(const std::string &path) const {
    const auto it = objects_.find(lowerCase(withSlash(path)));
    if (it == objects_.end())
        return std::nullopt;
    return it->second;
}

void ChmArchive::readAll(chmFile *file, std::uint64_t fileSize) {
    struct Reading {
        ChmArchive &archive;
        std::uint64_t fileSize;
        std::uint64_t total = 0;
    } reading{*this, fileSize};
    chm_enumerate(
        file, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_SPECIAL | CHM_ENUMERATE_FILES,
        [](chmFile *f, chmUnitInfo *ui, void *context) -> int {
            auto &r = *static_cast<Reading *>(context);
            const std::string path = withSlash(ui->path);
            // An object stored as it is lies within the file; the whole
            // stays within what a help file holds.
            if (ui->length > MaxObjectBytes || (ui->space == CHM_UNCOMPRESSED && ui->length > r.fileSize) ||
                r.total + ui->length > MaxArchiveBytes) {
                r.archive.unreadable_.push_back(path);
                return CHM_ENUMERATOR_CONTINUE;
            }
            std::string data(static_cast<std::size_t>(ui->length), '\0');
            if (ui->length > 0 &&
                chm_retrieve_object(f, ui, reinterpret_cast<unsigned char *>(data.data()), 0,
                                    static_cast<LONGINT64>(ui->length)) != static_cast<LONGINT64>(ui->length)) {
                r.archive.unreadable_.push_back(path);
                return CHM_ENUMERATOR_CONTINUE;
            }
            r.total += ui->length;
            r.archive.objects_[lowerCase(path)] = std::move(data);
            return CHM_ENUMERATOR_CONTINUE;
        },
        &reading);
}

// The #SYSTEM object: a version word, then records of (code, length, data).
void ChmArchive::readSystem() {
    const auto sys = read("/#SYSTEM");
    if (!sys || sys->size() < 4)
        return;
    const std::string &d = *sys;
    std::size_t at = 4;
    while (at + 4 <= d.size()) {
        const unsigned code = static_cast<unsigned char>(d[at]) | (static_cast<unsigned char>(d[at + 1]) << 8);
        const std::size_t length =
            static_cast<unsigned char>(d[at + 2]) | (static_cast<unsigned char>(d[at + 3]) << 8);
        at += 4;
        if (at + length > d.size())
            break;
        const std::string text = recordText(d, at, length);
        if (!text.empty()) {
            switch (code) {
            case 0: contents_ = withSlash(text); break;
            case 1: index_ = withSlash(text); break;
            case 2: defaultTopic_ = withSlash(text); break;
            case 3: title_ = text; break;
            default: break;
            }
        }
        at += length;
    }
}

void ChmArchive::findByExtension() {
    // The objects are kept by their lower-case paths.
    for (const auto &[path, data] : objects_) {
        if (contents_.empty() && path.ends_with(".hhc"))
            contents_ = path;
        if (index_.empty() && path.ends_with(".hhk"))
            index_ = path;
    }
}

std::string resolvePath(const std::string &basePage, const std::string &reference) {
    std::string ref = reference;
    const auto hash = ref.find('#');
    if (hash != std::string::npos)
        ref.erase(hash);
    std::string joined;
    if (!ref.empty() && ref.front() == '/') {
        joined = ref;
    } else {
        const auto slash = basePage.rfind('/');
        joined = (slash == std::string::npos ? std::string{} : basePage.substr(0, slash)) + "/" + ref;
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= joined.size()) {
        const auto end = joined.find('/', start);
        const std::string part = joined.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::string out;
    for (const auto &p : parts)
        out += "/" + p;
    return out.empty() ? "/" : out;
}

} // namespace tavisol::help
