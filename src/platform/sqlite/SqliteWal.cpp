/*
 * Parses a log file into the newest committed image of each page, then lets callers search those
 * images or lay them over a main file's bytes. Read is the one place that fills an object: a
 * rejected header returns it empty, while a bad frame ends the scan and keeps the commits before
 * it. Holds and Apply then work in memory on that result and never touch the disk.
 */
#include "platform/sqlite/SqliteWal.h"

#include <fstream>
#include <iterator>

namespace pl {

namespace {

constexpr size_t kHeaderBytes = 32;
constexpr size_t kFrameHeaderBytes = 24;
constexpr uint32_t kMagicLittleEndian = 0x377f0682;  // checksums of little-endian words
constexpr uint32_t kMagicBigEndian = 0x377f0683;

uint32_t BigEndian32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint32_t(uint8_t(b[at + 3]));
}

uint32_t LittleEndian32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at + 3])) << 24 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at]));
}

// The log's running checksum over `size` bytes (a multiple of 8) from `at`.
void Checksum(const std::string& b, size_t at, size_t size, bool bigEndian, uint32_t& s1, uint32_t& s2) {
    // The caller keeps s1 and s2 between calls, so the sums run on from the header through each
    // frame. From 0 and 0, the words 1 and 2 give s1 = 1 and s2 = 3.
    for (size_t i = at; i < at + size; i += 8) {
        const uint32_t x0 = bigEndian ? BigEndian32(b, i) : LittleEndian32(b, i);
        const uint32_t x1 = bigEndian ? BigEndian32(b, i + 4) : LittleEndian32(b, i + 4);
        s1 += x0 + s2;
        s2 += x1 + s1;
    }
}

}  // namespace

SqliteWal SqliteWal::Read(const std::string& path) {
    SqliteWal wal;
    std::ifstream in(path, std::ios::binary);
    if (!in) return wal;
    const std::string b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (b.size() < kHeaderBytes) return wal;
    const uint32_t magic = BigEndian32(b, 0);
    if (magic != kMagicLittleEndian && magic != kMagicBigEndian) return wal;
    const bool bigEndian = magic == kMagicBigEndian;
    const uint32_t pageSize = BigEndian32(b, 8);
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0, 5000 & 4999 is not.
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return wal;
    uint32_t s1 = 0, s2 = 0;
    // The sums left here also seed the first frame's checksum.
    Checksum(b, 0, 24, bigEndian, s1, s2);
    if (s1 != BigEndian32(b, 24) || s2 != BigEndian32(b, 28)) return wal;
    const uint32_t salt1 = BigEndian32(b, 16), salt2 = BigEndian32(b, 20);

    wal.pageSize_ = pageSize;
    std::map<uint32_t, std::string> pending;  // frames since the last commit
    // A frame cut off at the end of the file fails this bound. With 4096-byte pages, frames start
    // at 32, 4152 and so on.
    for (size_t at = kHeaderBytes; at + kFrameHeaderBytes + pageSize <= b.size(); at += kFrameHeaderBytes + pageSize) {
        const uint32_t page = BigEndian32(b, at);
        const uint32_t committedSize = BigEndian32(b, at + 4);
        if (page == 0 || BigEndian32(b, at + 8) != salt1 || BigEndian32(b, at + 12) != salt2) break;
        Checksum(b, at, 8, bigEndian, s1, s2);
        Checksum(b, at + kFrameHeaderBytes, pageSize, bigEndian, s1, s2);
        if (s1 != BigEndian32(b, at + 16) || s2 != BigEndian32(b, at + 20)) break;
        pending[page] = b.substr(at + kFrameHeaderBytes, pageSize);
        // A nonzero size marks a commit. Frames after the last one stay in `pending` and are
        // dropped.
        if (committedSize != 0) {
            for (auto& [n, bytes] : pending) wal.pages_[n] = std::move(bytes);
            pending.clear();
            wal.databasePages_ = committedSize;
            ++wal.commits_;
        }
    }
    // A commit may shrink the database: pages past its end are gone.
    std::erase_if(wal.pages_, [&wal](const auto& p) { return p.first > wal.databasePages_; });
    return wal;
}

bool SqliteWal::Holds(const std::string& bytes) const {
    // An empty search string would match any image.
    if (bytes.empty()) return false;
    for (const auto& [page, image] : pages_) {
        if (image.find(bytes) != std::string::npos) return true;
    }
    return false;
}

std::string SqliteWal::Apply(std::string main) const {
    if (!Empty()) {
        // Sizing comes first because replace throws when a page starts past the end. Page 3 of
        // 4096 bytes goes to offset 8192.
        main.resize(size_t(databasePages_) * pageSize_, '\0');
        for (const auto& [page, image] : pages_) main.replace(size_t(page - 1) * pageSize_, pageSize_, image);
    }
    // Bytes 18 and 19: the file format versions for writing and reading, 2 for a log.
    if (main.size() >= 100) main[18] = main[19] = 1;
    return main;
}

}  // namespace pl
