// An empty compiled-in resource table, for fuzz builds that carry no game data.
#include "platform/resources.h"

extern const ResourceEntry kCompiledResources[];
const ResourceEntry kCompiledResources[] = {{}};
extern const size_t kCompiledResourceCount;
const size_t kCompiledResourceCount = 0;
