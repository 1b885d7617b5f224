// Makes the two example record files, "ex16clr.kid" and "ex256clr.kid", and
// their photos (drawn here, as 16-colour and 256-colour bitmap files and one
// phone photo as a JPEG file) in the folder given on the command line. Each
// photo is named by its bare file name, which the program opens beside the
// record file.
#include "platform/MessageBox.h"
#include "platform/Photo.h"
#include "platform/Types.h"
#include "store/RecordFile.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Sums and products may leave the range for a while: dithering in Draw pushes colours past both
// ends, and Level clamps when bytes are made.
struct Rgb {
    double r, g, b;  // 0 to 1
};

using Scene = std::function<Rgb(double x, double y)>;  // x, y in 0 to 1, y downward

// The size of the bitmap files and also the unit in which the scenes measure radii and line
// widths. Scenes use these units even when WriteJpegPhoto samples them at a higher resolution.
constexpr int kWidth = 240;
constexpr int kHeight = 300;

// A t of 0 gives a, 1 gives b. The clamp lets callers pass plain ratios that run past 1, such as a
// distance divided by 200, and get the end colour there.
Rgb Mix(Rgb a, Rgb b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A sparse, irregular scatter of pixels: sand grains, snowflakes.
bool Speckle(double x, double y, unsigned every)
{
    // Hashes the whole pixel position, so the scatter is the same on every run. Unsigned
    // arithmetic wraps by definition, which the large factor relies on. Roughly one pixel in
    // "every" is hit, and that value must not be 0. Pixel (0, 0) hashes to 97, and 97 % 23 is 5,
    // so it is no grain of sand.
    const auto px = static_cast<unsigned>(x * kWidth);
    const auto py = static_cast<unsigned>(y * kHeight);
    return ((px * 2654435761u) ^ (py * 40503u + 97u)) % every == 0;
}

Rgb Shade(Rgb c, double light) { return {c.r * light, c.g * light, c.b * light}; }

double Distance(double x, double y, double cx, double cy)
{
    // The photos are taller than wide: measure in pixels, not in fractions.
    const double dx = (x - cx) * kWidth;
    // A step of 0.1 counts as 24 pixels across but 30 down, which keeps circles round in the 240 x
    // 300 bitmaps.
    const double dy = (y - cy) * kHeight;
    return std::sqrt(dx * dx + dy * dy);
}

// --- the 16-colour photos: flat colours of the standard 16-colour set ---

const std::array<Rgb, 16> kVga = {{
    {0, 0, 0},       {0.5, 0, 0},     {0, 0.5, 0},     {0.5, 0.5, 0},
    {0, 0, 0.5},     {0.5, 0, 0.5},   {0, 0.5, 0.5},   {0.75, 0.75, 0.75},
    {0.5, 0.5, 0.5}, {1, 0, 0},       {0, 1, 0},       {1, 1, 0},
    {0, 0, 1},       {1, 0, 1},       {0, 1, 1},       {1, 1, 1},
}};

// The index must be 0 to 15, as nothing checks it. The scenes use mostly 0 black, 2 green, 3
// olive, 4 dark blue, 9 red, 11 yellow, 12 blue, 14 cyan and 15 white. The same table is the
// palette of the 4-bit files, so these colours survive Nearest unchanged.
Rgb Vga(int index) { return kVga[static_cast<std::size_t>(index)]; }

// Like the other scenes, it tests shapes from front to back and returns at the first hit: the sun
// has to come before the sky that would otherwise cover it.
Rgb BeachDay(double x, double y)
{
    if (Distance(x, y, 0.78, 0.16) < 26)
        return Vga(11);
    const double horizon = 0.48;
    if (y < horizon)
        return y < 0.22 ? Vga(12) : Vga(14);
    // The waterline swings between 0.62 and 0.70, so it stays below the horizon at 0.48.
    const double shore = 0.66 + 0.04 * std::sin(x * 9);
    // Cuts the water into bands of 1/60 of the height, 5 pixels, and whitens each fifth one: band
    // 30, from y 0.5 to about 0.517, is a wave crest.
    if (y < shore)
        return (static_cast<int>(y * 60) % 5 == 0) ? Vga(15) : Vga(4);
    const double ball = Distance(x, y, 0.35, 0.82);
    if (ball < 28) {
        // atan2 gives -pi to pi; adding 4 keeps the value positive, so truncation cannot merge two
        // wedges around zero. Each wedge is a third of a radian wide.
        const double angle = std::atan2(y - 0.82, x - 0.35);
        return static_cast<int>((angle + 4) * 3) % 2 ? Vga(9) : Vga(15);
    }
    return Speckle(x, y, 23) ? Vga(3) : Vga(11);
}

Rgb Snowman(double x, double y)
{
    // Centre x, centre y and radius in pixels, from the bottom ball up to the head.
    const double body[][3] = {{0.5, 0.78, 58}, {0.5, 0.52, 42}, {0.5, 0.31, 30}};
    // The hat is tested before the balls because its brim overlaps the top of the head, which
    // reaches up to 0.31 - 30/300 = 0.21.
    if (std::abs(x - 0.5) * kWidth < 34 && y > 0.12 && y < 0.2)
        return Vga(0);  // hat
    if (std::abs(x - 0.5) * kWidth < 50 && y >= 0.2 && y < 0.22)
        return Vga(0);
    for (const auto& ball : body) {
        if (Distance(x, y, ball[0], ball[1]) < ball[2]) {
            if (Distance(x, y, 0.46, 0.29) < 4 || Distance(x, y, 0.54, 0.29) < 4)
                return Vga(0);
            // The right end moves left as y grows, from x 0.6 at y 0.31 to 0.56 at y 0.33, which
            // makes the carrot taper.
            if (y > 0.31 && y < 0.335 && x > 0.5 && x < 0.6 - (y - 0.31) * 2)
                return Vga(9);  // nose
            // The remainder repeats every 0.07, and the limits on y leave two buttons, at 0.49 to
            // 0.515 and 0.56 to 0.585.
            if (std::abs(x - 0.5) * kWidth < 4 && std::fmod(y, 0.07) < 0.025 && y > 0.45 && y < 0.62)
                return Vga(0);  // buttons
            return Vga(15);
        }
    }
    if (y > 0.8 - 0.03 * std::sin(x * 7))
        return Vga(15);
    if (Speckle(x, y, 41))
        return Vga(15);  // falling snow
    return Vga(4);
}

Rgb Kite(double x, double y)
{
    // The kite: a diamond around (0.6, 0.3).
    const double dx = std::abs(x - 0.6) * kWidth / 45;
    // Offsets are scaled so that a sum below 1 is a diamond 45 pixels to each side and 70 up and
    // down. At (0.55, 0.25) the sum is about 0.27 + 0.21, which is inside; both comparisons below
    // are true there, so that quarter is red.
    const double dy = std::abs(y - 0.3) * kHeight / 70;
    if (dx + dy < 1)
        return ((x < 0.6) == (y < 0.3)) ? Vga(9) : Vga(11);
    // Its tail: a wavy line down to the left with bows.
    const double tailX = 0.6 - (y - 0.53) * 0.5 + 0.04 * std::sin(y * 30);
    // The tail starts at 0.53, about where the diamond's lower tip ends. The line is tested before
    // the bows and so runs across them.
    if (y > 0.53 && y < 0.85 && std::abs(x - tailX) * kWidth < 2)
        return Vga(0);
    if (y > 0.55 && y < 0.85 && std::fmod(y - 0.55, 0.08) < 0.02 && std::abs(x - tailX) * kWidth < 7)
        return Vga(13);
    if (y > 0.82 + 0.03 * std::sin(x * 5))
        return Vga(2);
    if (Distance(x, y, 0.2, 0.2) < 18 || Distance(x, y, 0.28, 0.19) < 22 || Distance(x, y, 0.36, 0.21) < 16)
        return Vga(15);
    return Vga(14);
}

// --- the 256-colour photos: smooth light and shade ---

Rgb Sunset(double x, double y)
{
    const double horizon = 0.55;
    const Rgb top{0.10, 0.12, 0.45};
    const Rgb glow{1.0, 0.55, 0.20};
    // Two sine waves of different length make an uneven ridge. A larger y is lower in the picture,
    // so y > hills means below the ridge.
    const double hills = horizon - 0.06 - 0.04 * std::sin(x * 7 + 1) - 0.03 * std::sin(x * 17);
    if (y < horizon) {
        // The sun comes before the hills and so stands in front of them. Its lower part is cut off
        // because this branch ends at the horizon.
        if (Distance(x, y, 0.5, horizon - 0.02) < 34)
            return Mix({1.0, 0.95, 0.6}, {1.0, 0.6, 0.2}, Distance(x, y, 0.5, horizon - 0.02) / 34);
        if (y > hills)
            return Mix({0.15, 0.10, 0.20}, {0.25, 0.15, 0.25}, (y - hills) / 0.1);
        // The exponent holds the dark blue longer: halfway to the horizon the mix is 0.5 to the
        // power 1.6, about 0.33, not 0.5.
        return Mix(top, glow, std::pow(y / horizon, 1.6));
    }
    // The lake mirrors the sky, darker, with ripples in the sun's path.
    const double depth = (y - horizon) / (1 - horizon);
    // Reflects y about the horizon, slightly compressed: the bottom edge maps to 0.55 - 0.45 * 0.9
    // = 0.145. The clamp to 0 below matters if these constants change, since pow gives no number
    // for a negative base with a fractional exponent.
    const double mirrored = horizon - (y - horizon) * 0.9;
    Rgb water = Shade(Mix(top, glow, std::pow(std::max(mirrored, 0.0) / horizon, 1.6)), 0.75 - 0.35 * depth);
    const double path = std::abs(x - 0.5) * kWidth;
    // The glitter narrows from 40 pixels on each side of the centre at the horizon to 15 at the
    // bottom edge.
    if (path < 40 - 25 * depth && std::sin(y * 180 + std::sin(x * 40)) > 0.3)
        water = Mix(water, {1.0, 0.85, 0.5}, 0.7);
    return water;
}

Rgb SphereShade(Rgb colour, double x, double y, double cx, double cy, double radius)
{
    // The added 0.35 moves the brightest point up and left of the centre by 0.35 of the radius.
    // Light falls with distance from that point, never below 0.35, and within half a radius white
    // is mixed in, up to 0.75 at the point itself.
    const double lx = (x - cx) * kWidth / radius + 0.35;
    const double ly = (y - cy) * kHeight / radius + 0.35;
    const double light = std::clamp(1.1 - std::sqrt(lx * lx + ly * ly) * 0.6, 0.35, 1.0);
    const Rgb lit = Shade(colour, light);
    return Mix(lit, {1, 1, 1}, std::max(0.0, 0.5 - std::sqrt(lx * lx + ly * ly)) * 1.5);
}

Rgb Balloons(double x, double y)
{
    struct Balloon {
        double cx, cy, radius;
        Rgb colour;
    };
    const Balloon balloons[] = {
        {0.30, 0.28, 46, {0.9, 0.15, 0.2}},
        {0.66, 0.22, 42, {0.2, 0.45, 0.95}},
        {0.52, 0.45, 40, {0.95, 0.8, 0.15}},
    };
    // The balloons are finished before the strings begin, so no string crosses a balloon. Where
    // two balloons overlap, the earlier entry is in front.
    for (const Balloon& b : balloons)
        if (Distance(x, y, b.cx, b.cy) < b.radius)
            return SphereShade(b.colour, x, y, b.cx, b.cy, b.radius);
    for (const Balloon& b : balloons) {
        const double top = b.cy + b.radius / kHeight;
        const double stringX = b.cx + 0.03 * std::sin((y - top) * 25);
        if (y > top && y < 0.95 && std::abs(x - stringX) * kWidth < 1.0)
            return {0.3, 0.3, 0.3};
    }
    return Mix({0.98, 0.95, 0.85}, {0.75, 0.85, 0.98}, Distance(x, y, 0.5, 0.4) / 200);
}

Rgb Meadow(double x, double y)
{
    // The ranges do not meet: this hill's edge lies between 0.52 and 0.64, the nearer one's
    // between 0.65 and 0.75. Testing hill2 first therefore leaves a strip of hill1 visible at each
    // x.
    const double hill1 = 0.58 + 0.06 * std::sin(x * 5 + 0.5);
    const double hill2 = 0.70 + 0.05 * std::sin(x * 4 + 2.5);
    // The tree: a shaded crown on a trunk.
    if (Distance(x, y, 0.68, 0.36) < 50)
        return SphereShade({0.15, 0.55, 0.15}, x, y, 0.68, 0.36, 50);
    if (std::abs(x - 0.68) * kWidth < 7 && y > 0.4 && y < hill1 + 0.02)
        return Mix({0.45, 0.28, 0.12}, {0.30, 0.18, 0.08}, (x - 0.66) * 20);
    if (y > hill2) {
        // Numbers the cells of a 31 x 23 grid, each holding at most one dot at its centre. Column
        // 15, row 21 gives 105 + 273 = 378: divisible by 3, so it has a flower, and even, so the
        // flower is yellow.
        const int flower = static_cast<int>(x * 31) * 7 + static_cast<int>(y * 23) * 13;
        if (Distance(x, y, (static_cast<int>(x * 31) + 0.5) / 31, (static_cast<int>(y * 23) + 0.5) / 23) < 3 &&
            flower % 3 == 0)
            return flower % 2 ? Rgb{0.95, 0.3, 0.5} : Rgb{1.0, 0.9, 0.3};
        return Mix({0.35, 0.7, 0.2}, {0.15, 0.45, 0.1}, (y - hill2) / 0.3);
    }
    if (y > hill1)
        return Mix({0.45, 0.75, 0.3}, {0.25, 0.55, 0.2}, (y - hill1) / 0.15);
    if (Distance(x, y, 0.2, 0.12) < 20)
        return {1.0, 0.95, 0.7};
    return Mix({0.35, 0.6, 0.95}, {0.8, 0.9, 1.0}, y / hill1);
}

// A phone photo of the pumpkin patch in autumn: pumpkins on straw under a
// pale sky.
Rgb PumpkinPatch(double x, double y)
{
    struct Pumpkin {
        double cx, cy, radius;
    };
    // The first entry that covers the point wins, so the pumpkin at 0.25 hides part of the smaller
    // one at 0.45.
    static const Pumpkin kPumpkins[] = {{0.25, 0.72, 38}, {0.62, 0.8, 46}, {0.86, 0.66, 28}, {0.45, 0.62, 24}};
    for (const Pumpkin& p : kPumpkins)
        if (Distance(x, y, p.cx, p.cy) < p.radius)
            return SphereShade({0.95, 0.5, 0.1}, x, y, p.cx, p.cy, p.radius);
    if (y > 0.55)
        return Mix({0.85, 0.72, 0.35}, {0.6, 0.45, 0.2}, (y - 0.55) / 0.45);
    return Mix({0.6, 0.75, 0.95}, {0.95, 0.9, 0.8}, y / 0.55);
}

// --- fingerprint cards and contact photos, drawn for either colour depth ---

// A card of ink prints: a dark header band, five finger boxes and a box of
// signature lines. Each print is a pattern of ridges in an oval, the loops
// of one hand leaning the other way from the other's.
Rgb PrintCard(double x, double y, Rgb paper, Rgb ink, Rgb rule, double lean)
{
    // The strip of paper colour inside the band stands for a heading.
    if (y < 0.09)
        return std::abs(x - 0.5) < 0.3 && std::abs(y - 0.045) < 0.008 ? paper : rule;
    const double columns[] = {0.04, 0.5, 0.96};
    const double rows[] = {0.13, 0.42, 0.71, 0.97};
    const double px = 1.0 / kWidth;
    const double py = 1.0 / kHeight;
    for (double c : columns)
        if (std::abs(x - c) < px && y > rows[0] && y < rows[3])
            return rule;
    for (double r : rows)
        if (std::abs(y - r) < py && x > columns[0] && x < columns[2])
            return rule;
    const int column = x < columns[1] ? 0 : 1;
    int row = 0;
    // Stopping at row 2 keeps rows[row + 1] within the array, even for points below the frame.
    // With two columns the boxes are numbered 0 to 5, and box 5, at the lower right, takes the
    // signature lines.
    while (row < 2 && y > rows[row + 1])
        ++row;
    const int finger = row * 2 + column;
    if (x < columns[0] || x > columns[2] || y < rows[0] || y > rows[3])
        return paper;
    if (finger == 5) {
        // Signature lines.
        const double line = std::fmod((y - rows[2]) * kHeight, 18.0);
        return y > rows[2] + 0.06 && line < 1.0 && x > 0.55 && x < 0.92 ? ink : paper;
    }
    const double cx = (columns[column] + columns[column + 1]) / 2;
    const double cy = (rows[row] + rows[row + 1]) / 2 + 0.01;
    const double u = (x - cx) * kWidth;
    const double v = (y - cy) * kHeight;
    // In pixels from the box's centre: an oval 34 wide and 38 high to each side, with 1 as its
    // edge.
    const double oval = (u / 34) * (u / 34) + (v / 38) * (v / 38);
    if (oval > 1)
        return paper;
    // Ridges run round a core; the loop opens toward one side.
    const double angle = std::atan2(v, u);
    const double r = std::sqrt(u * u + v * v * 1.3);
    // The phase grows with the distance from the core, bent by waves. The finger number shifts
    // those waves so that the five prints differ, and lean, 1 or -1, turns the tilt round for the
    // other hand.
    const double phase = r + 5 * lean * std::sin(angle + finger) + 0.25 * lean * u + 3 * std::sin(v * 0.15 + finger);
    // One ridge and its valley take 4.2 pixels. The threshold just below 0 makes the inked part a
    // little more than half.
    const bool ridge = std::sin(phase * 2 * 3.14159265 / 4.2) > -0.1;
    // The ink thins toward the edge and leaves small gaps.
    const bool gap = Speckle(x, y, 9) || oval > 0.85 + 0.1 * std::sin(angle * 7 + finger);
    return ridge && !gap ? ink : paper;
}

// The 16-colour cards pass only palette colours, because AddRecords has the cards drawn without
// dithering, which would break up the thin ridges.
Rgb RightHand16(double x, double y) { return PrintCard(x, y, Vga(15), Vga(0), Vga(4), 1); }
Rgb LeftHand16(double x, double y) { return PrintCard(x, y, Vga(15), Vga(0), Vga(4), -1); }
Rgb RightHand256(double x, double y) { return PrintCard(x, y, {1, 0.98, 0.9}, {0.15, 0.15, 0.3}, {0.2, 0.3, 0.6}, 1); }
Rgb LeftHand256(double x, double y) { return PrintCard(x, y, {1, 0.98, 0.9}, {0.15, 0.15, 0.3}, {0.2, 0.3, 0.6}, -1); }

// Light from the upper left on a rounded surface, without the shine of a
// balloon.
Rgb Rounded(Rgb colour, double x, double y, double cx, double cy, double radius)
{
    const double lx = (x - cx) * kWidth / radius + 0.3;
    const double ly = (y - cy) * kHeight / radius + 0.3;
    // Light falls with the square of the distance and never below 0.6, so faces and hair shade
    // more gently than in SphereShade.
    return Shade(colour, std::clamp(1.08 - 0.3 * (lx * lx + ly * ly), 0.6, 1.0));
}

// A head-and-shoulders photo of a person.
struct Look {
    Rgb backTop, backBottom;
    Rgb skin, hair, shirt;
    bool bun;      // hair put up on top
    bool glasses;
    bool coat;     // a white coat over the shirt
};

// Works in pixels from the centre of the face and tests front to back: face details, hair, skin,
// neck, shoulders, backdrop. Moving a test changes what covers what.
Rgb Person(const Look& look, double x, double y)
{
    const double headX = 0.5, headY = 0.4;
    const double u = (x - headX) * kWidth;
    const double v = (y - headY) * kHeight;
    // Eyes, glasses and mouth lie on the face.
    const double face = (u / 46) * (u / 46) + (v / 58) * (v / 58);
    if (face < 1) {
        for (double eye : {-17.0, 17.0}) {
            const double d = std::sqrt((u - eye) * (u - eye) + (v + 4) * (v + 4));
            if (d < 3.5)
                return {0.1, 0.1, 0.15};
            if (look.glasses && std::abs(d - 11) < 1.3)
                return {0.2, 0.2, 0.2};
        }
        if (look.glasses && std::abs(v + 4) < 1 && std::abs(u) < 6)
            return {0.2, 0.2, 0.2};
        // The mouth is part of a circle of radius 30 centred 10 above the middle of the face. The
        // limit on v keeps only its lower arc, whose lowest point is at v = 20.
        const double smile = std::sqrt(u * u + (v + 10) * (v + 10));
        if (std::abs(smile - 30) < 1.8 && v > 14 && std::abs(u) < 16)
            return {0.7, 0.2, 0.25};
    }
    // Hair behind and above the face.
    const double hairShape = (u / 52) * (u / 52) + ((v + 10) / 62) * ((v + 10) / 62);
    // The hairline curves down to the temples: it is at v = -34 in the middle and at -27.6 for u =
    // 40.
    const bool aboveHairline = v < -34 + 0.004 * u * u;
    if ((hairShape < 1 && (face >= 1 || aboveHairline)) ||
        (look.bun && Distance(x, y, headX, headY - 0.26) < 22))
        return Rounded(look.hair, x, y, headX, headY - 0.05, 60);
    if (face < 1)
        return Rounded(look.skin, x, y, headX, headY, 55);
    if (std::abs(u) < 21 && v > 0 && v < 95)
        return Shade(look.skin, 0.8);
    // The ellipse is centred below the picture at 1.04, so only its top, from y 0.70 down, is
    // seen.
    const double shoulders = ((x - 0.5) / 0.48) * ((x - 0.5) / 0.48) + ((y - 1.04) / 0.34) * ((y - 1.04) / 0.34);
    if (shoulders < 1) {
        if (look.coat) {
            // The shirt shows in a V between the coat's lapels.
            if (std::abs(u) < 45 - (y - 0.7) * kHeight * 0.35 && y > 0.68)
                return Shade(look.shirt, 0.9);
            // The V of the shirt is tested first and is wider than this at the top, so the two
            // tubes appear only where it has narrowed enough.
            if (std::abs(std::abs(u) - 30) < 2 && y > 0.8 && y < 0.95)
                return {0.25, 0.25, 0.3};  // stethoscope
            return Mix({0.98, 0.98, 0.98}, {0.8, 0.82, 0.85}, std::abs(u) / 110);
        }
        return Mix(look.shirt, Shade(look.shirt, 0.6), std::abs(u) / 110);
    }
    return Mix(look.backTop, look.backBottom, y);
}

const Look kGrandmother{{0.55, 0.7, 0.85}, {0.85, 0.9, 0.95}, {0.96, 0.8, 0.68}, {0.85, 0.85, 0.88},
                        {0.55, 0.2, 0.45}, true, true, false};
const Look kDoctor{{0.75, 0.88, 0.8}, {0.95, 0.97, 0.95}, {0.82, 0.6, 0.45}, {0.2, 0.12, 0.08},
                   {0.3, 0.45, 0.8}, false, false, true};

Rgb Grandmother(double x, double y) { return Person(kGrandmother, x, y); }
Rgb Doctor(double x, double y) { return Person(kDoctor, x, y); }

// --- bitmap files ---

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    // Low byte first, as bitmap files need on whatever machine this runs: 0x1234 is written as 34
    // 12. Higher bits are dropped.
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

std::uint8_t Level(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// A 4-bit or 8-bit bitmap file with its colour table; rows bottom-up.
std::vector<std::uint8_t> BitmapFile(int bitCount, const std::vector<Rgb>& palette,
                                     const std::vector<std::uint8_t>& indexes)
{
    // Bitmap rows are padded to a multiple of 4 bytes. At width 240 the result is 120 bytes for 4
    // bits and 240 for 8, already without padding; the rounding keeps other widths valid.
    const std::uint32_t rowBytes = ((kWidth * bitCount + 31) / 32) * 4;
    const std::uint32_t bitsSize = rowBytes * kHeight;
    // The pixels follow a 14-byte file header, a 40-byte info header and 4 bytes per colour: at
    // 118 for 16 colours, at 1078 for 256.
    const std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(palette.size());
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + bitsSize);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, kWidth);
    // A positive height declares the rows bottom-up, which is why the loop that writes them starts
    // at the last one.
    Put32(out, kHeight);
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bitCount));
    Put32(out, 0);
    Put32(out, bitsSize);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, static_cast<std::uint32_t>(palette.size()));
    Put32(out, 0);
    // The colour table stores blue first, then green, red and a zero byte.
    for (const Rgb& c : palette) {
        out.push_back(Level(c.b));
        out.push_back(Level(c.g));
        out.push_back(Level(c.r));
        out.push_back(0);
    }
    for (int row = kHeight - 1; row >= 0; --row) {
        std::vector<std::uint8_t> bits(rowBytes, 0);
        for (int col = 0; col < kWidth; ++col) {
            const std::uint8_t index = indexes[static_cast<std::size_t>(row * kWidth + col)];
            // With 4 bits, two pixels share a byte, the left one in the high half: indexes 9 and 4
            // make 0x94. The |= depends on the row starting as zeros and on indexes below 16.
            if (bitCount == 8)
                bits[static_cast<std::size_t>(col)] = index;
            else
                bits[static_cast<std::size_t>(col / 2)] |= (col % 2) ? index : static_cast<std::uint8_t>(index << 4);
        }
        out.insert(out.end(), bits.begin(), bits.end());
    }
    return out;
}

