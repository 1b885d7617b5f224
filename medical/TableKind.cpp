/*
 * Cuts text to a character limit before a record's field stores it.
 */
#include "medical/TableKind.h"

#include "store/Unicode.h"

namespace medical {

void StoreText(const TextField& field, std::string_view text, std::size_t maxChars)
{
    field.Set(CutChars(text, maxChars));
}

}  // namespace medical
