// The pieces of the module hosts that need no network: the download address and
// the progress text.
#include <gtest/gtest.h>

#include "shell/ModuleDownload.h"

TEST(StageHostAddress, AppendsTheEscapedBaseNameAndTheExtension) {
    EXPECT_EQ(hc::moduleAddress("http://127.0.0.1:8765/modules/", "cat stage 1"),
              "http://127.0.0.1:8765/modules/cat%20stage%201.lua");
    EXPECT_EQ(hc::moduleAddress("http://h/m/", "chat"), "http://h/m/chat.lua");
    // Nothing in a name can end the path or start a query.
    EXPECT_EQ(hc::moduleAddress("http://h/", "a/b?c#d%"), "http://h/a%2Fb%3Fc%23d%25.lua");
}

TEST(StageHostProgress, PercentRoundsHalvesUpAndKilobytesWithoutATotal) {
    struct Case {
        long long loaded, total;
        const char* text;
    };
    for (const Case& c : {Case{0, 8, "0%"}, Case{1, 8, "13%"}, Case{1, 200, "1%"}, Case{1, 201, "0%"},
                          Case{8, 8, "100%"}, Case{9, 8, "100%"}, Case{2, 3, "67%"}, Case{12 * 1024, 0, "12 KB"},
                          Case{511, 0, "0 KB"}, Case{512, 0, "1 KB"}, Case{5ll << 30, 10ll << 30, "50%"}})
        EXPECT_EQ(hc::progressLabel(c.loaded, c.total), c.text) << c.loaded << " of " << c.total;
}
