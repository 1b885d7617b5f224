// The block of real texts for some entries, whole: what the tests build
// sound and damaged blocks from. A save hands the same bytes on in pieces.
#pragma once

#include "store/RealTexts.h"

#include <string>
#include <string_view>
#include <vector>

inline std::string EncodeRealTexts(const std::vector<RealText>& entries)
{
    std::string block;
    PutRealTexts(entries, [&](std::string_view piece) { block += piece; });
    return block;
}
