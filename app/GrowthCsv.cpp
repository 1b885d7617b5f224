#include "app/GrowthCsv.h"

#include "growth/StoreAnalysis.h"
#include "platform/Win1252.h"
#include "store/Dump.h"

#include <cstdio>
#include <optional>
#include <string_view>

namespace {

// A field quoted where it holds a comma, a quote or a line end.
std::string CsvField(std::string_view utf8)
{
    if (utf8.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(utf8);
    std::string quoted = "\"";
    for (const char c : utf8) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string Fixed(std::optional<double> value, int decimals)
{
    if (!value)
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, *value);
    return text;
}

}  // namespace

int WriteGrowthCsv(const std::string& path, std::ostream& out, std::ostream& err)
{
    if (LoadRecordFile(path, err) != 0)
        return 2;
    const growth::Analysis analysis = growth::AnalyseStore();
    out << "date,age_days,measure,value,unit,z,percentile,note\n";
    for (const growth::RecordResult& record : analysis.records)
        for (const growth::Point& point : record.points) {
            const std::string note = point.flagged ? "flagged" : point.reason;
            out << CsvField(platform::Win1252ToUtf8(record.date)) << ','
                << (record.ageDays ? std::to_string(*record.ageDays) : "") << ','
                << growth::MeasureName(point.measure) << ',' << Fixed(point.value, 2) << ','
                << growth::MeasureUnit(point.measure) << ',' << Fixed(point.z, 2) << ','
                << Fixed(point.percentile, 1) << ',' << CsvField(platform::Win1252ToUtf8(note)) << '\n';
        }
    return analysis.allPlotted ? 0 : 1;
}
