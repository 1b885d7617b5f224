// Draws the program's icon, a blue tile with a grown-up and a child, as
// PNG files of the sizes given on the command line and as one SVG file, in
// the folder layout of the hicolor icon theme:
//   nurvel_make_icons FOLDER NAME SIZE...
// makes FOLDER/hicolor/SIZExSIZE/apps/NAME.png for each size and
// FOLDER/hicolor/scalable/apps/NAME.svg. Each size is laid out on its own
// pixel grid: the tile, the heads, shoulders and feet fall on whole pixels,
// so the small sizes stay sharp instead of being a large picture scaled down.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Layout turns the fixed design into pixel geometry for one size, and everything after it reads
// only the resulting Drawing. For a PNG, Render makes polygons from that geometry, Coverage
// measures how much of each pixel they fill, Paint blends them in order into premultiplied pixels,
// and EncodePng packs the result with zlib. Svg writes the same Drawing as shapes and shares
// BodyPath with the PNG side, so a change to the body's shape reaches both. No state is kept
// between sizes except the largest one seen, which main uses for the SVG.
struct Point {
    double x, y;
};

struct Rgb {
    double r, g, b;  // 0 to 1
};

// Splits 0xRRGGBB into fractions of 255: 0x1A66B8 gives 26/255, 102/255 and 184/255. Level
// multiplies by 255 and rounds, so a colour that is not blended comes out with the same bytes.
constexpr Rgb Hex(std::uint32_t rgb)
{
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

// The colours of the program's first, 16-colour icon, the tile shaded.
constexpr Rgb kTileTop = Hex(0x1A66B8);
constexpr Rgb kTileBottom = Hex(0x004A96);
constexpr Rgb kGrownUp = Hex(0xFFFFFF);
constexpr Rgb kChild = Hex(0xFFD040);

// The design on a 32-unit tile, y downward: each figure is a round head
// over a body with rounded shoulders that widens to the ground line.
struct Figure {
    double centreX;
    double headY, headRadius;  // the head's centre and size
    double shoulderHalf;       // half the body's width at the shoulders
    double footHalf;           // and on the ground
    double roundness;          // the shoulders' radius
    Rgb colour;
};

constexpr double kGround = 28;
constexpr double kCorner = 3.5;
constexpr double kNeck = 1.5;  // between head and shoulders
// A figure has no body top of its own: Layout hangs the body below the head after the head has
// been rounded to pixels.
constexpr Figure kFigures[] = {
    {11.0, 8.5, 4.5, 5.5, 6.5, 3.0, kGrownUp},
    {23.5, 14.5, 3.5, 3.8, 4.8, 2.0, kChild},
};

// One icon of one size, in pixels.
struct Head {
    Point centre;
    double radius;
};

struct Body {
    double top, bottom;
    double shoulderLeft, shoulderRight, footLeft, footRight;
    double roundness;
};

// All lengths are pixels with y downward. The figures are kept in painting order, a later one
// lying over an earlier one.
struct Drawing {
    int size = 0;
    double tileLeft = 0, tileTop = 0, tileRight = 0, tileBottom = 0, corner = 0;
    struct Part {
        Head head;
        Body body;
        Rgb colour;
    };
    std::vector<Part> figures;
};

// Half a width around a centre such that both edges fall on whole pixels.
double SnapHalf(double centre, double half) { return std::max(0.5, std::round(centre + half) - centre); }

Drawing Layout(int size)
{
    Drawing d;
    d.size = size;
    // One pixel for each full 32 pixels of size: 0 at size 16, 1 at 32 and 48, 2 at 64. The design
    // is then scaled into what is left, so at 48 a unit is 46 / 32 = 1.4375 pixels.
    const double margin = std::floor(size / 32.0);
    const double scale = (size - 2 * margin) / 32.0;
    const auto px = [&](double units) { return margin + units * scale; };
    d.tileLeft = d.tileTop = margin;
    d.tileRight = d.tileBottom = size - margin;
    // The lower limits here and below keep a corner, gap or head from rounding away to nothing at
    // small sizes.
    d.corner = std::max(1.0, std::round(kCorner * scale));
    const double ground = std::round(px(kGround));
    const double neck = std::max(1.0, std::round(kNeck * scale));
    for (const Figure& f : kFigures) {
        // The diameter is rounded, not the radius, so a head may be an odd number of pixels wide
        // with its centre in the middle of a pixel. At size 16 the grown-up's 4.5 becomes 5, left
        // is round(5.5 - 2.5) = 3, top is round(4.25 - 2.5) = 2, and the centre is 5.5, 4.5.
        const double diameter = std::max(2.0, std::round(2 * f.headRadius * scale));
        const double left = std::round(px(f.centreX) - diameter / 2);
        const double top = std::round(px(f.headY) - diameter / 2);
        const Point centre{left + diameter / 2, top + diameter / 2};
        // The body is measured from the rounded head centre, which keeps it symmetric under the
        // head. At size 16 the grown-up's right shoulder is round(5.5 + 2.75) = 8, so half the
        // width is 2.5 and the left shoulder falls on 3.
        const double shoulder = SnapHalf(centre.x, f.shoulderHalf * scale);
        const double foot = SnapHalf(centre.x, f.footHalf * scale);
        d.figures.push_back({{centre, diameter / 2},
                             {top + diameter + neck, ground, centre.x - shoulder, centre.x + shoulder,
                              centre.x - foot, centre.x + foot, std::max(1.0, f.roundness * scale)},
                             f.colour});
    }
    return d;
}

// A body's outline from the left foot round to the right foot: straight
// sides and top, each shoulder a cubic curve. Both the PNG and the SVG are
// drawn from these points.
struct Outline {
    // Each segment begins where the one before it ended, so only the first point is stored apart.
    // c1 and c2 are read only when curve is set.
    Point start;
    struct Segment {
        bool curve;
        Point c1, c2, to;
    };
    std::vector<Segment> segments;
};

// The point at the given distance from one point on the way to another. The two points must
// differ, because their distance is the divisor.
Point Toward(Point from, Point to, double distance)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    return {from.x + dx * distance / length, from.y + dy * distance / length};
}

