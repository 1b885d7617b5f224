/*
 * Loads a record file and tries the bitmap files its records name. Each path is resolved against
 * the record file's name and read with the box size the picture windows pass, so the reader works
 * under the same conditions as there. A file that is not there is told apart before the reader
 * runs, and the counts of both kinds of failure end in one total.
 */
#include "pictures/Check.h"

#include "pictures/BmpTxtWindow.h"
#include "pictures/DibReader.h"
#include "pictures/PhotoPath.h"
#include "store/Dump.h"
#include "store/Store.h"
#include "store/Text.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <string_view>

namespace {

// The tables of the records that name a bitmap file.
struct PictureTable {
    // A pointer, so the count is read after the record file has been loaded.
    const std::int16_t* count;
    std::string_view (*file)(int index);
};

const PictureTable kPictureTables[] = {
    {&NumPortrait, [](int i) { return FieldText(Portraits[i]->File); }},
    {&NumPrint, [](int i) { return FieldText(Prints[i]->File); }},
    {&NumContact, [](int i) { return FieldText(Contacts[i]->File); }},
};

constexpr char kMissingText[] = "Picture file is missing";

// Whether anything is at the path, a file the reader may still refuse.
bool Exists(const std::string& path)
{
    std::error_code error;
    // The error_code overload returns false instead of throwing, so a path that cannot be examined
    // counts as missing.
    return std::filesystem::exists(path, error);
}

}  // namespace

int CheckRecordFile(const std::string& path, std::ostream& out, std::ostream& err)
{
    // A reported load does not end the check; the records that are in the tables are still tried.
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
            const std::string resolved = ResolvePhotoPath(file, recordFile);
            LoadedPicture picture;
            std::string message;
            if (!Exists(resolved)) {
                WriteMessageLine(err, file, kMissingText);
                ++failed;
            } else if (!LoadBitmapFile(resolved, picture, message, {bmptxt::BoxWidth, bmptxt::BoxHeight})) {
                WriteMessageLine(err, file, message);
                ++failed;
            }
        }
    }
    out << checked << " pictures checked, " << failed << " failed\n";
    return loadReported || failed > 0 ? 1 : 0;
}
