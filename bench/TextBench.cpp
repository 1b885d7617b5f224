// The stand-in of a narrative in Cyrillic (ICU's transliteration) against
// that of a narrative that fits Windows-1252, and the cleaning of entered
// text. The first stand-in, which creates the transliterator, is timed once
// before the benchmarks.
#include "bench/Report.h"

#include "store/Unicode.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

constexpr std::size_t kNarrativeChars = 599;

// Words repeated up to maxBytes bytes or maxChars characters, whichever
// comes first.
std::string Narrative(const char* const* words, std::size_t count, std::size_t maxBytes, std::size_t maxChars)
{
    std::string text;
    for (std::size_t i = 0;; ++i) {
        const std::string next = text + (text.empty() ? "" : " ") + words[i % count];
        if (next.size() > maxBytes || CountChars(next) > maxChars)
            return text;
        text = next;
    }
}

const char* const kCyrillic[] = {"Мальчик", "родился", "в", "срок,", "вес", "при", "рождении", "3500", "граммов;",
                                 "прививки", "по", "календарю,", "аллергии", "на", "пенициллин", "нет."};
const char* const kLatin[] = {"Born", "at", "term,", "birth", "weight", "3500", "grams;", "immunizations", "as",
                              "scheduled,", "no", "allergy", "to", "penicillin", "noted."};

// A text StandIn has seen before (remembered) or a new one each time (a
// number at its end).
void StandInOf(benchmark::State& state, const std::string& text, bool seen)
{
    std::size_t count = 0;
    for (auto _ : state) {
        const std::string asked = seen ? text : text + " " + std::to_string(++count);
        benchmark::DoNotOptimize(StandIn(asked, kNarrativeChars));
    }
}

void CleanTextOf(benchmark::State& state, const std::string& text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CleanText(text, kNarrativeChars, true));
}

}  // namespace

int main(int argc, char** argv)
{
    // Room for the number that makes a text new.
    const std::size_t room = 12;
    const std::string cyrillic600Bytes = Narrative(kCyrillic, std::size(kCyrillic), 600 - room, kNarrativeChars);
    const std::string cyrillic = Narrative(kCyrillic, std::size(kCyrillic), SIZE_MAX, kNarrativeChars - room);
    const std::string latin = Narrative(kLatin, std::size(kLatin), SIZE_MAX, kNarrativeChars - room);

    const auto start = std::chrono::steady_clock::now();
    const std::string first = StandIn("Иван", 25);
    const std::chrono::duration<double, std::milli> firstTime = std::chrono::steady_clock::now() - start;
    std::printf("first stand-in, creating the transliterator (\"%s\"): %.1f ms\n", first.c_str(), firstTime.count());
    std::printf("texts before their number: cyrillic-600-bytes %zu bytes, cyrillic-narrative %zu bytes (%zu characters), latin-narrative %zu bytes\n",
                cyrillic600Bytes.size(), cyrillic.size(), CountChars(cyrillic), latin.size());

    benchmark::RegisterBenchmark("standin/cyrillic-600-bytes", StandInOf, cyrillic600Bytes, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("standin/cyrillic-narrative", StandInOf, cyrillic, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("standin/cyrillic-narrative-seen", StandInOf, cyrillic, true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("standin/latin-narrative", StandInOf, latin, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("clean/cyrillic-narrative", CleanTextOf, cyrillic)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("clean/latin-narrative", CleanTextOf, latin)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({{"standin/cyrillic-narrative", "standin/latin-narrative", 0.0},
                            {"standin/cyrillic-narrative-seen", "standin/latin-narrative", 0.0},
                            {"clean/cyrillic-narrative", "clean/latin-narrative", 0.0}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
