#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "AudioTestSupport.h"

// Test processes started side by side can share the seed and the layout of
// memory. A forked copy stands for that: both make their folder at the same
// address, with the same count, and each must still get its own, or one
// process's clean-up deletes the other's files.
TEST(AudioTestSupport, ProcessesSideBySideGetTheirOwnFolders) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    audiotest::TempDir dir;
    const std::string mine = dir.File("probe");  // names the folder
    if (child == 0) {
        ::close(fds[0]);
        const ssize_t written = ::write(fds[1], mine.data(), mine.size());
        ::_exit(written == static_cast<ssize_t>(mine.size()) ? 0 : 1);  // leaves its folder to the parent
    }
    ::close(fds[1]);
    std::string theirs;
    char buffer[256];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) theirs.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_FALSE(theirs.empty());
    EXPECT_NE(theirs, mine);
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(mine).parent_path()));
    if (theirs != mine) {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(theirs).parent_path(), ignored);
    }
}