Point Lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Each shoulder's corner is cut off at the same distance along the side and along the top, and a
// curve joins the two cuts. Its handles lie 0.55 of the way from each cut to the corner, so the
// curve leaves both straight edges without a kink, even though the sides lean outward. The ground
// line is not a segment: the SVG closes it with Z, and Coverage by joining the last point to the
// first.
Outline BodyPath(const Body& b)
{
    constexpr double kHandle = 0.55;  // a cubic's handles for a quarter circle
    const Point footLeft{b.footLeft, b.bottom}, footRight{b.footRight, b.bottom};
    const Point cornerLeft{b.shoulderLeft, b.top}, cornerRight{b.shoulderRight, b.top};
    const Point sideLeft = Toward(cornerLeft, footLeft, b.roundness);
    const Point topLeft = Toward(cornerLeft, cornerRight, b.roundness);
    const Point topRight = Toward(cornerRight, cornerLeft, b.roundness);
    const Point sideRight = Toward(cornerRight, footRight, b.roundness);
    return {footLeft,
            {{false, {}, {}, sideLeft},
             {true, Lerp(sideLeft, cornerLeft, kHandle), Lerp(topLeft, cornerLeft, kHandle), topLeft},
             {false, {}, {}, topRight},
             {true, Lerp(topRight, cornerRight, kHandle), Lerp(sideRight, cornerRight, kHandle), sideRight},
             {false, {}, {}, footRight}}};
}

using Polygon = std::vector<Point>;

