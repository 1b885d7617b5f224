/*
 * Reads and writes a record's texts by byte offset and width, so that code driven by a PictureKind
 * needs no record type.
 */
#include "pictures/PictureKind.h"

#include "store/Text.h"


std::string_view TextOf(const char* record, RecordText field)
{
    return TextAt(record + field.offset, field.width);
}

void StoreText(char* record, RecordText field, std::string_view text)
{
    TextField(record + field.offset, field.width).Set(text);
}

namespace pictures {

char* SelectedRecord(const PictureKind& kind)
{
    // A selection of -1, or one at or past the count, gives nullptr.
    const int selection = *kind.selection;
    return selection >= 0 && selection < *kind.count ? kind.record(selection) : nullptr;
}

std::string ListLine(const PictureKind& kind, int index)
{
    // The index is not checked here: callers keep it below the count.
    const char* record = kind.record(index);
    std::string line;
    for (std::size_t k = 0; k < kind.listLine.size(); ++k) {
        if (k > 0)
            line += " - ";
        line += TextOf(record, kind.listLine[k]);
    }
    return line;
}

}  // namespace pictures
