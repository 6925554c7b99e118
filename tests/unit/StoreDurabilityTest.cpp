#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "runtime/store/StoreManager.h"

namespace fs = std::filesystem;
using rt::StoreValue;

namespace {

constexpr int kFillerKeys = 18;

// Long enough to span several database pages, so a torn write would show.
std::string companionFor(long long counter) {
    std::string out;
    while (out.size() < 6000) out += std::to_string(counter) + "|";
    return out;
}

std::string fillerKey(int i) { return "k" + std::to_string(i); }

// The child: writes one consistent state after another, and reports each
// state whose flush returned true. Never returns.
[[noreturn]] void writeForever(const fs::path& dir, int ackFd) {
    rt::StoreManager stores(dir);
    auto s = stores.open("/localhost", "/");
    long long counter = rt::toWholeNumber(s->get("counter"));
    for (;;) {
        ++counter;
        s->set("counter", StoreValue::number(counter));
        s->set("companion", StoreValue::text(companionFor(counter)));
        for (int i = 0; i < kFillerKeys; ++i) s->set(fillerKey(i), StoreValue::number(counter));
        if (!s->flush()) _exit(3);
        if (write(ackFd, &counter, sizeof counter) != sizeof counter) _exit(4);
    }
}

void sleepMs(int ms) {
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, nullptr);
}

}  // namespace

TEST(StoreDurability, KilledWriterLeavesOneWholeFlushedState) {
    std::string tmpl = (fs::temp_directory_path() / "hc-store-kill-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    std::mt19937 rng(20240601);
    long long stored = 0;  // the state found after the previous round

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            writeForever(dir, fds[1]);
        }
        close(fds[1]);
        long long acked = stored;
        long long value = 0;
        // Every other round waits for one acknowledged flush first, so the
        // rounds both cut into the first flush and into a running stream.
        if (round % 2 == 1 && read(fds[0], &value, sizeof value) == sizeof value) acked = value;
        sleepMs(std::uniform_int_distribution<int>(0, 30)(rng));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited by itself with " << WEXITSTATUS(status);
        while (read(fds[0], &value, sizeof value) == sizeof value) acked = value;
        close(fds[0]);

        rt::StoreManager stores(dir);
        auto s = stores.open("/localhost", "/");
        ASSERT_FALSE(s->inMemoryOnly());
        auto counter = s->get("counter");
        if (!counter) {
            ASSERT_EQ(acked, 0) << "an acknowledged flush was lost";
            EXPECT_TRUE(s->keys().empty());
            continue;
        }
        ASSERT_TRUE(counter->isNumber());
        long long c = counter->asNumber();
        // Nothing acknowledged is lost; at most the flush in progress at the
        // kill landed without its acknowledgement.
        EXPECT_GE(c, acked);
        EXPECT_LE(c, acked + 1);
        EXPECT_EQ(s->get("companion"), StoreValue::text(companionFor(c)));
        for (int i = 0; i < kFillerKeys; ++i) EXPECT_EQ(s->get(fillerKey(i)), StoreValue::number(c)) << i;
        stored = c;
    }
    EXPECT_GT(stored, 0);
    fs::remove_all(dir);
}
