// A record file as it lies on the disk, read by its layout rather than by
// the program's reader: what the tests on the user's path check at the end.
#pragma once

#include "store/Records.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class RecordFileOnDisk {
public:
    enum Kind { Portraits, Prints, Contacts, Immunizations, MedicalTests, GrowthRecords, Texts };

    explicit RecordFileOnDisk(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        m_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    const std::string& Bytes() const { return m_bytes; }
    int Count(Kind kind) const { return Count16(CountAt(kind)); }
    // A text field of the personal record, by its offset and width.
    std::string Personal(std::size_t offset, std::size_t width) const { return Text(offset, width); }
    // A text field of a record, by its offset and width in the record.
    std::string Field(Kind kind, int index, std::size_t offset, std::size_t width) const
    {
        return Text(CountAt(kind) + 2 + static_cast<std::size_t>(index) * kSizes[kind] + offset, width);
    }
    // The vaccines of the immunizations, in file order.
    std::vector<std::string> Vaccines() const
    {
        std::vector<std::string> vaccines;
        for (int i = 0; i < Count(Immunizations); ++i)
            vaccines.push_back(Field(Immunizations, i, offsetof(layout::Immunization, Vaccine), decltype(Immunization::Vaccine)::kWidth));
        return vaccines;
    }
    // The allergies (offset 0, 100), marks (100, 100) and history (200, 600).
    std::string FreeText(std::size_t offset, std::size_t width) const
    {
        return Text(CountAt(Texts) + offset, width);
    }

private:
    static constexpr std::array<std::size_t, 6> kSizes = {
        sizeof(layout::Portrait),     sizeof(layout::Print),       sizeof(layout::Contact),
        sizeof(layout::Immunization), sizeof(layout::MedicalTest), sizeof(layout::GrowthRecord)};

    // Where the count of a kind lies, or where the texts begin.
    std::size_t CountAt(Kind kind) const
    {
        std::size_t at = sizeof(layout::Personal);
        for (int k = 0; k < kind; ++k)
            at += 2 + static_cast<std::size_t>(std::max(Count16(at), 0)) * kSizes[k];
        return at;
    }
    int Count16(std::size_t at) const
    {
        if (at + 2 > m_bytes.size())
            return 0;
        return static_cast<std::int16_t>(static_cast<unsigned char>(m_bytes[at])
                                         | static_cast<unsigned char>(m_bytes[at + 1]) << 8);
    }
    std::string Text(std::size_t at, std::size_t width) const
    {
        if (at >= m_bytes.size())
            return {};
        const std::string field = m_bytes.substr(at, width);
        return field.substr(0, field.find('\0'));
    }

    std::string m_bytes;
};