// Compares squared distances, which gives the same order as real ones. On a tie the earlier entry
// wins, and an empty palette yields 0.
std::size_t Nearest(const std::vector<Rgb>& palette, Rgb c)
{
    std::size_t best = 0;
    double bestDistance = 1e9;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const double d = std::pow(palette[i].r - c.r, 2) + std::pow(palette[i].g - c.g, 2) +
                         std::pow(palette[i].b - c.b, 2);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// 6 x 7 x 6 levels of red, green and blue, and four greys.
std::vector<Rgb> ColourCube()
{
    // 6 * 7 * 6 = 252 colours plus the four greys make exactly 256, the most that the one-byte
    // indexes in Draw can address.
    std::vector<Rgb> palette;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 7; ++g)
            for (int b = 0; b < 6; ++b)
                palette.push_back({r / 5.0, g / 6.0, b / 5.0});
    for (double grey : {0.1, 0.3, 0.6, 0.9})
        palette.push_back({grey, grey, grey});
    return palette;
}

// Smooth scenes are dithered: the 256-colour ones always, the 16-colour
// ones when asked, as photos scanned for a 16-colour display were.
std::vector<std::uint8_t> Draw(const Scene& scene, int bitCount, bool dither)
{
    // Thresholds for ordered dithering: each of 0 to 15 occurs once, spread so that neighbours
    // differ strongly.
    static const double kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const std::vector<Rgb> palette = bitCount == 4 ? std::vector<Rgb>(kVga.begin(), kVga.end()) : ColourCube();
    // About one step between the palette's levels.
    const double spread = bitCount == 4 ? 2.0 : 6.0;
    std::vector<std::uint8_t> indexes(static_cast<std::size_t>(kWidth * kHeight));
    for (int row = 0; row < kHeight; ++row) {
        for (int col = 0; col < kWidth; ++col) {
            // Samples the middle of the pixel, so x and y stay strictly between 0 and 1.
            Rgb c = scene((col + 0.5) / kWidth, (row + 0.5) / kHeight);
            if (dither) {
                // The offset runs from about -0.078 to 0.078 for 256 colours and from about -0.235
                // to 0.234 for 16. It averages nearly zero, so areas keep their brightness.
                const double d = (kBayer[row % 4][col % 4] / 16.0 - 0.47) / spread;
                c = {c.r + d, c.g + d, c.b + d};
            }
            indexes[static_cast<std::size_t>(row * kWidth + col)] = static_cast<std::uint8_t>(Nearest(palette, c));
        }
    }
    return BitmapFile(bitCount, palette, indexes);
}

