#include "content/ContentGenerator.h"

namespace pl::content {

void ContentGenerator::GenerateSprites() {}

}  // namespace pl::content
