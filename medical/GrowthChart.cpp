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
        units.yName = "kg/m\u00B2";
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

// An axis around a single point, or points close together, still spans a
// readable range, with the points in its middle.
void Widen(double& first, double& last, double least)
{
    if (last - first >= least)
        return;
    const double middle = (first + last) / 2;
    first = middle - least / 2;
    last = middle + least / 2;
}

// Months under 2 years, years and months to 5, years beyond: ticks on whole
// steps around the measured ages.
Axis AgeAxis(double first, double last, double lastDay)
{
    Widen(first, last, 6 * growth::kDaysPerMonth);
    if (first < 0) {
        last -= first;
        first = 0;
    }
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
    Widen(first, last, 10 / units.xFactor);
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

struct SampledCurve {
    int percentile = 0;
    Samples samples;
    // Only the curves that reach the right of the plot carry labels.
    bool labelled = true;
};

// What the chart shows, chosen before anything is drawn: its units, its
// points, its axes and the curves within them.
class Layout {
public:
    Layout(Measure measure, const growth::Analysis& analysis)
        : m_measure(measure), m_analysis(analysis), m_units(UnitsOf(measure, analysis)),
          m_points(PlottedPoints(measure, analysis))
    {
    }

    // Needs a readable sex.
    void ChooseAxes();
    std::string AxesText() const;

protected:
    // The value of the curve of z at x; tableAge picks the lying or the
    // standing table of weight-for-length/height.
    std::optional<double> CurveValue(double x, double z, double tableAge) const;
    // The five curves sampled from low to high.
    void Sample(double low, double high, double tableAge, bool labelled);

    Measure m_measure;
    const growth::Analysis& m_analysis;
    Units m_units;
    std::vector<Plotted> m_points;
    Axis m_x;
    double m_yLow = 0;
    double m_yHigh = 1;
    double m_yStep = 1;
    // Which tables of weight-for-length/height the points are read in.
    bool m_lying = false;
    bool m_standing = false;
    std::vector<SampledCurve> m_curves;
};

class Chart : public Layout {
public:
    Chart(platform::Surface& dc, const platform::Rect& area, Measure measure,
          const growth::Analysis& analysis)
        : Layout(measure, analysis), m_dc(dc), m_area(area)
    {
    }

    void Draw();

private:
    // Whether the ages run from the 2006 standards into the 2007 reference.
    bool CrossesFive() const;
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

std::optional<double> Layout::CurveValue(double x, double z, double tableAge) const
{
    const double age = AgeChart(m_measure) ? x : tableAge;
    const double height = AgeChart(m_measure) ? 0 : x * m_units.xFactor;
    const auto lms = growth::StandardAt(m_measure, *m_analysis.sex, age, height);
    if (!lms)
        return std::nullopt;
    return growth::ValueAtZ(*lms, z) / m_units.yFactor;
}

void Layout::Sample(double low, double high, double tableAge, bool labelled)
{
    // About every three pixels of the widest chart.
    constexpr int samples = 160;
    for (const growth::Curve& curve : growth::kCurves) {
        SampledCurve line{curve.percentile, {}, labelled};
        for (int i = 0; i <= samples; ++i) {
            const double x = low + (high - low) * i / samples;
            const auto y = CurveValue(x, curve.z, tableAge);
            line.samples.push_back(y ? std::optional(std::pair(x, *y)) : std::nullopt);
        }
        m_curves.push_back(std::move(line));
    }
}

void Layout::ChooseAxes()
{
    if (AgeChart(m_measure)) {
        double first = 0;
        double last = 2 * 365.25;
        if (!m_points.empty()) {
            first = m_points.front().x;
            last = m_points.back().x;
        }
        m_x = AgeAxis(first, last, growth::LastDay(m_measure));
        Sample(m_x.low, m_x.high, 0, true);
    } else {
        // Each point is read in the table of its age, lying or standing, and
        // is drawn among that table's curves: both tables where the points
        // are in both, each over the lengths of its own points.
        double first = 1e9, last = -1e9;
        double lyingLast = -1e9, standingFirst = 1e9;
        for (const Plotted& point : m_points) {
            const double x = point.x / m_units.xFactor;
            const bool lying = *point.record->age < growth::kFirstStandingDay;
            if (lying)
                lyingLast = std::max(lyingLast, x);
            else
                standingFirst = std::min(standingFirst, x);
            (lying ? m_lying : m_standing) = true;
            first = std::min(first, x);
            last = std::max(last, x);
        }
        if (m_points.empty()) {
            const growth::Range range = growth::HeightRange(0);
            first = range.low / m_units.xFactor;
            last = range.high / m_units.xFactor;
            m_lying = true;
        }
        const char* name = m_lying && m_standing ? "Length/height" : m_lying ? "Length" : "Height";
        m_x = LengthAxis(first, last, m_units, name);
        if (m_lying && m_standing) {
            Sample(m_x.low, std::min(lyingLast + m_x.step, m_x.high), 0, false);
            Sample(std::max(standingFirst - m_x.step, m_x.low), m_x.high, growth::kFirstStandingDay, true);
        } else {
            Sample(m_x.low, m_x.high, m_lying ? 0 : growth::kFirstStandingDay, true);
        }
    }

    // The axis follows the curves and the points that are not flagged: a
    // flagged value, likely an entry error, is drawn at the plot's edge
    // rather than pressing every other point and curve into a corner.
    double low = 1e9;
    double high = -1e9;
    for (const SampledCurve& curve : m_curves)
        for (const auto& sample : curve.samples)
            if (sample) {
                low = std::min(low, sample->second);
                high = std::max(high, sample->second);
            }
    for (const Plotted& point : m_points) {
        if (point.point->flagged)
            continue;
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

// "1 year 6 months", as a label "1y 6m" is said.
std::string SpokenYearsMonths(double days)
{
    const long months = std::lround(days / growth::kDaysPerMonth);
    const auto count = [](long n, const char* unit) {
        return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
    };
    if (months % 12 == 0)
        return count(months / 12, "year");
    if (months < 12)
        return count(months, "month");
    return count(months / 12, "year") + " " + count(months % 12, "month");
}

// The axes as the labels at their ends read, each with its unit.
std::string Layout::AxesText() const
{
    const std::string across = m_x.title.substr(0, m_x.title.find(" ("));
    std::string range;
    if (m_x.label == MonthsLabel)
        range = m_x.label(m_x.low) + " to " + m_x.label(m_x.high) + " months";
    else if (m_x.label == YearsLabel)
        range = m_x.label(m_x.low) + " to " + m_x.label(m_x.high) + " years";
    else if (m_x.label == YearsMonthsLabel)
        range = SpokenYearsMonths(m_x.low) + " to " + SpokenYearsMonths(m_x.high);
    else
        range = m_x.label(m_x.low) + " to " + m_x.label(m_x.high) + " " + m_units.xName;
    const std::string name = ChartName(m_measure, m_analysis);
    return "Across: " + across + ", " + range + ". Up: " + name.substr(0, name.find("-for-")) + ", " +
           Number(m_yLow) + " to " + Number(m_yHigh) + " " + m_units.yName + ".";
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
    const auto first = growth::SourceAt(m_measure, AgeChart(m_measure) ? m_x.low : 0);
    const auto last = growth::SourceAt(m_measure, AgeChart(m_measure) ? m_x.high : 0);
    int y = m_area.top + m_th;
    if (CrossesFive()) {
        Text(m_area.left, y, std::string(growth::SourceName(*first)) + ": birth to 60 months");
        Text(m_area.left, y + m_th, std::string(growth::SourceName(*last)) + ": from 60 months");
    } else if (!AgeChart(m_measure) && first) {
        // Both tables' curves take a line of their own to say so.
        if (m_lying && m_standing) {
            Text(m_area.left, y, growth::SourceName(*first));
            Text(m_area.left, y + m_th, "Curves for length and for height");
        } else {
            Text(m_area.left, y,
                 std::string(growth::SourceName(*first)) + (m_lying ? ": curves for length" : ": curves for height"));
        }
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

// Each curve drawn where the standards have it, labelled at its right end,
// inside the plot's height: a label moves off its curve only as far as it
// must to stay clear of its neighbours.
void Chart::Curves()
{
    struct Label {
        int x, y;
        int percentile;
    };
    std::vector<Label> labels;
    for (const SampledCurve& curve : m_curves) {
        m_dc.SelectPen({CurveColour(curve.percentile), curve.percentile == 50 ? 2 * m_pen : m_pen});
        bool drawing = false;
        bool drawn = false;
        int endX = 0;
        int endY = 0;
        for (const auto& sample : curve.samples) {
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
        if (drawn && curve.labelled)
            labels.push_back({endX + m_th / 4, endY - m_th / 2, curve.percentile});
    }
    // From the 97th at the top down to the 3rd: the lowest keeps its place
    // as far as the plot allows, those above move up to make room, then
    // down again where the top of the plot stops them.
    std::sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) { return a.percentile > b.percentile; });
    const int top = m_plot.top;
    const int bottom = m_plot.bottom - m_th;
    for (std::size_t i = labels.size(); i-- > 0;) {
        labels[i].y = std::clamp(labels[i].y, top, std::max(top, bottom));
        if (i + 1 < labels.size())
            labels[i].y = std::min(labels[i].y, labels[i + 1].y - m_th);
    }
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i].y = std::max(labels[i].y, i == 0 ? top : labels[i - 1].y + m_th);
    for (const Label& label : labels) {
        m_dc.SetTextColor(CurveColour(label.percentile));
        Text(label.x, label.y, Ordinal(label.percentile));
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
    Text(x - width - m_th / 3, m_plot.top + m_pen, "2006");
    Text(x + m_th / 3, m_plot.top + m_pen, "2007");
    m_dc.SetTextColor(Frame);
}

// The child's points joined in date order; a flagged one in red, drawn
// larger and left out of the line, so that it is seen and checked. One
// beyond the axis stands at the plot's edge with its value beside it.
void Chart::Points()
{
    m_dc.SelectPen({PointColour, 2 * m_pen});
    bool started = false;
    for (const Plotted& point : m_points) {
        if (point.point->flagged)
            continue;
        const int x = X(point.x / (AgeChart(m_measure) ? 1 : m_units.xFactor));
        const int y = Y(point.y / m_units.yFactor);
        if (started)
            m_dc.LineTo(x, y);
        else
            m_dc.MoveTo(x, y);
        started = true;
    }
    const int r = std::max(2, m_th / 5);
    for (const Plotted& point : m_points) {
        const int x = X(point.x / (AgeChart(m_measure) ? 1 : m_units.xFactor));
        const double value = point.point->value.value_or(0) / m_units.yFactor;
        const int size = point.point->flagged ? 2 * r : r;
        const int y = std::clamp(Y(value), m_plot.top + size, m_plot.bottom - size);
        const platform::COLORREF colour = point.point->flagged ? FlagColour : PointColour;
        m_dc.SelectPen({colour, m_pen});
        m_dc.SelectBrush({colour});
        m_dc.Rectangle(x - size, y - size, x + size + 1, y + size + 1);
        if (value > m_yHigh || value < m_yLow) {
            const std::string text = Number(std::round(value * 10) / 10) + " " + m_units.yName;
            const int width = m_dc.GetTextExtent(text).cx;
            const int left = x + size + m_th / 4 + width <= m_plot.right ? x + size + m_th / 4 : x - size - m_th / 4 - width;
            m_dc.SetTextColor(FlagColour);
            Text(left, value > m_yHigh ? m_plot.top + m_pen : m_plot.bottom - m_th - m_pen, text);
            m_dc.SetTextColor(Frame);
        }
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
    std::vector<Measure> measures;
    for (const Measure measure : growth::kMeasures)
        if (!PlottedPoints(measure, analysis).empty())
            measures.push_back(measure);
    if (measures.empty())
        measures.push_back(Measure::WeightForAge);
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

std::string AxesText(Measure measure, const growth::Analysis& analysis)
{
    Layout layout(measure, analysis);
    layout.ChooseAxes();
    return layout.AxesText();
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
    for (const growth::RecordResult& record : analysis.records)
        if (!record.reason.empty())
            lines.push_back(RecordName(record) + ": " + record.reason);
    return lines;
}

std::vector<std::string> NotDrawnLines(Measure measure, const growth::Analysis& analysis)
{
    std::vector<std::string> lines;
    for (const growth::RecordResult& record : analysis.records)
        for (const growth::Point& point : record.points)
            if (point.measure == measure && !point.flagged && !point.reason.empty())
                lines.push_back(RecordName(record) + ": " + point.reason);
    return lines;
}

}  // namespace medical
