/*
 * Reads both record files whole and merges their images in memory before anything is written, so a
 * read or parse that fails returns 2 with the destination untouched. Records that did not fit do
 * not stop the write; they only turn the result into 1.
 */
#include "store/MergeFiles.h"

#include "store/Merge.h"
#include "store/RecordFile.h"

#include <optional>

namespace {

std::optional<StoreImage> ReadImage(const std::string& path, std::ostream& err)
{
    const std::optional<std::string> bytes = ReadWholeFile(path);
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
    // When the copy fails, into is not even read; kept therefore also vouches for copied, which is
    // dereferenced below.
    const std::optional<StoreImage> kept = copied ? ReadImage(into, err) : std::nullopt;
    if (!kept)
        return 2;
    const MergeResult result = MergeTwoWay(*kept, *copied);
    if (!SaveWhole(into, RecordFileBytes(result.merged))) {
        err << into << ": cannot be written\n";
        return 2;
    }
    out << DescribeMerge(result, copy) << '\n';
    return result.leftOut == std::array<int, 6>{} ? 0 : 1;
}
