// The growth chart: the child's measurements among the WHO percentile
// curves, drawn on any surface in its current font, for the growth window
// and the printed report alike.
#pragma once

#include "growth/Growth.h"
#include "platform/Gdi.h"

#include <string>
#include <vector>

namespace medical {

// The child's birth date, sex and growth records in the store, read
// against the standards.
growth::Analysis AnalyseGrowth();

// The measures whose chart holds some point of the child, in kMeasures
// order; weight-for-age alone when none does, its chart saying what is
// missing.
std::vector<growth::Measure> ChartMeasures(const growth::Analysis& analysis);

// The chart's name as it heads the chart: "Weight-for-age",
// "Length-for-age", "Height-for-age", "BMI-for-age", "Weight-for-length"...
std::string ChartName(growth::Measure measure, const growth::Analysis& analysis);

// Draws the chart within the rectangle: its heading, the sources, the
// percentile curves labelled at their right end, the axes and the child's
// points joined in date order. Without a readable sex it says what to
// write instead.
void DrawGrowthChart(platform::Surface& dc, const platform::Rect& area, growth::Measure measure,
                     const growth::Analysis& analysis);

// The axes as a screen reader says them, from the labels the chart draws
// at their ends: "Across: Age, 0 to 24 months. Up: Weight, 2 to 16 kg."
// Needs a readable sex.
std::string AxesText(growth::Measure measure, const growth::Analysis& analysis);

// One line per plotted point of the measure, in date order, with its
// percentile ("03/14/2017: 7 lb 6 oz, 52nd percentile"), and the line of
// BeyondTheStandards.
std::vector<std::string> PointLines(growth::Measure measure, const growth::Analysis& analysis);
// Where records go on past the last age of the measure's standard, the
// line that says so; empty otherwise.
std::string BeyondTheStandards(growth::Measure measure, const growth::Analysis& analysis);
// One line per record that is not plotted on some chart, with its reason.
// A flagged value is plotted, marked, and is not among them.
std::vector<std::string> NotPlottedLines(const growth::Analysis& analysis);
// One line per record whose value of the measure is not drawn on its
// chart, with the reason.
std::vector<std::string> NotDrawnLines(growth::Measure measure, const growth::Analysis& analysis);
// "52nd", "<1st", ">99th".
std::string PercentileOrdinal(double percentile);
// "52nd percentile", "<1st percentile", ">99th percentile".
std::string PercentileText(double percentile);

// What the chart says when the sex cannot be read.
inline constexpr char NoSexText[] =
    "No chart: write \"Male\" or \"Female\" after \"Sex:\" in the personal information.";

}  // namespace medical
