#include "medical/TableKind.h"

namespace medical {

std::string_view TextOf(std::span<const char> field)
{
    std::size_t length = 0;
    while (length < field.size() && field[length] != '\0')
        ++length;
    return {field.data(), length};
}

void StoreText(std::span<char> field, std::string_view text, std::size_t maxChars)
{
    if (field.empty())
        return;
    std::size_t count = text.size() < maxChars ? text.size() : maxChars;
    if (count > field.size() - 1)
        count = field.size() - 1;
    text.copy(field.data(), count);
    field[count] = '\0';
}

}  // namespace medical
