// The child's immunizations checked against the US schedule (ACIP) and the
// next doses forecast, by the processing model of the CDC's
// CDSi logic specification 4.6 on its supporting data 4.64 (built in, vaccines/Tables.h).
//
// Only the standard series of a healthy child are followed: no medical
// history, no risk series. Influenza, COVID-19 and RSV are not evaluated.
// vaccines/StoreAssessment.h assesses the child of the record file in the store.
#pragma once

#include "growth/Growth.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vaccines {

using growth::Date;

inline constexpr std::string_view kSource = "ACIP schedule, CDC CDSi supporting data 4.64";
inline constexpr std::string_view kDoctorDecides = "The child's doctor decides which doses to give.";
inline constexpr std::string_view kNotEvaluated =
    "Not evaluated: influenza, COVID-19, RSV and recommendations for a risk.";

// The vaccine groups evaluated, in the order every result lists them, as
// the supporting data names them.
inline constexpr std::string_view kGroups[] = {"DTaP/Tdap/Td", "Polio",        "Hib",       "HepB",
                                               "HepA",         "MMR",          "Varicella", "Pneumococcal",
                                               "Rotavirus",    "HPV",          "Meningococcal", "Meningococcal B"};

// ---- The schedule's date arithmetic ----

// An age or interval as the supporting data writes it: "12 months - 4 days",
// "7 years + 4 weeks". Weeks are kept as days.
struct Duration {
    int years = 0;
    int months = 0;
    int days = 0;
};
std::optional<Duration> ReadDuration(std::string_view text);
// Years, then months (a day that does not exist moves to the first of the
// next month), then days.
Date Add(const Date& date, const Duration& duration);
Date AddDays(const Date& date, int days);
// YYYY-MM-DD.
std::string IsoDate(const Date& date);

// ---- Reading the records' names ----

// The CVX code a record names by its Vaccine and Type texts together: a code
// ("CVX 110"), a CDC short name, a US trade name or a family word (which
// stands for the CDC's unspecified formulation of its vaccine). None when
// they name nothing.
std::optional<int> ReadVaccine(std::string_view vaccine, std::string_view type);
// The CDC's short name of a CVX code, or empty for a code it does not list.
std::string_view ShortName(int cvx);

// ---- The assessment ----

struct RecordText {
    std::string vaccine;
    std::string type;
    std::string applied;
};

enum class DoseStatus { Valid, NotValid, Extraneous, SubStandard };
std::string_view StatusName(DoseStatus status);  // Valid, Not Valid, Extraneous, Sub standard

// One record as it counts for one antigen.
struct DoseResult {
    std::size_t record = 0;  // in the records given, from 0
    Date applied;
    int cvx = 0;
    std::string antigen;
    DoseStatus status = DoseStatus::Valid;
    std::string reason;  // empty when valid
};

// A record that is not counted, and why.
struct NotCounted {
    std::size_t record = 0;
    std::string reason;
    bool understood = true;  // false when its vaccine or its date cannot be read
};

enum class GroupStatus { NotComplete, Complete, AgedOut, Immune, NotRecommended };
std::string_view StatusName(GroupStatus status);  // Not Complete, Complete, Aged Out, Immune, Not Recommended

struct GroupResult {
    std::string group;  // as the supporting data names it
    GroupStatus status = GroupStatus::NotComplete;
    int dose = 0;  // the next dose's number, 0 when none is due
    std::optional<Date> earliest, recommended, pastDue, latest;
    std::string note;
};

struct Assessment {
    Date asOf;
    // The groups in their order (DTaP/Tdap/Td, Polio, ..., Meningococcal B);
    // empty when the birth date cannot be read.
    std::vector<GroupResult> groups;
    std::vector<DoseResult> doses;  // by record, then antigen
    std::vector<NotCounted> notCounted;
    // Why nothing could be assessed, or empty.
    std::string problem;
};

// Late at `asOf`: the past-due date has come.
bool IsLate(const GroupResult& group, const Date& asOf);

// Reads the birth date, gender and records (dates with `thisYear` for
// two-digit years) and assesses them on `asOf`.
Assessment Assess(std::string_view birthDate, std::string_view gender, const std::vector<RecordText>& records,
                  const Date& asOf, int thisYear);

inline constexpr std::string_view kNoBirthDate = "no birth date: write it in the personal information";

}  // namespace vaccines
