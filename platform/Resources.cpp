/*
 * Keeps named resources in memory, one map per resource type, and hands out pointers to the stored
 * values. Registering moves a value in and replaces an earlier one of that type and name; finding
 * an unknown name gives nullptr. Nothing is erased and map nodes stay put, so a found pointer
 * remains valid while other names are added.
 */
#include "platform/Resources.h"

#include <map>
#include <string>

namespace platform {
namespace {

template <typename T>
std::map<std::string, T, std::less<>>& Registry()
{
    // Built on first use, so registration may run from another file's static initializers.
    static std::map<std::string, T, std::less<>> registry;
    return registry;
}

// Kept apart from the bitmaps, which are of the same type.
struct Icon {
    IconPictures pictures;
};

template <typename T>
const T* Find(std::string_view name)
{
    const auto& registry = Registry<T>();
    const auto it = registry.find(name);
    return it == registry.end() ? nullptr : &it->second;
}

}  // namespace

void RegisterMenu(MenuTemplate menu)
{
    // Copied, not moved: the whole menu, its name included, is moved on the next line.
    std::string name = menu.name;
    Registry<MenuTemplate>().insert_or_assign(std::move(name), std::move(menu));
}

const MenuTemplate* FindMenu(std::string_view name) { return Find<MenuTemplate>(name); }

void RegisterDialogTemplate(DialogTemplate dialog)
{
    std::string name = dialog.name;
    Registry<DialogTemplate>().insert_or_assign(std::move(name), std::move(dialog));
}

const DialogTemplate* FindDialogTemplate(std::string_view name)
{
    return Find<DialogTemplate>(name);
}

void RegisterBitmapResource(std::string name, std::vector<std::uint8_t> bmpFile)
{
    Registry<std::vector<std::uint8_t>>().insert_or_assign(std::move(name), std::move(bmpFile));
}

const std::vector<std::uint8_t>* FindBitmapResource(std::string_view name)
{
    return Find<std::vector<std::uint8_t>>(name);
}

void RegisterIconResource(std::string name, IconPictures pictures)
{
    Registry<Icon>().insert_or_assign(std::move(name), Icon{std::move(pictures)});
}

const IconPictures* FindIconResource(std::string_view name)
{
    const Icon* icon = Find<Icon>(name);
    return icon ? &icon->pictures : nullptr;
}

}  // namespace platform
