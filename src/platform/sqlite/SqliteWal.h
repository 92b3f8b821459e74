#pragma once
// A SQLite write-ahead log read the way SQLite's own recovery reads it, without SQLite:
// the header and each frame must carry the header's salts and continue its checksum
// chain, and only frames up to the last commit count. Used where SQLite itself cannot be
// let near the log: to read a profile on a disk with no room for the log's shared-memory
// index, and to tell whether a log beside a profile was written for it.
#include <cstdint>
#include <map>
#include <string>

namespace pl {

class SqliteWal {
public:
    // The log at `path`; empty (no committed transaction) when it is missing, short, has no
    // valid header, or no frame up to a commit checks out.
    static SqliteWal Read(const std::string& path);

    bool Empty() const { return commits_ == 0; }
    int Commits() const { return commits_; }
    uint32_t PageSize() const { return pageSize_; }
    // The database's size in pages after the last commit.
    uint32_t DatabasePages() const { return databasePages_; }
    // The newest committed image of each page the log holds, by page number (from 1).
    const std::map<uint32_t, std::string>& Pages() const { return pages_; }

    // Whether any committed page holds these bytes.
    bool Holds(const std::string& bytes) const;

    // The database as it stands with this log replayed: `main` (the main file's bytes)
    // with every committed page written over it and cut to the committed size. The header
    // is set to the rollback-journal format, so the image opens without a log of its own.
    std::string Apply(std::string main) const;

private:
    uint32_t pageSize_ = 0;
    uint32_t databasePages_ = 0;
    int commits_ = 0;
    std::map<uint32_t, std::string> pages_;
};

}  // namespace pl
