/*
 * Checks which links count as safe to open, that the recording opener refuses the others, and how
 * query values are percent-escaped.
 */
#include "platform/UrlOpener.h"

#include <gtest/gtest.h>

#include "platform/headless/RecordingUrlOpener.h"
#include "services/AppEnvironment.h"

using namespace pl;

// A good scheme is not enough: there must be something after it, and a space or line break later
// in the link rejects it.
TEST(UrlOpenerTest, OnlyPlainWebAndMailLinksAreSafe) {
    struct Case {
        const char* url;
        bool safe;
    };
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=a.b", true},
        {"mailto:a@b.c?subject=x%20y", true},
        {"https://", false},
        {"mailto:", false},
        {"http://example.com", false},
        {"--help", false},
        {"/etc/passwd", false},
        {"file:///etc/passwd", false},
        {"https://a.b/x y", false},
        {"mailto:a@b.c\n--x", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UrlOpener::IsSafeUrl(c.url), c.safe) << c.url;
    }
}

TEST(UrlOpenerTest, RecorderKeepsOnlyWhatWouldBeOpened) {
    RecordingUrlOpener opener;
    EXPECT_TRUE(opener.Open("https://a.b/c"));
    EXPECT_FALSE(opener.Open("-x"));
    EXPECT_EQ(opener.Opened(), std::vector<std::string>{"https://a.b/c"});
}

TEST(UrlOpenerTest, QueryEscapingKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(AppEnvironment::EscapeQueryValue("a-z_A.Z*09"), "a-z_A.Z*09");
    // A space becomes %20, and a literal plus is escaped too.
    EXPECT_EQ(AppEnvironment::EscapeQueryValue("a b+c&d=e\n"), "a%20b%2Bc%26d%3De%0A");
    // Escaping goes byte by byte, so one two-byte UTF-8 letter gives two escapes.
    EXPECT_EQ(AppEnvironment::EscapeQueryValue("\xC3\xA9"), "%C3%A9");
}
