#include "medical/GrowthChart.h"

#include "shell/Drawing.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>

namespace medical {

using growth::Measure;

namespace {

constexpr platform::COLORREF Grid = platform::RGB(215, 215, 215);
constexpr platform::COLORREF Frame = platform::RGB(0, 0, 0);
constexpr platform::COLORREF PointColour = platform::RGB(0, 0, 255);
constexpr platform::COLORREF FlagColour = platform::RGB(220, 0, 0);
constexpr platform::COLORREF SourceLine = platform::RGB(128, 0, 128);

// The curves' colours, outer to inner as the WHO's charts colour them.
platform::COLORREF CurveColour(int percentile)
{
    switch (percentile) {
    case 50:
        return platform::RGB(0, 140, 0);
    case 15:
    case 85:
        return platform::RGB(230, 140, 0);
    default:
        return platform::RGB(200, 0, 0);
    }
}

int ThisYear()
{
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    return local ? local->tm_year + 1900 : 2000;
}

// "1st", "2nd", "3rd", "15th", ...
std::string Ordinal(long whole)
{
    const char* suffix = "th";
    if (whole % 100 < 11 || whole % 100 > 13) {
        if (whole % 10 == 1)
            suffix = "st";
        else if (whole % 10 == 2)
            suffix = "nd";
        else if (whole % 10 == 3)
            suffix = "rd";
    }
    return std::to_string(whole) + suffix;
}

bool AgeChart(Measure measure) { return measure != Measure::WeightForHeight; }

// A plotted point: x in days (or cm for weight-for-height), y in the
// measure's own unit.
struct Plotted {
    const growth::RecordResult* record;
    const growth::Point* point;
    double x;
    double y;
};

std::vector<Plotted> PlottedPoints(Measure measure, const growth::Analysis& analysis)
{
    std::vector<Plotted> points;
    for (const growth::RecordResult& record : analysis.records) {
        if (!record.age)
            continue;
        for (const growth::Point& point : record.points) {
            if (point.measure != measure || !point.value || !point.z)
                continue;
            if (!AgeChart(measure) && !point.heightCm)
                continue;
            points.push_back({&record, &point, AgeChart(measure) ? *record.age : *point.heightCm,
                              *point.value});
        }
    }
    // Joined in date order: the age orders them, whatever order they were written in.
    std::stable_sort(points.begin(), points.end(), [](const Plotted& a, const Plotted& b) {
        return *a.record->age < *b.record->age;
    });
    return points;
}

// The units the chart shows, from what the records were written in.
struct Units {
    double yFactor = 1;  // shown = standard / factor
    double xFactor = 1;
    const char* yName = "kg";
    const char* xName = "cm";
};

Units UnitsOf(Measure measure, const growth::Analysis& analysis)
{
    const bool pounds = analysis.weightUnit == growth::WeightUnit::Lb;
    const bool inches = analysis.heightUnit == growth::HeightUnit::In;
    Units units;
    if (inches) {
        units.xFactor = growth::kCmPerInch;
        units.xName = "in";
    }
    switch (measure) {
    case Measure::WeightForAge:
    case Measure::WeightForHeight:
        if (pounds) {
            units.yFactor = growth::kKgPerPound;
            units.yName = "lb";
        }
        break;
    case Measure::HeightForAge:
        units.yFactor = units.xFactor;
        units.yName = units.xName;
        break;
    case Measure::BmiForAge:
        units.yName = "kg/m\xB2";
        break;
    }
    return units;
}

// A step of 1, 2 or 5 times a power of ten that cuts the span into at most
// `most` parts.
double NiceStep(double span, int most)
{
    const double rough = span / std::max(most, 1);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= rough)
            return factor * power;
    return 10 * power;
}

std::string Number(double value)
{
    char text[32];
    if (std::abs(value - std::round(value)) < 1e-6)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The x axis: its range, ticks and how a tick is labelled.
struct Axis {
    double low = 0;   // in days, or in the shown length unit
    double high = 0;
    double step = 0;
    std::string title;
    std::string (*label)(double value) = nullptr;
};

std::string MonthsLabel(double days) { return Number(std::round(days / growth::kDaysPerMonth)); }

std::string YearsMonthsLabel(double days)
{
    const int months = static_cast<int>(std::lround(days / growth::kDaysPerMonth));
    if (months == 0)
        return "0";
    if (months % 12 == 0)
        return std::to_string(months / 12) + "y";
    return std::to_string(months / 12) + "y " + std::to_string(months % 12) + "m";
}

std::string YearsLabel(double days) { return Number(std::round(days / growth::kDaysPerYear)); }

std::string LengthLabel(double value) { return Number(value); }

// Months under 2 years, years and months to 5, years beyond: ticks on whole
// steps around the measured ages.
Axis AgeAxis(double first, double last, double lastDay)
{
    const double firstMonth = first / growth::kDaysPerMonth;
    const double lastMonth = std::max(last / growth::kDaysPerMonth, firstMonth + 1);
    Axis axis;
    double stepMonths = 0;
    if (lastMonth <= 24) {
        stepMonths = lastMonth - firstMonth <= 12 ? 1 : 2;
        axis.title = "Age (months)";
        axis.label = MonthsLabel;
    } else if (lastMonth <= 60) {
        stepMonths = lastMonth - firstMonth <= 36 ? 6 : 12;
        axis.title = "Age (years and months)";
        axis.label = YearsMonthsLabel;
    } else {
        stepMonths = lastMonth - firstMonth <= 120 ? 12 : 24;
        axis.title = "Age (years)";
        axis.label = YearsLabel;
    }
    const double lowMonth = std::floor(firstMonth / stepMonths) * stepMonths;
    double highMonth = std::ceil(lastMonth / stepMonths) * stepMonths;
    if (highMonth <= lowMonth)
        highMonth = lowMonth + stepMonths;
    axis.low = lowMonth * growth::kDaysPerMonth;
    axis.high = std::min(highMonth * growth::kDaysPerMonth, lastDay);
    axis.step = stepMonths * growth::kDaysPerMonth;
    return axis;
}

Axis LengthAxis(double first, double last, const Units& units, const char* name)
{
    Axis axis;
    axis.step = NiceStep(std::max(last - first, 1.0), 8);
    axis.low = std::floor(first / axis.step) * axis.step;
    axis.high = std::ceil(last / axis.step) * axis.step;
    if (axis.high <= axis.low)
        axis.high = axis.low + axis.step;
    axis.title = std::string(name) + " (" + units.xName + ")";
    axis.label = LengthLabel;
    return axis;
}

// One sampled curve: x in the axis' unit, y in the shown unit; a missing
// value breaks it.
using Samples = std::vector<std::optional<std::pair<double, double>>>;

class Chart {
public:
    Chart(platform::Surface& dc, const platform::Rect& area, Measure measure,
          const growth::Analysis& analysis)
        : m_dc(dc), m_area(area), m_measure(measure), m_analysis(analysis),
          m_units(UnitsOf(measure, analysis)), m_points(PlottedPoints(measure, analysis))
    {
    }

    void Draw();

private:
    std::optional<double> CurveValue(double x, double z) const;
    // Whether the ages run from the 2006 standards into the 2007 reference.
    bool CrossesFive() const;
    void ChooseAxes();
    void Heading();
    void GridAndAxes();
    void Curves();
    void SourceBoundary();
    void Points();
    int X(double x) const;
    int XLabelsTop() const;
    int Y(double y) const;
    void Line(int x, int y, int x2, int y2) const;
    void Text(int x, int y, std::string_view text) const;

    platform::Surface& m_dc;
    platform::Rect m_area;
    Measure m_measure;
    const growth::Analysis& m_analysis;
    Units m_units;
    std::vector<Plotted> m_points;
    Axis m_x;
    double m_yLow = 0;
    double m_yHigh = 1;
    double m_yStep = 1;
    // The age that picks the lying or the standing table of weight-for-length/height.
    double m_tableAge = 0;
    std::vector<Samples> m_curves;
    platform::Rect m_plot;
    int m_th = 0;
    // The width of a thin line: one pixel on the screen, as thick on paper.
    int m_pen = 1;
};

bool Chart::CrossesFive() const
{
    if (!AgeChart(m_measure))
        return false;
    const auto first = growth::SourceAt(m_measure, m_x.low);
    const auto last = growth::SourceAt(m_measure, m_x.high);
    return first && last && *first != *last;
}

std::optional<double> Chart::CurveValue(double x, double z) const
{
    const double age = AgeChart(m_measure) ? x : m_tableAge;
    const double height = AgeChart(m_measure) ? 0 : x * m_units.xFactor;
    const auto lms = growth::StandardAt(m_measure, *m_analysis.sex, age, height);
    if (!lms)
        return std::nullopt;
    return growth::ValueAtZ(*lms, z) / m_units.yFactor;
}

void Chart::ChooseAxes()
{
    if (AgeChart(m_measure)) {
        double first = 0;
        double last = 2 * 365.25;
        if (!m_points.empty()) {
            first = m_points.front().x;
            last = m_points.back().x;
        }
        m_x = AgeAxis(first, last, growth::LastDay(m_measure));
    } else {
        // The curves are those of the latest measurement's table, lying or
        // standing; the axis takes in every point, each placed by its own.
        m_tableAge = m_points.empty() ? 0 : *m_points.back().record->age;
        const growth::Range range = growth::HeightRange(m_tableAge);
        double first = range.low;
        double last = range.high;
        bool lying = m_tableAge < growth::kFirstStandingDay;
        bool standing = !lying;
        if (!m_points.empty()) {
            first = last = m_points.front().x;
            for (const Plotted& point : m_points) {
                first = std::min(first, point.x);
                last = std::max(last, point.x);
                (*point.record->age < growth::kFirstStandingDay ? lying : standing) = true;
            }
        }
        const char* name = lying && standing ? "Length/height" : lying ? "Length" : "Height";
        m_x = LengthAxis(first / m_units.xFactor, last / m_units.xFactor, m_units, name);
    }

    // The curves sampled about every three pixels of the widest chart.
    constexpr int samples = 160;
    double low = 1e9;
    double high = -1e9;
    for (const growth::Curve& curve : growth::kCurves) {
        Samples line;
        for (int i = 0; i <= samples; ++i) {
            const double x = m_x.low + (m_x.high - m_x.low) * i / samples;
            const auto y = CurveValue(x, curve.z);
            line.push_back(y ? std::optional(std::pair(x, *y)) : std::nullopt);
            if (y) {
                low = std::min(low, *y);
                high = std::max(high, *y);
            }
        }
        m_curves.push_back(std::move(line));
    }
    for (const Plotted& point : m_points) {
        low = std::min(low, point.y / m_units.yFactor);
        high = std::max(high, point.y / m_units.yFactor);
    }
    if (high < low) {
        low = 0;
        high = 1;
    }
    m_yStep = NiceStep(std::max(high - low, 1.0), 8);
    m_yLow = std::floor(low / m_yStep) * m_yStep;
    m_yHigh = std::ceil(high / m_yStep) * m_yStep;
    if (m_yHigh <= m_yLow)
        m_yHigh = m_yLow + m_yStep;
}

// Under the lowest label of the y axis, which stands half a line below
// the plot's bottom.
int Chart::XLabelsTop() const { return m_plot.bottom + m_th / 2 + 1; }

int Chart::X(double x) const
{
    return m_plot.left +
           static_cast<int>(std::lround((x - m_x.low) / (m_x.high - m_x.low) * (m_plot.right - m_plot.left)));
}

int Chart::Y(double y) const
{
    return m_plot.bottom -
           static_cast<int>(std::lround((y - m_yLow) / (m_yHigh - m_yLow) * (m_plot.bottom - m_plot.top)));
}

void Chart::Line(int x, int y, int x2, int y2) const
{
    m_dc.MoveTo(x, y);
    m_dc.LineTo(x2, y2);
}

void Chart::Text(int x, int y, std::string_view text) const { m_dc.TextOut(x, y, text); }

// The heading and the sources: one line naming the publication, or two
// when the ages cross from the 2006 standards into the 2007 reference.
void Chart::Heading()
{
    const std::string sex = *m_analysis.sex == growth::Sex::Boy ? "boys" : "girls";
    Text(m_area.left, m_area.top,
         ChartName(m_measure, m_analysis) + " (" + m_units.yName + "), " + sex);
    const auto first = growth::SourceAt(m_measure, AgeChart(m_measure) ? m_x.low : m_tableAge);
    const auto last = growth::SourceAt(m_measure, AgeChart(m_measure) ? m_x.high : m_tableAge);
    int y = m_area.top + m_th;
    if (CrossesFive()) {
        Text(m_area.left, y, std::string(growth::SourceName(*first)) + ": birth to 60 months");
        Text(m_area.left, y + m_th, std::string(growth::SourceName(*last)) + ": from 60 months");
    } else if (!AgeChart(m_measure) && first) {
        Text(m_area.left, y,
             std::string(growth::SourceName(*first)) +
                 (m_tableAge < growth::kFirstStandingDay ? ": curves for length" : ": curves for height"));
    } else if (first || last) {
        Text(m_area.left, y, growth::SourceName(first ? *first : *last));
    }
}

void Chart::GridAndAxes()
{
    m_dc.SelectPen({Grid, m_pen});
    for (double y = m_yLow; y <= m_yHigh + m_yStep / 2; y += m_yStep)
        Line(m_plot.left, Y(y), m_plot.right, Y(y));
    std::vector<double> ticks;
    for (double x = m_x.low; x <= m_x.high + m_x.step / 1000; x += m_x.step)
        ticks.push_back(std::min(x, m_x.high));
    for (const double x : ticks)
        Line(X(x), m_plot.top, X(x), m_plot.bottom);

    m_dc.SelectPen({Frame, m_pen});
    m_dc.SelectBrush({platform::RGB(255, 255, 255), true});
    m_dc.Rectangle(m_plot.left, m_plot.top, m_plot.right + 1, m_plot.bottom + 1);

    for (double y = m_yLow; y <= m_yHigh + m_yStep / 2; y += m_yStep) {
        const std::string label = Number(y);
        const int width = m_dc.GetTextExtent(label).cx;
        Text(m_plot.left - width - m_th / 4, Y(y) - m_th / 2, label);
    }

    // Every tick is labelled when the labels fit side by side, else every
    // second or more.
    int widest = 0;
    for (const double x : ticks)
        widest = std::max(widest, m_dc.GetTextExtent(m_x.label(x)).cx);
    const int room = ticks.size() > 1 ? X(ticks[1]) - X(ticks[0]) : m_plot.right - m_plot.left;
    const std::size_t every = std::max<std::size_t>(1, (widest + m_th) / std::max(room, 1) + 1);
    int lastRight = m_plot.left - m_th;
    for (std::size_t i = 0; i < ticks.size(); i += every) {
        const std::string label = m_x.label(ticks[i]);
        const int width = m_dc.GetTextExtent(label).cx;
        const int left = std::min(X(ticks[i]) - width / 2, m_area.right - width);
        if (left <= lastRight)
            continue;
        Text(left, XLabelsTop(), label);
        lastRight = left + width;
    }
    const int titleWidth = m_dc.GetTextExtent(m_x.title).cx;
    Text((m_plot.left + m_plot.right - titleWidth) / 2, XLabelsTop() + m_th, m_x.title);
}

// Each curve drawn where the standards have it, labelled at its right end;
// labels too close to the one above move down to stay readable.
void Chart::Curves()
{
    int lastLabelY = m_area.top - m_th;
    for (std::size_t c = std::size(growth::kCurves); c-- > 0;) {
        const growth::Curve& curve = growth::kCurves[c];
        m_dc.SelectPen({CurveColour(curve.percentile), curve.percentile == 50 ? 2 * m_pen : m_pen});
        bool drawing = false;
        bool drawn = false;
        int endX = 0;
        int endY = 0;
        for (const auto& sample : m_curves[c]) {
            if (!sample) {
                drawing = false;
                continue;
            }
            endX = X(sample->first);
            endY = Y(sample->second);
            if (drawing)
                m_dc.LineTo(endX, endY);
            else
                m_dc.MoveTo(endX, endY);
            drawing = drawn = true;
        }
        if (!drawn)
            continue;
        const int y = std::max(endY - m_th / 2, lastLabelY + m_th);
        m_dc.SetTextColor(CurveColour(curve.percentile));
        Text(endX + 3, y, Ordinal(curve.percentile));
        lastLabelY = y;
    }
    m_dc.SetTextColor(Frame);
}

// Where the ages cross 60 months, a line tells the two publications apart.
void Chart::SourceBoundary()
{
    if (!CrossesFive())
        return;
    const int x = X(growth::kLastStandardsDay);
    m_dc.SelectPen({SourceLine, m_pen});
    const int dash = std::max(3, m_th / 4);
    for (int y = m_plot.top; y < m_plot.bottom; y += 2 * dash)
        Line(x, y, x, std::min(y + dash, m_plot.bottom));
    m_dc.SetTextColor(SourceLine);
    const int width = m_dc.GetTextExtent("2006").cx;
    Text(x - width - 2, m_plot.top + 1, "2006");
    Text(x + 3, m_plot.top + 1, "2007");
    m_dc.SetTextColor(Frame);
}

// The child's points joined in date order; a flagged one in red, drawn
// larger, so that it is seen and checked.
void Chart::Points()
{
    m_dc.SelectPen({PointColour, 2 * m_pen});
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        const int x = X(m_points[i].x / (AgeChart(m_measure) ? 1 : m_units.xFactor));
        const int y = Y(m_points[i].y / m_units.yFactor);
        if (i == 0)
            m_dc.MoveTo(x, y);
        else
            m_dc.LineTo(x, y);
    }
    const int r = std::max(2, m_th / 5);
    for (const Plotted& point : m_points) {
        const int x = X(point.x / (AgeChart(m_measure) ? 1 : m_units.xFactor));
        const int y = Y(point.y / m_units.yFactor);
        const platform::COLORREF colour = point.point->flagged ? FlagColour : PointColour;
        const int size = point.point->flagged ? 2 * r : r;
        m_dc.SelectPen({colour, m_pen});
        m_dc.SelectBrush({colour});
        m_dc.Rectangle(x - size, y - size, x + size + 1, y + size + 1);
    }
    m_dc.SelectPen({});
    m_dc.SelectBrush({});
}

void Chart::Draw()
{
    m_th = m_dc.GetTextExtent("0").cy;
    m_pen = std::max(1, m_th / 16);
    const platform::COLORREF oldColour = m_dc.SetTextColor(Frame);
    const int oldMode = m_dc.SetBkMode(platform::TRANSPARENT);
    if (!m_analysis.sex) {
        platform::Rect box = m_area;
        m_dc.DrawText(NoSexText, box, platform::DT_WORDBREAK);
    } else {
        ChooseAxes();
        int yLabelWidth = 0;
        for (double y = m_yLow; y <= m_yHigh + m_yStep / 2; y += m_yStep)
            yLabelWidth = std::max(yLabelWidth, m_dc.GetTextExtent(Number(y)).cx);
        const int curveLabelWidth = m_dc.GetTextExtent("97th").cx;
        m_plot = {m_area.left + yLabelWidth + m_th / 2, m_area.top + 3 * m_th + m_th / 2,
                  m_area.right - curveLabelWidth - m_th / 2, m_area.bottom - 2 * m_th - m_th / 2 - 1};
        Heading();
        GridAndAxes();
        Curves();
        SourceBoundary();
        Points();
    }
    m_dc.SetBkMode(oldMode);
    m_dc.SetTextColor(oldColour);
}

std::string_view FieldOf(const growth::RecordResult& record, std::string_view (*field)(const GrowthRecord&))
{
    return record.index < static_cast<std::size_t>(NumGrowth) ? field(*GrowthRecords[record.index])
                                                               : std::string_view{};
}

std::string_view HeightText(const GrowthRecord& r) { return FieldText(r.Height); }
std::string_view WeightText(const GrowthRecord& r) { return FieldText(r.Weight); }
std::string_view AgeText(const GrowthRecord& r) { return FieldText(r.Age); }

// The record as a person finds it in the table: its date, or its age
// when it has no date.
std::string RecordName(const growth::RecordResult& record)
{
    if (!record.date.empty())
        return record.date;
    const std::string_view age = FieldOf(record, AgeText);
    return age.empty() ? "Record " + std::to_string(record.index + 1) : std::string(age);
}

std::string ValueText(const growth::RecordResult& record, const growth::Point& point)
{
    switch (point.measure) {
    case Measure::WeightForAge:
        return std::string(FieldOf(record, WeightText));
    case Measure::HeightForAge:
        return std::string(FieldOf(record, HeightText));
    case Measure::BmiForAge: {
        char text[32];
        std::snprintf(text, sizeof text, "BMI %.1f", *point.value);
        return text;
    }
    case Measure::WeightForHeight:
        return std::string(FieldOf(record, WeightText)) + " at " + std::string(FieldOf(record, HeightText));
    }
    return {};
}

}  // namespace

