/*
 * Turns the analysis of a record file's growth records into CSV text. WriteGrowthCsv loads the
 * file into the store, and growth::AnalyseStore, which takes no argument, then works from what was
 * loaded, so the load must come first. The lines are gathered in one string and written to out at
 * the end, so a failed load leaves out untouched.
 */
#include "app/GrowthCsv.h"

#include "app/Csv.h"

#include "growth/StoreAnalysis.h"
#include "store/Dump.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace {

// to_chars rather than printf, straight onto the text: the figures are
// most of the command's time. Nothing for no value.
void AppendFixed(std::string& csv, std::optional<double> value, int decimals)
{
    // The caller writes the commas itself, so an absent value still leaves its column in place.
    if (!value)
        return;
    char text[32];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, *value, std::chars_format::fixed, decimals);
    csv.append(text, end.ptr);
}

}  // namespace

int WriteGrowthCsv(const std::string& path, std::ostream& out, std::ostream& err)
{
    if (LoadRecordFile(path, err) != 0)
        return 2;
    const growth::Analysis analysis = growth::AnalyseStore();
    std::string csv = "date,age_days,measure,value,unit,z,percentile,note\n";
    for (const growth::RecordResult& record : analysis.records) {
        // What every line of the record begins with.
        std::string when = CsvField(record.date) + ',';
        if (record.ageDays)
            when += std::to_string(*record.ageDays);
        when += ',';
        // A record without points adds no line at all.
        for (const growth::Point& point : record.points) {
            csv += when;
            csv += growth::MeasureName(point.measure);
            csv += ',';
            AppendFixed(csv, point.value, 2);
            csv += ',';
            csv += growth::MeasureUnit(point.measure);
            csv += ',';
            AppendFixed(csv, point.z, 2);
            csv += ',';
            AppendFixed(csv, point.percentile, 1);
            csv += ',';
            // A flagged point says so even when it also has a reason.
            const std::string_view note = point.flagged ? std::string_view("flagged") : point.reason;
            csv += CsvField(note);
            csv += '\n';
        }
    }
    out << csv;
    return analysis.allPlotted ? 0 : 1;
}