// A JPEG photo as a phone takes it, upright, at 1200 x 1600 pixels.
bool WriteJpegPhoto(const std::string& name, const Scene& scene)
{
    constexpr int width = 1200, height = 1600;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const Rgb c = scene((col + 0.5) / width, (row + 0.5) / height);
            // Packs each pixel as 0x00RRGGBB.
            pixels[static_cast<std::size_t>(row) * width + col] =
                std::uint32_t{Level(c.r)} << 16 | std::uint32_t{Level(c.g)} << 8 | Level(c.b);
        }
    }
    if (platform::WriteJpeg(name, width, height, pixels.data()))
        return true;
    std::cerr << "cannot write " << name << '\n';
    return false;
}

// The extension picks the format. For a ".jpg" name the bit count and the dither flag are ignored,
// and the comparison is case-sensitive.
bool WritePhoto(const std::string& name, const Scene& scene, int bitCount, bool dither)
{
    if (name.ends_with(".jpg"))
        return WriteJpegPhoto(name, scene);
    const std::vector<std::uint8_t> bytes = Draw(scene, bitCount, dither);
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes the buffer, so an error that shows only on the final write
    // is reported too.
    out.close();
    if (!out) {
        std::cerr << "cannot write " << name << '\n';
        return false;
    }
    return true;
}

