// The names a family writes, one in each script the program draws, and two
// lines beyond them: emoji, and scripts of both directions mixed.
#pragma once

#include "tests/support/ScriptNames.h"

#include <algorithm>
#include <array>
#include <iterator>

inline constexpr auto kScriptNames = [] {
    std::array<ScriptName, std::size(kFamilyNames) + 2> names{};
    std::copy(std::begin(kFamilyNames), std::end(kFamilyNames), names.begin());
    names[std::size(kFamilyNames)] = {"Emoji", "Mia \U0001F600 \U0001F476"};
    names[std::size(kFamilyNames) + 1] = {"Mixed", "\u0645\u062D\u0645\u062F Ali \u738B"};
    return names;
}();
