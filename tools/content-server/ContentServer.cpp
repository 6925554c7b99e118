/*
 * Answers GET requests with the bytes of files under a root folder. installRoutes registers a
 * single handler that passes the decoded path to resolveRequestPath and turns the outcome into a
 * status: 403 for a refused path, 404 for anything but a regular file, 500 for a failed read. The
 * handler keeps its own copy of root, and the logger prints one line per request.
 */
#include "ContentServer.h"

#include <httplib.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

namespace contentserver {
namespace {

// Control characters in a path would let a request forge lines of the log.
std::string printable(const std::string& s) {
    std::string out;
    // The loop variable is unsigned so that UTF-8 bytes from 128 up pass through; as a signed char
    // they would be negative and count as below 32.
    for (unsigned char c : s) out += (c < 32 || c == 127) ? '?' : static_cast<char>(c);
    return out;
}

// Compares whole components, so /srv/root2 is not within /srv/root, though the text begins alike.
// Equal paths count as within. Both paths must already be canonical.
bool isWithin(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i)
        if (i == inner.end() || *i != *o) return false;
    return true;
}

}  // namespace

std::optional<std::filesystem::path> resolveRequestPath(const std::filesystem::path& root,
                                                        const std::string& path) {
    if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) return std::nullopt;
    std::filesystem::path rel;
    size_t start = 0;
    // Empty parts are skipped, so "/a//b/" gives a/b and rel stays relative; an absolute rel would
    // replace base in base / rel.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part == "." || part == "..") return std::nullopt;
        if (!part.empty()) rel /= part;
        start = end + 1;
    }
    std::error_code ec;
    auto base = std::filesystem::canonical(root, ec);
    if (ec) return std::nullopt;
    // Resolves links in the part that exists and tolerates a missing tail, so an absent file
    // passes here and gets its 404 from the handler.
    auto full = std::filesystem::weakly_canonical(base / rel, ec);
    if (ec || !isWithin(full, base)) return std::nullopt;
    return full;
}

void installRoutes(httplib::Server& server, const std::filesystem::path& root) {
    server.Get(".*", [root](const httplib::Request& req, httplib::Response& res) {
        // httplib has already percent-decoded the path ("cat%20stage%201.lua").
        auto file = resolveRequestPath(root, req.path);
        if (!file) {
            res.status = 403;
            res.set_content("refused\n", "text/plain");
            return;
        }
        std::error_code ec;
        if (!std::filesystem::is_regular_file(*file, ec)) {
            res.status = 404;
            res.set_content("not found\n", "text/plain");
            return;
        }
        std::ifstream in(*file, std::ios::binary);
        std::ostringstream bytes;
        // Inserting an empty rdbuf would set failbit on bytes, hence the peek. An empty file only
        // reaches end of file, bad() stays false, and an empty body is sent.
        if (in.is_open() && in.peek() != std::ifstream::traits_type::eof()) bytes << in.rdbuf();
        if (!in.is_open() || in.bad()) {
            res.status = 500;
            res.set_content("cannot read\n", "text/plain");
            return;
        }
        res.set_content(bytes.str(), "application/octet-stream");
    });
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::printf("%s %s %d %zu\n", printable(req.method).c_str(), printable(req.path).c_str(), res.status,
                    res.body.size());
        std::fflush(stdout);
    });
}

}  // namespace contentserver