// --- the records ---

// A text as the narrative and note dialogs store it: each typed paragraph
// broken at blanks into lines of at most columns characters, every break
// the edit box made stored as CR CR LF after the blank that ends its line.
std::string SoftWrap(std::string_view text, std::size_t columns)
{
    std::string result;
    std::size_t start = 0;
    // The test is <= so that a text ending in CR LF gets one last, empty paragraph; the loop then
    // leaves through the break below and the ending stays as it was typed.
    while (start <= text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view paragraph = text.substr(start, end - start);
        std::size_t lineLength = 0;
        while (!paragraph.empty()) {
            // A word keeps the blank after it, so joining the pieces again loses none, and of two
            // blanks in a row the second counts as a word.
            std::size_t wordEnd = paragraph.find(' ');
            wordEnd = wordEnd == std::string_view::npos ? paragraph.size() : wordEnd + 1;
            const std::string_view word = paragraph.substr(0, wordEnd);
            // The blank at the end of a line may hang over the width. With 15 columns "The carrot
            // nose " has 16 characters and still fits, and "lasted " starts a new line. A word
            // longer than a line is not split, and no break is made before a line's first word.
            if (lineLength > 0 && lineLength + word.size() > columns + (word.back() == ' ')) {
                result += "\r\r\n";
                lineLength = 0;
            }
            result += word;
            lineLength += word.size();
            paragraph.remove_prefix(wordEnd);
        }
        if (end == text.size())
            break;
        result += "\r\n";
        start = end + 2;
    }
    return result;
}

