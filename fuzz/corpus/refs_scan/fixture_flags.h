// Feature names as the host spells them once.
#pragma once
#include <string_view>

inline constexpr std::string_view kFastSave = "Editor/FastSave";
#define PREVIEW_FEATURE "AllowFile" \
                        "Preview"
static const char* const kUnknown = "Editor/SlowSave";
