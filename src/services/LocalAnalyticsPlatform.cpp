#include "services/LocalAnalyticsPlatform.h"

namespace pl {

void LocalAnalyticsPlatform::ReadDatabase(const std::string&, const std::string&,
                                          std::function<void(const DatabaseRead&)> done) {
    if (done) done(DatabaseRead{.completed = false, .error = kUnavailable, .value = nullptr});
}

}  // namespace pl
