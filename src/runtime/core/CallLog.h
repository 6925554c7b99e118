#pragma once
// What the game asked of outside services, line by line ("ad prepareInterstitial",
// "http GET ..."), kept for the headless driver's `calls`. Never holds secrets:
// callers redact before they record (the web client by its Redactor, which
// hides named query parameters and JSON fields; the VK bridge by its own).
#include <string>
#include <vector>

namespace rt {

class CallLog {
public:
    void record(std::string line) { m_lines.push_back(std::move(line)); }
    // Returns the lines since the last take and forgets them.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(m_lines);
        return out;
    }
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
};

}  // namespace rt