growth::Analysis AnalyseGrowth()
{
    std::vector<growth::RecordText> records;
    for (int i = 0; i < NumGrowth; ++i) {
        const GrowthRecord& r = *GrowthRecords[i];
        records.push_back({std::string(FieldText(r.Date)), std::string(FieldText(r.Age)),
                           std::string(FieldText(r.Height)), std::string(FieldText(r.Weight))});
    }
    const std::string_view birth = KidInfo ? FieldText(KidInfo->BirthDate) : std::string_view{};
    const std::string_view gender = KidInfo ? FieldText(KidInfo->Gender) : std::string_view{};
    return growth::Analyse(birth, gender, records, ThisYear());
}

std::vector<Measure> ChartMeasures(const growth::Analysis& analysis)
{
    std::vector<Measure> measures{Measure::WeightForAge, Measure::HeightForAge, Measure::BmiForAge};
    const bool underFive = std::any_of(analysis.records.begin(), analysis.records.end(), [](const auto& r) {
        return r.age && *r.age <= growth::kLastStandardsDay;
    });
    if (underFive)
        measures.push_back(Measure::WeightForHeight);
    return measures;
}

std::string ChartName(Measure measure, const growth::Analysis& analysis)
{
    bool lying = false;
    bool standing = false;
    for (const growth::RecordResult& record : analysis.records) {
        if (!record.age || (measure == Measure::WeightForHeight && *record.age > growth::kLastStandardsDay))
            continue;
        (*record.age < growth::kFirstStandingDay ? lying : standing) = true;
    }
    const char* length = lying && standing ? "length/height" : lying ? "length" : "height";
    switch (measure) {
    case Measure::WeightForAge:
        return "Weight-for-age";
    case Measure::HeightForAge:
        return std::string(lying && standing ? "Length/height" : lying ? "Length" : "Height") + "-for-age";
    case Measure::BmiForAge:
        return "BMI-for-age";
    case Measure::WeightForHeight:
        return std::string("Weight-for-") + length;
    }
    return {};
}