// The curve starts at the polygon's last point, so the polygon must not be empty. That point is
// already there, which is why the steps begin at 1; the last step has t = 1 and lands on the end
// point.
void AddCubic(Polygon& polygon, Point c1, Point c2, Point to)
{
    constexpr int kSteps = 48;
    const Point from = polygon.back();
    for (int i = 1; i <= kSteps; ++i) {
        const double t = double(i) / kSteps;
        const double u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
        polygon.push_back({a * from.x + b * c1.x + c * c2.x + e * to.x, a * from.y + b * c1.y + c * c2.y + e * to.y});
    }
}

// Adds both ends of the arc. With y downward, growing angles run clockwise on the screen: -90
// degrees is the top, 0 the right, 90 the bottom.
void AddArc(Polygon& polygon, Point centre, double radius, double from, double to)
{
    constexpr int kSteps = 64;
    for (int i = 0; i <= kSteps; ++i) {
        const double angle = from + (to - from) * i / kSteps;
        polygon.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
}

// Only the four corner arcs are added, clockwise from the top right. The straight edges arise
// because neighbouring points of a polygon are joined, so the order of the arcs matters.
Polygon TileOutline(const Drawing& d)
{
    constexpr double q = std::numbers::pi / 2;
    const double r = d.corner;
    Polygon p;
    AddArc(p, {d.tileRight - r, d.tileTop + r}, r, -q, 0);
    AddArc(p, {d.tileRight - r, d.tileBottom - r}, r, 0, q);
    AddArc(p, {d.tileLeft + r, d.tileBottom - r}, r, q, 2 * q);
    AddArc(p, {d.tileLeft + r, d.tileTop + r}, r, 2 * q, 3 * q);
    return p;
}

Polygon HeadOutline(const Head& head)
{
    Polygon p;
    AddArc(p, head.centre, head.radius, 0, 2 * std::numbers::pi);
    return p;
}

Polygon BodyOutline(const Body& body)
{
    const Outline path = BodyPath(body);
    Polygon p{path.start};
    for (const Outline::Segment& segment : path.segments) {
        if (segment.curve)
            AddCubic(p, segment.c1, segment.c2, segment.to);
        else
            p.push_back(segment.to);
    }
    return p;
}

// Coverage of each pixel by a polygon (even-odd), exact along each of 16
// sample lines per pixel row.
std::vector<double> Coverage(const Polygon& polygon, int size)
{
    constexpr int kLines = 16;
    std::vector<double> cover(static_cast<std::size_t>(size) * size, 0.0);
    std::vector<double> crossings;
    for (int row = 0; row < size; ++row) {
        for (int line = 0; line < kLines; ++line) {
            // The sample lines lie in the middle of their strips, at 1/32, 3/32 and so on of the
            // row.
            const double y = row + (line + 0.5) / kLines;
            crossings.clear();
            for (std::size_t i = 0; i < polygon.size(); ++i) {
                const Point a = polygon[i];
                const Point b = polygon[(i + 1) % polygon.size()];
                // Counting a point on the line as above it makes a corner shared by two edges
                // count consistently, so crossings come in pairs. It also leaves out horizontal
                // edges, for which the division below would be by zero.
                if ((a.y <= y) != (b.y <= y))
                    crossings.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
            }
            std::sort(crossings.begin(), crossings.end());
            for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
                const double from = std::clamp(crossings[i], 0.0, double(size));
                const double to = std::clamp(crossings[i + 1], 0.0, double(size));
                // Adds the length of the span inside each pixel. A span from 2.25 to 4.5 gives
                // 0.75 to pixel 2, 1 to pixel 3 and 0.5 to pixel 4, each divided by the 16 lines.
                for (int x = static_cast<int>(from); x < size && x < to; ++x) {
                    const double inside = std::min(to, x + 1.0) - std::max(from, double(x));
                    cover[static_cast<std::size_t>(row) * size + x] += inside / kLines;
                }
            }
        }
    }
    return cover;
}

struct Pixel {
    double r = 0, g = 0, b = 0, a = 0;  // premultiplied
};

