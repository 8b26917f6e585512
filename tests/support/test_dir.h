// A fresh temporary directory that is the working directory while the object lives.
#pragma once

#include <string>

class TestDir {
public:
    TestDir();
    ~TestDir();
    TestDir(const TestDir&) = delete;
    TestDir& operator=(const TestDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    std::string previous_;
};

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& contents);

// How many entries the folder holds (not those of its subfolders).
int files_in(const std::string& folder);
// Files under the folder, at any depth, whose name holds part.
int files_named_like(const std::string& folder, const std::string& part);
// The temporary files that an interrupted write of config.ini leaves under the folder.
inline int temporary_files(const std::string& folder) { return files_named_like(folder, ".tmp-"); }
