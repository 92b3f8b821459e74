// The driver's view of what a long session must keep bounded: the process's memory, the
// object pool, the scene's objects and every log and recorder the game keeps in memory.
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#include "app/GameDriver.h"
#include "app/RecordingAudioDevice.h"
#include "platform/KeepLatest.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/headless/RecordingUrlOpener.h"
#include "presentation/GPoolManager.h"
#include "services/AnalyticsEventLog.h"

#if defined(__SANITIZE_ADDRESS__)
#define PL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PL_ASAN 1
#endif
#endif
#if defined(PL_ASAN)
// From the sanitizer's allocator interface; GCC ships the runtime but not that header.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace pl {

using Json = GameDriver::Json;

namespace {

// Resident memory now, from the kernel's page counts; 0 where it cannot be read.
long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long PeakResidentKb() {
    rusage usage{};
    return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : 0;
}

// What the program holds on the heap now. Under ASan freed blocks wait in the sanitizer's
// quarantine (256 MB by default) and still count as resident, so resident memory says
// little there about a leak; the allocator's own count of live bytes does.
long HeapKb() {
#if defined(PL_ASAN)
    return long(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    // Blocks above the mmap threshold are counted apart from the arenas' chunks.
    const struct mallinfo2 info = mallinfo2();
    return long((info.uordblks + info.hblkhd) / 1024);
#endif
}

constexpr bool kSanitized =
#if defined(PL_ASAN)
    true;
#else
    false;
#endif

}  // namespace

Json GameDriver::HealthSection() {
    size_t live = 0, stored = 0, pools = 0;
    if (GPoolManager::Exists()) {
        for (const auto& pool : GPoolManager::I().Pools()) {
            live += pool->SpawnedCount();
            stored += pool->StoredCount();
            ++pools;
        }
    }
    size_t objects = 0;
    std::vector<const Transform*> open(scene_.RootTransforms().begin(), scene_.RootTransforms().end());
    while (!open.empty()) {
        const Transform* t = open.back();
        open.pop_back();
        ++objects;
        open.insert(open.end(), t->Children().begin(), t->Children().end());
    }
    Json records = Json::object();
    records["log"] = log_->Lines().size();
    records["logHistory"] = scene_.GetLog().History().size();
    records["analytics"] = AnalyticsEventLog::I().Entries().size();
    if (const auto* recorder = dynamic_cast<const RecordingAudioDevice*>(scene_.Audio())) {
        records["sounds"] = recorder->Pending();
    }
    if (const auto* urls = dynamic_cast<const RecordingUrlOpener*>(scene_.Urls())) {
        records["links"] = urls->Opened().size();
    }
    return Json{{"rssKb", ResidentKb()},
                {"peakRssKb", PeakResidentKb()},
                {"heapKb", HeapKb()},
                {"sanitized", kSanitized},
                {"pool", {{"live", live}, {"free", stored}, {"pools", pools}}},
                {"objects", objects},
                {"records", records},
                {"recordCap", kMaxRecorded},
                {"analyticsCap", AnalyticsEventLog::kMaxEntries}};
}

}  // namespace pl
