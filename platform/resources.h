// Data compiled into the executable, found by type and numeric identifier or by name.
#pragma once

#include "resources/resource_table.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// Resource types in use.
inline constexpr std::string_view kResourceRcData = "RCDATA";
inline constexpr std::string_view kResourceIcon = "ICON";
inline constexpr std::string_view kResourceWave = "WAVE";
inline constexpr std::string_view kResourceWav = "WAV";

// Identifiers in use.
constexpr int kFontResourceId = 116;
constexpr int kIconResourceId = 110;

// The resource of this type and identifier; empty when there is none.
std::span<const uint8_t> findResource(std::string_view type, int id);

// The resource of this type and name, the name compared without regard to case ("MENU1.WAV"
// finds "menu1.wav"); empty when there is none.
std::span<const uint8_t> findResource(std::string_view type, std::string_view name);

// Test seam: while set, lookups search this table instead of the compiled-in one.
void overrideResources(std::span<const ResourceEntry> table);
// Test seam: back to the compiled-in table.
void restoreResources();
