// The growth chart on paper: the charts that hold the child's points, two
// side by side, under the report heading, then every measurement with its
// percentiles and the records that could not be plotted, with their reasons.
#include "medical/GrowthChart.h"
#include "printing/ReportFrame.h"
#include "shell/KidFrame.h"
#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* Headers[] = {"DATE",   "AGE",        "WEIGHT", "PERCENTILE",
                                   "HEIGHT", "PERCENTILE", "BMI",    "PERCENTILE"};

// The percentile of one of the record's measures, marked when flagged.
std::string PercentileOf(const growth::RecordResult& record, growth::Measure measure)
{
    for (const growth::Point& point : record.points) {
        if (point.measure != measure || !point.percentile)
            continue;
        return medical::PercentileOrdinal(*point.percentile) + (point.flagged ? " (flagged)" : "");
    }
    return {};
}

std::string BmiOf(const growth::RecordResult& record)
{
    for (const growth::Point& point : record.points) {
        if (point.measure != growth::Measure::BmiForAge || !point.value)
            continue;
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", *point.value);
        return text;
    }
    return {};
}

std::array<std::string, std::size(Headers)> Row(const growth::RecordResult& record)
{
    const GrowthRecord& r = *GrowthRecords[record.index];
    return {std::string(FieldText(r.Date)), std::string(FieldText(r.Age)),
            std::string(FieldText(r.Weight)), PercentileOf(record, growth::Measure::WeightForAge),
            std::string(FieldText(r.Height)), PercentileOf(record, growth::Measure::HeightForAge),
            BmiOf(record),                   PercentileOf(record, growth::Measure::BmiForAge)};
}

}  // namespace

int TKidFrame::PrintGrowthChart(platform::Surface& hDC, int ypos)
{
    report::Frame frame(hDC);
    constexpr int c0x = 10;
    const int cmaxX = frame.MaxX() - 5;
    const int maxY = hDC.GetDeviceCaps(platform::VERTRES);
    const growth::Analysis analysis = medical::AnalyseGrowth();

    const int h40 = frame.CentredHeading("Growth Chart", ypos);
    int y = ypos + 3 * h40;

    // Two charts a row, each of the shape of the one on screen, a row that
    // does not fit on the rest of the page on the next.
    const int h20 = frame.LineHeight(hKidFont20);
    const int gap = 2 * h20;
    const int chartWidth = (cmaxX - c0x - gap) / 2;
    const int chartHeight = std::min(chartWidth * 4 / 5, maxY - 3 * h40 - gap);
    const std::vector<growth::Measure> measures = medical::ChartMeasures(analysis);
    for (std::size_t i = 0; i < measures.size(); i += 2) {
        frame.Continue(y, chartHeight);
        medical::DrawGrowthChart(hDC, {c0x, y, c0x + chartWidth, y + chartHeight}, measures[i], analysis);
        if (i + 1 < measures.size())
            medical::DrawGrowthChart(hDC, {cmaxX - chartWidth, y, cmaxX, y + chartHeight}, measures[i + 1],
                                     analysis);
        y += chartHeight + gap;
    }

    const int yinc = frame.LineHeight(hKidFont20);
    const int pad = frame.Padding();
    const int columnWidth = (cmaxX - c0x) / static_cast<int>(std::size(Headers));
    // A row's cells, each wrapped within its column, and the row's height,
    // that of its tallest cell.
    struct Cells {
        std::vector<std::vector<std::string>> lines;
        int height = 0;
    };
    const auto wrapped = [&](const auto& texts) {
        Cells row;
        std::size_t most = 1;
        for (const auto& text : texts) {
            row.lines.push_back(frame.Wrap(text, columnWidth - 2 * pad));
            most = std::max(most, row.lines.back().size());
        }
        row.height = static_cast<int>(most) * yinc;
        return row;
    };
    const auto draw = [&](const Cells& row) {
        int x = c0x;
        for (const std::vector<std::string>& cell : row.lines) {
            int lineY = y;
            for (const std::string& text : cell) {
                hDC.TextOut(x + pad, lineY, text);
                lineY += yinc;
            }
            x += columnWidth;
        }
        y += row.height;
    };
    // The header band, again at the top of every page the table goes on to.
    const Cells header = wrapped(Headers);
    const auto band = [&] {
        draw(header);
        hDC.MoveTo(c0x, y);
        hDC.LineTo(cmaxX, y);
        y += pad;
    };
    frame.Continue(y, header.height + pad + yinc);
    band();
    for (const growth::RecordResult& record : analysis.records) {
        const Cells row = wrapped(Row(record));
        if (!frame.Fits(y, row.height)) {
            frame.NewPage(y);
            band();
        }
        draw(row);
    }

    const int width = cmaxX - c0x;
    if (const std::string note = medical::BeyondTheStandards(growth::Measure::WeightForAge, analysis);
        !note.empty())
        y = frame.Paragraph(c0x, width, y, note);

    const std::vector<std::string> notPlotted = medical::NotPlottedLines(analysis);
    if (!notPlotted.empty()) {
        y = frame.Paragraph(c0x, width, y + yinc, "Not plotted:");
        for (const std::string& text : notPlotted)
            y = frame.Paragraph(c0x, width, y, text);
    }
    return y + 2 * yinc;
}
