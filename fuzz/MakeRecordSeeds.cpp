// Writes the record-file fuzzer's starting corpus into the folder given: the
// example record files named after it, and files of the store's own making
// with odd counts (negative, huge, beyond a table's limit), files cut short
// in a count and in a record, and a few system files.
#include "platform/MessageBox.h"
#include "platform/Types.h"
#include "store/RecordFile.h"
#include "store/RecordKinds.h"
#include "store/Store.h"
#include "store/Text.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteWhole(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out.flush());
}

std::string Count(int value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// The bytes of the store as the program writes them.
std::string Written()
{
    SetField(FileName, "seed.kid");
    if (!WriteNurvel())
        return {};
    std::string bytes = ReadWhole("seed.kid");
    fs::remove("seed.kid");
    return bytes;
}

// Where the count of kind k lies in the record file, or (k == 6) the texts.
std::size_t CountAt(const std::string& file, int k)
{
    std::size_t at = sizeof(layout::Personal);
    for (int kind = 0; kind < k; ++kind) {
        const auto count = static_cast<std::int16_t>(static_cast<unsigned char>(file[at])
                                                     | static_cast<unsigned char>(file[at + 1]) << 8);
        at += 2 + (count > 0 ? static_cast<std::size_t>(count) * RecordKinds[kind].size : 0);
    }
    return at;
}

void Add(int k, int records)
{
    for (int i = 0; i < records; ++i) {
        MakeEmptyRecord(RecordKinds[k].kind);
        auto* record = static_cast<char*>(RecordKinds[k].entry(*RecordKinds[k].count - 1));
        // The first text field of every kind starts behind the handle.
        const std::string text = "Record " + std::to_string(i + 1) + " \x93\xE9\x80\x94";
        std::memcpy(record + 2, text.data(), text.size() + 1);
    }
}

// A child with records of every kind and texts of the whole Windows-1252
// range, some fields filled to their width without a NUL.
std::string OneOfEach()
{
    EmptyStore();
    MakeEmptyKidInfo();
    SetField(KidInfo->Name, "Zo\xEB M\x9Cller");
    std::memset(KidInfo->Zip, '9', sizeof KidInfo->Zip);
    for (int k = 0; k < 6; ++k)
        Add(k, 1);
    SetField(Portraits[0]->Narrative, "Line one\r\r\nwrapped\r\nend \x81\x8D\x8F\x90\x9D");
    SetField(Contacts[0]->File, "photo.bmp");
    SetField(AllergyTxt, "Peanuts");
    std::memset(MarkTxt, 'M', sizeof MarkTxt);
    SetField(HistTxt, "Born \x85 at home\r\n");
    return Written();
}

std::string Full()
{
    EmptyStore();
    MakeEmptyKidInfo();
    SetField(KidInfo->Name, "Full House");
    for (int k = 0; k < 6; ++k)
        Add(k, RecordKinds[k].most);
    return Written();
}

std::string Empty()
{
    EmptyStore();
    MakeEmptyKidInfo();
    return Written();
}

// The file with kind k's count replaced, its records left as they are.
std::string WithCount(std::string file, int k, int count)
{
    file.replace(CountAt(file, k), 2, Count(count));
    return file;
}

// The file with kind k's count replaced and its records taken out.
std::string WithCountAndNoRecords(std::string file, int k, int count)
{
    const std::size_t at = CountAt(file, k);
    file.erase(at + 2, CountAt(file, k + 1) - at - 2);
    return WithCount(file, k, count);
}

// More portraits in the file than the table takes: the 19 of a full table
// and six more copies of the last one.
std::string TwentyFivePortraits(std::string full)
{
    const std::size_t size = sizeof(layout::Portrait);
    const std::size_t end = CountAt(full, 1);
    const std::string last = full.substr(end - size, size);
    for (int i = 0; i < 6; ++i)
        full.insert(end, last);
    return WithCount(full, 0, 25);
}

std::string SystemFile(int length, const std::string& name)
{
    return Count(length) + name;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " FOLDER [EXAMPLE.kid...]\n";
        return 2;
    }
    std::error_code error;
    const fs::path folder = fs::absolute(argv[1], error);
    fs::create_directories(folder, error);
    for (int i = 2; i < argc && !error; ++i)
        fs::copy_file(argv[i], folder / fs::path(argv[i]).filename(), fs::copy_options::overwrite_existing,
                      error);
    if (!error)
        fs::current_path(folder, error);
    if (error) {
        std::cerr << folder.string() << ": " << error.message() << '\n';
        return 1;
    }
    platform::SetMessageBoxHandler([](const platform::MessageBoxRequest& request) {
        std::cerr << request.caption << ": " << request.text << '\n';
        return platform::IDOK;
    });

    const std::string oneOfEach = OneOfEach();
    const std::string full = Full();
    const std::string empty = Empty();
    EmptyStore();
    if (oneOfEach.empty() || full.empty() || empty.empty())
        return 1;
    const std::size_t contacts = CountAt(oneOfEach, 2);
    const std::pair<const char*, std::string> seeds[] = {
        {"empty.kid", empty},
        {"one-of-each.kid", oneOfEach},
        {"full.kid", full},
        {"portraits-25.kid", TwentyFivePortraits(full)},
        {"portraits-minus-1.kid", WithCountAndNoRecords(oneOfEach, 0, -1)},
        {"contacts-minus-32768.kid", WithCountAndNoRecords(oneOfEach, 2, -32768)},
        {"immunizations-32767.kid", WithCount(oneOfEach, 3, 32767)},
        {"growth-33-of-32.kid", WithCount(full, 5, 33)},
        {"cut-in-contact.kid", oneOfEach.substr(0, contacts + 2 + sizeof(layout::Contact) / 2)},
        {"cut-in-test-count.kid", oneOfEach.substr(0, CountAt(oneOfEach, 4) + 1)},
        {"personal-only.kid", oneOfEach.substr(0, sizeof(layout::Personal))},
        {"stale-tail.kid", oneOfEach + full.substr(CountAt(full, 2), 2 * sizeof(layout::Contact))},
        {"system-example.sys", SystemFile(11, "ex16clr.kid")},
        {"system-79.sys", SystemFile(79, std::string(75, 'n') + ".kid")},
        {"system-80.sys", SystemFile(80, std::string(76, 'n') + ".kid")},
        {"system-cut.sys", SystemFile(20, "short")},
        {"system-nul.sys", SystemFile(9, std::string("a\0b.kid\x80k", 9))},
    };
    for (const auto& [name, bytes] : seeds) {
        if (!WriteWhole(name, bytes)) {
            std::cerr << "cannot write " << name << '\n';
            return 1;
        }
    }
    return 0;
}
