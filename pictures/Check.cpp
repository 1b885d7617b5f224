#include "pictures/Check.h"

#include "pictures/BmpTxtWindow.h"
#include "pictures/DibReader.h"
#include "pictures/PhotoPath.h"
#include "store/Dump.h"
#include "store/Store.h"
#include "store/Text.h"

#include <cstdint>
#include <string_view>

namespace {

// The tables of the records that name a bitmap file.
struct PictureTable {
    const std::int16_t* count;
    std::string_view (*file)(int index);
};

const PictureTable kPictureTables[] = {
    {&NumPortrait, [](int i) { return FieldText(Portraits[i]->File); }},
    {&NumPrint, [](int i) { return FieldText(Prints[i]->File); }},
    {&NumContact, [](int i) { return FieldText(Contacts[i]->File); }},
};

}  // namespace

int CheckRecordFile(const std::string& path, std::ostream& out, std::ostream& err)
{
    const bool loadReported = LoadRecordFile(path, err) != 0;
    const std::string recordFile(FieldText(FileName));
    int checked = 0;
    int failed = 0;
    for (const PictureTable& table : kPictureTables) {
        for (int i = 0; i < *table.count; ++i) {
            const std::string file(table.file(i));
            if (file == "NONE")
                continue;
            ++checked;
            LoadedPicture picture;
            std::string message;
            if (!LoadBitmapFile(ResolvePhotoPath(file, recordFile), picture, message,
                                {bmptxt::BoxWidth, bmptxt::BoxHeight})) {
                WriteMessageLine(err, file, message);
                ++failed;
            }
        }
    }
    out << checked << " pictures checked, " << failed << " failed\n";
    return loadReported || failed > 0 ? 1 : 0;
}
