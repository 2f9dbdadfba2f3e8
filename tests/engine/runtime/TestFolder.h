// TestFolder: a scratch folder for one test, removed with its contents when
// the object goes away, with helpers to write and read small files in it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

class TestFolder {
public:
    TestFolder()
    {
        char pattern[] = "/tmp/penolith-test-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        path = made ? made : "";
    }
    ~TestFolder()
    {
        if (!path.empty())
            ::nftw(path.c_str(), Remove, 16, FTW_DEPTH | FTW_PHYS);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // The full path of a relative name (the folder itself for "").
    std::string At(const std::string& relative) const { return relative.empty() ? path : path + "/" + relative; }

    // Writes the file, making its parent folders.
    bool Write(const std::string& relative, const std::string& contents) const { return WriteFile(At(relative), contents); }

    static bool WriteFile(const std::string& full, const std::string& contents)
    {
        MakeParents(full);
        std::FILE* file = std::fopen(full.c_str(), "wb");
        if (!file)
            return false;
        bool ok = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
        return std::fclose(file) == 0 && ok;
    }

    static std::string ReadFile(const std::string& full)
    {
        std::string contents;
        std::FILE* file = std::fopen(full.c_str(), "rb");
        if (!file)
            return "(missing)";
        char buffer[65536];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            contents.append(buffer, got);
        std::fclose(file);
        return contents;
    }

    static bool Exists(const std::string& full)
    {
        struct stat status;
        return ::lstat(full.c_str(), &status) == 0;
    }

    static void MakeParents(const std::string& full)
    {
        for (size_t slash = full.find('/', 1); slash != std::string::npos; slash = full.find('/', slash + 1))
            ::mkdir(full.substr(0, slash).c_str(), 0700);
    }

    std::string path;

private:
    static int Remove(const char* entry, const struct stat*, int, struct FTW*)
    {
        ::remove(entry);
        return 0;
    }
};
