// The WHO's LMS tables as built into the program (see EmbedTables.cmake):
// rows sorted by sex (1 boy, 2 girl) and then by age in days or months, or
// by length in cm.
#pragma once

#include <span>

namespace growth::tables {

struct Row {
    int sex;
    double key;
    double l;
    double m;
    double s;
};

// WHO Child Growth Standards 2006: by day, and by length.
extern const std::span<const Row> weianthro;
extern const std::span<const Row> lenanthro;
extern const std::span<const Row> bmianthro;
extern const std::span<const Row> wflanthro;
extern const std::span<const Row> wfhanthro;
// WHO Growth Reference 2007: by month.
extern const std::span<const Row> wfawho2007;
extern const std::span<const Row> hfawho2007;
extern const std::span<const Row> bfawho2007;

}  // namespace growth::tables