// Columns that fit the edit boxes the texts were typed in. The narratives
// of portraits, cards and contacts share the window's narrative box.
constexpr std::size_t NarrativeColumns = 15;
// Used for the allergies and the identifying marks; the history text uses the wider value below.
constexpr std::size_t NoteColumns = 24;
constexpr std::size_t HistoryColumns = 50;

// Here the file name is complete, with depth and extension, unlike in PrintRecord and
// ContactRecord, where AddRecords adds them.
struct PhotoRecord {
    const char* file;
    Scene scene;
    const char* title;
    const char* date;
    const char* age;
    const char* height;
    const char* weight;
    const char* narrative;  // typed line breaks as CR LF
};

struct PrintRecord {
    std::string file;  // without its depth and extension
    Scene scene16;
    Scene scene256;
    const char* title;
    const char* date;
};

const PrintRecord kPrints[] = {
    {"rhand", RightHand16, RightHand256, "Right Hand", "09/14/2023"},
    {"lhand", LeftHand16, LeftHand256, "Left Hand", "09/14/2023"},
};

// What the personal record of a child and a contact's record both tell.
struct Description {
    // The records are filled by position and the fields share one type, so two swapped values
    // compile without complaint. The date of birth comes last.
    const char* name;
    const char* street;
    const char* city;
    const char* state;
    const char* zip;
    const char* phone;
    const char* age;
    const char* race;
    const char* gender;
    const char* height;
    const char* weight;
    const char* hair;
    const char* eyes;
    const char* born;
};

