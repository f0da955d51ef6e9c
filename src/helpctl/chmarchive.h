#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct chmFile;

namespace tavisol::help {

// Read access to a compiled HTML help file: its pages by path and the names
// the file records for its contents, index, start page and title.
class ChmArchive {
public:
    ChmArchive() = default;
    ChmArchive(const ChmArchive &) = delete;
    ChmArchive &operator=(const ChmArchive &) = delete;

    // False when the file is missing, is no regular file (a pipe is not
    // waited for) or is not a compiled help file. Every object the archive
    // lists is read here, once: afterwards the archive library is never
    // called again, so that a file tried whole in another process (the
    // program's file check) cannot end this one later.
    bool open(const std::string &path);
    bool isOpen() const { return open_; }

    // The stored object at path ("/page.htm"; a missing leading slash is
    // added; letter case does not count); none when it is not there or could
    // not be read.
    std::optional<std::string> read(const std::string &path) const;

    // The objects the archive lists but that could not be read whole: a
    // stated length that cannot be right, a short read, or more in all than
    // any help file holds.
    const std::vector<std::string> &unreadable() const { return unreadable_; }

    // Paths inside the archive, each with its leading slash; empty when none.
    const std::string &contentsPath() const { return contents_; }
    const std::string &indexPath() const { return index_; }
    const std::string &defaultTopic() const { return defaultTopic_; }
    const std::string &title() const { return title_; }

private:
    void readAll(chmFile *file, std::uint64_t fileSize);
    void readSystem();
    void findByExtension();

    bool open_ = false;
    std::map<std::string, std::string> objects_; // by lower-case path
    std::vector<std::string> unreadable_;
    std::string contents_;
    std::string index_;
    std::string defaultTopic_;
    std::string title_;
};

// Joins a page reference onto the folder of the page that names it and removes
// "." and ".." steps; the fragment is dropped. The result starts with "/".
std::string resolvePath(const std::string &basePage, const std::string &reference);

} // namespace tavisol::help
