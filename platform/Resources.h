// Resource data of the program: menus, dialog templates, bitmaps and icons,
// registered by name at start-up (resources/ does so) and found by name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct MenuItem {
    std::string text;             // with "&" before the accelerator letter
    int id = 0;                   // command id of a plain item
    std::vector<MenuItem> popup;  // the items of a popup; empty for a plain item
    bool separator = false;

    static MenuItem Item(int id, std::string text) { return {std::move(text), id, {}, false}; }
    static MenuItem Popup(std::string text, std::vector<MenuItem> items)
    {
        return {std::move(text), 0, std::move(items), false};
    }
    static MenuItem Separator() { return {{}, 0, {}, true}; }
    bool IsPopup() const { return !separator && id == 0; }
};

struct MenuTemplate {
    std::string name;
    std::vector<MenuItem> bar;
};

enum class ControlKind {
    LeftText,
    RightText,
    CentredText,
    Edit,
    PushButton,
    DefPushButton,
    ListBox,
    CheckBox,  // an automatic check box
    GroupBox,
};

// Extra styles of a dialog template
constexpr unsigned DS_SYSMENU = 0x0008'0000;  // caption bar with system menu

// List box styles (with the edit styles of Window.h)
constexpr unsigned LBS_NOTIFY = 0x0001;
constexpr unsigned LBS_SORT = 0x0002;

// Positions and sizes in dialog units; one dialog unit is 2 pixels each way
// (the Windows 3.x system font's base units were 8 x 16 pixels).
struct ControlTemplate {
    ControlKind kind = ControlKind::LeftText;
    int id = -1;
    std::string text;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    unsigned style = 0;
};

struct DialogTemplate {
    std::string name;
    std::string caption;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    unsigned style = 0;
    std::vector<ControlTemplate> controls;
};

constexpr int DialogUnitsToPixels(int units) { return units * 2; }

void RegisterMenu(MenuTemplate menu);
const MenuTemplate* FindMenu(std::string_view name);

void RegisterDialogTemplate(DialogTemplate dialog);
const DialogTemplate* FindDialogTemplate(std::string_view name);

// A bitmap resource, given as the bytes of a .bmp file.
void RegisterBitmapResource(std::string name, std::vector<std::uint8_t> bmpFile);
const std::vector<std::uint8_t>* FindBitmapResource(std::string_view name);

// An icon resource: one picture per size, each the bytes of a .bmp or .png file.
using IconPictures = std::vector<std::vector<std::uint8_t>>;
void RegisterIconResource(std::string name, IconPictures pictures);
const IconPictures* FindIconResource(std::string_view name);

}  // namespace platform
