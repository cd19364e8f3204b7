// Only web addresses ever reach the browser hand-off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Shell.h"

namespace {

TEST(Shell, OnlyPlainWebAddressesAreOpened) {
    std::vector<std::string> opened;
    // The recorder stands in for the browser and always reports success, so a false from OpenURL
    // can only come from its own check of the address.
    Shell::SetOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // Well formed but 2,120 characters long, so length is the only ground for refusing it.
    const std::string longAddress = "https://example.com/" + std::string(2100, 'a');
    struct Case {
        std::string text;
        bool opens;
    } cases[] = {
        {"http://example.com/", true},
        {"HTTPS://example.com/download?x=1", true},
        {"file:///etc/passwd", false},
        {"-x", false},
        {"/usr/bin/xterm", false},
        {"https://", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n", false},
        {std::string("https://example.com/\x7f"), false},
        {"javascript:alert(1)", false},
        {" https://example.com", false},
        {"", false},
        {longAddress, false},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the count below shows whether this very address was handed on.
        opened.clear();
        EXPECT_EQ(Shell::OpenURL(c.text), c.opens) << c.text;
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.text;
    }
    // The recorder holds a reference to the local vector, so it must be taken out before the test
    // returns.
    Shell::SetOpener(nullptr);
}

}  // namespace