// Runs from the tile's top to its bottom edge, not the image's, as the SVG's gradient does. At
// size 32 the tile spans 1 to 31, so y = 16 gives the halfway colour.
Rgb TileColour(const Drawing& d, double y)
{
    const double t = std::clamp((y - d.tileTop) / (d.tileBottom - d.tileTop), 0.0, 1.0);
    return {kTileTop.r + (kTileBottom.r - kTileTop.r) * t, kTileTop.g + (kTileBottom.g - kTileTop.g) * t,
            kTileTop.b + (kTileBottom.b - kTileTop.b) * t};
}

// Lays a shape over the image; its colour may change from row to row.
template <typename ColourOfRow>
void Paint(std::vector<Pixel>& image, int size, const Polygon& shape, ColourOfRow colourOfRow)
{
    const std::vector<double> cover = Coverage(shape, size);
    for (int y = 0; y < size; ++y) {
        const Rgb c = colourOfRow(y + 0.5);
        for (int x = 0; x < size; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * size + x;
            // The sum of 16 lines may come out a little above 1 through rounding, which would make
            // 1 - a negative.
            const double a = std::min(1.0, cover[i]);
            Pixel& p = image[i];
            // The new shape counts by its coverage and the old pixel by the rest. A
            // quarter-covered pixel on the opaque tile takes 0.25 of the figure and 0.75 of the
            // tile, and its alpha stays 1.
            p = {c.r * a + p.r * (1 - a), c.g * a + p.g * (1 - a), c.b * a + p.b * (1 - a), a + p.a * (1 - a)};
        }
    }
}

std::vector<Pixel> Render(const Drawing& d)
{
    std::vector<Pixel> image(static_cast<std::size_t>(d.size) * d.size);
    // The tile has to come first, since each later shape is blended over what is already there.
    Paint(image, d.size, TileOutline(d), [&d](double y) { return TileColour(d, y); });
    for (const Drawing::Part& figure : d.figures) {
        const auto flat = [&figure](double) { return figure.colour; };
        Paint(image, d.size, HeadOutline(figure.head), flat);
        Paint(image, d.size, BodyOutline(figure.body), flat);
    }
    return image;
}

