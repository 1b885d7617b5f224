#include "store/MergeFiles.h"

#include "platform/Win1252.h"
#include "store/Merge.h"
#include "store/RecordFile.h"

#include <optional>

namespace {

std::optional<StoreImage> ReadImage(const std::string& path, std::ostream& err)
{
    const std::optional<std::string> name = platform::Utf8ToWin1252(path);
    const std::optional<std::string> bytes = name ? ReadWholeFile(*name) : std::nullopt;
    if (!bytes) {
        err << path << ": cannot be read\n";
        return std::nullopt;
    }
    std::optional<StoreImage> image = ParseRecordFile(*bytes);
    if (!image)
        err << path << ": is not a whole record file\n";
    return image;
}

}  // namespace

int MergeRecordFiles(const std::string& copy, const std::string& into, std::ostream& out, std::ostream& err)
{
    const std::optional<StoreImage> copied = ReadImage(copy, err);
    const std::optional<StoreImage> kept = copied ? ReadImage(into, err) : std::nullopt;
    if (!kept)
        return 2;
    const MergeResult result = MergeTwoWay(*kept, *copied);
    if (!SaveWhole(*platform::Utf8ToWin1252(into), RecordFileBytes(result.merged))) {
        err << into << ": cannot be written\n";
        return 2;
    }
    out << platform::Win1252ToUtf8(DescribeMerge(result, *platform::Utf8ToWin1252(copy))) << '\n';
    return result.leftOut == std::array<int, 6>{} ? 0 : 1;
}
