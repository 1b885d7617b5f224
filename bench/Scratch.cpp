/*
 * Ends a run with its reason on stderr and gives the benchmarks a folder that is removed with its
 * RecordFileScratch object.
 */
#include "bench/Scratch.h"

#include "platform/MessageBox.h"
#include "store/Store.h"
#include "store/Unicode.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

void Fail(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(1);
}

RecordFileScratch::RecordFileScratch()
{
    // Fail does not return, so the handler needs no return value.
    platform::SetMessageBoxHandler([](const platform::MessageBoxRequest& request) -> int {
        Fail(request.caption + ": " + request.text);
    });
    char folderTemplate[] = "nurvel-bench-XXXXXX";
    if (!::mkdtemp(folderTemplate))
        Fail("cannot make a scratch folder here");
    // Made absolute, so that paths from File hold even if the current folder changes.
    m_folder = std::filesystem::absolute(folderTemplate).string();
}

RecordFileScratch::~RecordFileScratch() { std::filesystem::remove_all(m_folder); }

std::string RecordFileScratch::File(const std::string& name) const
{
    const std::string path = m_folder + "/" + name;
    if (CountChars(path) > kFileNameChars)
        Fail("the scratch path is too long for a record file name");
    return path;
}