// PNG stores its numbers with the highest byte first: 13 becomes 0, 0, 0, 13. The braces build the
// string from four characters, so zero bytes are kept.
std::string Be32(std::uint32_t v)
{
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// The length counts the data alone, while the checksum covers the type as well.
void PutChunk(std::string& png, const std::string& type, const std::string& data)
{
    const std::string body = type + data;
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    png += Be32(static_cast<std::uint32_t>(data.size())) + body + Be32(static_cast<std::uint32_t>(crc));
}

std::uint8_t Level(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// An 8-bit RGBA PNG file of the image (straight alpha, as PNG wants it).
bool EncodePng(const std::vector<Pixel>& image, int size, std::string& png)
{
    std::string raw;
    for (int y = 0; y < size; ++y) {
        raw += '\0';  // no filter
        for (int x = 0; x < size; ++x) {
            const Pixel& p = image[static_cast<std::size_t>(y) * size + x];
            // Dividing by alpha undoes the premultiplying. A fully transparent pixel has zero
            // colour, and the 1 avoids dividing zero by zero.
            const double a = p.a > 0 ? p.a : 1;
            for (const double v : {p.r / a, p.g / a, p.b / a, p.a})
                raw += static_cast<char>(Level(v));
        }
    }
    // Goes in as the room available and comes back as the bytes used, hence the resize afterwards.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return false;
    packed.resize(packedSize);
    png = "\x89PNG\r\n\x1a\n";
    // Eight bits per channel and colour type 6, which is RGB with alpha. The length 5 must be
    // given because the text contains zero bytes.
    PutChunk(png, "IHDR", Be32(size) + Be32(size) + std::string("\x08\x06\x00\x00\x00", 5));
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return true;
}

std::string SvgColour(Rgb c)
{
    // Room for the number sign, six digits and the closing zero; Level returns at most 255, so two
    // digits per channel suffice.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", Level(c.r), Level(c.g), Level(c.b));
    return text;
}

std::string SvgPoint(Point p)
{
    std::ostringstream out;
    out << p.x << ',' << p.y;
    return out.str();
}

// The same drawing as the PNG of its size, as shapes that a renderer scales.
std::string Svg(const Drawing& d)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << d.size << "\" height=\"" << d.size
        << "\" viewBox=\"0 0 " << d.size << ' ' << d.size << "\">\n"
        << "  <defs>\n    <linearGradient id=\"tile\" x1=\"0\" y1=\"" << d.tileTop << "\" x2=\"0\" y2=\""
        << d.tileBottom << "\" gradientUnits=\"userSpaceOnUse\">\n"
        << "      <stop offset=\"0\" stop-color=\"" << SvgColour(kTileTop) << "\"/>\n"
        << "      <stop offset=\"1\" stop-color=\"" << SvgColour(kTileBottom) << "\"/>\n"
        << "    </linearGradient>\n  </defs>\n"
        << "  <rect x=\"" << d.tileLeft << "\" y=\"" << d.tileTop << "\" width=\"" << d.tileRight - d.tileLeft
        << "\" height=\"" << d.tileBottom - d.tileTop << "\" rx=\"" << d.corner << "\" fill=\"url(#tile)\"/>\n";
    for (const Drawing::Part& figure : d.figures) {
        const std::string fill = SvgColour(figure.colour);
        out << "  <circle cx=\"" << figure.head.centre.x << "\" cy=\"" << figure.head.centre.y << "\" r=\""
            << figure.head.radius << "\" fill=\"" << fill << "\"/>\n";
        const Outline path = BodyPath(figure.body);
        out << "  <path d=\"M" << SvgPoint(path.start);
        for (const Outline::Segment& segment : path.segments) {
            if (segment.curve)
                out << " C" << SvgPoint(segment.c1) << ' ' << SvgPoint(segment.c2) << ' ' << SvgPoint(segment.to);
            else
                out << " L" << SvgPoint(segment.to);
        }
        out << " Z\" fill=\"" << fill << "\"/>\n";
    }
    out << "</svg>\n";
    return out.str();
}

// Replaces an existing file and makes missing folders. Closing before the test flushes the stream,
// so a write that fails only then, as on a full disk, is reported too.
bool WriteFile(const std::filesystem::path& path, const std::string& content)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    if (error || !out) {
        std::cerr << path.string() << ": cannot be written\n";
        return false;
    }
    return true;
}

}  // namespace

// Returns 2 for wrong arguments, 1 when an icon cannot be made or written, and 0 otherwise. Sizes
// are handled one by one, so PNGs written before a refused size stay, and the SVG is written only
// after every size has succeeded.
int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: " << argv[0] << " FOLDER NAME SIZE...\n";
        return 2;
    }
    const std::filesystem::path theme = std::filesystem::path(argv[1]) / "hicolor";
    const std::string name = argv[2];
    int largest = 0;
    for (int i = 3; i < argc; ++i) {
        // Text that does not begin with a number gives 0 and is refused by the range test.
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::cerr << argv[i] << ": not an icon size from 16 to 1024\n";
            return 2;
        }
        std::string png;
        const std::string folder = std::to_string(size) + 'x' + std::to_string(size);
        if (!EncodePng(Render(Layout(size)), size, png) ||
            !WriteFile(theme / folder / "apps" / (name + ".png"), png))
            return 1;
        largest = std::max(largest, size);
    }
    // Rounding to whole pixels shifts the design least, in proportion, at the largest size, so the
    // SVG is taken from that layout.
    return WriteFile(theme / "scalable" / "apps" / (name + ".svg"), Svg(Layout(largest))) ? 0 : 1;
}
