/*
 * Supplies the portrait dialogs with their control numbers, record fields and list lines, while
 * the base dialogs do the editing. The editing dialogs reach their record through
 * SelectedPortrait, so the selection must be set before they run. The album changes that selection
 * itself, at each click in its list.
 */
#include "pictures/PortraitDialogs.h"

#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

#include <cstdio>

namespace {

constexpr int kAlbumList = 1009;

const FieldBinding kPortraitFields[] = {
    NURVEL_BIND(1510, Portrait, Name),   NURVEL_BIND(1511, Portrait, Title),
    NURVEL_BIND(1517, Portrait, Age),    NURVEL_BIND(1518, Portrait, Race),
    NURVEL_BIND(1519, Portrait, Gender), NURVEL_BIND(1520, Portrait, Height),
    NURVEL_BIND(1521, Portrait, Weight), NURVEL_BIND(1522, Portrait, Hair),
    NURVEL_BIND(1523, Portrait, Eyes),   NURVEL_BIND(1524, Portrait, BirthDate),
    NURVEL_BIND(1525, Portrait, Date),
};

// Gives the record as plain bytes, since the field bindings address it by offset; nullptr when the
// selection is out of range.
char* SelectedPortrait()
{
    if (SelPortrait < 0 || SelPortrait >= NumPortrait)
        return nullptr;
    return reinterpret_cast<char*>(Portraits[SelPortrait]);
}

// Holds the addresses of the count and the selection, not their values, so the current ones are
// seen whenever the dialog runs.
const ModSelKind kPortraitModSel{1010, 1011, 1012, 1013, &NumPortrait, &SelPortrait, PortraitLine};

}  // namespace

std::string PortraitLine(int index)
{
    const Portrait& portrait = *Portraits[index];
    const std::string date(FieldText(portrait.Date));
    const std::string title(FieldText(portrait.Title));
    // Date "May 3" and title "Beach" give "May 3 - Beach". snprintf cuts a longer line to 79
    // characters and its NUL.
    char line[80];
    std::snprintf(line, sizeof line, "%s - %s", date.c_str(), title.c_str());
    return line;
}

TUpPortraitDlg::TUpPortraitDlg(platform::Window* parent, const char* name)
    : TRecordFieldsDlg(parent, name, kPortraitFields, SelectedPortrait)
{
}

TUpPortraitDlg::~TUpPortraitDlg() { PUpPortDlg = nullptr; }

TUpPortNarrDlg::TUpPortNarrDlg(platform::Window* parent, const char* name)
    : TNarrativeDlg(parent, name, 1526, 800, NURVEL_BIND(1526, Portrait, Narrative), SelectedPortrait)
{
}

TUpPortNarrDlg::~TUpPortNarrDlg() { PUpNarrDlg = nullptr; }

TPortModSelDlg::TPortModSelDlg(platform::Window* parent, const char* name)
    : TModSelDlg(parent, name, kPortraitModSel)
{
}

TPortModSelDlg::~TPortModSelDlg() { PPortModSelDlg = nullptr; }

TAlbumDlg::TAlbumDlg(platform::Window* parent, const char* name)
    : platform::Dialog(parent, name), AlbmSelList(GetListBox(kAlbumList))
{
}

void TAlbumDlg::SetupWindow()
{
    platform::Dialog::SetupWindow();
    if (!AlbmSelList)
        return;
    // A line's position is later taken as the portrait's index, so none may be skipped or
    // reordered.
    for (int i = 0; i < NumPortrait; ++i)
        AlbmSelList->AddString(PortraitLine(i));
}

void TAlbumDlg::OnControl(int id, int code)
{
    if (id == kAlbumList && code == platform::LBN_SELCHANGE)
        IDDAlbmSelList();
}

void TAlbumDlg::IDDAlbmSelList()
{
    // Without a list the index is -1, and the selection stays as it was.
    const int index = AlbmSelList ? AlbmSelList->GetSelIndex() : -1;
    if (index >= 0 && index < NumPortrait)
        SelPortrait = static_cast<std::int16_t>(index);
}
