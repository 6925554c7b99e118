#pragma once
// The content server's rules: which request paths map to which files under the
// root folder, and the httplib routes that serve them.
#include <filesystem>
#include <optional>
#include <string>

namespace httplib {
class Server;
}

namespace contentserver {

// The file under root that a decoded request path names, or nullopt when the
// path is refused: a ".." or "." component, a backslash or NUL anywhere.
// Symlinks that lead out of root are refused as well. "/" names root itself.
std::optional<std::filesystem::path> resolveRequestPath(const std::filesystem::path& root,
                                                        const std::string& path);

// Installs the GET/HEAD route and the one-line-per-request log on stdout.
void installRoutes(httplib::Server& server, const std::filesystem::path& root);

}  // namespace contentserver
