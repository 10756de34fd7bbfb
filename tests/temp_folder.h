// A fresh folder for the files of one test, removed with everything in it
// when the test is done with it, whether the test passed or not.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// Made under /tmp when constructed, removed when destroyed. It is open to
// every user (0755), so that what refuses a run made as another user is a
// file's own mode, never the folder's.
class TempFolder {
public:
    TempFolder() {
        char name[] = "/tmp/splines-files-XXXXXX";
        if (mkdtemp(name) == nullptr) {
            ADD_FAILURE() << "no folder could be made under /tmp";
            return;
        }
        path_ = name;
        EXPECT_EQ(chmod(name, 0755), 0) << path_;
    }
    ~TempFolder() {
        if (path_.empty()) {
            return;
        }
        std::error_code fault;
        std::filesystem::remove_all(path_, fault);
        EXPECT_FALSE(fault) << path_ << ": " << fault.message();
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Its path, without a closing "/"; empty, and the test failed, when it
    // could not be made.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The fixture of tests that write files: a TempFolder for each test, whose
// path is `folder`.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder.empty()); }

    const TempFolder temp;
    const std::string folder = temp.path();
};
