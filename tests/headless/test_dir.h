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