// A template, because the child's record and a contact's are separate types that merely have these
// field names in common.
template <typename Record>
void Describe(Record& r, const Description& d)
{
    SetField(r.Name, d.name);
    SetField(r.Street, d.street);
    SetField(r.City, d.city);
    SetField(r.St, d.state);
    SetField(r.Zip, d.zip);
    SetField(r.Phone, d.phone);
    SetField(r.Age, d.age);
    SetField(r.Race, d.race);
    SetField(r.Gender, d.gender);
    SetField(r.Height, d.height);
    SetField(r.Weight, d.weight);
    SetField(r.Hair, d.hair);
    SetField(r.Eyes, d.eyes);
    SetField(r.BirthDate, d.born);
}

struct ContactRecord {
    // A contact without a photo has an empty scene too, and calling that would throw, so
    // AddRecords must test this pointer before it draws.
    const char* photo;  // without its depth and extension; nullptr for none
    Scene scene;
    const char* relationship;
    const char* photoDate;
    Description person;
    const char* narrative;  // typed line breaks as CR LF
};

const ContactRecord kContacts[] = {
    {"grandma", Grandmother, "Grandmother", "12/25/2023",
     {"Margaret Parker", "112 Birch Road", "Dayton", "Ohio", "45402", "(937) 555-0161", "71 years",
      "Caucasian", "Female", "5 ft 4 in", "142 lb", "Grey", "Blue", "02/11/1952"},
     "Picks the children up from school on Tuesdays and Thursdays.\r\nHas a spare house key."},
    {"doctor", Doctor, "Pediatrician", "03/02/2024",
     {"Dr. Rosa Alvarez", "800 Clinic Drive", "Springfield", "Ohio", "45505", "(937) 555-0190",
      "46 years", "Hispanic", "Female", "5 ft 6 in", "135 lb", "Black", "Brown", "06/19/1977"},
     "Family doctor since birth.\r\nOffice hours 8 to 5, Monday to Friday."},
    {nullptr, nullptr, "Neighbor", "",
     {"Tom Becker", "29 Maple Street", "Springfield", "Ohio", "45501", "(937) 555-0127", "38 years",
      "Caucasian", "Male", "6 ft 0 in", "190 lb", "Red", "Green", "10/03/1985"},
     "Next door. Waters the plants when we travel.\r\nEmergency contact if we cannot be reached."},
};

