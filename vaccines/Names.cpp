// The names that families and clinics write for a vaccine, read to a CVX code.
#include "vaccines/Tables.h"
#include "vaccines/Vaccines.h"

#include <cctype>
#include <unordered_map>

namespace vaccines {

namespace {

// One entry of the tables below. The text keeps its usual spelling because Names passes it through
// Key when it loads the map, and several names may share one code.
struct Name {
    std::string_view text;
    int cvx;
};

// US trade names of the childhood vaccines, with those the CDC's test cases
// use, as their makers write them.
constexpr Name kTradeNames[] = {
    {"Pediarix", 110},      {"Pentacel", 120},       {"Vaxelis", 146},          {"Kinrix", 130},
    {"Quadracel", 130},     {"Infanrix", 20},        {"Daptacel", 106},         {"Tripedia", 20},
    {"TriHIBit", 50},       {"IPOL", 10},            {"ActHIB", 48},            {"PedvaxHIB", 49},
    {"Hiberix", 48},        {"Comvax", 51},          {"Engerix-B", 8},          {"Engerix B-Peds", 8},
    {"Recombivax HB", 8},   {"Recombivax-Peds", 8},  {"Recombivax-Adult", 43},  {"Heplisav-B", 189},
    {"Havrix", 83},         {"Havrix-Adult", 52},    {"Vaqta", 83},             {"M-M-R II", 3},
    {"Priorix", 3},         {"ProQuad", 94},         {"Attenuvax", 5},          {"Meruvax II", 6},
    {"Varivax", 21},        {"Prevnar", 100},        {"Prevnar 7", 100},        {"Prevnar 13", 133},
    {"Prevnar 20", 216},    {"Vaxneuvance", 215},    {"RotaTeq", 116},          {"Rotarix", 119},
    {"Gardasil", 62},       {"Gardasil 9", 165},     {"Cervarix", 118},         {"Menveo", 136},
    {"MenQuadfi", 203},     {"Menactra", 114},       {"Bexsero", 163},          {"Trumenba", 162},
    {"Penbraya", 316},      {"Penmenvy", 328},       {"Boostrix", 115},         {"Adacel", 115},
    {"Tenivac", 113},       {"DT(generic)", 28},     {"FluMist Quadrivalent", 149},
};

// The words families write: a generic name is the CDC's unspecified
// formulation of its vaccine, or the vaccine itself where it has only one.
constexpr Name kFamilyWords[] = {
    {"DTaP", 107},        {"DTP", 1},           {"DT", 28},            {"Tdap", 115},       {"Td", 139},
    {"IPV", 10},          {"OPV", 2},           {"polio", 89},         {"MMR", 3},          {"MMRV", 94},
    {"measles", 5},       {"Hib", 17},          {"HepB", 45},          {"Hep B", 45},       {"hepatitis B", 45},
    {"HepA", 85},         {"hepatitis A", 85},  {"PCV", 109},          {"PCV13", 133},      {"PCV15", 215},
    {"PCV20", 216},       {"pneumococcal", 109}, {"RV", 122},          {"RV1", 119},        {"RV5", 116},
    {"rotavirus", 122},   {"VAR", 21},          {"varicella", 21},     {"chickenpox", 21},  {"HPV", 137},
    {"MenACWY", 147},     {"MCV4", 147},        {"meningococcal", 108}, {"MenB", 164},
};

// Any case, without spaces and hyphens.
std::string Key(std::string_view text)
{
    // Table names and record texts both pass through here, so they meet in one form: "M-M-R II"
    // becomes "mmrii", and "Hep B" and "HepB" both become "hepb". Other punctuation stays, so the
    // colon of "CVX:110" reaches CvxCode.
    std::string key;
    // The cast to unsigned char matters: tolower is undefined for a negative char, as a non-ASCII
    // byte can be.
    for (const char c : text)
        if (c != ' ' && c != '-' && c != '\t')
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

struct Known {
    int cvx;
    // True only for entries from kFamilyWords; ReadVaccine lets a more specific name in the other
    // text replace such a match.
    bool generic;
};

const std::unordered_map<std::string, Known>& Names()
{
    static const std::unordered_map<std::string, Known> names = [] {
        // emplace keeps an entry that is already there, so the order of the three loops is the
        // order of precedence: family words, trade names, then the CDC's short names.
        std::unordered_map<std::string, Known> map;
        // A family word wins over the short name it shares ("DTaP" is CVX 20).
        for (const Name& name : kFamilyWords)
            map.emplace(Key(name.text), Known{name.cvx, true});
        for (const Name& name : kTradeNames)
            map.emplace(Key(name.text), Known{name.cvx, false});
        for (const tables::Cvx& cvx : tables::ScheduleData().cvx)
            map.emplace(Key(cvx.shortDescription), Known{cvx.cvx, false});
        return map;
    }();
    return names;
}

// "CVX 110", "CVX110", "CVX:110".
std::optional<int> CvxCode(const std::string& key)
{
    if (!key.starts_with("cvx"))
        return std::nullopt;
    // Digits start after the optional colon: at 3 in "cvx110", at 4 in "cvx:110".
    std::size_t i = key.size() > 3 && key[3] == ':' ? 4 : 3;
    // A bare "cvx" or "cvx:" is no code, and the limit of four digits keeps the sum below at 9999
    // or less, so it can't overflow.
    if (i == key.size() || key.size() - i > 4)
        return std::nullopt;
    int code = 0;
    for (; i < key.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(key[i])))
            return std::nullopt;
        code = code * 10 + (key[i] - '0');
    }
    return code;
}

std::optional<Known> Lookup(const std::string& key)
{
    if (key.empty())
        return std::nullopt;
    // A code goes back as read, without a check against the schedule, so ShortName may have no
    // text for it. It counts as specific, not generic.
    if (const std::optional<int> code = CvxCode(key))
        return Known{*code, false};
    const auto found = Names().find(key);
    if (found == Names().end())
        return std::nullopt;
    return found->second;
}

}  // namespace

std::optional<int> ReadVaccine(std::string_view vaccine, std::string_view type)
{
    // A name split over the two texts is tried whole first: "Prevnar" with "13" gives "prevnar13",
    // CVX 133, where "Prevnar" alone would give 100. With an empty type the joined key is just the
    // vaccine's, which the steps below handle.
    if (const std::optional<Known> both = Lookup(Key(vaccine) + Key(type)); both && !Key(type).empty())
        return both->cvx;
    const std::optional<Known> first = Lookup(Key(vaccine));
    const std::optional<Known> second = Lookup(Key(type));
    // "DTaP" with "Pediarix" beside it is the Pediarix.
    if (first && second && first->generic && !second->generic)
        return second->cvx;
    // In every other case the vaccine text outranks the type, so "Pediarix" with "DTaP" stays 110.
    if (first)
        return first->cvx;
    if (second)
        return second->cvx;
    return std::nullopt;
}

std::string_view ShortName(int cvx)
{
    // A linear search in table order; the result views the table's own text.
    for (const tables::Cvx& known : tables::ScheduleData().cvx)
        if (known.cvx == cvx)
            return known.shortDescription;
    return {};
}

}  // namespace vaccines
