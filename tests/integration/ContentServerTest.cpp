/*
 * Starts the content server binary as a child process for each test, requests files over loopback
 * and checks the answers, the exit status and the log. The server picks its own port and reports
 * it through a file, so a test can only connect once SetUp has read that file. The log is read
 * after the server has been stopped. Without the binary's path at build time, only a disabled
 * placeholder is compiled.
 */
#include <gtest/gtest.h>

#ifdef HC_CONTENT_SERVER_PATH

#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "DriverRun.h"
#include "runtime/net/HttpClient.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {


class ContentServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_dir / "root");
        std::ofstream(m_dir / "root" / "cat stage 1.lua", std::ios::binary) << "return 'stage one'\n";
        // Sits right beside the root, so a single ".." that got through would reach it and its
        // text would show in the answer.
        std::ofstream(m_dir / "secret.txt") << "outside the root";

        std::string root = (m_dir / "root").string();
        std::string portFile = (m_dir / "port").string();
        std::string logFile = (m_dir / "server.log").string();
        // Port 0 leaves the choice to the system, so parallel runs do not compete for a fixed
        // number.
        const char* argv[] = {HC_CONTENT_SERVER_PATH, "--root", root.c_str(), "--port", "0",
                              "--port-file", portFile.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int rc = posix_spawn(&m_pid, HC_CONTENT_SERVER_PATH, &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(rc, 0) << "cannot start " << HC_CONTENT_SERVER_PATH;

        // Up to 10 s. An empty read makes the extraction store 0, which keeps the loop going.
        for (int i = 0; i < 1000 && m_port == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::istringstream(hctest::readWholeFile(m_dir / "port")) >> m_port;
        }
        ASSERT_GT(m_port, 0) << "the server wrote no port";
    }

    void TearDown() override {
        // After a successful terminate() the pid is 0, and kill() with 0 would signal the test's
        // own process group.
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    // SIGTERM, then the exit status (-1 when it did not exit in time).
    int terminate() {
        ::kill(m_pid, SIGTERM);
        // On a timeout m_pid stays set, so TearDown still kills and reaps the child.
        for (int i = 0; i < 1000; ++i) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    hctest::TempDir m_dir{"hc-content-server-"};
    pid_t m_pid = 0;
    int m_port = 0;
};

TEST_F(ContentServerTest, ServesNamesWithBlanksAndRefusesEscapes) {
    {
        // The game's own client, as a module download goes.
        rt::HttpClient client;
        rt::HttpRequest req;
        req.url = "http://127.0.0.1:" + std::to_string(m_port) + "/cat%20stage%201.lua";
        auto t = client.start(req);
        // The transfer only advances inside poll(), so the test has to drive it, here for about 5
        // s at most.
        for (int i = 0; i < 1000 && !t->finished(); ++i) {
            client.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(t->finished());
        EXPECT_FALSE(t->failed()) << t->errorText();
        EXPECT_EQ(t->data(), "return 'stage one'\n");
    }

    // curl would fold "..", so these go out as written.
    httplib::Client raw("127.0.0.1", m_port);
    // Plain, percent-encoded and nested forms of the same climb; the last one hides the slash
    // instead of the dots.
    for (const char* path : {"/../secret.txt", "/%2e%2e/secret.txt", "/a/../../secret.txt", "/..%2fsecret.txt"}) {
        auto res = raw.Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 403) << path;
        EXPECT_EQ(res->body.find("outside"), std::string::npos) << path;
    }
    auto missing = raw.Get("/chat.lua");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);

    EXPECT_EQ(terminate(), 0);
    std::string log = hctest::readWholeFile(m_dir / "server.log");
    // The log holds the decoded path: the request said "%20", the line has blanks.
    EXPECT_NE(log.find("GET /cat stage 1.lua 200"), std::string::npos) << log;
    EXPECT_NE(log.find("GET /../secret.txt 403"), std::string::npos) << log;
}

}  // namespace

#else
TEST(ContentServerTest, DISABLED_NeedsTheServerBinary) {}
#endif
