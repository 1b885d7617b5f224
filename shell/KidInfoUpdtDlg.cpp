/*
 * Fills a dialog's edit controls from the personal record and, on OK, stores their text back. One
 * table ties each control id to its field's byte offset and width, and both directions walk it by
 * the same index as m_edits. Only the record in memory changes here; the frame writes the file
 * after OK.
 */
#include "shell/KidInfoUpdtDlg.h"

#include "shell/KidFrame.h"
#include "shell/Registry.h"
#include "store/Store.h"

#include <cstddef>
#include <iterator>

namespace {

struct PersonalField {
    int id;
    std::size_t offset;
    std::size_t width;
};

#define NURVEL_FIELD(id, name) \
    PersonalField { id, offsetof(Personal, name), decltype(Personal::name)::kWidth }

// The order in which the dialog fills and reads its controls.
constexpr PersonalField kFields[] = {
    NURVEL_FIELD(1510, Name),   NURVEL_FIELD(1512, Street), NURVEL_FIELD(1513, City),
    NURVEL_FIELD(1514, St),     NURVEL_FIELD(1515, Zip),    NURVEL_FIELD(1516, Phone),
    NURVEL_FIELD(1517, Age),    NURVEL_FIELD(1518, Race),   NURVEL_FIELD(1519, Gender),
    NURVEL_FIELD(1520, Height), NURVEL_FIELD(1521, Weight), NURVEL_FIELD(1522, Hair),
    NURVEL_FIELD(1523, Eyes),   NURVEL_FIELD(1524, BirthDate),
};

#undef NURVEL_FIELD

// m_edits has 14 slots, so a longer table would run past its end.
static_assert(std::size(kFields) == 14);

TextField FieldOf(Personal& record, const PersonalField& field)
{
    return {reinterpret_cast<char*>(&record) + field.offset, field.width};
}

}  // namespace

TKidInfoUpdtDlg::TKidInfoUpdtDlg(platform::Window* parent, const char* name)
    : platform::Dialog(parent, name)
{
    for (std::size_t i = 0; i < std::size(kFields); ++i)
        m_edits[i] = BindEdit(kFields[i].id, kFields[i].width);
}

// The frame reuses PUpKidDlg while it is set, so a destroyed dialog must clear it.
TKidInfoUpdtDlg::~TKidInfoUpdtDlg() { PUpKidDlg = nullptr; }

void TKidInfoUpdtDlg::SetupWindow()
{
    platform::Dialog::SetupWindow();
    if (!KidInfo)
        return;
    for (std::size_t i = 0; i < std::size(kFields); ++i)
        if (m_edits[i])
            m_edits[i]->SetText(FieldOf(*KidInfo, kFields[i]).Get());
}

void TKidInfoUpdtDlg::Ok()
{
    if (KidInfo) {
        for (std::size_t i = 0; i < std::size(kFields); ++i) {
            if (!m_edits[i])
                continue;
            // Asking for one character less than the width leaves room for a terminator.
            FieldOf(*KidInfo, kFields[i]).Set(m_edits[i]->GetText(kFields[i].width - 1));
        }
    }
    platform::Dialog::Ok();
}
