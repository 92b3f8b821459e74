/*
 * Checks the language name derived from a locale string and the device details read from the
 * running machine.
 */
#include "platform/DeviceInfo.h"

#include <gtest/gtest.h>

using namespace pl;

TEST(DeviceInfo, TheLanguageIsNamedFromTheLocale) {
    // The part before the first '_', '.' or '@' decides the name. Empty, "C" and "POSIX" mean
    // English, and an unknown code such as xx is returned as it is.
    const struct {
        const char* locale;
        const char* name;
    } cases[] = {
        {"de_DE.UTF-8", "German"}, {"fr_CA", "French"}, {"pt_BR.UTF-8@euro", "Portuguese"}, {"en_GB.UTF-8", "English"},
        {"ja", "Japanese"},        {"C", "English"},    {"POSIX", "English"},                {"", "English"},
        {"C.UTF-8", "English"},    {"xx_YY", "xx"},
    };
    for (const auto& c : cases) EXPECT_EQ(DeviceInfo::LanguageName(c.locale), c.name) << c.locale;
}

TEST(DeviceInfo, EveryLineOfTheMailHasAValueAndNoLineBreak) {
    const DeviceInfo info = DeviceInfo::Read();
    for (const std::string* part : {&info.language, &info.model, &info.system}) {
        EXPECT_FALSE(part->empty());
        EXPECT_EQ(part->find_first_of("\r\n"), std::string::npos) << *part;
    }
    // This machine runs Linux, and uname names it with its release.
    EXPECT_EQ(info.system.rfind("Linux ", 0), 0u) << info.system;
}