struct Child {
    const char* recordFile;
    // 4 or 8. It selects the palette, the dithering of the portraits, the card scenes and the "16"
    // or "256" in the file names.
    int bitCount;
    Description kid;
    std::vector<PhotoRecord> photos;
    const char* printNarrative;  // of both cards
    const char* allergies;
    const char* marks;
    const char* history;
    // Date, age, height and weight: the brother's in inches and pounds, the
    // sister's in centimetres and kilograms.
    std::vector<std::array<const char*, 4>> growth;
};

// Fills the store's global lists for one child and saves them. Each record is made empty first and
// then reached through its Sel index, so the index must be read straight after the call that makes
// the record. On a failure it returns at once, and files already written stay behind.
bool AddRecords(const Child& child)
{
    EmptyStore();
    if (!MakeEmptyKidInfo())
        return false;
    Describe(*KidInfo, child.kid);

    for (const PhotoRecord& photo : child.photos) {
        // The 16-colour scenes are flat palette colours and need no dithering; the 256-colour ones
        // are smooth and do.
        if (!WritePhoto(photo.file, photo.scene, child.bitCount, child.bitCount == 8) || !MakeEmptyPortrait())
            return false;
        Portrait& p = *Portraits[SelPortrait];
        SetField(p.Title, photo.title);
        SetField(p.Date, photo.date);
        SetField(p.File, photo.file);
        SetField(p.Age, photo.age);
        SetField(p.Height, photo.height);
        SetField(p.Weight, photo.weight);
        SetField(p.Narrative, SoftWrap(photo.narrative, NarrativeColumns));
    }

    // Both children get these same rows and the tests below; only the growth rows come from the
    // Child.
    const char* immunizations[][5] = {
        {"DTaP", "Diphtheria/Tetanus", "06/02/2017", "Sore arm", "Dr. R. Alvarez"},
        {"IPV", "Polio", "06/02/2017", "None", "Dr. R. Alvarez"},
        {"MMR", "Measles/Mumps", "04/11/2018", "Mild fever", "Dr. R. Alvarez"},
        {"Hepatitis B", "Third dose", "10/15/2017", "None", "Dr. J. Okafor"},
        {"Varicella", "Chickenpox", "04/11/2018", "None", "Dr. J. Okafor"},
    };
    for (const auto& row : immunizations) {
        if (!MakeEmptyImmunize())
            return false;
        Immunization& r = *Immunizations[SelImmunize];
        SetField(r.Vaccine, row[0]);
        SetField(r.Type, row[1]);
        SetField(r.Applied, row[2]);
        SetField(r.Reaction, row[3]);
        SetField(r.Doctor, row[4]);
    }

    const char* tests[][4] = {
        {"Hearing screen", "09/20/2019", "Normal", "Dr. R. Alvarez"},
        {"Vision test", "09/20/2019", "20/20 both eyes", "Dr. M. Lindqvist"},
        {"Blood count", "02/03/2021", "Normal", "Dr. J. Okafor"},
    };
    for (const auto& row : tests) {
        if (!MakeEmptyMedical())
            return false;
        // For a test the Reaction field holds the result, such as "Normal".
        MedicalTest& r = *MedicalTests[SelMedical];
        SetField(r.Name, row[0]);
        SetField(r.Applied, row[1]);
        SetField(r.Reaction, row[2]);
        SetField(r.Doctor, row[3]);
    }

    // The measurements are stored as typed, units included; nothing here converts or parses them.
    for (const auto& row : child.growth) {
        if (!MakeEmptyGrowth())
            return false;
        GrowthRecord& r = *GrowthRecords[SelGrowth];
        SetField(r.Date, row[0]);
        SetField(r.Age, row[1]);
        SetField(r.Height, row[2]);
        SetField(r.Weight, row[3]);
    }

    // The cards and contact photos of each depth carry its number of
    // colours in their names, as the portraits do.
    const std::string depth = child.bitCount == 4 ? "16" : "256";
    for (const PrintRecord& card : kPrints) {
        const std::string file = card.file + depth + ".bmp";
        // Never dithered, in contrast to the contact photos, whose shaded faces are dithered at
        // both depths.
        if (!WritePhoto(file, child.bitCount == 4 ? card.scene16 : card.scene256, child.bitCount, false) ||
            !MakeEmptyPrint())
            return false;
        Print& r = *Prints[SelPrint];
        SetField(r.Title, card.title);
        SetField(r.Date, card.date);
        SetField(r.File, file);
        SetField(r.Narrative, SoftWrap(child.printNarrative, NarrativeColumns));
    }

    for (const ContactRecord& contact : kContacts) {
        if (!MakeEmptyContact())
            return false;
        Contact& r = *Contacts[SelContact];
        // The record exists already at this point, so a contact without a photo is still kept,
        // with nothing set in its File.
        if (contact.photo) {
            const std::string file = contact.photo + depth + ".bmp";
            if (!WritePhoto(file, contact.scene, child.bitCount, true))
                return false;
            SetField(r.File, file);
        }
        Describe(r, contact.person);
        SetField(r.Relationship, contact.relationship);
        SetField(r.Date, contact.photoDate);
        SetField(r.Narrative, SoftWrap(contact.narrative, NarrativeColumns));
    }

    // These three texts belong to the child as a whole, so they go straight into the store and not
    // into a list.
    SetField(AllergyTxt, SoftWrap(child.allergies, NoteColumns));
    SetField(MarkTxt, SoftWrap(child.marks, NoteColumns));
    SetField(HistTxt, SoftWrap(child.history, HistoryColumns));
    // WriteNurvel takes no arguments, so the file name and all records have to be in the store
    // before the call.
    SetField(FileName, child.recordFile);
    return WriteNurvel();
}

