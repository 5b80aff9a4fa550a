// The table of data compiled into the executable, as the build's resource embedder writes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// One compiled-in resource: a type, then either a numeric identifier (name empty) or a name.
struct ResourceEntry {
    // Resource type, such as "RCDATA" or "WAVE".
    std::string_view type;
    // Numeric identifier; used when name is empty.
    int id;
    // Name, or empty for a resource found by identifier.
    std::string_view name;
    // The bytes and their count.
    const uint8_t* data;
    size_t size;
};

// The compiled-in table and its length, generated from the files in resources/.
extern const ResourceEntry kCompiledResources[];
extern const size_t kCompiledResourceCount;
