// The names written in the records, read to CVX codes.
#include "vaccines/Vaccines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct Named {
    const char* vaccine;
    const char* type;
    std::optional<int> cvx;
};

const Named kNames[] = {
    // Codes, as clinics write them.
    {"CVX 110", "", 110}, {"cvx110", "", 110}, {"CVX:110", "", 110}, {"", "CVX 03", 3}, {"CVX 08", "Dose 2", 8},
    // The CDC's short names, any case, with or without spaces and hyphens.
    {"DTaP-Hep B-IPV", "", 110}, {"dtap hepb ipv", "", 110}, {"Hep B, adolescent or pediatric", "", 8},
    {"rotavirus, pentavalent", "", 116}, {"Pneumococcal conjugate PCV 13", "", 133},
    // Trade names, those of the test cases too.
    {"Pediarix", "", 110}, {"Pentacel", "", 120}, {"Vaxelis", "", 146}, {"Kinrix", "", 130}, {"Quadracel", "", 130},
    {"Infanrix", "", 20}, {"Daptacel", "", 106}, {"IPOL", "", 10}, {"ActHIB", "", 48}, {"PedvaxHIB", "", 49},
    {"Hiberix", "", 48}, {"Engerix-B", "", 8}, {"ENGERIX B-PEDS", "", 8}, {"Recombivax HB", "", 8}, {"Havrix", "", 83},
    {"Vaqta", "", 83}, {"M-M-R II", "", 3}, {"MMR II", "", 3}, {"Priorix", "", 3}, {"ProQuad", "", 94},
    {"Varivax", "", 21}, {"Prevnar 13", "", 133}, {"Prevnar 20", "", 216}, {"Vaxneuvance", "", 215},
    {"RotaTeq", "", 116}, {"Rotarix", "", 119}, {"Gardasil 9", "", 165}, {"Menveo", "", 136}, {"MenQuadfi", "", 203},
    {"Menactra", "", 114}, {"Bexsero", "", 163}, {"Trumenba", "", 162}, {"Penbraya", "", 316}, {"Boostrix", "", 115},
    {"Adacel", "", 115}, {"Tenivac", "", 113}, {"HEPLISAV-B", "", 189}, {"PREVNAR 7", "", 100},
    // Family words: the unspecified formulation, or the vaccine itself.
    {"DTaP", "", 107}, {"DTP", "", 1}, {"DT", "", 28}, {"Tdap", "", 115}, {"Td", "", 139}, {"IPV", "", 10},
    {"OPV", "", 2}, {"Polio", "", 89}, {"MMR", "", 3}, {"MMRV", "", 94}, {"Measles", "", 5}, {"Hib", "", 17},
    {"HepB", "", 45}, {"Hep B", "", 45}, {"Hepatitis B", "", 45}, {"hepatitis-b", "", 45}, {"HepA", "", 85},
    {"Hepatitis A", "", 85}, {"PCV", "", 109}, {"PCV13", "", 133}, {"PCV 15", "", 215}, {"PCV20", "", 216},
    {"Pneumococcal", "", 109}, {"RV", "", 122}, {"RV1", "", 119}, {"RV5", "", 116}, {"Rotavirus", "", 122},
    {"VAR", "", 21}, {"Varicella", "", 21}, {"Chickenpox", "", 21}, {"HPV", "", 137}, {"MenACWY", "", 147},
    {"MCV4", "", 147}, {"Meningococcal", "", 108}, {"MenB", "", 164},
    // Vaccine and Type together: the one that names something, the product
    // over the family word.
    {"DTaP", "Diphtheria/Tetanus", 107}, {"Hepatitis B", "Third dose", 45}, {"Booster", "Tdap", 115},
    {"DTaP", "Pediarix", 110}, {"Hep", "B", 45},
    // Names that name nothing.
    {"Shot 2", "", std::nullopt}, {"", "", std::nullopt}, {"Flu-ish", "left arm", std::nullopt},
    {"CVX", "", std::nullopt}, {"CVX 12a", "", std::nullopt}, {"DTaPP", "", std::nullopt},
};

TEST(VaccineNames, ReadToCvxCodes)
{
    for (const Named& named : kNames)
        EXPECT_EQ(vaccines::ReadVaccine(named.vaccine, named.type), named.cvx)
            << '"' << named.vaccine << "\" \"" << named.type << '"';
}

// A name not understood is listed with the record's text and not counted;
// the others count.
TEST(VaccineNames, NotUnderstoodIsListedNeverGuessed)
{
    const vaccines::Assessment assessment =
        vaccines::Assess("01/15/2024", "Female",
                         {{"Shot 2", "", "03/15/2024"}, {"CVX 999", "", "03/15/2024"}, {"Hib", "", "03/15/2024"}},
                         {2024, 6, 1}, 2024);
    ASSERT_EQ(assessment.notCounted.size(), 2u);
    EXPECT_EQ(assessment.notCounted[0].record, 0u);
    EXPECT_EQ(assessment.notCounted[0].reason, "vaccine \"Shot 2\" not understood");
    EXPECT_FALSE(assessment.notCounted[0].understood);
    EXPECT_EQ(assessment.notCounted[1].reason, "vaccine \"CVX 999\" not understood");
    ASSERT_EQ(assessment.doses.size(), 1u);
    EXPECT_EQ(assessment.doses[0].record, 2u);
    EXPECT_EQ(assessment.doses[0].cvx, 17);
    EXPECT_EQ(assessment.doses[0].antigen, "Hib");
}

}  // namespace
