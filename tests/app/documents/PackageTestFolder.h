// PackageTestFolder: a private temporary folder for the package tests,
// removed with everything in it when the object goes; and the sorted list of
// the entries under a folder ("QuickLook/Preview.jpg" for a nested one).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

class PackageTestFolder {
public:
    PackageTestFolder()
    {
        char pattern[] = "/tmp/penolith-package-test-XXXXXX";
        if (char* made = ::mkdtemp(pattern))
            path_ = made;
        EXPECT_FALSE(path_.empty());
    }
    ~PackageTestFolder()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    PackageTestFolder(const PackageTestFolder&) = delete;
    PackageTestFolder& operator=(const PackageTestFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::vector<std::string> PackageTestFolder_Entries(const std::string& folder)
{
    std::vector<std::string> entries;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        entries.push_back(std::filesystem::relative(it->path(), folder).string());
    std::sort(entries.begin(), entries.end());
    return entries;
}