std::vector<Child> Children()
{
    // Portrait names carry the depth by hand here and should agree with the bit count beside the
    // record file. The ".jpg" entry is the exception: it is written in full colour.
    return {
        {"ex16clr.kid", 4,
         {"Sam Parker", "27 Maple Street", "Springfield", "Ohio", "45501", "(937) 555-0118", "7 years",
          "Caucasian", "Male", "4 ft 1 in", "52 lb", "Brown", "Green", "03/14/2017"},
         {{"beach16.bmp", BeachDay, "Day at the Beach", "07/04/2021", "4 years", "3 ft 5 in", "36 lb",
           "Our first trip to the lake shore.\r\nSam would not leave the water until the sun went down."},
          {"snow16.bmp", Snowman, "First Snowman", "01/09/2022", "4 years", "3 ft 6 in", "38 lb",
           "Built with Grandma after the big storm.\r\nThe carrot nose lasted one day."},
          {"kite16.bmp", Kite, "Kite Festival", "04/23/2023", "6 years", "3 ft 10 in", "45 lb",
           "Flew the red and yellow kite all by himself."}},
         "Inked at the county fair's child ID booth, both hands.",
         "Penicillin (rash). Mild hay fever in spring.", "Small birthmark on the left shoulder.",
         "Tubes in both ears at age 2.\r\nBroken wrist (left) at age 5, healed well.\r\n",
         {{"03/14/2017", "Birth", "20 in", "7 lb 6 oz"},
          {"03/20/2018", "1 year", "30 in", "22 lb"},
          {"03/18/2019", "2 years", "34 in", "27 lb"},
          {"03/16/2020", "3 years", "38 in", "31 lb"},
          {"03/15/2021", "4 years", "41 in", "36 lb"}}},
        {"ex256clr.kid", 8,
         {"Lily Parker", "27 Maple Street", "Springfield", "Ohio", "45501", "(937) 555-0118", "5 years",
          "Caucasian", "Female", "3 ft 7 in", "40 lb", "Blond", "Blue", "08/30/2019"},
         {{"sunset256.bmp", Sunset, "Sunset at the Lake", "08/12/2022", "2 years", "2 ft 11 in", "28 lb",
           "Lily's first summer at the cabin.\r\nShe counted every boat on the lake."},
          {"balloons256.bmp", Balloons, "Birthday Balloons", "08/30/2023", "4 years", "3 ft 4 in", "35 lb",
           "Fourth birthday party in the back yard.\r\nRed, blue and yellow balloons, one for each friend."},
          {"meadow256.bmp", Meadow, "Picnic in the Meadow", "05/28/2024", "4 years", "3 ft 6 in", "38 lb",
           "Picnic under the old oak on Memorial Day."},
          {"pumpkins.jpg", PumpkinPatch, "Pumpkin Patch", "10/12/2024", "5 years", "3 ft 7 in", "40 lb",
           "Taken with Mom's phone at the farm.\r\nLily picked the smallest pumpkin."}},
         "Inked at the county fair's child ID booth with her brother.", "None known.", "Freckles across the nose.", "Chickenpox at age 3, mild.\r\n",
         {{"08/30/2019", "Birth", "49 cm", "3.2 kg"},
          {"03/02/2020", "6 months", "65.5 cm", "7.4 kg"},
          {"09/01/2020", "1 year", "74 cm", "8.9 kg"},
          {"08/31/2021", "2 years", "86 cm", "11.8 kg"},
          {"08/30/2022", "3 years", "95 cm", "14.1 kg"},
          {"08/30/2023", "4 years", "102,5 cm", "16,3 kg"},
          {"08/30/2024", "5 years", "109 cm", "18.4 kg"}}},
    };
}

}  // namespace

// Exit codes: 2 for wrong usage, 1 when the folder cannot be entered or a child's files fail, 0 on
// success.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " FOLDER\n";
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    // Makes the bare file names land in the folder. This call overwrites the error of the one
    // before, which is enough: a folder that could not be created cannot be entered either. A
    // relative argument no longer leads to the folder after this.
    std::filesystem::current_path(argv[1], error);
    if (error) {
        std::cerr << argv[1] << ": " << error.message() << '\n';
        return 1;
    }
    // Set before the first use of the store, so that a message goes to the error output and is
    // answered with OK at once instead of waiting for a user.
    platform::SetMessageBoxHandler([](const platform::MessageBoxRequest& request) {
        std::cerr << request.caption << ": " << request.text << '\n';
        return platform::IDOK;
    });
    for (const Child& child : Children())
        if (!AddRecords(child))
            return 1;
    EmptyStore();
    return 0;
}