void DrawGrowthChart(platform::Surface& dc, const platform::Rect& area, Measure measure,
                     const growth::Analysis& analysis)
{
    Chart(dc, area, measure, analysis).Draw();
}

std::string PercentileOrdinal(double percentile)
{
    const long whole = std::lround(percentile);
    if (whole < 1)
        return "<1st";
    if (whole > 99)
        return ">99th";
    return Ordinal(whole);
}

std::string PercentileText(double percentile) { return PercentileOrdinal(percentile) + " percentile"; }

std::vector<std::string> PointLines(Measure measure, const growth::Analysis& analysis)
{
    std::vector<std::string> lines;
    for (const Plotted& plotted : PlottedPoints(measure, analysis)) {
        std::string line = RecordName(*plotted.record) + ": " + ValueText(*plotted.record, *plotted.point) +
                           ", " + PercentileText(*plotted.point->percentile);
        if (plotted.point->flagged)
            line += " (flagged: likely an entry error)";
        lines.push_back(std::move(line));
    }
    if (std::string note = BeyondTheStandards(measure, analysis); !note.empty())
        lines.push_back(std::move(note));
    return lines;
}

std::string BeyondTheStandards(Measure measure, const growth::Analysis& analysis)
{
    if (measure != Measure::WeightForAge)
        return {};
    const bool later = std::any_of(analysis.records.begin(), analysis.records.end(), [](const auto& r) {
        return r.age && *r.age > growth::LastDay(Measure::WeightForAge);
    });
    return later ? "The WHO gives weight-for-age to 10 years; later weights are read on the BMI-for-age chart."
                 : std::string();
}

std::vector<std::string> NotPlottedLines(const growth::Analysis& analysis)
{
    std::vector<std::string> lines;
    for (const growth::RecordResult& record : analysis.records) {
        std::string reason = record.reason;
        if (reason.empty()) {
            for (const growth::Point& point : record.points)
                if (point.flagged) {
                    reason = std::string(growth::kFlaggedReason);
                    break;
                }
        }
        if (!reason.empty())
            lines.push_back(RecordName(record) + ": " + reason);
    }
    return lines;
}

}  // namespace medical
