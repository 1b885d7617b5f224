// The data folder found from the program's own path.
#include "platform/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

TEST(DataFolderTest, InstalledFolderFirstThenTheBuilds)
{
    struct Case {
        const char* name;
        std::vector<std::string> folders;  // made under the case's root
        const char* file;                  // a plain file made there, or none
        std::string program;
        std::string expected;  // under the root; empty for none
    };
    const Case cases[] = {
        {"installed", {"bin", "share/nurvel"}, nullptr, "bin/nurvel", "share/nurvel"},
        {"build", {"app", "data"}, nullptr, "app/nurvel", "data"},
        {"both", {"bin", "share/nurvel", "data"}, nullptr, "bin/nurvel", "share/nurvel"},
        {"neither", {"bin", "share/other", "bin/data"}, nullptr, "bin/nurvel", ""},
        {"a file where the folder would be", {"bin", "share"}, "share/nurvel", "bin/nurvel", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = fs::absolute("layouts") / c.name;
        fs::remove_all(root);
        for (const std::string& folder : c.folders)
            fs::create_directories(root / folder);
        if (c.file)
            std::ofstream(root / c.file) << "not a folder";
        EXPECT_EQ(platform::FindDataFolder(root / c.program), c.expected.empty() ? fs::path() : root / c.expected);
    }
}
